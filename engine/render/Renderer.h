#pragma once

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class RenderSystem;

// The base of everything that draws. A renderer is drawn while it is enabled and its object is active, on
// its sorting layer (by name, "Default" until set) at its order in that layer; ties go to the renderer
// made first.
class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    const std::string& sortingLayerName() const { return sortingLayerName_; }
    // An unknown name is kept (and drawn on "Default", with one log line).
    void SetSortingLayerName(std::string name);
    // The layer's place in the drawing order.
    int sortingLayerIndex() const;
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // None until set.
    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { sharedMaterial_ = std::move(material); }

    // Where it draws, in world units.
    virtual Bounds bounds() const = 0;
    // Fills what a front end needs to draw it; false when there is nothing to draw.
    virtual bool BuildDrawItem(DrawItem& item) const = 0;

    // Creation order of renderers, the last tie-breaker of the drawing order.
    std::uint64_t serial() const { return serial_; }

    // These put the renderer on and off the drawing list: an override calls them.
    void OnEnable() override;
    void OnDisable() override;

protected:
    // For Clone: the settings come along, with a creation order and a place on the drawing list of its own.
    Renderer(const Renderer& other);

    // The fields every draw item shares: layer, order, creation, renderer, material.
    void FillCommon(DrawItem& item, DrawKind kind) const;

private:
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
    std::shared_ptr<Material> sharedMaterial_;
    std::uint64_t serial_;
    RenderSystem* system_ = nullptr;
};

} // namespace engine

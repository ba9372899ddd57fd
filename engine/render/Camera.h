#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/OrthographicProjection.h"
#include "engine/render/Rect.h"

#include <vector>

namespace engine {

class RenderSystem;

// What a camera does to the screen before it draws: fill its rectangle with its background colour, or keep
// what the cameras before it drew (Depth clears only depth, which a flat 2D front end has none of, so it
// draws like Nothing).
enum class CameraClearFlags { SolidColor, Depth, Nothing };

// An orthographic camera looking down +z from its object's position. Its rectangle on the screen is given
// as fractions of the screen (the whole screen by default) and its aspect follows from that rectangle.
// It draws the renderers on the layers of its culling mask; cameras draw in order of depth.
class Camera : public Component {
public:
    ~Camera() override;

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
    // The enabled cameras on active objects, by depth.
    static std::vector<Camera*> allCameras();

    bool orthographic() const { return true; }
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float halfHeight) { orthographicSize_ = halfHeight; }
    const Rect& rect() const { return rect_; }
    void SetRect(const Rect& normalized) { rect_ = normalized; }
    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    LayerMask cullingMask() const { return cullingMask_; }
    void SetCullingMask(LayerMask mask) { cullingMask_ = mask; }
    const Color& backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const Color& color) { backgroundColor_ = color; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }

    // The rectangle in screen pixels, and its size.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const { return Projection().aspect(); }

    OrthographicProjection Projection() const;
    Vector3 WorldToViewportPoint(const Vector3& world) const {
        return Projection().WorldToViewportPoint(world);
    }
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const {
        return Projection().ViewportToWorldPoint(viewport);
    }
    Vector3 WorldToScreenPoint(const Vector3& world) const { return Projection().WorldToScreenPoint(world); }
    Vector3 ScreenToWorldPoint(const Vector3& screen) const {
        return Projection().ScreenToWorldPoint(screen);
    }
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const {
        return Projection().ViewportToScreenPoint(viewport);
    }
    Vector3 ScreenToViewportPoint(const Vector3& screen) const {
        return Projection().ScreenToViewportPoint(screen);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    float orthographicSize_ = 960; // a 1920-unit high view: one world unit per pixel of the reference screen
    Rect rect_{0, 0, 1, 1};
    float depth_ = 0;
    LayerMask cullingMask_ = LayerMask::kAllLayers;
    Color backgroundColor_ = Color::Black();
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    RenderSystem* system_ = nullptr;
};

} // namespace engine

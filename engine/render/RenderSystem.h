#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/render/OrthographicProjection.h"

#include <functional>
#include <vector>

namespace engine {

class App;
class Camera;
class Renderer;

// What one camera shows this frame, back to front.
struct CameraFrame {
    Ref<const Camera> camera;
    std::string name; // of the camera's object
    OrthographicProjection projection;
    Color backgroundColor;
    float depth = 0;
    std::vector<DrawItem> items;
};

// Every enabled camera of the frame in drawing order (lower depth first).
struct RenderFrame {
    std::vector<CameraFrame> cameras;
};

// The renderers and cameras of one app that are enabled and active. At the frame's drawing step it builds
// the frame's draw lists and hands them to the front end's sink, when one is set; without one no list is
// built, so headless runs pay nothing for drawing.
class RenderSystem {
public:
    explicit RenderSystem(App& app);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    using Sink = std::function<void(const RenderFrame&)>;
    void SetSink(Sink sink) { sink_ = std::move(sink); }

    RenderFrame BuildFrame() const;
    // The visible renderers of a camera (its culling mask and its view), sorted back to front.
    std::vector<DrawItem> BuildDrawList(const Camera& camera) const;

    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }

    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void Add(Camera& camera);
    void Remove(Camera& camera);

private:
    App& app_;
    int hook_ = 0;
    Sink sink_;
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_; // in the order they were enabled
};

} // namespace engine

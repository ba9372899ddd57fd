#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/OrthographicProjection.h"
#include "engine/ui/UiDrawList.h"

#include <functional>
#include <vector>

namespace engine {

class App;
class Camera;
class Renderer;

// One thing a camera draws, in its drawing order: a world item (an index into its items) or an item of a
// camera-mode or world-space canvas (an index into the frame's ui list).
struct DrawStep {
    enum class Source { World, Ui };
    Source source = Source::World;
    std::size_t index = 0;
};

// What one camera shows this frame, back to front. It first clears as its clear flags say (a solid colour
// fills its pixel rectangle with the background colour), then draws its steps in order.
struct CameraFrame {
    Ref<const Camera> camera;
    std::string name; // of the camera's object
    OrthographicProjection projection;
    Color backgroundColor;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0;
    std::vector<DrawItem> items;
    // Its world items and its canvases' items merged by sort key (world items first on a tie of key).
    std::vector<DrawStep> steps;
};

// One frame, built in one step from one state: every enabled camera in drawing order (lower depth first),
// then the overlay items of the ui list (those without a camera) in list order, the stand-in panels last.
struct RenderFrame {
    std::vector<CameraFrame> cameras;
    std::vector<UiDrawItem> ui;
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

    // The world lists and the interface list together.
    RenderFrame BuildFrame() const;
    // The visible renderers of a camera (its culling mask and its view), sorted back to front. Skeletons
    // on canvases are left to the interface list.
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

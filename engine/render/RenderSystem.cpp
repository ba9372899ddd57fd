#include "engine/render/RenderSystem.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {

RenderSystem::RenderSystem(App& app) : app_(app) {
    hook_ = app_.AddStepHook(FrameStep::Draw, [this] {
        if (sink_) {
            sink_(BuildFrame());
        }
    });
}

RenderSystem::~RenderSystem() {
    app_.RemoveStepHook(hook_);
}

void RenderSystem::Add(Renderer& renderer) {
    if (std::find(renderers_.begin(), renderers_.end(), &renderer) == renderers_.end()) {
        renderers_.push_back(&renderer);
    }
}

void RenderSystem::Remove(Renderer& renderer) {
    std::erase(renderers_, &renderer);
}

void RenderSystem::Add(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) {
        cameras_.push_back(&camera);
    }
}

void RenderSystem::Remove(Camera& camera) {
    std::erase(cameras_, &camera);
}

std::vector<DrawItem> RenderSystem::BuildDrawList(const Camera& camera) const {
    std::vector<DrawItem> items;
    const Bounds view = camera.Projection().ViewBounds();
    const LayerMask mask = camera.cullingMask();
    for (const Renderer* renderer : renderers_) {
        if (!renderer->isActiveAndEnabled() || !mask.Includes(renderer->gameObject().layer())) {
            continue;
        }
        if (!renderer->bounds().Intersects2D(view)) {
            continue;
        }
        DrawItem item;
        if (!renderer->BuildDrawItem(item)) {
            continue;
        }
        if (item.kind == DrawKind::Skeleton && renderer->GetComponentInParent<Canvas>(true) != nullptr) {
            continue;
        }
        items.push_back(std::move(item));
    }
    SortDrawList(items);
    return items;
}

namespace {

// The world items and the camera's canvas items (already sorted by key) in one drawing order.
std::vector<DrawStep> MergeSteps(const Camera& camera, const std::vector<DrawItem>& items,
                                 const std::vector<UiDrawItem>& ui) {
    std::vector<std::size_t> mine;
    for (std::size_t i = 0; i < ui.size(); ++i) {
        if (ui[i].camera.Get() == &camera) {
            mine.push_back(i);
        }
    }
    std::vector<DrawStep> steps;
    steps.reserve(items.size() + mine.size());
    std::size_t w = 0;
    std::size_t u = 0;
    while (w < items.size() || u < mine.size()) {
        const bool world = u == mine.size() || (w < items.size() && !(ui[mine[u]].key < items[w].key()));
        steps.push_back(world ? DrawStep{DrawStep::Source::World, w++}
                              : DrawStep{DrawStep::Source::Ui, mine[u++]});
    }
    return steps;
}

} // namespace

RenderFrame RenderSystem::BuildFrame() const {
    RenderFrame frame;
    frame.ui = BuildUiDrawList();
    std::vector<const Camera*> order;
    for (const Camera* camera : cameras_) {
        if (camera->isActiveAndEnabled()) {
            order.push_back(camera);
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    for (const Camera* camera : order) {
        CameraFrame shown{Ref<const Camera>(camera), camera->gameObject().name(),
                          camera->Projection(),      camera->backgroundColor(),
                          camera->clearFlags(),      camera->depth(),
                          BuildDrawList(*camera),    {}};
        shown.steps = MergeSteps(*camera, shown.items, frame.ui);
        frame.cameras.push_back(std::move(shown));
    }
    return frame;
}

} // namespace engine

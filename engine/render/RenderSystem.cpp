#include "engine/render/RenderSystem.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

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
        if (renderer->BuildDrawItem(item)) {
            items.push_back(std::move(item));
        }
    }
    SortDrawList(items);
    return items;
}

RenderFrame RenderSystem::BuildFrame() const {
    std::vector<const Camera*> order(cameras_.begin(), cameras_.end());
    std::stable_sort(order.begin(), order.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    RenderFrame frame;
    for (const Camera* camera : order) {
        if (!camera->isActiveAndEnabled()) {
            continue;
        }
        frame.cameras.push_back({Ref<const Camera>(camera), camera->gameObject().name(), camera->Projection(),
                                 camera->backgroundColor(), camera->depth(), BuildDrawList(*camera)});
    }
    return frame;
}

} // namespace engine

#include "engine/render/Renderer.h"

#include "engine/core/App.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayer.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextSerial{1};
} // namespace

Renderer::Renderer() : serial_(nextSerial++) {}

Renderer::~Renderer() {
    if (system_ != nullptr) {
        system_->Remove(*this);
    }
}

void Renderer::SetSortingLayerName(std::string name) {
    SortingLayer::DrawIndexOf(name); // reports an unknown name once
    sortingLayerName_ = std::move(name);
}

int Renderer::sortingLayerIndex() const {
    return SortingLayer::DrawIndexOf(sortingLayerName_);
}

void Renderer::OnEnable() {
    system_ = &gameObject().app().GetSystem<RenderSystem>();
    system_->Add(*this);
}

void Renderer::OnDisable() {
    if (system_ != nullptr) {
        system_->Remove(*this);
        system_ = nullptr;
    }
}

void Renderer::FillCommon(DrawItem& item, DrawKind kind) const {
    item.kind = kind;
    item.renderer = Ref<const Renderer>(this);
    item.name = gameObject().name();
    item.sortingLayer = sortingLayerIndex();
    item.sortingOrder = sortingOrder_;
    item.serial = serial_;
}

} // namespace engine

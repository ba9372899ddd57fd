#include "engine/render/Renderer.h"

#include "engine/core/App.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayer.h"

namespace engine {

Renderer::Renderer() : serial_(NextDrawSerial()) {}

Renderer::Renderer(const Renderer& other)
    : Component(other), sortingLayerName_(other.sortingLayerName_), sortingOrder_(other.sortingOrder_),
      sharedMaterial_(other.sharedMaterial_), serial_(NextDrawSerial()) {}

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
    if (sharedMaterial_) {
        item.material = sharedMaterial_->name();
        item.materialFloats.assign(sharedMaterial_->floats().begin(), sharedMaterial_->floats().end());
    }
}

} // namespace engine

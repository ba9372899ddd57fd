#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

// Fades, disables and lets touches through a whole part of the interface. Groups nest: alphas multiply and
// the flags must hold in every group up to the first that ignores its parents. A disabled group counts
// for nothing. As a colour target only its alpha is read and written.
class CanvasGroup : public Component, public HasColor {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

    Color GetColor() const override { return {1, 1, 1, alpha_}; }
    void SetColor(const Color& color) override { SetAlpha(color.a); }

    // What the groups at and above an object allow.
    static float EffectiveAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

} // namespace engine

#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshContent.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class App;
class MeshRenderer;
} // namespace engine

namespace engine::skeleton {

// A skeleton on an object, with its animation state. It plays its configured animation on track 0 once it
// has data (at its creation when made with data), and advances in the frame's animation step on the engine's
// scaled time × its own time scale × the state's × each entry's. As a colour target it is the whole
// skeleton's colour, which a mesh renderer on the same object (what draws the skeleton) takes on. That
// renderer draws the skeleton as its visible slots' attachments.
class SkeletonAnimation : public Component, public HasColor, public MeshContent {
public:
    SkeletonAnimation();
    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data, std::string animationName = {},
                               bool loop = true);
    ~SkeletonAnimation() override;

    // Makes a new skeleton and state from the data (handles to the old ones' entries stay safe) and plays the
    // configured animation.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    // The data registered under a resource path; false (with the loader's log line) when there is none.
    bool LoadSkeletonData(std::string_view resourcePath);
    bool HasData() const { return hasData_; }

    const std::string& animationName() const { return animationName_; }
    void SetAnimationName(std::string name) { animationName_ = std::move(name); }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }

    Skeleton& skeleton() { return *skeleton_; }
    const Skeleton& skeleton() const { return *skeleton_; }
    AnimationState& state() { return *state_; }
    const AnimationState& state() const { return *state_; }

    Color GetColor() const override { return skeleton_->GetColor(); }
    void SetColor(const Color& color) override { skeleton_->SetColor(color); }

    // One step of the animation clock.
    void Advance(float deltaTime);

    Bounds LocalContentBounds() const override;
    bool FillDrawItem(const MeshRenderer& renderer, DrawItem& item) const override;
    // The slots that show a region, back to front, with their quads in world units.
    std::vector<DrawAttachment> DrawAttachments() const;
    // What plays on each track that has an entry.
    std::vector<DrawTrack> DrawTracks() const;

    // A copy wears the same data, skin, colours and attachments and plays its configured animation afresh.
    std::shared_ptr<Component> Clone() const override;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Build(std::shared_ptr<const SkeletonData> data);
    void PlayConfigured();
    void ShowColor();

    std::string animationName_;
    bool loop_ = true;
    float timeScale_ = 1.0f;
    bool hasData_ = false;
    bool awake_ = false;
    std::unique_ptr<Skeleton> skeleton_;
    std::shared_ptr<AnimationState> state_;
    // Replaced states live on until the next step: a call of one may still be running (a notice handler
    // gave the skeleton new data).
    std::vector<std::shared_ptr<AnimationState>> retired_;
    Ref<MeshRenderer> renderer_;
};

// The app's skeletons: every active and enabled skeleton animation advances once per frame, in the order
// they were enabled.
class SkeletonSystem {
public:
    explicit SkeletonSystem(App& app);
    SkeletonSystem(const SkeletonSystem&) = delete;
    SkeletonSystem& operator=(const SkeletonSystem&) = delete;

    void Add(SkeletonAnimation& animation);
    void Remove(const SkeletonAnimation& animation);
    void Advance(float deltaTime);
    std::size_t Count() const;

private:
    std::vector<SkeletonAnimation*> animations_;
    bool advancing_ = false;
    bool holes_ = false;
};

} // namespace engine::skeleton

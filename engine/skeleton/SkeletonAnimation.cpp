#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace engine::skeleton {

namespace {

const std::shared_ptr<const SkeletonData>& NoData() {
    static const std::shared_ptr<const SkeletonData> none = std::make_shared<const SkeletonData>();
    return none;
}

} // namespace

SkeletonAnimation::SkeletonAnimation() {
    Build(NoData());
}

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data, std::string animationName,
                                     bool loop)
    : animationName_(std::move(animationName)), loop_(loop) {
    hasData_ = data != nullptr;
    Build(data ? std::move(data) : NoData());
}

SkeletonAnimation::~SkeletonAnimation() = default;

void SkeletonAnimation::Build(std::shared_ptr<const SkeletonData> data) {
    skeleton_ = std::make_unique<Skeleton>(data);
    if (state_) {
        state_->Abandon();
        retired_.push_back(std::move(state_));
    }
    state_ = std::make_shared<AnimationState>(std::move(data));
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    if (!data) {
        Log::Error(awake_ ? Format("No skeleton data given to the skeleton animation of {0}", name())
                          : std::string("No skeleton data given to a skeleton animation"));
        return;
    }
    hasData_ = true;
    Build(std::move(data));
    if (awake_) {
        PlayConfigured();
    }
}

bool SkeletonAnimation::LoadSkeletonData(std::string_view resourcePath) {
    auto data = Resources::Load<SkeletonData>(resourcePath);
    if (!data) {
        return false;
    }
    SetSkeletonData(std::move(data));
    return true;
}

void SkeletonAnimation::PlayConfigured() {
    if (hasData_ && !animationName_.empty()) {
        const std::shared_ptr<AnimationState> state = state_;
        state->SetAnimation(0, animationName_, loop_);
    }
}

void SkeletonAnimation::Advance(float deltaTime) {
    retired_.clear();
    const std::shared_ptr<AnimationState> state = state_;
    state->Update(deltaTime * timeScale_);
}

// After the animation step, so the colour that tweens gave the skeleton this frame is the one drawn.
void SkeletonAnimation::LateUpdate() {
    ShowColor();
}

void SkeletonAnimation::ShowColor() {
    if (MeshRenderer* renderer = renderer_.Get()) {
        renderer->SetColor(skeleton_->GetColor());
    }
}

void SkeletonAnimation::Awake() {
    awake_ = true;
    PlayConfigured();
}

void SkeletonAnimation::OnEnable() {
    renderer_ = GetComponent<MeshRenderer>();
    ShowColor();
    if (App* app = App::Current()) {
        app->GetSystem<SkeletonSystem>().Add(*this);
    }
}

void SkeletonAnimation::OnDisable() {
    if (App* app = App::Current()) {
        if (auto* system = app->FindSystem<SkeletonSystem>()) {
            system->Remove(*this);
        }
    }
}

SkeletonSystem::SkeletonSystem(App& app) {
    app.AddStepHook(FrameStep::Animate, [this] { Advance(Time::deltaTime()); });
}

void SkeletonSystem::Add(SkeletonAnimation& animation) {
    if (std::find(animations_.begin(), animations_.end(), &animation) == animations_.end()) {
        animations_.push_back(&animation);
    }
}

void SkeletonSystem::Remove(const SkeletonAnimation& animation) {
    const auto it = std::find(animations_.begin(), animations_.end(), &animation);
    if (it == animations_.end()) {
        return;
    }
    if (advancing_) {
        *it = nullptr; // dropped once the pass is over
        holes_ = true;
    } else {
        animations_.erase(it);
    }
}

void SkeletonSystem::Advance(float deltaTime) {
    advancing_ = true;
    // Skeletons enabled during the pass start with the next one.
    const std::size_t count = animations_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (SkeletonAnimation* animation = animations_[i]) {
            animation->Advance(deltaTime);
        }
    }
    advancing_ = false;
    if (holes_) {
        std::erase(animations_, nullptr);
        holes_ = false;
    }
}

std::size_t SkeletonSystem::Count() const {
    return static_cast<std::size_t>(std::count_if(animations_.begin(), animations_.end(),
                                                  [](const SkeletonAnimation* a) { return a != nullptr; }));
}

} // namespace engine::skeleton

#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteCatalogue.h"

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

Bounds SkeletonAnimation::LocalContentBounds() const {
    bool any = false;
    Bounds box;
    for (const Slot& slot : skeleton_->slots()) {
        const auto* region = dynamic_cast<const RegionAttachment*>(slot.attachment().get());
        if (region == nullptr) {
            continue;
        }
        const auto& offsets = region->offsets();
        for (std::size_t i = 0; i < offsets.size(); i += 2) {
            const Vector3 corner{offsets[i], offsets[i + 1], 0};
            if (!any) {
                box = Bounds{corner, {}};
                any = true;
            }
            box.Encapsulate(corner);
        }
    }
    return box;
}

std::vector<DrawAttachment> SkeletonAnimation::DrawAttachments() const {
    std::vector<DrawAttachment> parts;
    const Transform& t = transform();
    const Color tint = skeleton_->GetColor();
    for (const Slot& slot : skeleton_->slots()) {
        const auto* region = dynamic_cast<const RegionAttachment*>(slot.attachment().get());
        if (region == nullptr) {
            continue;
        }
        DrawAttachment part;
        part.slot = slot.data().name;
        part.attachment = region->name();
        part.sprite = region->spriteName();
        const auto& offsets = region->offsets();
        for (std::size_t i = 0; i < part.corners.size(); ++i) {
            part.corners[i] = t.TransformPoint({offsets[2 * i], offsets[2 * i + 1], 0});
        }
        const SpriteInfo sprite = SpriteCatalogue::Get(region->spriteName());
        part.color = sprite.color * tint * slot.color * region->color;
        part.shape = sprite.shape;
        part.placeholder = sprite.placeholder;
        parts.push_back(std::move(part));
    }
    return parts;
}

std::vector<DrawTrack> SkeletonAnimation::DrawTracks() const {
    std::vector<DrawTrack> tracks;
    for (int index = 0; index < state_->trackCount(); ++index) {
        const TrackEntry entry = state_->GetCurrent(index);
        if (!entry) {
            continue;
        }
        tracks.push_back({index, std::string(entry.animationName()), entry.animationTime(), entry.trackTime(),
                          entry.animationDuration(), entry.loop()});
    }
    return tracks;
}

bool SkeletonAnimation::FillDrawItem(const MeshRenderer& /*renderer*/, DrawItem& item) const {
    item.kind = DrawKind::Skeleton;
    item.color = skeleton_->GetColor();
    item.attachments = DrawAttachments();
    item.tracks = DrawTracks();
    return !item.attachments.empty();
}

std::shared_ptr<Component> SkeletonAnimation::Clone() const {
    auto copy = std::make_shared<SkeletonAnimation>(hasData_ ? skeleton_->sharedData() : nullptr,
                                                    animationName_, loop_);
    if (!enabled()) {
        copy->SetEnabled(false);
    }
    copy->timeScale_ = timeScale_;
    copy->state_->SetTimeScale(state_->timeScale());
    Skeleton& pose = *copy->skeleton_;
    if (skeleton_->skin()) {
        pose.SetSkin(skeleton_->skin());
    }
    pose.SetColor(skeleton_->GetColor());
    for (std::size_t i = 0; i < pose.slots().size() && i < skeleton_->slots().size(); ++i) {
        pose.slots()[i].color = skeleton_->slots()[i].color;
        pose.slots()[i].SetAttachment(skeleton_->slots()[i].attachment());
    }
    return copy;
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

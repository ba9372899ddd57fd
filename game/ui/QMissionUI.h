#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/progression/Mission.h"

#include <deque>
#include <string>

namespace engine {
class Image;
class ParticleSystem;
class RectTransform;
class Text;
} // namespace engine

namespace game {

class QStarUI;

// The banner that slides in from the top each time a mission is completed, one at a time, and lands its
// star on the star counter.
class QMissionUI : public engine::Component {
public:
    static constexpr float bannerOffscreenYPos = -130;

    // Set on the scene object. missionName carries a Localize and a LocalizeParams.
    engine::Ref<engine::Text> missionName;
    engine::Ref<engine::Image> starImage;
    engine::Ref<engine::ParticleSystem> starBurst;
    engine::Ref<QStarUI> starCountUI;
    engine::AudioClipRef starEarnedSound;

    // Banners still to show, oldest first; the parameters run beside the names.
    std::deque<std::string> missionQueue;
    std::deque<MissionParameters> missionParameters;

    // A banner is showing.
    bool ShowingBanner() const { return missionRoutine.IsRunning(); }

    void Start() override;
    void OnDestroy() override;

private:
    void onMissionComplete(const std::string& name, const MissionParameters& parameters);
    engine::Routine Banners();
    void ShowHead();
    void LandStar();
    void PlayStarSound(float volume, float pitch) const;
    int Queued() const { return static_cast<int>(missionQueue.size()); }

    engine::Ref<engine::RectTransform> rt;
    engine::RoutineHandle missionRoutine;
};

} // namespace game

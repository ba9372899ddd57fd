#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Vector.h"
#include "engine/tween/Tween.h"
#include "game/progression/SpinnerRewards.h"
#include "game/ui/QBaseOverlay.h"
#include "game/ui/QSpinnerItem.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class RectTransform;
} // namespace engine

namespace game {

// Why the prize wheel is open.
enum class SpinnerType : std::int32_t { EndOfRound = 0, Buy = 1, Earn = 2 };

// The prize wheel of the gameplay scene: eight rewards drawn at each opening, one tap to spin, the section
// that stops at the top is granted, and the wheel closes itself 1.5 s later.
class QSpinnerOverlay : public QBaseOverlay {
public:
    using TemplateRef = std::shared_ptr<const engine::Template>;
    using DrawReward = SpinnerRewards::SpinnerItem (*)();

    static constexpr int sectionCount = 8;
    static constexpr float SectionAngle = 45.0f;
    static constexpr float EntranceY = 1610.0f;
    static constexpr float PromptEntranceY = 1310.0f;
    static constexpr float ResultHoldTime = 1.5f;

    static inline engine::Ref<QSpinnerOverlay> instance;
    // Cleared whenever the wheel is created (every load of the gameplay scene), set by every opening.
    static inline bool SeenSpinnerOnDeathThisRound = false;

    // Opens the wheel for that reason; ignored while it shows.
    static void Launch(SpinnerType type);
    // The reward table of an opening: by the run score at the end of a run.
    static DrawReward TableFor(SpinnerType type, std::uint32_t totalHeight);
    // Whether a section whose world z angle is this lies at the top.
    static bool IsAtTop(float zAngle);

    // Set on the scene object.
    TemplateRef defaultSection;
    TemplateRef maxNutsSection;
    TemplateRef charSection;
    TemplateRef hatSection;
    TemplateRef reviveSection;
    TemplateRef spinAgainSection;
    engine::Ref<engine::RectTransform> parentToSpin;
    engine::Ref<engine::RectTransform> callToAction;
    engine::Ref<QSpinnerItem> centerParent;
    engine::Ref<engine::RectTransform> centerButtonGroup;
    engine::Ref<engine::Button> fullScreenSpinButton;
    std::string centerNutIcon;
    // Sprite names; an icon matches a reward by the part after the last '/'.
    std::vector<std::string> characterIcons;
    std::vector<std::string> hatIcons;
    engine::Color unselectedOutlineColor = engine::Color::White();
    engine::Color selectedOutlineColor = engine::Color::White();
    engine::AudioClipRef spinnerStartSfx;
    engine::AudioClipRef spinnerTickSfx;
    engine::AudioClipRef smallRewardSfx;
    engine::AudioClipRef mediumRewardSfx;
    engine::AudioClipRef bigRewardSfx;
    TemplateRef nutBurstPfx;
    TemplateRef starBurstPfx;

    SpinnerType spinnerType = SpinnerType::EndOfRound;
    std::array<engine::Ref<QSpinnerItem>, sectionCount> sectionInstances;
    bool showResultsOnDismiss = true;
    bool spinAgain = false;
    engine::Ref<QSpinnerItem> currentTopItem;
    engine::Ref<engine::RectTransform> mainRT;
    engine::Vector2 mainRtOGPos;
    engine::Vector2 callToActionOGPos;

    // The spin input of both spin buttons; ignored while allowedToClick is false.
    void Spin();
    // Plays the exit at once; ignored while a spin runs or its result waits, which still read the sections.
    void Dismiss();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The back key does nothing while the wheel is up.
    void onEscape() override {}

private:
    enum class Phase { Hidden, Waiting, Spinning, Result, Exiting };

    void Open(SpinnerType type);
    void LayOutRewards();
    void FillSection(QSpinnerItem& section, SpinnerRewards::SpinnerItem reward);
    const TemplateRef& TemplateFor(SpinnerRewards::SpinnerItem reward) const;
    void Entrance();
    void UpdateTopSection();
    void ShowResult();
    void Burst(const TemplateRef& effect);
    void Exit();
    void AfterExit();
    static void PlayClip(const engine::AudioClipRef& clip);

    Phase phase_ = Phase::Hidden;
    bool reviveQueued_ = false;
    engine::tween::Tween pulse_;
};

} // namespace game

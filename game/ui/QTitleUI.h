#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ui/QBaseOverlay.h"

#include <array>
#include <optional>
#include <string>

namespace engine {
class RectTransform;
namespace skeleton {
class SkeletonAnimation;
}
} // namespace engine

namespace game {

// The title screen: the logo and six characters enter over the title music, then the play button pops up
// and the side buttons slide in. Play leads on into the hub (or the first run); the back key asks to quit.
class QTitleUI : public QBaseOverlay {
public:
    static constexpr float musicStartDelay = 0.3f;
    static constexpr float timeTilBigHit = 3.337f;
    static constexpr float delayTilCharsPop = 1.7f;
    static constexpr float fadeInTime = timeTilBigHit - delayTilCharsPop + musicStartDelay;
    // The loop takes over when the intro ends.
    static constexpr double loopMusicDelay = 8.633333;
    // Below this height-to-width ratio the screen counts as wide and the logo grows.
    static constexpr float wideScreenRatio = 1.35f;
    static constexpr float wideScreenLogoScale = 1.1f;
    static constexpr const char* enterClip = "Enter";
    static constexpr const char* idleClip = "Idle";
    static constexpr const char* moreGamesURLTerm = "Dev/MoreGamesURL";

    // Set on the scene object.
    engine::Ref<engine::skeleton::SkeletonAnimation> logoAnim;
    engine::Ref<engine::skeleton::SkeletonAnimation> pipwickAnim;
    engine::Ref<engine::skeleton::SkeletonAnimation> hostAnim;
    engine::Ref<engine::skeleton::SkeletonAnimation> refAnim;
    engine::Ref<engine::skeleton::SkeletonAnimation> dashelAnim;
    engine::Ref<engine::skeleton::SkeletonAnimation> vornAnim;
    engine::Ref<engine::skeleton::SkeletonAnimation> joryAnim;
    // The play button also carries the animator of its idle bounce.
    engine::Ref<engine::RectTransform> playButtonRT;
    engine::Ref<engine::RectTransform> playButtonRingRT;
    engine::Ref<engine::RectTransform> settingsButtonRT;
    engine::Ref<engine::RectTransform> moreButtonRT;
    engine::Ref<engine::RectTransform> ppButtonRT;
    engine::AudioClipRef titleMusicIntro;
    engine::AudioClipRef titleMusicLoop;

    bool playButtonPressed = false;

    // The more-games address: the term's text in the current language, else in the base one; none when
    // neither has a text.
    static std::optional<std::string> MoreGamesURL();

    // Bound to the screen's buttons.
    void Continue();
    void Options();
    void MoreGames();
    void OpenPrivacyPolicy();
    void OpenTOU();

    void Start() override;

    // Fades out whichever of the two title channels still plays.
    static void StopTitleMusic();

protected:
    void onEscape() override;

private:
    std::array<engine::skeleton::SkeletonAnimation*, 6> Characters() const;
    void HideForIntro();
    void StartMusic();
    engine::Routine Intro();
    void BringInButtons();
    static void OpenMoreGamesPage();
};

} // namespace game

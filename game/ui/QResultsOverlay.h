#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"
#include "game/ui/QBaseOverlay.h"

#include <string_view>

namespace engine {
class Button;
class GameObject;
class LocalizeParams;
class RectTransform;
class Text;
} // namespace engine

namespace game {

// The screen that ends a run: counts the score up, shows the best, counts the run, offers a spin for coins
// or for an advert, and leads back into a run, to the hub or to the title.
class QResultsOverlay : public QBaseOverlay {
public:
    static constexpr float PanelOffscreenX = -574.0f;

    static inline engine::Ref<QResultsOverlay> instance;

    // Opens the results after a fade to black; ignored while the screen shows or its fade runs.
    static void Launch();
    // The reward of the results advertisement: a prize-wheel spin.
    static void OnEarnAdWatched();
    // How long the score counts up: a tenth of a second per ten rows below 20 rows, else one second.
    static float CountUpDuration(std::uint32_t score);

    // Set on the scene object.
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> bestScoreText;
    engine::Ref<engine::LocalizeParams> scoreParams;
    engine::Ref<engine::LocalizeParams> bestScoreParams;
    engine::Ref<engine::RectTransform> nutGroup;
    engine::Ref<engine::RectTransform> starGroup;
    engine::Ref<engine::RectTransform> replayButton;
    engine::Ref<engine::RectTransform> hubButton;
    engine::Ref<engine::RectTransform> titleButton;
    engine::Ref<engine::Button> buySpinButton;
    engine::Ref<engine::GameObject> buySpinDisabledOverlay;
    engine::Ref<engine::Text> buySpinText;
    engine::Ref<engine::Button> earnSpinButton;
    engine::Ref<engine::GameObject> earnSpinDisabledOverlay;
    engine::Ref<engine::RectTransform> shopNotif;

    bool exiting = false;
    float oldBestScore = 0;
    engine::Vector2 nutGroupOGPos;
    engine::Vector2 starGroupOGPos;
    // Once wanted, the badge stays for the life of the screen.
    bool showShopNotif = false;
    bool playNotifPopSound = false;

    // Button operations bound in the scene.
    void BuySpin();
    void EarnSpin();
    void Restart();
    void Continue();
    void Back();
    // Shows the price, and covers the buy button unless a spin can be bought now.
    void updateBuySpinButtonState();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    void onEscape() override;

private:
    void LaunchSequence();
    void OnInternetAnswer(bool isConnected);
    void UpdateEarnState(bool isConnected);
    void CheckShopNotif();
    void UpdateShopNotif();
    void OnShopChange();
    void Entrance();
    engine::Routine Presentation();
    void PopButton(engine::RectTransform* button);
    void CountUp(float duration);
    void NewBestFlourish();
    void ConfirmBuySpin();
    bool CanBuySpin() const;
    void NoticeWhyNoSpin();
    engine::Routine NoticeWhenPopupCloses();
    void ExitCleanUp();
    static bool OnlyActiveScreen(const QBaseOverlay& screen);

    // From Launch until the screen shows: the fade is running.
    bool launching_ = false;
};

} // namespace game

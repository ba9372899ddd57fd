#include "game/ui/QResultsOverlay.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localize.h"
#include "engine/render/Animator.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/feedback/QScreenFade.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/framework/DesignValues.h"
#include "game/framework/QDataLoader.h"
#include "game/framework/QPauseListener.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/SaveLoadManager.h"
#include "game/progression/ShopItemInventory.h"
#include "game/progression/SpinnerRewards.h"
#include "game/services/AdManager.h"
#include "game/services/GameCenterConstants.h"
#include "game/services/QGameCenterManager.h"
#include "game/services/QInternetConnection.h"
#include "game/ui/QGenericConfirmOverlay.h"
#include "game/ui/QSpinnerOverlay.h"

#include <cmath>
#include <limits>
#include <memory>

namespace game {

namespace tw = engine::tween;

namespace {

constexpr int BuySpinCost = DesignValues::Costs::BuySpin;

// Whole values without a fraction, as the best score always is.
std::string NumberText(float value) {
    if (std::floor(value) == value && std::fabs(value) < 1e15f) {
        return std::to_string(static_cast<long long>(value));
    }
    return engine::Format("{0}", value);
}

void SetParameter(engine::LocalizeParams* params, const std::string& value) {
    if (params != nullptr) {
        params->SetParameterValue("0", value, false);
    }
}

QZubAudioManager* Sounds() {
    return QZubAudioManager::Instance.Get();
}

bool SomethingLeftToWin() {
    return SpinnerRewards::AnyHatsRemaining() || SpinnerRewards::AnyCharactersRemaining();
}

// Locked on start counts only once its unlocking treasure is owned.
bool Affordable(const ShopItem& item, bool owned, Treasure unlocker) {
    if (owned || (item.LockedOnStart && !PlayerManager::HasTreasure(unlocker))) {
        return false;
    }
    return item.Cost >= 0 && static_cast<std::uint32_t>(item.Cost) <= PlayerManager::Instance().CoinCount;
}

} // namespace

void QResultsOverlay::Launch() {
    QResultsOverlay* results = instance.Get();
    if (results == nullptr) {
        engine::Log::Error("QResultsOverlay: no results screen in this scene; nothing opens");
        return;
    }
    // A second call during the fade would count the run twice.
    if (results->gameObject().activeSelf() || results->launching_) {
        return;
    }
    results->launching_ = true;
    constexpr float MusicFade = 0.49f;
    constexpr float FadeTime = 0.5f;
    if (QZubAudioManager* sounds = Sounds()) {
        sounds->StopMainMusicAndAmbience(MusicFade);
    }
    engine::Ref<QResultsOverlay> self = results;
    const auto show = [self] {
        if (!self) {
            return;
        }
        self->launching_ = false;
        self->gameObject().SetActive(true);
        self->LaunchSequence();
    };
    QScreenFade::StartFadeToBlack(FadeTime, false, show, 1.0f, [self] {
        if (self) {
            self->launching_ = false;
        }
    });
}

void QResultsOverlay::OnEarnAdWatched() {
    QResultsOverlay* results = instance.Get();
    if (results == nullptr || !results->gameObject().activeSelf()) {
        engine::Log::Error("QResultsOverlay: an earned spin arrived without a results screen; ignored");
        return;
    }
    if (results->earnSpinDisabledOverlay) {
        results->earnSpinDisabledOverlay->SetActive(true);
    }
    QSpinnerOverlay::Launch(SpinnerType::Earn);
    if (!QGameCenterManager::EarnSpinDone) {
        QGameCenterManager::EarnSpinDone = true;
        SaveLoadManager::Save(true);
        QGameCenterManager::ReportProgress(GameCenterConstants::ACH_FIRST_EARN_SPIN, 1);
    }
}

float QResultsOverlay::CountUpDuration(std::uint32_t score) {
    constexpr std::uint32_t ShortRun = 20;
    return score < ShortRun ? static_cast<float>(score / 10) : 1.0f;
}

void QResultsOverlay::LaunchSequence() {
    allowedToClick = false;
    oldBestScore = static_cast<float>(PlayerManager::BestScoreAtStart);
    Stats& stats = PlayerManager::PlayerStats();
    if (stats.TotalRuns < std::numeric_limits<std::int32_t>::max()) {
        ++stats.TotalRuns;
    }
    QGameCenterManager::ReportScore();
    engine::Ref<QResultsOverlay> self = this;
    StartRoutine(QInternetConnection::IsInternetAvailable([self](bool isConnected) {
        if (self) {
            self->OnInternetAnswer(isConnected);
        }
    }));
}

void QResultsOverlay::OnInternetAnswer(bool isConnected) {
    UpdateEarnState(isConnected);
    CheckShopNotif();
    Entrance();
    if (QZubAudioManager* sounds = Sounds()) {
        sounds->StartResultsMusic();
    }
}

void QResultsOverlay::UpdateEarnState(bool isConnected) {
    const bool offered = isConnected && AdManager::RoundsSinceLastEarnOpportunity() <= 0;
    if (offered) {
        AdManager::ResetRoundsSinceLastEarnOpportunity();
    } else {
        AdManager::DecrementRoundsSinceLastEarnOpportunity();
    }
    if (earnSpinDisabledOverlay) {
        earnSpinDisabledOverlay->SetActive(!offered);
    }
    QDataLoader::TriggerSave();
}

void QResultsOverlay::CheckShopNotif() {
    for (const ShopItem& treasure : ShopItemInventory::Treasures()) {
        if (PlayerManager::CanCollectTreasure(std::get<Treasure>(treasure.MetaData))) {
            showShopNotif = true;
            return;
        }
    }
    for (const ShopItem& character : ShopItemInventory::Characters()) {
        const auto value = std::get<PlayableCharacter>(character.MetaData);
        if (Affordable(character, PlayerManager::IsCharacterUnlocked(value), Treasure::GlitchChip)) {
            showShopNotif = true;
            return;
        }
    }
    for (const ShopItem& hat : ShopItemInventory::Hats()) {
        const auto value = std::get<Hat>(hat.MetaData);
        if (Affordable(hat, PlayerManager::IsHatUnlocked(value), Treasure::ChestOHats)) {
            showShopNotif = true;
            return;
        }
    }
}

void QResultsOverlay::UpdateShopNotif() {
    if (!shopNotif) {
        return;
    }
    constexpr float PopTime = 0.3f;
    if (!showShopNotif) {
        tw::DOScale(*shopNotif, 0.0f, PopTime).SetEase(tw::Ease::InBack);
        return;
    }
    tw::DOScale(*shopNotif, 1.0f, PopTime).SetEase(tw::Ease::OutBack);
    if (playNotifPopSound) {
        playNotifPopSound = false;
        if (QZubAudioManager* sounds = Sounds()) {
            sounds->PlayResultsNotifPopSFX();
        }
    }
}

void QResultsOverlay::OnShopChange() {
    CheckShopNotif();
    UpdateShopNotif();
    updateBuySpinButtonState();
}

void QResultsOverlay::Entrance() {
    SetParameter(scoreParams.Get(), "0");
    SetParameter(bestScoreParams.Get(), NumberText(oldBestScore));
    for (engine::RectTransform* group : {nutGroup.Get(), starGroup.Get()}) {
        if (group != nullptr) {
            (group == nutGroup.Get() ? nutGroupOGPos : starGroupOGPos) = group->anchoredPosition();
            group->SetAnchoredPosition({PanelOffscreenX, group->anchoredPosition().y});
        }
    }
    for (engine::RectTransform* button : {replayButton.Get(), hubButton.Get(), titleButton.Get()}) {
        if (button == nullptr) {
            continue;
        }
        if (auto* animator = button->GetComponent<engine::Animator>()) {
            animator->SetEnabled(false);
        }
        button->SetLocalScale({0, 0, 0});
    }
    if (shopNotif) {
        shopNotif->SetLocalScale({0, 0, 0});
    }
    playNotifPopSound = true;
    updateBuySpinButtonState();
    if (bg) {
        bg->SetColor({bgColor.r, bgColor.g, bgColor.b, 0});
        tw::DOColor(*bg, bgColor, tweenTime).SetEase(tw::Ease::Linear).SetIgnoreTimeScale(true);
    }
    engine::Ref<QResultsOverlay> self = this;
    animateInScale().OnComplete([self] {
        if (!self) {
            return;
        }
        constexpr float ClearTime = 0.3f;
        QScreenFade::StartFadeToClear(ClearTime, false, [self] {
            if (self && self->isActiveAndEnabled()) {
                self->StartRoutine(self->Presentation());
            }
        });
    });
}

engine::Routine QResultsOverlay::Presentation() {
    constexpr float SlideTime = 0.22f;
    CountUp(1.0f);
    co_await engine::Seconds(0.6f);
    if (nutGroup) {
        tw::DOAnchorPosX(*nutGroup, nutGroupOGPos.x, SlideTime).SetEase(tw::Ease::OutBack);
    }
    if (QZubAudioManager* sounds = Sounds()) {
        sounds->PlayResultsWhoosh(1.1f);
    }
    co_await engine::Seconds(0.1f);
    if (starGroup) {
        tw::DOAnchorPosX(*starGroup, starGroupOGPos.x, SlideTime).SetEase(tw::Ease::OutBack);
    }
    if (QZubAudioManager* sounds = Sounds()) {
        sounds->PlayResultsWhoosh(1.2f);
    }
    co_await engine::Seconds(0.3f);
    struct Pop {
        engine::RectTransform* button;
        float volume;
        float pitch;
        float wait;
    };
    for (const Pop& pop : {Pop{replayButton.Get(), 0.5f, 0.9f, 0.25f}, Pop{hubButton.Get(), 0.5f, 1.0f, 0.3f},
                           Pop{titleButton.Get(), 0.25f, 0.85f, 0.7f}}) {
        PopButton(pop.button);
        if (QZubAudioManager* sounds = Sounds()) {
            sounds->PlayResultsPopSFX(pop.volume, pop.pitch);
        }
        co_await engine::Seconds(pop.wait);
    }
    UpdateShopNotif();
}

void QResultsOverlay::PopButton(engine::RectTransform* button) {
    if (button == nullptr) {
        return;
    }
    engine::Ref<engine::RectTransform> popped = button;
    tw::DOScale(*button, 1.0f, 0.3f).SetEase(tw::Ease::OutBack).OnComplete([popped] {
        if (!popped) {
            return;
        }
        if (auto* animator = popped->GetComponent<engine::Animator>()) {
            animator->SetEnabled(true);
        }
    });
}

void QResultsOverlay::CountUp(float duration) {
    allowedToClick = true;
    const std::uint32_t score = PlayerManager::TotalHeight();
    if (score < 20) {
        duration = CountUpDuration(score);
    }
    engine::Ref<QResultsOverlay> self = this;
    const auto write = [self](int value) {
        if (!self) {
            return;
        }
        SetParameter(self->scoreParams.Get(), std::to_string(value));
        if (QZubAudioManager* sounds = Sounds()) {
            sounds->PlayResultsScoreTickSFX();
        }
    };
    if (duration <= 0) {
        write(static_cast<int>(score));
        NewBestFlourish();
        return;
    }
    auto shown = std::make_shared<int>(0);
    tw::To<int>([shown] { return *shown; },
                [shown, write](const int& value) {
                    *shown = value;
                    write(value);
                },
                static_cast<int>(score), duration)
        .SetTarget(*this)
        .SetEase(tw::Ease::InSine)
        .OnComplete([self] {
            if (self) {
                self->NewBestFlourish();
            }
        });
}

void QResultsOverlay::NewBestFlourish() {
    if (exiting || !(oldBestScore < static_cast<float>(PlayerManager::TotalHeight()))) {
        return;
    }
    if (QZubAudioManager* sounds = Sounds()) {
        sounds->PlayNewBestSting();
    }
    if (!bestScoreText) {
        SetParameter(bestScoreParams.Get(), std::to_string(PlayerManager::Instance().BestScore));
        return;
    }
    engine::Ref<QResultsOverlay> self = this;
    constexpr float HalfTime = 0.15f;
    tw::DOScale(bestScoreText->transform(), 1.15f, HalfTime).SetEase(tw::Ease::OutSine).OnComplete([self] {
        if (!self || !self->bestScoreText) {
            return;
        }
        SetParameter(self->bestScoreParams.Get(), std::to_string(PlayerManager::Instance().BestScore));
        tw::DOScale(self->bestScoreText->transform(), 1.0f, HalfTime).SetEase(tw::Ease::InSine);
    });
}

bool QResultsOverlay::CanBuySpin() const {
    return SomethingLeftToWin() && PlayerManager::Instance().CoinCount >= static_cast<std::uint32_t>(BuySpinCost);
}

void QResultsOverlay::updateBuySpinButtonState() {
    if (buySpinText) {
        buySpinText->SetText(std::to_string(BuySpinCost));
    }
    if (buySpinDisabledOverlay) {
        buySpinDisabledOverlay->SetActive(!CanBuySpin());
    }
}

void QResultsOverlay::NoticeWhyNoSpin() {
    QGenericConfirmOverlay::SpawnNoticeOverlay(SomethingLeftToWin() ? "Popup/NotEnoughMoney" : "Popup/StoreEmpty",
                                               "", {}, true);
}

void QResultsOverlay::BuySpin() {
    PlayUISfx(KXUISfx::ButtonForward);
    // Decided on the state of the moment, whatever the cover last showed.
    updateBuySpinButtonState();
    if (buySpinDisabledOverlay && buySpinDisabledOverlay->activeInHierarchy()) {
        NoticeWhyNoSpin();
        return;
    }
    engine::Ref<QResultsOverlay> self = this;
    QGenericConfirmOverlay::SpawnConfirm(
        "Popup/PayForSpin", "",
        [self] {
            if (self) {
                self->ConfirmBuySpin();
            }
        },
        [self] {
            if (self) {
                self->setAllowedToClickTrue();
            }
        },
        true, {std::to_string(BuySpinCost)});
}

void QResultsOverlay::ConfirmBuySpin() {
    // The balance or the catalogue may have moved while the question was open: charge nothing then.
    if (!CanBuySpin()) {
        updateBuySpinButtonState();
        StartRoutine(NoticeWhenPopupCloses());
        return;
    }
    PlayerManager::SubtractCoins(static_cast<std::uint32_t>(BuySpinCost));
    QSpinnerOverlay::Launch(SpinnerType::Buy);
    if (!QGameCenterManager::BuySpinDone) {
        QGameCenterManager::BuySpinDone = true;
        SaveLoadManager::Save(true);
        QGameCenterManager::ReportProgress(GameCenterConstants::ACH_FIRST_BUY_SPIN, 1);
    }
}

// The popup refuses a request from inside its own action, so the notice waits for its close.
engine::Routine QResultsOverlay::NoticeWhenPopupCloses() {
    co_await engine::WaitWhile([] {
        const QGenericConfirmOverlay* popup = QGenericConfirmOverlay::Instance.Get();
        return popup != nullptr && popup->gameObject().activeSelf();
    });
    NoticeWhyNoSpin();
}

void QResultsOverlay::EarnSpin() {
    PlayUISfx(KXUISfx::ButtonForward);
    if (earnSpinDisabledOverlay && earnSpinDisabledOverlay->activeInHierarchy()) {
        QGenericConfirmOverlay::SpawnNoticeOverlay("Popup/SpinnerDisabled", "", {}, true);
        return;
    }
    PlayUISfx(KXUISfx::ButtonForward);
    engine::Ref<QResultsOverlay> self = this;
    QGenericConfirmOverlay::SpawnConfirm(
        "Popup/AdSpin", "",
        [self] {
            if (!self) {
                return;
            }
            if (self->earnSpinButton) {
                self->earnSpinButton->SetInteractable(false);
            }
            AdManager::Instance().PlayAdForType(AdManager::KXAdType::EarnResults, false, [self] {
                // Closed without a reward: the offer is spent for this screen.
                if (self && self->earnSpinDisabledOverlay) {
                    self->earnSpinDisabledOverlay->SetActive(true);
                }
            });
        },
        {}, true);
}

void QResultsOverlay::ExitCleanUp() {
    constexpr float MusicFade = 0.4f;
    if (QZubAudioManager* sounds = Sounds()) {
        sounds->StopResultsMusic(MusicFade);
    }
    exiting = true;
}

void QResultsOverlay::Restart() {
    PlayUISfx(KXUISfx::ButtonForward);
    SaveLoadManager::SaveImmediateIfSaving();
    ExitCleanUp();
    GoToGameplay();
}

void QResultsOverlay::Continue() {
    PlayUISfx(KXUISfx::ButtonBackward);
    SaveLoadManager::SaveImmediateIfSaving();
    ExitCleanUp();
    GoToHub();
}

void QResultsOverlay::Back() {
    PlayUISfx(KXUISfx::ButtonBackward);
    ExitCleanUp();
    GoToTitle();
}

// The pause listener is active all run and does not count, or the key would never work here.
bool QResultsOverlay::OnlyActiveScreen(const QBaseOverlay& screen) {
    for (const QBaseOverlay* other : engine::GameObject::FindObjectsOfType<QBaseOverlay>()) {
        if (other == &screen || !other->isActiveAndEnabled() || dynamic_cast<const QPauseListener*>(other) != nullptr) {
            continue;
        }
        return false;
    }
    return true;
}

void QResultsOverlay::onEscape() {
    if (!OnlyActiveScreen(*this)) {
        setCanCallEscapeTrue();
        return;
    }
    ExitCleanUp();
    GoToHub();
}

void QResultsOverlay::Awake() {
    QBaseOverlay::Awake();
    instance = this;
}

void QResultsOverlay::Start() {
    QBaseOverlay::Start();
    PlayerManager::OnCoinChange.AddCallback(this, [this](std::int32_t) { OnShopChange(); });
    PlayerManager::OnHatUnlocked.AddCallback(this, [this](Hat) { OnShopChange(); });
    PlayerManager::OnPlayerUnlocked.AddCallback(this, [this](PlayableCharacter) { OnShopChange(); });
    gameObject().SetActive(false);
}

void QResultsOverlay::OnDisable() {
    QDataLoader::TriggerSave();
}

void QResultsOverlay::OnDestroy() {
    PlayerManager::OnCoinChange.RemoveAll(this);
    PlayerManager::OnHatUnlocked.RemoveAll(this);
    PlayerManager::OnPlayerUnlocked.RemoveAll(this);
    if (instance.Get() == this) {
        instance = nullptr;
    }
}

} // namespace game

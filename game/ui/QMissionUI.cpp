/*
 * Announces completed missions one at a time on a banner that slides in, lands a star and slides
 * out. The completion event only appends to two parallel queues and starts the Banners routine if
 * none is running; the routine takes the entries off in order. The star counter is refreshed when
 * a star lands, not when the mission completes, and is told through Queued about banners still to
 * come. Start parks the banner off screen and subscribes, and OnDestroy unsubscribes.
 */
#include "game/ui/QMissionUI.h"

#include "engine/core/GameObject.h"
#include "engine/i18n/Localize.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/feedback/QAudioManager.h"
#include "game/framework/KXTime.h"
#include "game/progression/PlayerManager.h"
#include "game/ui/QStarUI.h"
#include "game/ui/QTutorialManager.h"

namespace game {

namespace tw = engine::tween;

namespace {

constexpr float BannerShownY = 50;
constexpr float SlideTime = 0.5f;
constexpr float StarTime = 0.5f;
constexpr float StarTilt = 45;
constexpr float StarGrowFrom = 2;

void ResetStar(engine::Image& star) {
    engine::Color color = star.color();
    color.a = 1;
    star.SetColor(color);
    star.transform().SetLocalEulerAngles({0, 0, 0});
    star.transform().SetLocalScale(engine::Vector3{1, 1, 1});
}

} // namespace

void QMissionUI::Start() {
    rt = &engine::EnsureRectTransform(gameObject());
    rt->SetAnchoredPosition({rt->anchoredPosition().x, bannerOffscreenYPos});
    if (starImage) {
        starImage->gameObject().SetActive(false);
    }
    PlayerManager::OnMissionComplete.Add(this, &QMissionUI::onMissionComplete);
}

// The profile keeps this event's handlers across scenes, so the banner must take itself off.
void QMissionUI::OnDestroy() {
    PlayerManager::OnMissionComplete.Remove(this, &QMissionUI::onMissionComplete);
}

void QMissionUI::onMissionComplete(const std::string& name, const MissionParameters& parameters) {
    // An empty name announces no mission: it only refreshes the star counter and queues nothing.
    if (name.empty()) {
        if (starCountUI) {
            starCountUI->UpdateStarUI(Queued());
        }
        return;
    }
    // The two queues are pushed and popped together, so their fronts describe the same mission.
    missionQueue.push_back(name);
    missionParameters.push_back(parameters);
    // A running routine finds the new entry at its next loop test; a second one would move the
    // same banner at the same time.
    if (!missionRoutine.IsRunning()) {
        missionRoutine = StartRoutine(Banners());
    }
}

// One banner after another until the queue is empty; every wait is game time, so a pause holds the banner.
engine::Routine QMissionUI::Banners() {
    while (!missionQueue.empty()) {
        // This takes the entry off the queue before the first wait, so the loop test sees only the
        // missions still to be shown.
        ShowHead();
        tw::DOAnchorPosY(*rt, BannerShownY, SlideTime);
        PlayStarSound(0.5f, 0.75f);
        // The waits follow the tweens: 0.6 s covers the 0.5 s slide in, the next 0.5 s the star,
        // and the 0.5 s after the slide out begins covers that slide. One banner takes 0.6 + 0.5 +
        // 1.0 + 0.5 + 0.3 = 2.9 s.
        co_await KXTime::WaitForSeconds(0.6f);

        LandStar();
        co_await KXTime::WaitForSeconds(0.5f);

        if (!PlayerManager::Instance().HasSeenMissionTutorial && QTutorialManager::Instance) {
            QTutorialManager::Instance->ShowMissionTutorial();
        }
        co_await KXTime::WaitForSeconds(1.0f);

        tw::DOAnchorPosY(*rt, bannerOffscreenYPos, SlideTime);
        co_await KXTime::WaitForSeconds(0.5f);

        if (starImage) {
            // The star is hidden only once the banner is off screen, so it does not vanish in
            // view.
            starImage->gameObject().SetActive(false);
            ResetStar(*starImage);
        }
        co_await KXTime::WaitForSeconds(0.3f);
    }
    missionRoutine.Reset();
}

void QMissionUI::ShowHead() {
    if (missionName) {
        if (auto* params = missionName->GetComponent<engine::LocalizeParams>()) {
            const MissionParameters& head = missionParameters.front();
            // A mission may come without parameters; then only the term is set.
            if (head) {
                for (std::size_t i = 0; i < head->size(); ++i) {
                    params->SetParameterValue(std::to_string(i), (*head)[i], false);
                }
            }
        }
        if (auto* localize = missionName->GetComponent<engine::Localize>()) {
            localize->SetTerm(missionQueue.front());
        }
    }
    // Popped even when there is no name text, since otherwise the loop in Banners would never end.
    missionQueue.pop_front();
    missionParameters.pop_front();
}

void QMissionUI::LandStar() {
    if (!starImage) {
        return;
    }
    engine::Image& star = *starImage;
    star.gameObject().SetActive(true);
    tw::DOFade(star, 1, StarTime).From(0).SetEase(tw::Ease::InQuart);
    tw::DOLocalRotate(star.transform(), 0, StarTime).From(StarTilt).SetEase(tw::Ease::InQuart);
    // The landing callback fires half a second later, when the banner may be gone, so it goes
    // through a checked reference.
    engine::Ref<QMissionUI> self = this;
    tw::DOScale(star.transform(), engine::Vector3{1, 1, 1}, StarTime)
        .From(engine::Vector3{StarGrowFrom, StarGrowFrom, StarGrowFrom})
        .SetEase(tw::Ease::InQuart)
        .OnComplete([self] {
            if (!self) {
                return;
            }
            self->PlayStarSound(1.0f, 1.2f);
            if (self->starBurst) {
                self->starBurst->Play();
            }
            if (self->starCountUI) {
                self->starCountUI->UpdateStarUI(self->Queued());
            }
        });
}

void QMissionUI::PlayStarSound(float volume, float pitch) const {
    if (starEarnedSound) {
        QAudioManager::CreateAndPlaySfx(starEarnedSound, volume, pitch, 0);
    }
}

} // namespace game

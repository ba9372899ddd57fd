/*
 * Runs the prize wheel from opening to payout. Launch checks that a wheel may open, then sections
 * are drawn from a reward table, laid around the wheel and slid in. Spin turns the wheel by a
 * random angle, and the section that stops at the top decides what ShowResult grants. After a
 * short hold the wheel leaves, and AfterExit resets it and may open the results or another spin.
 * The phase moves from Waiting through Spinning, Result and Exiting to Hidden, and it is what
 * keeps input from starting a step twice.
 */
#include "game/ui/QSpinnerOverlay.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/i18n/Localize.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/feedback/QAudioManager.h"
#include "game/framework/QDataLoader.h"
#include "game/framework/QRoutine.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/ShopItemInventory.h"
#include "game/ui/QResultsOverlay.h"

#include <cmath>
#include <string_view>

namespace game {

namespace tw = engine::tween;
using Item = SpinnerRewards::SpinnerItem;

namespace {

// Degrees on either side of straight up that count as the top, making a window 45 degrees wide.
constexpr float TopHalfWidth = 22.5f;

// Rewards that are not coins give 0. FillSection sends every reward without a case of its own
// here, so a new kind of prize needs a case there or it becomes a section worth 0 coins.
int CoinsOf(Item reward) {
    switch (reward) {
    case Item::Coin5: return 5;
    case Item::Coin10: return 10;
    case Item::Coin15: return 15;
    case Item::Coin25: return 25;
    case Item::Coin50: return 50;
    case Item::Coin75: return 75;
    case Item::Coin100: return 100;
    case Item::Coin150: return 150;
    case Item::Coin200: return 200;
    default: return 0;
    }
}

// The first icon whose name (the part after the last '/') is the reward's.
const std::string* IconNamed(const std::vector<std::string>& icons, std::string_view name) {
    for (const std::string& icon : icons) {
        // "a/b/Crown" is compared as "Crown"; a path without a slash is compared whole.
        const auto slash = icon.find_last_of('/');
        const std::string_view own = slash == std::string::npos ? std::string_view(icon)
                                                                : std::string_view(icon).substr(slash + 1);
        if (own == name) {
            return &icon;
        }
    }
    return nullptr;
}

// Without a Localize component the raw term itself is displayed.
void ShowTerm(engine::Text& text, const std::string& term) {
    if (auto* localize = text.GetComponent<engine::Localize>()) {
        localize->SetTerm(term);
    } else {
        text.SetText(term);
    }
}

// For text that is already final, such as a number. The term is dropped before the text is
// written, so the component no longer holds one that belongs to other content.
void ShowPlain(engine::Text& text, std::string value) {
    if (auto* localize = text.GetComponent<engine::Localize>()) {
        localize->SetTerm(std::string(engine::Localize::kNoTerm));
    }
    text.SetText(std::move(value));
}

// Keeps the colour channels, so a fade to or from this value changes only the opacity.
engine::Color Clear(const engine::Color& color) {
    return {color.r, color.g, color.b, 0};
}

} // namespace

void QSpinnerOverlay::Launch(SpinnerType type) {
    QSpinnerOverlay* wheel = instance.Get();
    if (wheel == nullptr) {
        engine::Log::Error("QSpinnerOverlay: no prize wheel in this scene; nothing opens");
        return;
    }
    // An open wheel is left alone, since laying it out again would replace the sections being
    // played.
    if (wheel->gameObject().activeSelf()) {
        return;
    }
    // Its table holds only hats and characters; with neither left the locked pick would have nothing to give.
    if (type == SpinnerType::Buy && !SpinnerRewards::AnyHatsRemaining() && !SpinnerRewards::AnyCharactersRemaining()) {
        engine::Log::Error("QSpinnerOverlay: a bought spin with nothing left to win; the wheel stays closed");
        return;
    }
    // Set only past the checks above, so a refused launch does not count as a wheel seen.
    SeenSpinnerOnDeathThisRound = true;
    wheel->Open(type);
}

// The height matters only for the end-of-round wheel: 74 gives tier 1, 75 and 199 give tier 2, and
// 200 gives tier 3.
QSpinnerOverlay::DrawReward QSpinnerOverlay::TableFor(SpinnerType type, std::uint32_t totalHeight) {
    switch (type) {
    case SpinnerType::Buy:
        return &SpinnerRewards::GetItemForBuySpin;
    case SpinnerType::Earn:
        return &SpinnerRewards::GetItemForEarnSpin;
    case SpinnerType::EndOfRound:
        break;
    }
    if (totalHeight < 75) {
        return &SpinnerRewards::GetItemForEndOfRoundSpinTier1;
    }
    if (totalHeight < 200) {
        return &SpinnerRewards::GetItemForEndOfRoundSpinTier2;
    }
    return &SpinnerRewards::GetItemForEndOfRoundSpinTier3;
}

bool QSpinnerOverlay::IsAtTop(float zAngle) {
    // The remainder keeps the sign of the input, so -10 stays -10 and becomes 350 below, which is
    // within the top window.
    float angle = std::fmod(zAngle, 360.0f);
    if (angle < 0) {
        angle += 360.0f;
    }
    // One edge is included and the other is not: 337.5 counts and 22.5 does not. Two sections 45
    // degrees apart that stop exactly on the edges therefore yield one winner, not two or none.
    return angle >= 360.0f - TopHalfWidth || angle < TopHalfWidth;
}

void QSpinnerOverlay::Open(SpinnerType type) {
    // Stored first because both the choice of table and the entrance read it.
    spinnerType = type;
    gameObject().SetActive(true);
    LayOutRewards();
    Entrance();
}

const QSpinnerOverlay::TemplateRef& QSpinnerOverlay::TemplateFor(Item reward) const {
    switch (reward) {
    case Item::Coin200: return maxNutsSection;
    case Item::Hat: return hatSection;
    case Item::Character: return charSection;
    case Item::SpinAgain: return spinAgainSection;
    case Item::Revive: return reviveSection;
    // Coin rewards below 200 share this template and differ only in the number written on them.
    default: return defaultSection;
    }
}

void QSpinnerOverlay::LayOutRewards() {
    const DrawReward draw = TableFor(spinnerType, PlayerManager::TotalHeight());
    for (int i = 0; i < sectionCount; ++i) {
        // Every section makes its own draw and nothing here rejects a repeat, so the same reward
        // may appear more than once.
        const Item reward = draw();
        const TemplateRef& source = TemplateFor(reward);
        auto& slot = sectionInstances[static_cast<std::size_t>(i)];
        // Emptied up front so that each early continue leaves a null slot, which the later loops
        // skip.
        slot = nullptr;
        if (!source || !parentToSpin) {
            engine::Log::Error(engine::Format("QSpinnerOverlay: no section template for reward {0}; the section is empty",
                                              static_cast<int>(reward)));
            continue;
        }
        engine::GameObject& copy = engine::Instantiate(*source, parentToSpin.Get());
        copy.SetActive(true);
        // The copy is a child of the wheel, so it turns with it; its place is its index times the
        // section angle.
        copy.transform().SetEulerAngles({0, 0, SectionAngle * static_cast<float>(i)});
        auto* section = copy.GetComponent<QSpinnerItem>();
        if (section == nullptr) {
            engine::Log::Error("QSpinnerOverlay: a section template carries no QSpinnerItem");
            continue;
        }
        slot = section;
        FillSection(*section, reward);
    }
}

// Picks the exact hat or character now and stores it in the section, so the label, the icon and
// the later grant all refer to the same prize. If no catalogue entry or icon matches, the
// template's own text or picture stays.
void QSpinnerOverlay::FillSection(QSpinnerItem& section, Item reward) {
    const auto showIcon = [&](const std::vector<std::string>& icons, std::string_view name) {
        if (const std::string* icon = IconNamed(icons, name); icon != nullptr && section.IconImage) {
            section.IconImage->SetSprite(*icon);
        }
    };
    switch (reward) {
    case Item::Character: {
        const PlayableCharacter character = SpinnerRewards::GetRandomLockedCharacter();
        if (const ShopItem* entry = ShopItemInventory::GetCharacter(character); entry != nullptr && section.Text) {
            ShowTerm(*section.Text, entry->Name);
        }
        showIcon(characterIcons, ToString(character));
        section.SetCharacter(character);
        return;
    }
    case Item::Hat: {
        const Hat hat = SpinnerRewards::GetRandomLockedHat();
        if (const ShopItem* entry = ShopItemInventory::GetHat(hat); entry != nullptr && section.Text) {
            ShowTerm(*section.Text, entry->Name);
        }
        showIcon(hatIcons, ToString(hat));
        section.SetIsHat(hat);
        return;
    }
    case Item::Revive:
        if (section.Text) {
            ShowTerm(*section.Text, "Popup/Spinner_Revive");
        }
        section.SetRevive();
        return;
    case Item::SpinAgain:
        if (section.Text) {
            ShowTerm(*section.Text, "Popup/Spinner_SpinAgain");
        }
        section.SetSpinAgain();
        return;
    default:
        break;
    }
    const int coins = CoinsOf(reward);
    if (section.Text) {
        ShowPlain(*section.Text, std::to_string(coins));
    }
    section.SetCoin(coins);
}

void QSpinnerOverlay::Entrance() {
    constexpr float SlideTime = 0.75f;
    constexpr float PromptDelay = 0.25f;
    spinAgain = false;
    // Only an end-of-round wheel leads on to the results; ShowResult can still withdraw this when
    // the prize is a revive or another spin.
    showResultsOnDismiss = spinnerType == SpinnerType::EndOfRound;
    reviveQueued_ = false;
    currentTopItem = nullptr;
    phase_ = Phase::Waiting;
    // Shown again only once the prompt is in, also after an opening that was dismissed unspun.
    if (fullScreenSpinButton) {
        fullScreenSpinButton->gameObject().SetActive(false);
    }
    mainRT = container;
    if (mainRT) {
        // The resting place is read before the panel is moved off screen. AfterExit puts the panel
        // back there, otherwise the next opening would take a displaced position for the resting
        // one.
        mainRtOGPos = mainRT->anchoredPosition();
        mainRT->SetAnchoredPosition({mainRtOGPos.x, EntranceY});
        tw::DOAnchorPosY(*mainRT, mainRtOGPos.y, SlideTime).SetEase(tw::Ease::OutBounce).SetIgnoreTimeScale(true);
    }
    if (bg) {
        bg->SetColor(Clear(bgColor));
        tw::DOColor(*bg, bgColor, tweenTime).SetEase(tw::Ease::Linear).SetIgnoreTimeScale(true);
    }
    if (!callToAction) {
        return;
    }
    callToActionOGPos = callToAction->anchoredPosition();
    callToAction->SetAnchoredPosition({callToActionOGPos.x, PromptEntranceY});
    engine::Ref<QSpinnerOverlay> self = this;
    // The spin button appears when this finishes, 0.25 + 0.75 = 1 second after opening. The
    // reference is checked in the callback because the wheel may be gone by then.
    tw::DOAnchorPosY(*callToAction, callToActionOGPos.y, SlideTime)
        .SetEase(tw::Ease::OutBounce)
        .SetDelay(PromptDelay)
        .SetIgnoreTimeScale(true)
        .OnComplete([self] {
            if (self && self->fullScreenSpinButton) {
                self->fullScreenSpinButton->gameObject().SetActive(true);
            }
        });
}

// Clears the controls away and turns the wheel in three chained steps: a short wind-up, the long
// turn, then a springy settling. Each step starts from the completion of the one before, and the
// last calls ShowResult.
void QSpinnerOverlay::Spin() {
    // One spin per opening: after it no control can reach this, and a second would grant and exit twice.
    if (!allowedToClick || phase_ != Phase::Waiting) {
        return;
    }
    phase_ = Phase::Spinning;
    if (fullScreenSpinButton) {
        fullScreenSpinButton->gameObject().SetActive(false);
    }
    allowedToClick = false;
    if (centerButtonGroup) {
        engine::Ref<engine::RectTransform> group = centerButtonGroup;
        tw::DOScale(*centerButtonGroup, 0.0f, 0.3f).SetEase(tw::Ease::InBack).OnComplete([group] {
            if (group) {
                group->gameObject().SetActive(false);
            }
        });
    }
    if (callToAction) {
        tw::DOAnchorPosY(*callToAction, -1300.0f, 0.4f).SetRelative().SetEase(tw::Ease::InBack).SetIgnoreTimeScale(true);
    }
    if (centerParent) {
        centerParent->gameObject().SetActive(true);
    }
    if (parentToSpin) {
        engine::Ref<QSpinnerOverlay> self = this;
        engine::RectTransform& wheel = *parentToSpin;
        // The wheel is not reset between openings, so each spin starts from wherever the last one
        // stopped.
        const float start = wheel.localEulerAngles().z;
        // The range covers one full circle beyond the first turn, so the wheel can stop at any
        // angle. What a player is likely to win is therefore shaped by the draws that filled the
        // sections.
        const float turn = engine::Random::Range(360.0f, 720.0f);
        const auto update = [self] {
            if (self) {
                self->UpdateTopSection();
            }
        };
        // With a start of 0 and a turn of 500, the wheel goes to 10, then to -490, and settles at
        // -487, which is the same as 233. A section laid at 135 degrees would then stand at 368,
        // or 8, and win. The wind-up does not update the top section, so no ticks play until the
        // main turn.
        tw::DOLocalRotate(wheel, start + 10.0f, 0.25f, tw::RotateMode::Beyond360)
            .SetEase(tw::Ease::InOutQuad)
            .OnComplete([self, start, turn, update] {
                if (!self || !self->parentToSpin) {
                    return;
                }
                tw::DOLocalRotate(*self->parentToSpin, start + 10.0f - turn, 2.0f, tw::RotateMode::Beyond360)
                    .OnUpdate(update)
                    .OnComplete([self, start, turn, update] {
                        if (!self || !self->parentToSpin) {
                            return;
                        }
                        // The elastic ending can carry a section across the edge of the top
                        // window, so the highlight keeps updating and the result is read only
                        // after it ends.
                        tw::DOLocalRotate(*self->parentToSpin, start + 13.0f - turn, 0.5f, tw::RotateMode::Beyond360)
                            .SetEase(tw::Ease::OutElastic)
                            .OnUpdate(update)
                            .OnComplete([self] {
                                if (self) {
                                    self->ShowResult();
                                }
                            });
                    });
            });
    } else {
        // Without a wheel there are no sections either, so this grants nothing and goes on to the
        // timed exit.
        ShowResult();
    }
    PlayClip(spinnerStartSfx);
}

// Runs on each update of the turn but acts only when a different section reaches the top. That
// gives one tick per section passed, rather than one per frame.
void QSpinnerOverlay::UpdateTopSection() {
    for (const engine::Ref<QSpinnerItem>& section : sectionInstances) {
        if (!section) {
            continue;
        }
        const bool top = IsAtTop(section->transform().eulerAngles().z);
        if (!top) {
            if (section->OutlineImage) {
                section->OutlineImage->SetColor(unselectedOutlineColor);
            }
            continue;
        }
        // Already highlighted and shown in the centre; going on would repeat the tick.
        if (currentTopItem.Get() == section.Get()) {
            continue;
        }
        if (section->OutlineImage) {
            section->OutlineImage->SetColor(selectedOutlineColor);
        }
        currentTopItem = section;
        if (centerParent && centerParent->IconImage) {
            // Coin sections show one shared icon in the centre, as does a section with no image of
            // its own; the others lend theirs.
            const std::string sprite =
                section->IsCoin || !section->IconImage ? centerNutIcon : section->IconImage->sprite();
            centerParent->IconImage->SetSprite(sprite);
            centerParent->IconImage->SetNativeSize();
        }
        if (centerParent && centerParent->Text && section->Text) {
            // Copies the words as displayed, not the term, so the centre must not keep a term of
            // its own.
            ShowPlain(*centerParent->Text, section->Text->text());
        }
        PlayClip(spinnerTickSfx);
    }
}

// Finds the winner from the final angles rather than from the last highlighted section, then
// grants its prize. Unlocks and coins are applied at once, while a revive and another spin are
// only noted and happen later.
void QSpinnerOverlay::ShowResult() {
    phase_ = Phase::Result;
    QSpinnerItem* winner = nullptr;
    for (const engine::Ref<QSpinnerItem>& section : sectionInstances) {
        if (section && IsAtTop(section->transform().eulerAngles().z)) {
            winner = section.Get();
            break;
        }
    }
    // No section at the top grants nothing, as the wheel has always done; it still pulses and closes.
    if (winner != nullptr) {
        if (winner->IsCharacter) {
            PlayerManager::UnlockCharacter(winner->pc);
            PlayClip(bigRewardSfx);
            Burst(starBurstPfx);
        } else if (winner->IsHat) {
            PlayerManager::UnlockHat(winner->hat);
            PlayClip(bigRewardSfx);
            Burst(starBurstPfx);
        } else if (winner->IsRevive) {
            reviveQueued_ = true;
            // The run goes on after a revive, so its results must not open.
            showResultsOnDismiss = false;
            PlayClip(bigRewardSfx);
            Burst(starBurstPfx);
        } else if (winner->IsSpinAgain) {
            // The results are only postponed: the next wheel opens with the same type, and
            // Entrance sets this again for an end-of-round one.
            showResultsOnDismiss = false;
            spinAgain = true;
            PlayClip(mediumRewardSfx);
        } else if (winner->IsCoin) {
            PlayerManager::AddCoins(static_cast<std::uint32_t>(winner->coinCount));
            // 200 coins get the big sound, 100 and 150 the medium one, and 75 or fewer the small
            // one.
            PlayClip(winner->coinCount >= 200 ? bigRewardSfx
                                              : winner->coinCount >= 100 ? mediumRewardSfx : smallRewardSfx);
            Burst(nutBurstPfx);
        }
    }
    if (centerParent) {
        // Loops without end, so the handle is kept for AfterExit to stop it.
        pulse_ = tw::DOScale(centerParent->transform(), 1.1f, 0.2f)
                     .SetEase(tw::Ease::InOutQuad)
                     .SetLoops(-1, tw::LoopType::Yoyo);
    }
    // Ready for the next opening; during this one the phase still blocks a second spin.
    allowedToClick = true;
    engine::Ref<QSpinnerOverlay> self = this;
    QRoutine::WaitAndPerform(
        [self] {
            if (!self) {
                return;
            }
            // Held back until now so that the prize can be seen before the run resumes. The flag
            // is cleared first, so one win revives once.
            if (self->reviveQueued_) {
                self->reviveQueued_ = false;
                PlayerManager::Revive(true);
            }
            self->Exit();
        },
        ResultHoldTime);
}

void QSpinnerOverlay::Burst(const TemplateRef& effect) {
    if (!effect || !centerParent) {
        return;
    }
    engine::GameObject& burst = engine::Instantiate(*effect, &centerParent->transform());
    // Centres the effect on its parent whatever position the template carries.
    burst.transform().SetLocalPosition({0, 0, 0});
}

// Closes the wheel only before it is spun, so a running spin or a shown prize cannot be cut short.
// An end-of-round wheel dismissed this way still leads to the results.
void QSpinnerOverlay::Dismiss() {
    if (phase_ != Phase::Waiting) {
        return;
    }
    Exit();
}

void QSpinnerOverlay::Exit() {
    if (phase_ == Phase::Exiting || phase_ == Phase::Hidden) {
        return;
    }
    phase_ = Phase::Exiting;
    if (bg) {
        tw::DOColor(*bg, Clear(bgColor), tweenTime).SetEase(tw::Ease::Linear).SetIgnoreTimeScale(true);
    }
    if (!mainRT) {
        AfterExit();
        return;
    }
    // A dismissal can come while the entrance slide is running, and both would then drive the same
    // position.
    tw::KillTweensOf(*mainRT);
    engine::Ref<QSpinnerOverlay> self = this;
    // The move is relative, so the panel drops 2000 units from wherever it is, even halfway
    // through its entrance.
    tw::DOAnchorPosY(*mainRT, -2000.0f, 0.35f)
        .SetRelative()
        .SetEase(tw::Ease::InBack)
        .SetIgnoreTimeScale(true)
        .OnComplete([self] {
            if (self) {
                self->AfterExit();
            }
        });
}

void QSpinnerOverlay::AfterExit() {
    // Stopped before the scale is reset below, or the pulse would go on changing it.
    pulse_.Kill();
    if (centerParent) {
        centerParent->transform().SetLocalScale({1, 1, 1});
        centerParent->gameObject().SetActive(false);
    }
    phase_ = Phase::Hidden;
    // Triggers OnDisable, which saves. It also has to precede the repeat spin below, because
    // Launch ignores a wheel that is still active.
    gameObject().SetActive(false);
    if (mainRT) {
        mainRT->SetAnchoredPosition({mainRT->anchoredPosition().x, mainRtOGPos.y});
    }
    if (callToAction) {
        // After an early dismissal the prompt may still be sliding in, and its completion would
        // bring the spin button back.
        tw::KillTweensOf(*callToAction);
        callToAction->SetAnchoredPosition({callToAction->anchoredPosition().x, callToActionOGPos.y});
    }
    for (engine::Ref<QSpinnerItem>& section : sectionInstances) {
        if (section) {
            // The copies belong to one opening; the next draws and builds its own.
            engine::Destroy(section->gameObject());
        }
        section = nullptr;
    }
    currentTopItem = nullptr;
    if (showResultsOnDismiss) {
        QRoutine::WaitAndPerform([] { QResultsOverlay::Launch(); }, 0.3f);
    } else if (spinAgain) {
        // Copied so that the delayed call does not depend on this object. Launch looks up the
        // wheel again and repeats its checks, so a bought spin is refused if the last prize has
        // just been won.
        const SpinnerType again = spinnerType;
        QRoutine::WaitAndPerform([again] { Launch(again); }, 0.2f);
    }
}

void QSpinnerOverlay::PlayClip(const engine::AudioClipRef& clip) {
    if (clip) {
        QAudioManager::CreateAndPlaySfx(clip, 1.0f, 1.0f, 0.0);
    }
}

void QSpinnerOverlay::Awake() {
    QBaseOverlay::Awake();
    instance = this;
    // Shared by the class rather than held by one wheel, so it would otherwise carry over from the
    // previous scene.
    SeenSpinnerOnDeathThisRound = false;
    for (auto& section : sectionInstances) {
        section = nullptr;
    }
}

void QSpinnerOverlay::Start() {
    QBaseOverlay::Start();
    // The object begins active so that Awake can register it, and then stays hidden until Launch.
    gameObject().SetActive(false);
}

void QSpinnerOverlay::OnDisable() {
    // Prizes are granted before the wheel closes, so this save includes them.
    QDataLoader::TriggerSave();
    // A bought spin spent coins and maybe the last prize: the results' buy button shows that now.
    if (QResultsOverlay* results = QResultsOverlay::instance.Get()) {
        results->updateBuySpinButtonState();
    }
    if (centerButtonGroup) {
        // Spin shrinks this group and hides it on completion. Stopping that tween first keeps it
        // from hiding the group again after it is restored here.
        tw::KillTweensOf(*centerButtonGroup);
        centerButtonGroup->gameObject().SetActive(true);
        centerButtonGroup->SetLocalScale({1, 1, 1});
    }
}

void QSpinnerOverlay::OnDestroy() {
    // Another wheel may have registered itself in the meantime, and its entry must survive.
    if (instance.Get() == this) {
        instance = nullptr;
    }
}

} // namespace game

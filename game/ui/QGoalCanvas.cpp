/*
 * Shows the current goals before a run and removes itself when the player moves on. Start decides
 * whether the panel stays, spends the ShowMissions flag, fills either the rows or the all-complete
 * text, and launches Entrance, which hides the pieces and tweens them in. OnPlay sends them out
 * and destroys the object when the last slide ends. Mission data is read from the PlayerManager
 * profile and not changed here.
 */
#include "game/ui/QGoalCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localize.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/PlayerManager.h"

#include <algorithm>
#include <array>

namespace game {

namespace tw = engine::tween;

namespace {

// Rows wait at x = -1152, rest at 0 and leave to +1152, so they cross the panel from one side to
// the other.
constexpr float RowAway = 1152;
constexpr float RowSlide = 0.2f;
constexpr float Fade = 0.5f;
constexpr float PlayPop = 0.25f;

void SetAlpha(engine::Graphic* graphic, float alpha) {
    if (graphic != nullptr) {
        engine::Color color = graphic->color();
        color.a = alpha;
        graphic->SetColor(color);
    }
}

void FadeTo(engine::Graphic* graphic, float alpha) {
    if (graphic != nullptr) {
        tw::DOFade(*graphic, alpha, Fade);
    }
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

bool AllSlotsFilled() {
    const auto& indices = PlayerManager::Instance().CurrentMissionIndices;
    // The value -1 marks an empty slot, and a single one makes this false. An empty list of slots
    // counts as filled.
    return std::none_of(indices.begin(), indices.end(), [](std::int32_t i) { return i == -1; });
}

} // namespace

const Mission* QGoalCanvas::CurrentMission(int index) {
    const auto& profile = PlayerManager::Instance();
    // Two kinds of null come out of this method. A slot holding -1 is a normal empty slot and
    // stays silent; a slot number out of range, or a mission number such as -2 or one past the end
    // of the list, is logged as a warning.
    if (index < 0 || index >= static_cast<int>(profile.CurrentMissionIndices.size())) {
        engine::Log::Warning("QGoalCanvas: goal slot " + std::to_string(index) + " does not exist; row hidden");
        return nullptr;
    }
    const std::int32_t missionIndex = profile.CurrentMissionIndices[static_cast<std::size_t>(index)];
    if (missionIndex == -1) {
        return nullptr;
    }
    if (missionIndex < 0 || static_cast<std::size_t>(missionIndex) >= profile.MissionList.size() ||
        profile.MissionList[static_cast<std::size_t>(missionIndex)] == nullptr) {
        engine::Log::Warning("QGoalCanvas: goal slot " + std::to_string(index) + " names mission " +
                             std::to_string(missionIndex) + ", which the mission list lacks; row hidden");
        return nullptr;
    }
    // The mission stays owned by the profile's list; callers only borrow the pointer.
    return profile.MissionList[static_cast<std::size_t>(missionIndex)].get();
}

bool QGoalCanvas::MissionsLeft() {
    const auto& profile = PlayerManager::Instance();
    // Counts one star per mission: with 60 missions, 59 stars give true and 60 give false.
    return profile.StarCount < profile.MissionList.size();
}

void QGoalCanvas::SetStateForGoalItem(engine::RectTransform* goalRT, int index, const std::string& offStar,
                                      const std::string& onStar) {
    if (goalRT == nullptr) {
        return;
    }
    const Mission* mission = CurrentMission(index);
    if (mission == nullptr) {
        goalRT->gameObject().SetActive(false);
        return;
    }
    const std::string completion = mission->FormattedCompletion();
    auto* text = goalRT->GetComponentInChildren<engine::Localize>();
    auto* params = text != nullptr ? text->GetComponent<engine::LocalizeParams>() : nullptr;
    if (params != nullptr && mission->Parameters) {
        const auto& values = *mission->Parameters;
        // The mission's values fill the parameters "0", "1" and so on by position, ahead of the
        // term that uses them.
        for (std::size_t i = 0; i < values.size(); ++i) {
            params->SetParameterValue(std::to_string(i), values[i], false);
        }
    }
    if (text != nullptr) {
        text->SetTerm(mission->Name);
    }
    if (params != nullptr) {
        // A completion of "3/10" is shown as "(3/10)". An empty one becomes a single space, so no
        // empty pair of brackets appears and the previous value is replaced.
        params->SetParameterValue("COMPLETION", completion.empty() ? " " : "(" + completion + ")", false);
    }
    if (auto* star = goalRT->GetComponentInChildren<engine::Image>()) {
        star->SetSprite(mission->Complete() ? onStar : offStar);
    }
}

// Only publishes the panel: it plays no sound and draws on the canvas the scene gave it.
void QGoalCanvas::Awake() {
    Instance = this;
}

void QGoalCanvas::Start() {
    // When the tutorial is unfinished the flag is left as it was, so it can still bring up a later
    // panel.
    if (!PlayerManager::Instance().HasFinishedTutorial || !PlayerManager::ShowMissions) {
        gameObject().SetActive(false);
        engine::Destroy(gameObject());
        return;
    }
    // Spent before the slots are checked, so a panel that leaves because of an empty slot has used
    // up its showing as well.
    PlayerManager::ShowMissions = false;
    if (!AllSlotsFilled()) {
        engine::Destroy(gameObject());
        return;
    }
    FitToScreen();
    const bool missionsLeft = MissionsLeft();
    SetShown(missionGroup.Get(), missionsLeft);
    SetShown(allCompleteText ? &allCompleteText->gameObject() : nullptr, !missionsLeft);
    if (missionsLeft) {
        FillRows();
    }
    StartRoutine(Entrance());
}

void QGoalCanvas::FitToScreen() {
    if (!canvas) {
        return;
    }
    // The canvas takes the screen's size one to one, 1920 by 1080 giving {1920, 1080}. The panel
    // is then centred on the main camera in x and y but keeps its own z, and so its depth.
    engine::EnsureRectTransform(canvas->gameObject())
        .SetSizeDelta({static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())});
    if (const engine::Camera* camera = engine::Camera::main()) {
        const engine::Vector3 at = camera->transform().position();
        const engine::Vector3 own = transform().position();
        transform().SetPosition({at.x, at.y, own.z});
    }
}

void QGoalCanvas::FillRows() {
    const std::array<engine::RectTransform*, 3> rows{firstMission.Get(), secondMission.Get(), thirdMission.Get()};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SetStateForGoalItem(rows[i], static_cast<int>(i), starOff, starOn);
    }
}

engine::Routine QGoalCanvas::Entrance() {
    const std::array<engine::RectTransform*, 3> rows{firstMission.Get(), secondMission.Get(), thirdMission.Get()};
    // The scene's alpha is saved before it is zeroed, because it is the target of the fade below:
    // a backing set to 0.8 goes to 0 and returns to 0.8, not to full opacity.
    startingBackingAlpha = backing ? backing->color().a : 1.0f;
    SetAlpha(backing.Get(), 0);
    SetAlpha(allCompleteText.Get(), 0);
    SetAlpha(goalHeaderText.Get(), 0);
    for (engine::RectTransform* row : rows) {
        if (row != nullptr) {
            row->SetAnchoredPosition({-RowAway, row->anchoredPosition().y});
        }
    }
    if (playButton) {
        playButton->SetLocalScale(engine::Vector3{0, 0, 0});
    }
    co_await engine::Seconds(0.5f);

    FadeTo(backing.Get(), startingBackingAlpha);
    if (MissionsLeft()) {
        FadeTo(goalHeaderText.Get(), 1);
        // Rows start at 0.2, 0.4 and 0.6 s. The third one's 0.2 s slide ends at 0.8 s, just when
        // the Play button starts to pop. A missing row still uses up its delay, so the others keep
        // their times.
        float delay = 0.2f;
        for (engine::RectTransform* row : rows) {
            if (row != nullptr) {
                tw::DOAnchorPosX(*row, 0, RowSlide).SetEase(tw::Ease::OutBack).SetDelay(delay);
            }
            delay += 0.2f;
        }
    } else {
        FadeTo(allCompleteText.Get(), 1);
    }
    if (playButton) {
        tw::DOScale(*playButton, 1.0f, PlayPop).SetEase(tw::Ease::OutBack).SetDelay(0.8f);
    }
}

void QGoalCanvas::OnPlay() {
    // The button and the back key both come here; a second call would start a second set of
    // leaving tweens.
    if (pressedPlay) {
        return;
    }
    pressedPlay = true;
    if (playButton) {
        tw::DOScale(*playButton, 0.0f, PlayPop).SetEase(tw::Ease::InBack);
    }
    FadeTo(backing.Get(), 0);
    FadeTo(allCompleteText.Get(), 0);
    FadeTo(goalHeaderText.Get(), 0);
    // Removal happens after the tweens, when the object may already be gone, so the callback holds
    // a checked reference and not a plain pointer.
    engine::Ref<engine::GameObject> self = &gameObject();
    const auto remove = [self] {
        if (self) {
            engine::Destroy(*self);
        }
    };
    const std::array<engine::RectTransform*, 3> rows{firstMission.Get(), secondMission.Get(), thirdMission.Get()};
    float delay = 0;
    for (engine::RectTransform* row : rows) {
        if (row != nullptr) {
            auto slide = tw::DOAnchorPosX(*row, RowAway, RowSlide).SetEase(tw::Ease::InBack).SetDelay(delay);
            // Rows leave at 0, 0.2 and 0.4 s, so the third is the last to finish, at 0.6 s, and it
            // alone carries the removal.
            if (row == rows.back()) {
                slide.OnComplete(remove);
            }
        }
        delay += 0.2f;
    }
    // Without a third row the panel still leaves when that row's slide would have ended.
    if (rows.back() == nullptr) {
        // After the loop delay is 0.6, so the interval is 0.6 - 0.2 + 0.2 = 0.6 s, the same moment
        // at which a third row would have finished.
        tw::Sequence::Create().AppendInterval(delay - 0.2f + RowSlide).SetTarget(*this).OnComplete(remove);
    }
}

void QGoalCanvas::OnDestroy() {
    // Cleared only while it still points here, so a panel that has since published itself is kept.
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

} // namespace game

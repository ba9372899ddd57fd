#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ui/QBaseOverlay.h"

#include <string>

namespace engine {
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace game {

class Mission;

// The goals panel shown at the start of a fresh run after the tutorial: one row per current mission and a
// Play button. The run starts once it is gone.
class QGoalCanvas : public QBaseOverlay {
public:
    // Set while the panel exists.
    static inline engine::Ref<QGoalCanvas> Instance;

    // Set on the scene object.
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::GameObject> missionGroup;
    engine::Ref<engine::Text> allCompleteText;
    engine::Ref<engine::Text> goalHeaderText;
    engine::Ref<engine::RectTransform> firstMission;
    engine::Ref<engine::RectTransform> secondMission;
    engine::Ref<engine::RectTransform> thirdMission;
    engine::Ref<engine::Image> backing;
    engine::Ref<engine::RectTransform> playButton;
    std::string starOff;
    std::string starOn;

    bool pressedPlay = false;
    float startingBackingAlpha = 1;

    // Fills a goal row (its first image is the star, its first localized text the mission) for current
    // mission slot 0 to 2. A row of an empty slot, or of a slot whose mission is missing, is hidden; a row
    // that no longer exists is skipped.
    static void SetStateForGoalItem(engine::RectTransform* goalRT, int index, const std::string& offStar,
                                    const std::string& onStar);
    // The current mission of a slot, or null for an empty slot or a bad index (the latter logged).
    static const Mission* CurrentMission(int index);
    // Some missions are still without their star.
    static bool MissionsLeft();

    // The Play button and the back key: the panel leaves and then removes itself.
    void OnPlay();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    void onEscape() override { OnPlay(); }

private:
    void FitToScreen();
    void FillRows();
    engine::Routine Entrance();
};

} // namespace game

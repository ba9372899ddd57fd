#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Sequence.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace game {

// The tutorial of the gameplay scene: the coached first run on the tutorial map and the four side lessons
// (missions, sliding under slime, a caught critter, the butt slam), all told by one host and speech bubble.
class QTutorialManager : public engine::Component {
public:
    static inline engine::Ref<QTutorialManager> Instance;

    // Set by the height handler, cleared when a first run starts.
    static inline bool HasReachedTutorialCheckpoint1 = false;
    static inline bool HasReachedTutorialCheckpoint2 = false;
    static inline bool HasReachedTutorialCheckpoint3 = false;

    // Input locks: FreezeAll and FreezeAllButSlam block steps, jumps, punches and slides; FreezeAllButSlide
    // blocks all but the slide while the tutorial is unfinished. Nothing blocks the slam.
    static inline bool FreezeAll = false;
    static inline bool FreezeAllButSlide = false;
    static inline bool FreezeAllButSlam = false;

    // Rows of the climb that move the first run on.
    static constexpr std::uint32_t heightForCheckpoint1 = 6;
    static constexpr std::uint32_t heightForCheckpoint2 = 8;
    static constexpr std::uint32_t heightForCheckpoint3 = 13;

    static constexpr const char* tutorialText1 = "Tutorial/tutorialText1";
    static constexpr const char* tutorialText2 = "Tutorial/tutorialText2";
    static constexpr const char* tutorialText3 = "Tutorial/tutorialText3";
    static constexpr const char* tutorialText4 = "Tutorial/tutorialText4";
    static constexpr const char* tutorialText5 = "Tutorial/tutorialText5";
    static constexpr const char* tutorialText6 = "Tutorial/tutorialText6";
    static constexpr const char* tutorialText7 = "Tutorial/tutorialText7";

    // Where the side lessons bring the host.
    static constexpr float LessonHostX = -248.0f;
    static constexpr float LessonHostY = 582.0f;

    // Set on the scene object.
    engine::Ref<engine::GameObject> host;
    engine::Ref<engine::GameObject> speechBubble;
    engine::Ref<engine::Text> bubbleText;
    engine::Ref<engine::GameObject> handsOnDevice;
    engine::Ref<engine::Image> leftGlow;
    engine::Ref<engine::Image> rightGlow;

    // The mission lesson has been asked for in this scene.
    bool isPlayingMissionTutorial = false;

    // The side lessons. Each does nothing while tutorials are skipped or while the same lesson is already
    // running or waiting; otherwise it starts at once, or when the lesson running now ends. The slam lesson
    // first waits for the camera's creep.
    void ShowMissionTutorial();
    void ShowSlideProjectileTutorial();
    void ShowCritterTutorial();
    void ShowButtSlamTutorial();

    // A side lesson is telling, holding the player or waiting for its turn.
    bool IsPlayingLesson() const { return lessonsAsked != 0; }

    // The first-run height handler: sets at most the highest unset checkpoint that the height reaches.
    static void OnTutorialHeightChange(std::uint32_t height);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    enum class Lesson { Mission, SlideUnderSlime, CritterCaught, ButtSlam };

    void startLesson(Lesson lesson);
    engine::Routine runLesson(Lesson lesson);
    engine::Routine talkingLesson(std::vector<std::string> messages);
    engine::Routine waitForCreep();
    engine::Routine buttSlamLesson();
    static void markSeen(Lesson lesson);
    static std::vector<std::string> messagesOf(Lesson lesson);

    engine::Routine firstRunSequence();
    engine::Routine checkpointExit();
    engine::Routine secondCheckpointLesson();
    engine::Routine endOfFirstRun();

    // The moves the host, bubble, hands and glows make; each leaves out what the scene does not have.
    engine::Routine hostIn(float restX, float restY);
    void sendHostAndBubbleOut();
    engine::Routine hostAndBubbleOut(); // and waits for the host's slide
    void hide();
    void popBubble();
    engine::Routine say(std::string term, float popDelay);
    engine::Routine handsIn();
    void handsOut();
    void buildEdgeBlink();
    void edgeBlinkOff();
    engine::Routine bringIn();
    engine::Routine nextMessage(std::string term);
    engine::Routine takeOut();
    void setTerm(const std::string& term);
    void cacheRects();
    void clearBubble();

    engine::Ref<engine::RectTransform> hostTrans;
    engine::Ref<engine::RectTransform> bubbleTrans;
    engine::Ref<engine::RectTransform> handsOnDeviceTrans;
    float hostRestX = 0.0f;
    float hostRestY = 0.0f;
    engine::tween::Sequence edgeBlink;
    engine::tween::Sequence leftBlink;
    engine::tween::Sequence rightBlink;
    bool lessonRunning = false;
    unsigned lessonsAsked = 0; // one bit per lesson running or waiting
};

} // namespace game

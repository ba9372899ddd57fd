/*
 * Runs the tutorial host's lessons as routines: the first-run lesson, started by Start and paced
 * by height checkpoints, and four side lessons that startLesson and runLesson play one at a time.
 * The checkpoint flags and freeze locks are static, so they outlive an instance and have to be
 * reset or released explicitly. A lesson raises its locks, moves the host and bubble through the
 * shared presentation helpers, and waits for time, a checkpoint or a lock to fall. Side lessons
 * are recorded in the player's profile when they end.
 */
#include "game/ui/QTutorialManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localize.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/creatures/QEnemyManager.h"
#include "game/framework/KXTime.h"
#include "game/framework/QDataLoader.h"
#include "game/framework/QDebugManager.h"
#include "game/framework/QGameManager.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/runtime/QHighScoreMarker.h"

#include <iterator>

namespace game {

namespace {

namespace tw = engine::tween;

constexpr float HostSlideTime = 0.3f;
constexpr float BubblePopTime = 0.25f;
constexpr float HandsSlideTime = 0.3f;
constexpr float MessageTime = 3.0f;
constexpr float PopDelay = 0.1f;
// Longer than both the host's 0.3 s slide and the bubble's 0.25 s shrink, so hide() does not cut
// either short.
constexpr float LessonOutWait = 0.4f;
constexpr float GlowAlpha = 0.3f;

engine::RectTransform* RectOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponent<engine::RectTransform>() : nullptr;
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

void SetAlpha(const engine::Ref<engine::Image>& image, float alpha) {
    if (image) {
        image->SetColor(image->GetColor().WithAlpha(alpha));
    }
}

// Holds until this much engine time has passed since the mark.
engine::WaitUntil EngineTimeSince(float mark, float seconds) {
    // The wait counts from the mark, not from this call: with a mark at 10 s and 3 s asked for, a
    // call made at 11 s ends at 13 s. The values are captured by copy because the condition
    // outlives this function.
    return engine::WaitUntil([mark, seconds] { return engine::Time::time() - mark >= seconds; });
}

const char* const MissionMessages[] = {"Tutorial/tutorialMission1", "Tutorial/tutorialMission2",
                                      "Tutorial/tutorialMission3", "Tutorial/tutorialMission4"};
const char* const SlideMessages[] = {"Tutorial/tutorialSlide1", "Tutorial/tutorialSlide2"};
const char* const CritterMessages[] = {"Tutorial/tutorialCritterCaught1", "Tutorial/tutorialCritterCaught2",
                                       "Tutorial/tutorialCritterCaught3", "Tutorial/tutorialCritterCaught4"};
// buttSlamLesson addresses these by index: 0 on entry, 1 while waiting for the slam, 2 to 4
// afterwards. Adding or removing one means changing its loop too.
const char* const SlamMessages[] = {"Tutorial/tutorialButtslam1", "Tutorial/tutorialButtslam2",
                                    "Tutorial/tutorialButtslam3", "Tutorial/tutorialButtslam4",
                                    "Tutorial/tutorialButtslam5"};

void StopCreep() {
    if (QGameManager* manager = QGameManager::Instance.Get()) {
        manager->SetDoCreep(false);
    }
}

void StartCreep() {
    if (QGameManager* manager = QGameManager::Instance.Get()) {
        manager->SetDoCreep(true);
    }
}

} // namespace

void QTutorialManager::Awake() {
    Instance = this;
    cacheRects();
}

void QTutorialManager::Start() {
    // Made outside a scene build, the references are set after Awake.
    cacheRects();
    StartRoutine(firstRunSequence());
}

void QTutorialManager::cacheRects() {
    hostTrans = RectOf(host);
    bubbleTrans = RectOf(speechBubble);
    handsOnDeviceTrans = RectOf(handsOnDevice);
}

// A scene change mid-lesson must not leave game time stopped or the player held in the next scene.
void QTutorialManager::OnDestroy() {
    PlayerManager::OnTutorialHeightChange.RemoveAll(this);
    edgeBlink.Kill();
    leftBlink.Kill();
    rightBlink.Kill();
    KXTime::UnPause(this);
    FreezeAll = false;
    FreezeAllButSlam = false;
    // A newer manager may already have taken the slot in its own Awake, and it must keep it.
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

void QTutorialManager::OnTutorialHeightChange(std::uint32_t height) {
    // Highest checkpoint first and one flag per call: a jump straight past checkpoint 2 sets its
    // flag now, and the next call sets the flag of checkpoint 1. Waiting code therefore can't
    // assume the flags rise in order.
    if (height >= heightForCheckpoint3 && !HasReachedTutorialCheckpoint3) {
        HasReachedTutorialCheckpoint3 = true;
    } else if (height >= heightForCheckpoint2 && !HasReachedTutorialCheckpoint2) {
        HasReachedTutorialCheckpoint2 = true;
        // Locked right in the height callback, so the player can't make another move before the
        // waiting routine resumes.
        FreezeAllButSlide = true;
    } else if (height >= heightForCheckpoint1 && !HasReachedTutorialCheckpoint1) {
        HasReachedTutorialCheckpoint1 = true;
    }
}

// ---- The first run ----

engine::Routine QTutorialManager::firstRunSequence() {
    // Keyed by this instance so that endOfFirstRun and OnDestroy can remove it again.
    PlayerManager::OnTutorialHeightChange.AddCallback(this, [](std::uint32_t v) { OnTutorialHeightChange(v); });
    co_await engine::NextFrame{};
    if (PlayerManager::Instance().HasFinishedTutorial) {
        co_await endOfFirstRun();
        co_return;
    }
    // These are static and may still be set from an earlier first run, which would skip the
    // opening messages.
    HasReachedTutorialCheckpoint1 = false;
    HasReachedTutorialCheckpoint2 = false;
    HasReachedTutorialCheckpoint3 = false;
    // A first run left at the slide lesson must not start the next one locked.
    FreezeAllButSlide = false;
    setTerm(tutorialText1);
    co_await engine::Seconds(1.3f);

    if (hostTrans) {
        // The scene position is the resting place. It must be read before the first hostIn moves
        // the host aside, and the later entrances reuse it.
        hostRestX = hostTrans->anchoredPosition().x;
        hostRestY = hostTrans->anchoredPosition().y;
    }
    co_await hostIn(hostRestX, hostRestY);
    buildEdgeBlink();
    co_await engine::Seconds(0.2f);

    popBubble();
    const float firstShown = engine::Time::time();

    // Steps 4 to 9: a checkpoint reached meanwhile is acted on before the next step.
    const auto reached = [] { return HasReachedTutorialCheckpoint1; };
    // The test falls only between steps, so a step under way is completed. Skipping ahead can
    // leave the edges blinking or the hands on screen; the checkpoint routines clear those away.
    if (!reached()) {
        // Counted from the pop of the first bubble, so that message has its 3 s before the hands
        // come in.
        co_await EngineTimeSince(firstShown, MessageTime);
        co_await handsIn();
        co_await engine::Seconds(HandsSlideTime);
    }
    if (!reached()) {
        co_await say(tutorialText2, PopDelay);
        co_await EngineTimeSince(engine::Time::time(), MessageTime);
    }
    if (!reached()) {
        handsOut();
        co_await engine::Seconds(HandsSlideTime);
        Show(handsOnDevice, false);
        co_await engine::Seconds(0.3f);
    }
    if (!reached()) {
        edgeBlink.Play();
        co_await say(tutorialText3, PopDelay);
        co_await engine::Seconds(1.5f);
        co_await engine::Seconds(MessageTime);
    }
    if (!reached()) {
        co_await hostAndBubbleOut();
        hide();
        co_await engine::Seconds(2.0f);
    }
    // Either flag will do, since a large jump can raise the second before the first. In that case
    // checkpointExit is skipped, and secondCheckpointLesson stops the blink itself.
    co_await engine::WaitUntil([] { return HasReachedTutorialCheckpoint1 || HasReachedTutorialCheckpoint2; });
    if (!HasReachedTutorialCheckpoint2) {
        co_await checkpointExit();
    }
    co_await secondCheckpointLesson();

    // The lock went up with checkpoint 2; the praise waits until it has been lifted.
    co_await engine::WaitUntil([] { return !FreezeAllButSlide; });
    co_await say(tutorialText6, 0.0f);
    co_await engine::Seconds(4.0f);

    co_await hostAndBubbleOut();
    hide();
    // Passes at once if the checkpoint was already reached while the host was talking.
    co_await engine::WaitUntil([] { return HasReachedTutorialCheckpoint3; });

    co_await hostIn(hostRestX, hostRestY);
    co_await engine::Seconds(0.2f);
    co_await say(tutorialText7, 0.0f);
    const float lastShown = engine::Time::time();
    const auto enteringPortal = [] {
        const QPlayer* player = QPlayer::Instance.Get();
        return player != nullptr && player->TransitioningToNewEnv;
    };
    // Capturing by reference works here because the locals live in this routine's frame, which
    // persists while it is suspended.
    co_await engine::WaitUntil(
        [&] { return enteringPortal() || engine::Time::time() - lastShown > MessageTime; });
    // Into the portal the scene is about to go, so nothing waits for the slide out.
    sendHostAndBubbleOut();
    if (!enteringPortal()) {
        co_await engine::Seconds(LessonOutWait);
    }
    hide();
    co_await endOfFirstRun();
}

// Row 6 came while the first messages showed: stop them and wait for row 8 with the host away.
engine::Routine QTutorialManager::checkpointExit() {
    edgeBlinkOff();
    if (HasReachedTutorialCheckpoint2) {
        co_return;
    }
    co_await hostAndBubbleOut();
    hide();
    co_await engine::WaitUntil([] { return HasReachedTutorialCheckpoint2; });
}

engine::Routine QTutorialManager::secondCheckpointLesson() {
    edgeBlinkOff();
    // The hands are still up when the checkpoint came after they slid in but before their own exit
    // step.
    if (handsOnDevice && handsOnDevice->activeSelf()) {
        handsOut();
        co_await engine::Seconds(HandsSlideTime);
        Show(handsOnDevice, false);
    }
    co_await hostIn(hostRestX, hostRestY);
    co_await engine::Seconds(0.2f);
    co_await say(tutorialText5, 0.0f);
}

engine::Routine QTutorialManager::endOfFirstRun() {
    PlayerManager::OnTutorialHeightChange.RemoveAll(this);
    // The manager stays alive after the first run as long as a side lesson is still to be told,
    // because it is also the one that plays them.
    if (PlayerManager::CompletedSideTutorials() && PlayerManager::Instance().HasSeenCritterTutorial) {
        engine::Destroy(gameObject());
    }
    co_return;
}

// ---- The side lessons ----

void QTutorialManager::ShowMissionTutorial() {
    if (QDebugManager::Current().SkipTutorial || isPlayingMissionTutorial) {
        return;
    }
    // Raised at the request rather than when the lesson gets its turn, so it also covers time
    // spent waiting behind another lesson.
    isPlayingMissionTutorial = true;
    startLesson(Lesson::Mission);
}

void QTutorialManager::ShowSlideProjectileTutorial() {
    if (!QDebugManager::Current().SkipTutorial) {
        startLesson(Lesson::SlideUnderSlime);
    }
}

void QTutorialManager::ShowCritterTutorial() {
    if (!QDebugManager::Current().SkipTutorial) {
        startLesson(Lesson::CritterCaught);
    }
}

void QTutorialManager::ShowButtSlamTutorial() {
    if (!QDebugManager::Current().SkipTutorial) {
        startLesson(Lesson::ButtSlam);
    }
}

// A lesson already running or waiting is not asked again: its flag is set only when it ends, so a second
// request (the slam critter brought onto another map meanwhile) would tell it twice.
void QTutorialManager::startLesson(Lesson lesson) {
    // One bit per lesson: the one with value 2 uses 1 << 2 = 4. runLesson clears the bit at its
    // end.
    const unsigned bit = 1u << static_cast<unsigned>(lesson);
    if ((lessonsAsked & bit) != 0) {
        return;
    }
    lessonsAsked |= bit;
    StartRoutine(runLesson(lesson));
}

// The lessons share one host, one bubble and the locks, so one asked for while another runs waits its turn.
engine::Routine QTutorialManager::runLesson(Lesson lesson) {
    // The slam lesson takes its turn only once the creep runs, so it holds up no other lesson meanwhile.
    if (lesson == Lesson::ButtSlam) {
        co_await waitForCreep();
    }
    if (lessonRunning) {
        co_await engine::WaitWhile([this] { return lessonRunning; });
    }
    // Nothing suspends between finding the flag down and raising it, so a lesson asked for during
    // the talk sees it up and waits.
    lessonRunning = true;
    if (lesson == Lesson::ButtSlam) {
        co_await buttSlamLesson();
    } else {
        co_await talkingLesson(messagesOf(lesson));
    }
    // Marked as seen before the request bit is dropped, so there is no moment at which the lesson
    // is neither pending nor seen.
    markSeen(lesson);
    lessonsAsked &= ~(1u << static_cast<unsigned>(lesson));
    lessonRunning = false;
}

std::vector<std::string> QTutorialManager::messagesOf(Lesson lesson) {
    const auto list = [](const auto& messages) {
        return std::vector<std::string>(std::begin(messages), std::end(messages));
    };
    // Without a default case, compilers can warn when a new lesson has no messages. The slam list
    // is the fallthrough result, though runLesson plays that lesson through buttSlamLesson
    // instead.
    switch (lesson) {
    case Lesson::Mission:
        return list(MissionMessages);
    case Lesson::SlideUnderSlime:
        return list(SlideMessages);
    case Lesson::CritterCaught:
        return list(CritterMessages);
    case Lesson::ButtSlam:
        break;
    }
    return list(SlamMessages);
}

void QTutorialManager::markSeen(Lesson lesson) {
    PlayerManager& profile = PlayerManager::Instance();
    switch (lesson) {
    case Lesson::Mission:
        profile.HasSeenMissionTutorial = true;
        break;
    case Lesson::SlideUnderSlime:
        profile.HasSeenSlideUnderSlimeTutorial = true;
        break;
    case Lesson::CritterCaught:
        profile.HasSeenCritterTutorial = true;
        break;
    case Lesson::ButtSlam:
        profile.HasSeenGrumpyBottomTutorial = true;
        break;
    }
    QDataLoader::TriggerSave();
}

// The game stands still while the host talks; the talk itself runs on engine time.
engine::Routine QTutorialManager::talkingLesson(std::vector<std::string> messages) {
    // Everything is stopped before the host enters and released only after he has left. The pause
    // is registered under this object, and UnPause has to name the same one.
    FreezeAll = true;
    KXTime::Pause(engine::Ref<QTutorialManager>(this));
    StopCreep();
    QEnemyManager::PauseProjectiles(true);
    QHighScoreMarker::PauseScrolling(true);

    // Set before bringIn so that the bubble pops up with its text in place. The list must not be
    // empty, as front() is read unchecked.
    setTerm(messages.front());
    co_await bringIn();
    co_await engine::Seconds(MessageTime);
    // Each further message costs 0.1 s of pop delay and 3 s of reading. Four messages take about
    // 0.2 + 3 + 3 * 3.1 + 0.4 = 12.9 s in all.
    for (std::size_t i = 1; i < messages.size(); ++i) {
        co_await nextMessage(messages[i]);
        co_await engine::Seconds(MessageTime);
    }
    co_await takeOut();

    clearBubble();
    KXTime::UnPause(this);
    FreezeAll = false;
    QEnemyManager::UnPauseProjectiles(true);
    StartCreep();
    QHighScoreMarker::PauseScrolling(false);
}

engine::Routine QTutorialManager::waitForCreep() {
    // The manager may start after the lesson is asked for; without one there is no creep to wait for.
    co_await engine::NextFrame{};
    if (QGameManager::Instance.Get() != nullptr) {
        co_await engine::WaitUntil([] {
            const QGameManager* manager = QGameManager::Instance.Get();
            // A manager that disappears during the wait ends it, so the lesson is not stuck behind
            // a creep that can't start.
            return manager == nullptr || manager->DoCreep();
        });
    }
}

// The slam lesson holds only the player, until it slams.
engine::Routine QTutorialManager::buttSlamLesson() {
    // Unlike talkingLesson this does not pause game time, as the player has to perform a slam
    // halfway through.
    FreezeAll = true;
    StopCreep();
    setTerm(SlamMessages[0]);
    co_await bringIn();

    co_await engine::Seconds(MessageTime);
    // The full lock is exchanged for the slam-only one without a suspension in between, so the
    // player gets no frame of free movement.
    FreezeAll = false;
    FreezeAllButSlam = true;
    co_await nextMessage(SlamMessages[1]);

    // A missing glow yields an empty sequence and the lesson goes on without it. Otherwise a cycle
    // takes 0.2 + 0.2 + 0.4 = 0.8 s and repeats until killed; both sides blink together, whereas
    // buildEdgeBlink alternates them.
    const auto blink = [](const engine::Ref<engine::Image>& glow) {
        if (!glow) {
            return tw::Sequence();
        }
        return tw::Sequence::Create()
            .Append(tw::DOFade(*glow, GlowAlpha, 0.2f).SetEase(tw::Ease::InOutQuad))
            .Append(tw::DOFade(*glow, 0.0f, 0.2f).SetEase(tw::Ease::InOutQuad))
            .AppendInterval(0.4f)
            .SetLoops(-1);
    };
    leftBlink = blink(leftGlow);
    rightBlink = blink(rightGlow);
    // No time limit: the remaining messages comment on the slam, so they come only once the lock
    // is lifted.
    co_await engine::WaitUntil([] { return !FreezeAllButSlam; });

    leftBlink.Kill();
    rightBlink.Kill();
    for (int i = 2; i < 5; ++i) {
        co_await nextMessage(SlamMessages[i]);
        co_await engine::Seconds(MessageTime);
    }
    FreezeAllButSlam = false;
    StartCreep();
    co_await takeOut();

    clearBubble();
    // Killing a blink midway leaves the glow at the alpha it had reached, so both are cleared
    // here.
    SetAlpha(leftGlow, 0.0f);
    SetAlpha(rightGlow, 0.0f);
}

// ---- Presentation moves ----

engine::Routine QTutorialManager::hostIn(float restX, float restY) {
    if (hostTrans) {
        // A slide-out still running would pull against the new entrance. The host then starts one
        // width to the right of his anchor.
        tw::KillTweensOf(*hostTrans);
        hostTrans->SetAnchoredPosition({hostTrans->rect().width, hostTrans->anchoredPosition().y});
        Show(host, true);
        tw::DOAnchorPos(*hostTrans, {restX, restY}, HostSlideTime).SetEase(tw::Ease::OutBack);
    }
    // Returns as soon as the slide has begun. Callers that wait 0.2 s therefore pop the bubble
    // during the last third of the 0.3 s slide.
    co_return;
}

void QTutorialManager::sendHostAndBubbleOut() {
    if (hostTrans) {
        tw::DOAnchorPos(*hostTrans, {hostTrans->rect().width, hostTrans->anchoredPosition().y}, HostSlideTime)
            .SetEase(tw::Ease::InBack);
    }
    if (bubbleTrans) {
        tw::DOScale(*bubbleTrans, 0.0f, BubblePopTime).SetEase(tw::Ease::InBack);
    }
}

engine::Routine QTutorialManager::hostAndBubbleOut() {
    sendHostAndBubbleOut();
    // Waiting for the slide is enough for both, as the bubble shrinks in 0.25 s.
    co_await engine::Seconds(HostSlideTime);
}

void QTutorialManager::hide() {
    Show(host, false);
    Show(speechBubble, false);
}

void QTutorialManager::popBubble() {
    if (!bubbleTrans) {
        return;
    }
    tw::KillTweensOf(*bubbleTrans);
    // Scaled to nothing before it is shown, or the bubble would appear at its previous size for a
    // moment.
    bubbleTrans->SetLocalScale({0, 0, 0});
    Show(speechBubble, true);
    tw::DOScale(*bubbleTrans, 1.0f, BubblePopTime).SetEase(tw::Ease::OutBack);
}

engine::Routine QTutorialManager::say(std::string term, float popDelay) {
    // The old bubble is collapsed before the text changes, so the new message is never seen in it.
    // The term is taken by value because this routine can outlive the caller's string.
    if (bubbleTrans) {
        tw::KillTweensOf(*bubbleTrans);
        bubbleTrans->SetLocalScale({0, 0, 0});
    }
    setTerm(term);
    Show(speechBubble, true);
    if (popDelay > 0.0f) {
        co_await engine::Seconds(popDelay);
    }
    popBubble();
}

engine::Routine QTutorialManager::handsIn() {
    if (handsOnDeviceTrans) {
        // The current position is taken as the resting place, so this must be called with the
        // hands at rest. After handsOut they lie half their height below the anchor, and a second
        // call would bring them in only that far.
        const engine::Vector2 rest = handsOnDeviceTrans->anchoredPosition();
        handsOnDeviceTrans->SetAnchoredPosition({rest.x, -handsOnDeviceTrans->rect().height / 2.0f});
        Show(handsOnDevice, true);
        tw::DOAnchorPos(*handsOnDeviceTrans, rest, HandsSlideTime).SetEase(tw::Ease::OutBack);
    }
    co_return;
}

void QTutorialManager::handsOut() {
    if (handsOnDeviceTrans) {
        const float x = handsOnDeviceTrans->anchoredPosition().x;
        tw::DOAnchorPos(*handsOnDeviceTrans, {x, -handsOnDeviceTrans->rect().height / 2.0f}, HandsSlideTime)
            .SetEase(tw::Ease::InQuad);
    }
}

void QTutorialManager::buildEdgeBlink() {
    edgeBlink.Kill();
    if (!leftGlow || !rightGlow) {
        return;
    }
    // One sequence lights left, then right: six parts of 0.3 s make a 1.8 s cycle. It is built
    // paused, and firstRunSequence plays it with the third message.
    edgeBlink = tw::Sequence::Create()
                    .Append(tw::DOFade(*leftGlow, GlowAlpha, 0.3f).SetEase(tw::Ease::InOutQuad))
                    .Append(tw::DOFade(*leftGlow, 0.0f, 0.3f).SetEase(tw::Ease::InOutQuad))
                    .AppendInterval(0.3f)
                    .Append(tw::DOFade(*rightGlow, GlowAlpha, 0.3f).SetEase(tw::Ease::InOutQuad))
                    .Append(tw::DOFade(*rightGlow, 0.0f, 0.3f).SetEase(tw::Ease::InOutQuad))
                    .AppendInterval(0.3f)
                    .SetLoops(-1);
    edgeBlink.Pause();
}

void QTutorialManager::edgeBlinkOff() {
    // Both checkpoint routines call this on the way to the second lesson; with the sequence
    // already killed, the later call has nothing to do.
    if (!edgeBlink.IsActive()) {
        return;
    }
    edgeBlink.Kill();
    for (const engine::Ref<engine::Image>& glow : {leftGlow, rightGlow}) {
        if (glow) {
            // Fades from whatever alpha the killed blink left, so the edge does not snap dark.
            tw::DOFade(*glow, 0.0f, 0.3f).SetEase(tw::Ease::Linear);
        }
    }
}

engine::Routine QTutorialManager::bringIn() {
    co_await hostIn(LessonHostX, LessonHostY);
    co_await engine::Seconds(0.2f);
    popBubble();
}

engine::Routine QTutorialManager::nextMessage(std::string term) {
    co_await say(std::move(term), PopDelay);
}

engine::Routine QTutorialManager::takeOut() {
    sendHostAndBubbleOut();
    co_await engine::Seconds(LessonOutWait);
    hide();
}

void QTutorialManager::setTerm(const std::string& term) {
    if (!bubbleText) {
        return;
    }
    // With a Localize component the term is translated; without one the term itself becomes the
    // visible text.
    if (engine::Localize* localize = bubbleText->GetComponent<engine::Localize>()) {
        localize->SetTerm(term);
    } else {
        bubbleText->SetText(term);
    }
}

void QTutorialManager::clearBubble() {
    // The term is dropped first so that Localize has no old message to write back. On a label
    // without that component the marker is written as text, and the line below wipes it.
    setTerm(std::string(engine::Localize::kNoTerm));
    if (bubbleText) {
        bubbleText->SetText("");
    }
}

} // namespace game

#include "game/player/QInputManager.h"

#include "engine/input/Screen.h"
#include "game/framework/KXTime.h"
#include "game/player/QPlayer.h"
#include "game/player/QTouchManager.h"
#include "game/progression/PlayerManager.h"
#include "game/runtime/QPortalManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {

// The interface buttons live in the top 15 % of the screen.
constexpr float kIgnoredTopFraction = 0.85f;
// Sums of frame times land a hair short of the decision time; that must not cost a frame.
constexpr float kTimerSlack = 1e-4f;

float HalfWidth() {
    return 0.5f * static_cast<float>(engine::Screen::width());
}

QPlayer* LivingPlayer() {
    QPlayer* player = QPlayer::Instance.Get();
    return player != nullptr && player->Alive && !KXTime::IsDeepPaused() ? player : nullptr;
}

} // namespace

MoveDirection QInputManager::GetOppositeDirection(MoveDirection direction) {
    return direction == MoveDirection::Left ? MoveDirection::Right : MoveDirection::Left;
}

void QInputManager::Start() {
    QTouchManager::OnTouchBegin.Add(this, &QInputManager::touchBegan);
    QTouchManager::OnTouchMoved.Add(this, &QInputManager::touchMoved);
    QTouchManager::OnTouchEnd.Add(this, &QInputManager::touchEnded);
}

void QInputManager::OnDestroy() {
    QTouchManager::OnTouchBegin.Remove(this, &QInputManager::touchBegan);
    QTouchManager::OnTouchMoved.Remove(this, &QInputManager::touchMoved);
    QTouchManager::OnTouchEnd.Remove(this, &QInputManager::touchEnded);
}

void QInputManager::touchBegan(int finger, engine::Vector2 position) {
    if (position.y >= kIgnoredTopFraction * static_cast<float>(engine::Screen::height())) {
        return;
    }
    RawTouchHeld = true;
    if (id == -1) {
        id = finger;
        touchLocationLastFrame = {position};
        analyzeRoutine = StartRoutine(analyze());
        return;
    }
    if (!PlayerManager::IsCritterEquipped(Critter::GrumpyBall) || touchLocationLastFrame.empty()) {
        return;
    }
    const float half = HalfWidth();
    const float tracked = touchLocationLastFrame.back().x;
    const bool otherHalf = (position.x < half && tracked > half) || (position.x > half && tracked < half);
    if (otherHalf) {
        StopRoutine(analyzeRoutine);
        slam();
    }
}

void QInputManager::touchMoved(int finger, engine::Vector2 position) {
    if (finger == id) {
        touchLocationLastFrame.push_back(position);
    }
}

void QInputManager::touchEnded(int finger, engine::Vector2) {
    RawTouchHeld = false;
    if (finger != id || !analyzeRoutine.IsRunning()) {
        return;
    }
    StopRoutine(analyzeRoutine);
    if (dragDistance() < swipeDistance) {
        move();
    } else {
        slide();
    }
}

float QInputManager::dragDistance() const {
    if (touchLocationLastFrame.empty()) {
        return 0.0f;
    }
    return engine::Vector2::Distance(touchLocationLastFrame.front(), touchLocationLastFrame.back());
}

// Game time: a touch made during a pause is decided only by its release or a long enough drag.
engine::Routine QInputManager::analyze() {
    float timer = 0.0f;
    while (true) {
        timer = std::min(timer + KXTime::deltaTime(), maxSwipeWaitTime);
        const float dist = dragDistance();
        if (dist > swipeDistance && (timer <= 0.0f || dist / timer > minSpeedForSlide)) {
            slide();
            co_return;
        }
        if (timer + kTimerSlack >= maxSwipeWaitTime) {
            move();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// The side comes from where the finger touched down, not from where it is now.
void QInputManager::move() {
    QPlayer* player = LivingPlayer();
    if (player != nullptr && !QPortalManager::InTransition && !touchLocationLastFrame.empty()) {
        const bool left = touchLocationLastFrame.front().x < HalfWidth();
        player->InputDirection(left ? MoveDirection::Left : MoveDirection::Right, false);
    }
    endTouch();
}

void QInputManager::slide() {
    QPlayer* player = LivingPlayer();
    if (player != nullptr && !QPortalManager::InTransition && !touchLocationLastFrame.empty()) {
        const engine::Vector2 drag = touchLocationLastFrame.back() - touchLocationLastFrame.front();
        const float angle = std::atan2(drag.y, drag.x) * 180.0f / std::numbers::pi_v<float>;
        if (std::abs(angle) >= 60.0f && std::abs(angle) <= 120.0f) {
            if (angle < 0.0f && PlayerManager::IsCritterEquipped(Critter::GrumpyBall)) {
                player->ButtSlam();
            }
        } else {
            player->InputSlide(drag.x < 0.0f ? MoveDirection::Left : MoveDirection::Right, false);
        }
    }
    endTouch();
}

void QInputManager::slam() {
    if (QPlayer* player = LivingPlayer()) {
        player->ButtSlam();
    }
    endTouch();
}

void QInputManager::endTouch() {
    touchLocationLastFrame.clear();
    analyzeRoutine.Reset();
    id = -1;
}

} // namespace game

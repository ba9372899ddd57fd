#include "game/player/QTouchManager.h"

#include "engine/input/Input.h"

namespace game {

namespace {

EventFor<QTouchManager::HandleTouchInput>* EventOf(engine::TouchPhase phase) {
    switch (phase) {
    case engine::TouchPhase::Began:
        return &QTouchManager::OnTouchBegin;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
        return &QTouchManager::OnTouchMoved;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled:
        return &QTouchManager::OnTouchEnd;
    }
    return nullptr;
}

} // namespace

void QTouchManager::Update() {
    // A copy: a handler may change what the engine reports.
    const std::vector<engine::Touch> touches = engine::Input::touches();
    for (const engine::Touch& touch : touches) {
        if (const auto* event = EventOf(touch.phase); event != nullptr && !event->Empty()) {
            event->Raise(touch.fingerId, touch.position);
        }
    }
}

} // namespace game

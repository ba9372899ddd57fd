#include "engine/core/Routine.h"

#include "engine/core/detail/RoutineScheduler.h"

namespace engine {

using detail::RoutineState;

namespace {
RoutineState& StateOf(std::coroutine_handle<Routine::promise_type> h) {
    return *h.promise().state;
}
} // namespace

std::coroutine_handle<>
NestedRoutineAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> parent) noexcept {
    auto& promise = child.handle_.promise();
    promise.state = parent.promise().state;
    promise.continuation = parent;
    return child.handle_;
}

void NestedRoutineAwaiter::await_resume() {
    if (child.valid()) {
        if (auto error = child.handle_.promise().exception) {
            std::rethrow_exception(error);
        }
    }
}

bool PollAwaiter::await_ready() {
    return !target.poll(target.object);
}

void PollAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    RoutineState& state = StateOf(h);
    state.scheduler->ArmPoll(state, h, target);
}

bool HandleAwaiter::await_ready() const noexcept {
    return !handle->IsRunning();
}

void HandleAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    RoutineState& state = StateOf(h);
    if (handle->scheduler_ != state.scheduler) {
        // A routine of another app: its slots mean nothing here, so it is asked once per frame instead.
        state.scheduler->ArmPoll(state, h, detail::PollTarget{const_cast<RoutineHandle*>(handle), [](void* o) {
                                     return static_cast<const RoutineHandle*>(o)->IsRunning();
                                 }});
        return;
    }
    state.scheduler->ArmHandle(state, h, handle->slot_, handle->generation_);
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    RoutineState& state = StateOf(h);
    state.scheduler->ArmNextFrame(state, h);
}

void Seconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    RoutineState& state = StateOf(h);
    state.scheduler->ArmSeconds(state, h, seconds, false);
}

void RealSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    RoutineState& state = StateOf(h);
    state.scheduler->ArmSeconds(state, h, seconds, true);
}

void EndOfFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    RoutineState& state = StateOf(h);
    state.scheduler->ArmEndOfFrame(state, h);
}

bool RoutineHandle::IsRunning() const {
    if (scheduler_ == nullptr || !owner_) {
        return false;
    }
    return scheduler_->IsRunning(slot_, generation_);
}

} // namespace engine

/*
 * Keeps the state of running coroutines in reusable slots and moves each one from wait to wait.
 * Start fills a slot and runs the routine to its first suspension, where an awaitable calls one of
 * the Arm methods to record what it waits for. StepFrame and StepEndOfFrame then walk active_ and
 * resume what is due, and DrainReady resumes routines whose awaited routine has ended. Every
 * ending goes through Finish, which leaves a null hole in active_ so that passes in progress keep
 * their indices; Compact closes the holes between passes.
 */
#include "engine/core/detail/RoutineScheduler.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/detail/TimeState.h"

#include <cmath>
#include <exception>
#include <stdexcept>

namespace engine::detail {

namespace {

// Rethrowing is the way to reach the message inside an exception_ptr. The pointer must not be
// null, which Finish checks before it calls this.
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

} // namespace

RoutineScheduler::~RoutineScheduler() {
    // The coroutine frames are freed by the explicit destroy in Finish, so routines still waiting
    // have to be stopped while the members Finish uses are alive.
    StopEverything();
}

// A reused slot keeps its raised generation, so handles from its earlier use don't match. States
// sit behind unique_ptr because active_ and the promises hold their addresses while slots_ grows.
RoutineState& RoutineScheduler::Allocate() {
    if (!freeSlots_.empty()) {
        RoutineState& state = *slots_[freeSlots_.back()];
        freeSlots_.pop_back();
        return state;
    }
    auto state = std::make_unique<RoutineState>();
    state->scheduler = this;
    state->slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(std::move(state));
    return *slots_.back();
}

// Null means that the routine has ended or is being torn down. If slot 3 was handed out with
// generation 1 and then finished, it now holds generation 2, and the old pair (3, 1) finds nothing
// even when the slot is in use again.
RoutineState* RoutineScheduler::Lookup(std::uint32_t slot, std::uint32_t generation) const {
    if (slot >= slots_.size()) {
        return nullptr;
    }
    RoutineState* state = slots_[slot].get();
    if (!state->inUse || state->generation != generation || state->finishing) {
        return nullptr;
    }
    return state;
}

bool RoutineScheduler::IsRunning(std::uint32_t slot, std::uint32_t generation) const {
    const RoutineState* state = Lookup(slot, generation);
    // Stricter than Lookup: a routine that still occupies its slot counts as ended once its stop
    // is requested or its bound object has died, although Finish comes later.
    return state != nullptr && !state->stopRequested && !(state->bound && state->body.expired());
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    return Start(owner, std::move(routine), {});
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, std::weak_ptr<const void> bodyLife) {
    if (!routine.valid()) {
        return {};
    }
    // An empty weak_ptr also reports expired, so a routine that was given no body has to be told
    // apart from one whose body has died.
    const bool bound = !NeverSet(bodyLife);
    if (bound && bodyLife.expired()) {
        Log::Warning(Format("Routine on '{0}' wasn't started because the object it works on is gone",
                            owner.gameObject().name()));
        return {};
    }
    GameObject& object = owner.gameObject();
    if (!object.activeInHierarchy() || owner.dying_) {
        Log::Warning(
            Format("Routine couldn't be started because the object '{0}' is inactive", object.name()));
        return {};
    }
    RoutineState& state = Allocate();
    state.inUse = true;
    state.root = routine.Take();
    state.root.promise().state = &state;
    state.leaf = state.root;
    state.owner = &owner;
    state.body = std::move(bodyLife);
    state.bound = bound;
    state.kind = WaitKind::None;
    state.stopRequested = false;
    state.finishing = false;
    state.activeIndex = active_.size();
    active_.push_back(&state);
    ++owner.routineCount_;

    // The handle is filled before the first resume. A routine that ends without waiting raises the
    // generation in Finish, and the handle must carry the earlier number to read as ended.
    RoutineHandle handle;
    handle.scheduler_ = this;
    handle.slot_ = state.slot;
    handle.generation_ = state.generation;
    handle.owner_ = Ref<Component>(owner);
    Resume(state);
    return handle;
}

void RoutineScheduler::Resume(RoutineState& state) {
    // The kind is cleared first because the resumed code sets it again through an Arm method when
    // it reaches its next wait.
    state.kind = WaitKind::None;
    state.running = true;
    ++resumeDepth_;
    state.leaf.resume();
    --resumeDepth_;
    state.running = false;
    // A stop requested from inside the routine is carried out here, once it has suspended, because
    // a coroutine frame can't be destroyed while it executes.
    if (state.stopRequested || state.root.done()) {
        Finish(state);
    }
    // Nested resumes leave the ready list to the outermost one, so awaiting routines don't wake in
    // the middle of another routine's step.
    if (resumeDepth_ == 0) {
        DrainReady();
    }
}

void RoutineScheduler::RequestStop(RoutineState& state) {
    if (state.finishing || state.stopRequested) {
        return;
    }
    // The owner's count drops at once, even when Finish has to wait for the routine to suspend.
    // StopAllOf relies on that count to end its loop.
    if (state.owner != nullptr) {
        --state.owner->routineCount_;
        state.owner = nullptr;
    }
    state.stopRequested = true;
    if (!state.running) {
        Finish(state);
    }
}

void RoutineScheduler::Finish(RoutineState& state) {
    if (state.finishing) {
        return;
    }
    // From here on Lookup no longer finds the state, so code run by the destroyed locals can
    // neither stop it again nor add a waiter to it.
    state.finishing = true;
    if (state.owner != nullptr) {
        --state.owner->routineCount_;
        state.owner = nullptr;
    }
    if (state.root && state.root.done() && state.root.promise().exception) {
        Log::Error(Format("Routine ended by an exception: {0}", Describe(state.root.promise().exception)));
    }
    // The entry is nulled, not erased, because StepFrame or StepEndOfFrame may be walking the list
    // by index.
    active_[state.activeIndex] = nullptr;
    ++holes_;
    auto waiters = std::move(state.waiters);
    state.waiters.clear();
    // Locals of the routine are destroyed here and may call back into the engine.
    if (auto root = std::exchange(state.root, {})) {
        root.destroy();
    }
    // Waiters are only queued here. DrainReady resumes them later, and checks the generation in
    // case one has ended in the meantime.
    for (const auto& waiter : waiters) {
        ready_.push_back(waiter);
    }
    state.kind = WaitKind::None;
    state.leaf = {};
    state.body.reset();
    state.bound = false;
    state.inUse = false;
    state.running = false;
    state.stopRequested = false;
    state.finishing = false;
    // The generation goes up before the slot is offered for reuse, which cuts off the old handles.
    ++state.generation;
    freeSlots_.push_back(state.slot);
}

void RoutineScheduler::Stop(Component& owner, const RoutineHandle& handle) {
    if (!handle.IsSet() || handle.scheduler_ != this) {
        return;
    }
    RoutineState* state = Lookup(handle.slot_, handle.generation_);
    if (state == nullptr || state->stopRequested) {
        return; // ended, or its stop is already on the way
    }
    if (state->owner != &owner) {
        Log::Warning(Format("Routine can only be stopped by the component that started it ('{0}')",
                            owner.gameObject().name()));
        return;
    }
    RequestStop(*state);
}

void RoutineScheduler::StopAllOf(Component& owner) {
    if (owner.routineCount_ == 0) {
        return;
    }
    // The size is read on each turn because a stopped routine's locals may start or stop others.
    // The count ends the search early once the owner has none left.
    for (std::size_t i = 0; i < active_.size() && owner.routineCount_ > 0; ++i) {
        RoutineState* state = active_[i];
        if (state != nullptr && state->owner == &owner) {
            RequestStop(*state);
        }
    }
}

void RoutineScheduler::StopEverything() {
    for (std::size_t i = 0; i < active_.size(); ++i) {
        if (RoutineState* state = active_[i]) {
            RequestStop(*state);
        }
    }
    // Cleared last, since each Finish above may have queued waiters.
    ready_.clear();
}

bool RoutineScheduler::StopIfBodyGone(RoutineState& state) {
    if (!state.bound || !state.body.expired()) {
        return false;
    }
    RequestStop(state);
    return true;
}

bool RoutineScheduler::Due(RoutineState& state, int frame) {
    switch (state.kind) {
    case WaitKind::NextFrame:
        // A routine armed in frame 10 is due from frame 11. The timed waits share this test, so a
        // wait of zero seconds still lasts until the next frame.
        return frame > state.armFrame;
    case WaitKind::Scaled:
        return frame > state.armFrame && time_.time >= state.resumeAt;
    case WaitKind::Real:
        return frame > state.armFrame && time_.realtime >= state.resumeAt;
    case WaitKind::Poll:
        if (frame <= state.armFrame) {
            return false;
        }
        try {
            // The poll answers whether to keep waiting, so false makes the routine due. If it
            // throws, the routine is stopped without being resumed.
            return !state.poll.poll(state.poll.object);
        } catch (const std::exception& e) {
            Log::Error(Format("Routine ended by an exception: {0}", e.what()));
        } catch (...) {
            Log::Error("Routine ended by an exception: unknown exception");
        }
        RequestStop(state);
        return false;
    default:
        return false;
    }
}

void RoutineScheduler::StepFrame(bool inFrame) {
    inFrame_ = inFrame;
    const int frame = time_.frameCount;
    // Routines started during the pass land beyond this count. Start has already run them to their
    // first wait, so they are left for a later pass.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState* state = active_[i];
        if (state == nullptr || state->running || state->stopRequested || StopIfBodyGone(*state)) {
            continue;
        }
        if (Due(*state, frame)) {
            Resume(*state);
        }
    }
    DrainReady();
}

void RoutineScheduler::StepEndOfFrame() {
    const int frame = time_.frameCount;
    // Recorded before the loop so that a routine which waits for the end of frame again during
    // this pass is armed for the next frame and not resumed twice.
    endOfFramePassFrame_ = frame;
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState* state = active_[i];
        if (state == nullptr || state->running || state->stopRequested || StopIfBodyGone(*state)) {
            continue;
        }
        if (state->kind == WaitKind::EndOfFrame && frame >= state->armFrame) {
            Resume(*state);
        }
    }
    DrainReady();
}

void RoutineScheduler::DrainReady() {
    if (draining_ || resumeDepth_ > 0) {
        return;
    }
    draining_ = true;
    // The size is read again each time, so a chain is settled in one call: when C ends, B wakes,
    // and if B ends too, its waiter A is appended and wakes as well.
    for (std::size_t i = 0; i < ready_.size(); ++i) {
        // Copied, because resuming a routine can grow ready_ and move its elements.
        const auto [slot, generation] = ready_[i];
        RoutineState* state = Lookup(slot, generation);
        if (state == nullptr || state->kind != WaitKind::Handle || state->running || state->stopRequested ||
            StopIfBodyGone(*state)) {
            continue;
        }
        Resume(*state);
    }
    ready_.clear();
    draining_ = false;
}

void RoutineScheduler::Compact() {
    if (holes_ == 0 || resumeDepth_ > 0) {
        return;
    }
    std::size_t write = 0;
    for (RoutineState* state : active_) {
        if (state != nullptr) {
            // Finish clears the entry at activeIndex, so the index must follow the move. [A, null,
            // C] becomes [A, C], and C goes from 2 to 1 with the order kept.
            state->activeIndex = write;
            active_[write++] = state;
        }
    }
    active_.resize(write);
    holes_ = 0;
}

void RoutineScheduler::ArmNextFrame(RoutineState& state, std::coroutine_handle<> leaf) {
    state.leaf = leaf;
    state.kind = WaitKind::NextFrame;
    state.armFrame = time_.frameCount;
}

void RoutineScheduler::ArmSeconds(RoutineState& state, std::coroutine_handle<> leaf, float seconds,
                                  bool real) {
    state.leaf = leaf;
    state.kind = real ? WaitKind::Real : WaitKind::Scaled;
    state.armFrame = time_.frameCount;
    // Comparisons with NaN are false, so without this the wait would never come due.
    if (std::isnan(seconds)) {
        Log::Warning("A wait of NaN seconds ends on the next frame");
        seconds = 0.0f;
    }
    state.resumeAt = (real ? time_.realtime : time_.time) + static_cast<double>(seconds);
}

void RoutineScheduler::ArmEndOfFrame(RoutineState& state, std::coroutine_handle<> leaf) {
    state.leaf = leaf;
    state.kind = WaitKind::EndOfFrame;
    const int frame = time_.frameCount;
    // Armed in frame 20 before the end-of-frame pass, the wait ends in frame 20. Armed during or
    // after that pass, or outside a frame, it gets 21.
    const bool thisFrame = inFrame_ && endOfFramePassFrame_ != frame;
    state.armFrame = thisFrame ? frame : frame + 1;
}

void RoutineScheduler::ArmPoll(RoutineState& state, std::coroutine_handle<> leaf, PollTarget target) {
    state.leaf = leaf;
    state.kind = WaitKind::Poll;
    state.armFrame = time_.frameCount;
    state.poll = target;
}

void RoutineScheduler::ArmHandle(RoutineState& state, std::coroutine_handle<> leaf, std::uint32_t slot,
                                 std::uint32_t generation) {
    state.leaf = leaf;
    state.kind = WaitKind::Handle;
    // A target that has already ended will not wake anyone, so the waiter goes straight to the
    // ready list and continues at the next drain.
    if (RoutineState* target = Lookup(slot, generation)) {
        target->waiters.emplace_back(state.slot, state.generation);
    } else {
        ready_.emplace_back(state.slot, state.generation);
    }
}

} // namespace engine::detail

#pragma once

// The engine's own bookkeeping: the game and the front ends go through the public engine headers.
#ifndef BLOCKCLIMB_ENGINE_INTERNALS
#error "engine/core/detail is internal to the engine; include the public engine headers instead"
#endif

#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine::detail {

struct TimeState;

enum class WaitKind : std::uint8_t { None, NextFrame, Scaled, Real, Poll, EndOfFrame, Handle };

struct RoutineState {
    RoutineScheduler* scheduler = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> leaf; // the innermost routine of the chain, where it waits
    Component* owner = nullptr;
    std::weak_ptr<const void> body; // the life of the object the body works on, when it is not the owner's
    bool bound = false;
    std::uint32_t slot = 0;
    std::uint32_t generation = 1;
    std::size_t activeIndex = 0;
    WaitKind kind = WaitKind::None;
    int armFrame = 0;
    double resumeAt = 0;
    PollTarget poll;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> waiters; // (slot, generation) awaiting this one
    bool inUse = false;
    bool running = false;
    bool stopRequested = false;
    bool finishing = false;
};

// Runs every routine of an app: resumes them at the routine step and at the end of the frame, in the
// order they were started, and wakes routines that await another one as soon as it ends.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    // Also stops, before its next step, once the body's object has died.
    RoutineHandle Start(Component& owner, Routine routine, std::weak_ptr<const void> bodyLife);
    void Stop(Component& owner, const RoutineHandle& handle);
    void StopAllOf(Component& owner);
    void StopEverything();
    bool IsRunning(std::uint32_t slot, std::uint32_t generation) const;

    // Step 6: next-frame, timed, predicate and custom waits.
    void StepFrame(bool inFrame);
    // Step 10.
    void StepEndOfFrame();
    // Wakes the routines whose awaited routine has ended.
    void DrainReady();
    // Drops the holes left by ended routines (outside any pass).
    void Compact();

    std::size_t runningCount() const { return active_.size() - holes_; }

    // Used by the awaitables.
    void ArmNextFrame(RoutineState& state, std::coroutine_handle<> leaf);
    void ArmSeconds(RoutineState& state, std::coroutine_handle<> leaf, float seconds, bool real);
    void ArmEndOfFrame(RoutineState& state, std::coroutine_handle<> leaf);
    void ArmPoll(RoutineState& state, std::coroutine_handle<> leaf, PollTarget target);
    void ArmHandle(RoutineState& state, std::coroutine_handle<> leaf, std::uint32_t slot,
                   std::uint32_t generation);

    void SetInFrame(bool inFrame) { inFrame_ = inFrame; }

private:
    RoutineState* Lookup(std::uint32_t slot, std::uint32_t generation) const;
    RoutineState& Allocate();
    void Resume(RoutineState& state);
    void RequestStop(RoutineState& state);
    void Finish(RoutineState& state);
    bool Due(RoutineState& state, int frame);
    // Stops a routine whose body's object has died; true when it did.
    bool StopIfBodyGone(RoutineState& state);

    const TimeState& time_;
    std::vector<std::unique_ptr<RoutineState>> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<RoutineState*> active_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ready_;
    std::size_t holes_ = 0;
    int resumeDepth_ = 0;
    int endOfFramePassFrame_ = 0;
    bool draining_ = false;
    bool inFrame_ = false;
};

} // namespace engine::detail

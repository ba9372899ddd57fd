#pragma once

#include <functional>
#include <map>
#include <utility>

namespace game {

// A state machine over a state type: a per-update action for each state, and enter and exit handlers that
// transitions run. An empty action or handler counts as none, but a state added with an empty action
// still takes its handlers.
template <class T> class FiniteStateMachine {
public:
    using HandlePerformAction = std::function<void()>;
    using HandleTransition = std::function<void(T)>;

    explicit FiniteStateMachine(T state) : CurrentState(std::move(state)) {}

    T CurrentState;

    // Keeps the old action and handlers when the state already has an action.
    void AddState(const T& state, HandlePerformAction action, HandleTransition onEnter = {},
                  HandleTransition onExit = {}) {
        if (stateActions.contains(state)) {
            return;
        }
        stateActions.emplace(state, std::move(action));
        addOnStateEnterEvent(state, std::move(onEnter));
        addOnStateExitEvent(state, std::move(onExit));
    }

    // The first handler of a kind stays.
    void addOnStateEnterEvent(const T& state, HandleTransition handler) {
        AddHandler(onStateEnter, state, std::move(handler));
    }
    void addOnStateExitEvent(const T& state, HandleTransition handler) {
        AddHandler(onStateExit, state, std::move(handler));
    }

    void RemoveState(const T& state) {
        if (stateActions.erase(state) == 0) {
            return;
        }
        onStateEnter.erase(state);
        onStateExit.erase(state);
    }
    void removeStateEnterEvent(const T& state) { onStateEnter.erase(state); }
    void removeStateExitEvent(const T& state) { onStateExit.erase(state); }

    // Called once per frame by the owner; the first call enters the starting state.
    void UpdateAndRun() {
        if (firstState) {
            firstState = false;
            Call(onStateEnter, CurrentState, CurrentState);
        }
        const auto action = stateActions.find(CurrentState);
        if (action != stateActions.end()) {
            HandlePerformAction run = action->second; // a handler may remove its own state
            if (run) {
                run();
            }
        }
    }

    // The old state's exit hears the new state, the new state's enter hears the old one.
    void TransitionState(const T& newState) {
        const T old = CurrentState;
        Call(onStateExit, old, newState);
        Call(onStateEnter, newState, old);
        CurrentState = newState;
    }

private:
    static void AddHandler(std::map<T, HandleTransition>& handlers, const T& state,
                           HandleTransition handler) {
        if (handler) {
            handlers.try_emplace(state, std::move(handler));
        }
    }

    static void Call(const std::map<T, HandleTransition>& handlers, const T& state, const T& argument) {
        const auto found = handlers.find(state);
        if (found != handlers.end()) {
            HandleTransition run = found->second;
            run(argument);
        }
    }

    std::map<T, HandlePerformAction> stateActions;
    std::map<T, HandleTransition> onStateEnter;
    std::map<T, HandleTransition> onStateExit;
    bool firstState = true;
};

} // namespace game

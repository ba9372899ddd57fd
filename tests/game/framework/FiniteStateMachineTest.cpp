#include "game/framework/FiniteStateMachine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

enum class S { A, B, C };

std::string Name(S s) {
    return s == S::A ? "A" : s == S::B ? "B" : "C";
}

class FiniteStateMachineTest : public ::testing::Test {
protected:
    void AddWithHandlers(S s) {
        machine.AddState(
            s, [this, s] { calls.push_back("run " + Name(s)); },
            [this, s](S from) { calls.push_back("enter " + Name(s) + " from " + Name(from)); },
            [this, s](S to) { calls.push_back("exit " + Name(s) + " to " + Name(to)); });
    }

    game::FiniteStateMachine<S> machine{S::A};
    std::vector<std::string> calls;
};

TEST_F(FiniteStateMachineTest, FirstUpdateEntersStartTransitionsRunExitThenEnter) {
    AddWithHandlers(S::A);
    AddWithHandlers(S::B);
    EXPECT_TRUE(calls.empty());
    machine.UpdateAndRun();
    machine.UpdateAndRun();
    machine.TransitionState(S::B);
    EXPECT_EQ(machine.CurrentState, S::B);
    machine.UpdateAndRun();
    EXPECT_EQ(calls, (std::vector<std::string>{"enter A from A", "run A", "run A", "exit A to B",
                                               "enter B from A", "run B"}));
}

TEST_F(FiniteStateMachineTest, SelfTransitionRunsBothHandlersAndDirectSetRunsNone) {
    AddWithHandlers(S::A);
    AddWithHandlers(S::B);
    machine.TransitionState(S::A);
    machine.CurrentState = S::B;
    EXPECT_EQ(calls, (std::vector<std::string>{"exit A to A", "enter A from A"}));
}

TEST_F(FiniteStateMachineTest, AddingAnExistingStateKeepsTheFirstActionAndHandlers) {
    AddWithHandlers(S::A);
    machine.AddState(
        S::A, [this] { calls.push_back("second run"); }, [this](S) { calls.push_back("second enter"); });
    machine.addOnStateEnterEvent(S::A, [this](S) { calls.push_back("third enter"); });
    machine.UpdateAndRun();
    EXPECT_EQ(calls, (std::vector<std::string>{"enter A from A", "run A"}));
}

TEST_F(FiniteStateMachineTest, RemovedStatesAndHandlersNoLongerRun) {
    AddWithHandlers(S::A);
    AddWithHandlers(S::B);
    machine.removeStateExitEvent(S::A);
    machine.RemoveState(S::B);
    machine.RemoveState(S::C); // never added: nothing happens
    machine.TransitionState(S::B);
    machine.UpdateAndRun();
    EXPECT_TRUE(calls.empty());
}

TEST_F(FiniteStateMachineTest, StatesWithoutHandlersAndAnActionThatRemovesItsOwnStateAreSafe) {
    machine.AddState(S::A, [this] {
        calls.push_back("run A");
        machine.RemoveState(S::A);
    });
    machine.UpdateAndRun();
    machine.UpdateAndRun();
    machine.TransitionState(S::C);
    EXPECT_EQ(calls, (std::vector<std::string>{"run A"}));
}

TEST_F(FiniteStateMachineTest, StateWithoutAnActionStillTakesItsHandlers) {
    machine.AddState(
        S::B, {}, [this](S from) { calls.push_back("enter B from " + Name(from)); },
        [this](S to) { calls.push_back("exit B to " + Name(to)); });
    machine.AddState(S::B, [this] { calls.push_back("late run B"); });
    machine.UpdateAndRun();
    machine.TransitionState(S::B);
    machine.UpdateAndRun();
    machine.TransitionState(S::C);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter B from A", "exit B to C"}));
}

} // namespace

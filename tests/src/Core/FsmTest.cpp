/*
 * Drives a three-state machine and compares the order of its phases with a text log. Each phase
 * adds its letter and state, such as "E0" for entering state 0, "U0" for updating it and "X0" for
 * leaving it, and then calls the hook. Through the hook a test can ask for a transition from
 * inside a running phase, which GotoState must carry out within the same Update. SetState and the
 * stopped machine are tested from outside an Update.
 */
#include "Core/Fsm.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kz2 {
namespace {

// Logs each phase it runs; a test may hook a phase of a state to ask for a transition there.
class LogMachine : public FsmT<LogMachine> {
public:
    static constexpr std::int32_t StateCount = 3;
    // One row per state, in state order: its number, then its enter, update and exit phases.
    static const StateRow States[StateCount];

    explicit LogMachine(std::int32_t initial)
        : FsmT(initial)
    {
    }

    std::string log;
    // Does nothing by default, because calling an empty std::function would throw.
    std::function<void(const std::string&)> hook = [](const std::string&) {};

private:
    // Logs before calling the hook, so the phase that asks for a transition stands in the log
    // ahead of what the transition runs.
    void note(const char* phase, int state)
    {
        const std::string entry = phase + std::to_string(state);
        log += entry + " ";
        hook(entry);
    }
    void enter0() { note("E", 0); }
    void update0() { note("U", 0); }
    void exit0() { note("X", 0); }
    void enter1() { note("E", 1); }
    void update1() { note("U", 1); }
    void exit1() { note("X", 1); }
    void enter2() { note("E", 2); }
    void update2() { note("U", 2); }
};

// State 2 has no exit phase: an empty entry runs nothing.
const LogMachine::StateRow LogMachine::States[StateCount] = {
    {0, &LogMachine::enter0, &LogMachine::update0, &LogMachine::exit0},
    {1, &LogMachine::enter1, &LogMachine::update1, &LogMachine::exit1},
    {2, &LogMachine::enter2, &LogMachine::update2, nullptr},
};

// Entering does not use up an update: the first call logs both E0 and U0, the second only U0.
TEST(FsmTest, FirstUpdateEntersAndUpdatesLaterOnesOnlyUpdate)
{
    LogMachine machine(0);
    EXPECT_EQ(machine.GetPreviousState(), Fsm::Stopped);
    machine.Update();
    machine.Update();
    EXPECT_EQ(machine.log, "E0 U0 U0 ");
    EXPECT_EQ(machine.GetCurrentPhase(), Fsm::PhaseUpdate);
}

TEST(FsmTest, TransitionsAskedForInAPhaseRunInTheSameUpdate)
{
    struct Case {
        const char* askIn;
        std::int32_t target;
        const char* log;
    };
    const Case cases[] = {
        // Asked for in the update phase: exit, enter and update in the same call.
        {"U0", 2, "E0 U0 X0 E2 U2 "},
        // Asked for in the enter phase: the state is left before its update runs.
        {"E0", 1, "E0 X0 E1 U1 "},
    };
    for (const Case& c : cases) {
        LogMachine machine(0);
        // The entry asked for comes up once in each case, so a single transition is requested.
        machine.hook = [&](const std::string& entry) {
            if (entry == c.askIn) {
                machine.GotoState(c.target);
            }
        };
        machine.Update();
        EXPECT_EQ(machine.log, c.log) << c.askIn;
        EXPECT_EQ(machine.GetCurrentState(), c.target);
        EXPECT_EQ(machine.GetPreviousState(), 0);
    }
}

TEST(FsmTest, ChainedRequestsAreAllCarriedOutInOneUpdate)
{
    LogMachine machine(0);
    machine.Update();
    machine.log.clear();
    machine.hook = [&](const std::string& entry) {
        if (entry == "U0") {
            // State 1 asks to leave while it is being entered, so its exit runs but its update
            // never does, and it still counts as the previous state.
            machine.GotoState(1);
        } else if (entry == "E1") {
            machine.GotoState(2);
        }
    };
    machine.Update();
    EXPECT_EQ(machine.log, "U0 X0 E1 X1 E2 U2 ");
    EXPECT_EQ(machine.GetPreviousState(), 1);
}

TEST(FsmTest, OutOfRangeAndCurrentStatesChangeNothing)
{
    LogMachine machine(0);
    machine.Update();
    // One past the last state, one below the first, and the current state: each leaves the machine
    // in state 0, which is what GotoState returns.
    for (const std::int32_t state : {LogMachine::StateCount, -1, 0}) {
        EXPECT_EQ(machine.GotoState(state), 0);
    }
    machine.SetState(LogMachine::StateCount);
    machine.log.clear();
    machine.Update();
    EXPECT_EQ(machine.log, "U0 ");

    // Asking for the current state leaves a pending request standing.
    machine.hook = [&](const std::string& entry) {
        if (entry == "U0") {
            machine.GotoState(1);
            // If this cancelled the request for state 1, the log would end after U0.
            machine.GotoState(0);
        }
    };
    machine.log.clear();
    machine.Update();
    EXPECT_EQ(machine.log, "U0 X0 E1 U1 ");
}

TEST(FsmTest, SetStateSwitchesWithoutExitAndEntersOnTheNextUpdate)
{
    LogMachine machine(0);
    machine.Update();
    // No exit phase runs for state 0; only the state and the phase change now, and entering waits
    // for the next Update.
    machine.SetState(1);
    EXPECT_EQ(machine.GetPreviousState(), 0);
    EXPECT_EQ(machine.GetCurrentPhase(), Fsm::PhaseEnter);
    machine.log.clear();
    machine.Update();
    EXPECT_EQ(machine.log, "E1 U1 ");
}

TEST(FsmTest, AStoppedMachineStartsInTheStateAskedFor)
{
    LogMachine machine(Fsm::Stopped);
    machine.Update();
    EXPECT_EQ(machine.log, "");
    // The new state is returned at once, but its phases wait for the next Update. No exit is
    // logged, as no state was active before.
    EXPECT_EQ(machine.GotoState(2), 2);
    machine.Update();
    EXPECT_EQ(machine.log, "E2 U2 ");
}

} // namespace
} // namespace kz2

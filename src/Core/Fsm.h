#pragma once

#include <cstdint>

namespace kz2 {

// A state machine with enter, update and exit phases per state. A derived machine says how many
// states it has and runs one phase of one state; the machine decides which phases run. Transitions
// asked for during a phase are carried out within the same Update(), so a chain of states can be
// entered and left in one frame.
class Fsm {
public:
    static constexpr std::int32_t Stopped = -1;
    static constexpr std::int32_t PhaseEnter = 0;
    static constexpr std::int32_t PhaseUpdate = 1;
    static constexpr std::int32_t PhaseExit = 2;

    explicit Fsm(std::int32_t initialState)
        : _current(initialState)
        , _next(initialState)
    {
    }
    virtual ~Fsm() = default;
    Fsm(const Fsm&) = delete;
    Fsm& operator=(const Fsm&) = delete;

    virtual std::int32_t GetNumStates() const = 0;
    virtual void Execute(std::int32_t state, std::int32_t phase) = 0;
    // Asks for a transition at the end of the running phase; returns the current state.
    virtual std::int32_t GotoState(std::int32_t state);
    // Switches at once without exit or enter; the next Update() enters the state.
    virtual void SetState(std::int32_t state);

    // Runs the phases due this frame.
    void Update();

    std::int32_t GetCurrentState() const { return _current; }
    std::int32_t GetPreviousState() const { return _previous; }
    std::int32_t GetCurrentPhase() const { return _phase; }

private:
    bool inRange(std::int32_t state) const { return state >= 0 && state < GetNumStates(); }
    // Enters the current state and updates it unless the enter phase asked to leave; true when the
    // machine stays in the state.
    bool enterAndUpdate();

    std::int32_t _current;
    std::int32_t _previous = Stopped;
    std::int32_t _next;
    std::int32_t _phase = PhaseEnter;
};

// A machine driven by a table that T defines, one row per state in state order:
//     static constexpr std::int32_t StateCount = 2;
//     static const FsmT<Menu>::StateRow States[StateCount];
// An empty member pointer is a phase that does nothing.
template<class T> class FsmT : public Fsm {
public:
    using Handler = void (T::*)();
    struct StateRow {
        std::int32_t id;
        Handler onEnter;
        Handler onUpdate;
        Handler onExit;
    };

    using Fsm::Fsm;

    std::int32_t GetNumStates() const override { return T::StateCount; }
    void Execute(std::int32_t state, std::int32_t phase) override
    {
        if (state < 0 || state >= T::StateCount) {
            return;
        }
        const StateRow& row = T::States[state];
        Handler handler = phase == PhaseEnter ? row.onEnter
            : phase == PhaseUpdate            ? row.onUpdate
            : phase == PhaseExit              ? row.onExit
                                              : nullptr;
        if (handler) {
            (static_cast<T*>(this)->*handler)();
        }
    }
};

} // namespace kz2

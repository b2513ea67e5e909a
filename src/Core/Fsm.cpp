/*
 * Carries out transitions by comparing _current, the state being run, with _next, the state asked
 * for: while they differ after a phase, Update() runs exit and enter until they agree or the
 * machine stops.
 */
#include "Core/Fsm.h"

namespace kz2 {

std::int32_t Fsm::GotoState(std::int32_t state)
{
    if (!inRange(state) || state == _current) {
        return _current;
    }
    _next = state;
    // Nothing has to be exited here, so the next Update() goes straight to the enter phase.
    if (_current == Stopped) {
        _current = state;
    }
    return _current;
}

void Fsm::SetState(std::int32_t state)
{
    if (!inRange(state)) {
        return;
    }
    _previous = _current;
    _current = state;
    _next = state;
    _phase = PhaseEnter;
}

bool Fsm::enterAndUpdate()
{
    Execute(_current, PhaseEnter);
    _phase = PhaseUpdate;
    if (_current == _next) {
        Execute(_current, PhaseUpdate);
    }
    return _current == _next;
}

void Fsm::Update()
{
    if (_current == Stopped) {
        return;
    }
    if (_phase == PhaseEnter) {
        if (enterAndUpdate()) {
            return;
        }
    } else if (_phase == PhaseUpdate) {
        Execute(_current, PhaseUpdate);
        if (_current == _next) {
            return;
        }
    } else if (_phase != PhaseExit) {
        return;
    }
    for (;;) {
        _phase = PhaseExit;
        Execute(_current, PhaseExit);
        _phase = PhaseEnter;
        _previous = _current;
        // _next is read only after the exit phase, so a GotoState() made during exit still changes
        // where the machine goes.
        _current = _next;
        if (_current == Stopped || enterAndUpdate()) {
            return;
        }
    }
}

} // namespace kz2

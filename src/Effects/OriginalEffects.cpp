/*
 * Turns suit messages into a two-state switch: its own key counts only while idle and another
 * theme's key only once entered, so repeats neither restart the background change nor stop music
 * again.
 */
#include "Effects/OriginalEffects.h"

#include "Effects/ThemeSteps.h"

namespace kz2 {

void OriginalEffects::handleMessage(Message& message)
{
    switch (readSuitCall(message, ThemeKey)) {
    case SuitCall::OwnKey:
        if (_state == State::Idle) {
            _state = State::Entered;
            transitBackground({}, suitChangeSeconds(message));
        }
        break;
    case SuitCall::OtherKey:
        if (_state == State::Entered) {
            _state = State::Idle;
            stopThemeMusic();
        }
        break;
    case SuitCall::NotASuitChange:
        break;
    }
}

} // namespace kz2

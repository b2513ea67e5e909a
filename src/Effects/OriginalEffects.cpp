#include "Effects/OriginalEffects.h"

#include "Core/NotificationCenter.h"
#include "Resources/ResourceLibrary.h"

namespace kz2 {

void OriginalEffects::handleMessage(Message& message)
{
    if (message.id != Msg_Transition_Suit) {
        return;
    }
    const auto* suit = message.as<MsgTranstionSuit>();
    if (!suit) {
        return;
    }
    const bool ours = suit->suit.theme == ThemeKey;
    if (ours && _state == State::Idle) {
        _state = State::Entered;
    } else if (!ours && _state == State::Entered) {
        _state = State::Idle;
        Message stop(Msg_Stop_Background_Music);
        sendMessage(stop);
    }
}

} // namespace kz2

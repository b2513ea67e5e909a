#include "Effects/OriginalEffects.h"

#include "Core/ComponentPool.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Game/BackgroundScroller.h"
#include "Game/SceneMessages.h"
#include "Resources/ResourceLibrary.h"

namespace kz2 {

void OriginalEffects::resetBackground()
{
    MsgGetComponent scroller(Msg_Get_Background_Scroller);
    sendMessage(scroller);
    // Without a background scroller the background stays as it is.
    if (auto* background = ComponentAllocator<BackgroundScrollerComponent>::get(scroller.component)) {
        constexpr std::int32_t ClassicBackground = 0;
        constexpr eng::Color4B White {255, 255, 255, 255};
        background->transiteTo(ClassicBackground, Globals::SuitTransitionTime, White, 0, {});
    }
}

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
        resetBackground();
    } else if (!ours && _state == State::Entered) {
        _state = State::Idle;
        Message stop(Msg_Stop_Background_Music);
        sendMessage(stop);
    }
}

} // namespace kz2

#pragma once

#include "Core/Message.h"
#include "Files/Value.h"

#include <cstdint>

namespace kz2 {

// Codes of `Msg_Game_Event`.
enum class GameEventCode : std::int32_t {
    None = 0, // what an unknown event name of the task data reads as; no event carries it
    Any = -1001, // a name of the task data; no event carries it either
    AddArrivalMission = 1001,
    ScoreChanged = 1003,
    TaskCompleted = 1017,
    GameReset = 1018,
    JumpSpring = 1028,
    BreakPlatform = 1036,
    BouncePlatform = 1037,
};

// A game event: its code and two values, of which the first may carry a number or a text.
struct MsgGameEventMessage : Payload<MsgGameEventMessage, "MsgGameEventMessage"> {
    std::int32_t code = 0;
    eng::Value first;
    eng::Value second;

    explicit MsgGameEventMessage(
        GameEventCode eventCode, eng::Value firstValue = {}, eng::Value secondValue = {})
        : Payload(Msg_Game_Event)
        , code(static_cast<std::int32_t>(eventCode))
        , first(std::move(firstValue))
        , second(std::move(secondValue))
    {
    }

    bool is(GameEventCode eventCode) const { return code == static_cast<std::int32_t>(eventCode); }
};

// Hands an event with empty values straight to the game events manager, which defines it.
void reportGameEvent(GameEventCode code);

} // namespace kz2

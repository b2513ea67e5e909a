#pragma once

#include "Core/Message.h"

#include <cstdint>

namespace eng {
class Node;
}

namespace kz2 {

// Payloads that the lower layers read and the game scene sends, kept here so that both can see them.

// One int after the id: the score of `Msg_Game_Finished`, the new level of `Msg_Level_Unlocked`, and
// the like.
struct MsgWithInt : Payload<MsgWithInt, "MsgWithInt"> {
    std::int32_t value = 0;

    MsgWithInt(std::int32_t messageId, std::int32_t number)
        : Payload(messageId)
        , value(number)
    {
    }
};

// `Msg_Game_Stats`: the run's score, its average frame rate and its play time in whole seconds.
struct MsgGameStats : Payload<MsgGameStats, "MsgGameStats"> {
    std::int32_t score = 0;
    std::int32_t framesPerSecond = 0;
    std::int32_t playSeconds = 0;

    MsgGameStats(std::int32_t runScore, std::int32_t fps, std::int32_t seconds)
        : Payload(Msg_Game_Stats)
        , score(runScore)
        , framesPerSecond(fps)
        , playSeconds(seconds)
    {
    }
};

// `Msg_Get_Layer_Node`, `Msg_Get_Shake_Node` and the score card's `Msg_Get_Score_Label` and
// `Msg_Get_Coins_Label` (index 0): the node that answers the index, left null for an
// index the scene does not know.
struct MsgGetNode : Payload<MsgGetNode, "MsgGetNode"> {
    std::int32_t index = 0;
    eng::Node* node = nullptr;

    MsgGetNode(std::int32_t messageId, std::int32_t which)
        : Payload(messageId)
        , index(which)
    {
    }
};

} // namespace kz2

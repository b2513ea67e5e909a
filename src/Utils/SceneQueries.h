#pragma once

#include "Core/EntityId.h"
#include "Core/Message.h"

#include <cstdint>
#include <vector>

namespace kz2 {

// Asks who runs the game: the game scene answers with its mode.
struct MsgGameState : Payload<MsgGameState, "MsgGameState"> {
    static constexpr std::int32_t NoGameScene = -1;
    std::int32_t mode = NoGameScene;

    MsgGameState()
        : Payload(Msg_Get_Game_State)
    {
    }
};

// The game scene's mode, or -1 when no game scene answers.
std::int32_t getSceneMode();
// This program is never the level editor; kept so that shared code reads as the editor's does.
constexpr bool isEditorScene()
{
    return false;
}
// The active scene's active entities whose "type" property is `type`, in the scene's order.
std::vector<EntityId> findAllEntitiesOfType(std::int32_t type);

// Whole seconds of a monotonic clock; only differences mean anything.
std::int64_t secondsSinceEpoch();
// Where the monotonic seconds come from, so that a test or a replay can step time itself; null
// restores the steady clock.
using SecondsClock = std::int64_t (*)();
void setSecondsClock(SecondsClock clock);

// The game's log lines go here and nowhere in this build.
[[gnu::format(printf, 1, 2)]] inline void native_log(const char* /*format*/, ...) { }

} // namespace kz2

#pragma once

#include "Core/Message.h"
#include "Core/MessageHandler.h"
#include "Files/Value.h"

#include <cstdint>
#include <map>

namespace kz2 {

// Codes of `Msg_Game_Event`.
enum class GameEventCode : std::int32_t {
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
};

// The hub that game events are handed to directly (not broadcast). Tasks and missions listen to it
// once their data is loaded; until then an event only updates the run's score. Broadcasts do not
// reach it: what it hears is handed to it.
class GameEventsManager : public MessageHandler {
public:
    static GameEventsManager* getInstance();

    void handleMessage(Message& message) override;

    float getRunScore() const { return _runScore; }
    // Events handed in since start (tests).
    std::int64_t eventCount(GameEventCode code) const;

private:
    float _runScore = 0.0f;
    std::map<std::int32_t, std::int64_t> _counts;
};

// Hands an event with empty values straight to the manager.
void reportGameEvent(GameEventCode code);

} // namespace kz2

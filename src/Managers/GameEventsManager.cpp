#include "Managers/GameEventsManager.h"

namespace kz2 {

GameEventsManager* GameEventsManager::getInstance()
{
    static GameEventsManager instance;
    return &instance;
}

void GameEventsManager::handleMessage(Message& message)
{
    const auto* event = message.as<MsgGameEventMessage>();
    if (message.id != Msg_Game_Event || !event) {
        return;
    }
    ++_counts[event->code];
    if (event->code == static_cast<std::int32_t>(GameEventCode::ScoreChanged)) {
        _runScore = event->first.asFloat();
    } else if (event->code == static_cast<std::int32_t>(GameEventCode::GameReset)) {
        _runScore = 0.0f;
    }
}

std::int64_t GameEventsManager::eventCount(GameEventCode code) const
{
    const auto found = _counts.find(static_cast<std::int32_t>(code));
    return found == _counts.end() ? 0 : found->second;
}

void reportGameEvent(GameEventCode code)
{
    MsgGameEventMessage event(code);
    GameEventsManager::getInstance()->handleMessage(event);
}

} // namespace kz2

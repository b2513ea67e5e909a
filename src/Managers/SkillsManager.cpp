/*
 * Works out the player's rank from tasks still open at each level and announces its text. Loading
 * fills _ranks by level, and each completed task is then struck from every level by
 * refreshRankStatus. A change of rank is announced at once, and the current rank is repeated
 * whenever a game scene has loaded.
 */
#include "Managers/SkillsManager.h"

#include "Core/GameEvent.h"
#include "Files/FileUtils.h"
#include "Platform/PlatformMessages.h"
#include "Utils/StringUtils.h"

#include <algorithm>

namespace kz2 {

SkillsManager* SkillsManager::getInstance()
{
    static SkillsManager instance;
    return &instance;
}

SkillsManager::SkillsManager() = default;

void SkillsManager::loadData()
{
    loadFromRecords(eng::FileUtils::getInstance().getValueMapFromFile(RanksFile));
}

void SkillsManager::loadFromRecords(const eng::ValueMap& ranks)
{
    _membership.join();
    _ranks.clear();
    for (const auto& [name, fields] : ranks) {
        const eng::ValueMap& entry = fields.asValueMap();
        RankRecord record {name, getValueFromValueMap(entry, "alternateName").asString(), {}};
        const eng::Value tasks = getValueFromValueMap(entry, "tasks");
        for (const eng::Value& task : tasks.asValueVector()) {
            record.tasks.push_back(task.asString());
        }
        // A later entry of a level already held replaces the earlier one.
        _ranks[getValueFromValueMap(entry, "level").asInt()] = std::move(record);
    }
    // No task is completed here; the pass picks up levels that have no tasks from the start.
    refreshRankStatus({});
    announceRank();
}

// The rank only rises, to the highest level with no tasks left, and lower levels need not be
// finished. From rank 0, with level 1 needing "a" and level 2 needing "b", completing "b" gives
// rank 2 and returns true; completing "a" later returns false.
bool SkillsManager::refreshRankStatus(const std::string& taskId)
{
    const std::int32_t before = _playerRank;
    for (auto& [level, rank] : _ranks) {
        std::erase(rank.tasks, taskId);
        if (rank.tasks.empty() && level > _playerRank) {
            _playerRank = level;
        }
    }
    return _playerRank != before;
}

std::string SkillsManager::getPlayerRank() const
{
    const auto found = _ranks.find(_playerRank);
    return found == _ranks.end() ? std::string() : found->second.alternateName;
}

void SkillsManager::announceRank() const
{
    MsgPlatformText rank(Msg_Set_Rank_Text, getPlayerRank());
    sendMessage(rank);
}

void SkillsManager::handleMessage(Message& message)
{
    if (message.id == Msg_Game_Scene_Loaded) {
        announceRank();
        return;
    }
    const auto* event = message.as<MsgGameEventMessage>();
    if (message.id == Msg_Game_Event && event != nullptr && event->is(GameEventCode::TaskCompleted)
        && refreshRankStatus(event->first.asString())) {
        announceRank();
    }
}

} // namespace kz2

#pragma once

#include "Core/CenterMembership.h"
#include "Core/MessageHandler.h"
#include "Files/Value.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kz2 {

// One rank: reached once every task it lists is completed.
struct RankRecord {
    std::string name; // its key in the rank file
    std::string alternateName; // the text the player sees
    std::vector<std::string> tasks; // the ids not yet completed
};

// The player's rank: the highest rank level whose tasks are all completed. Completions strike tasks
// off the lists; the rank never falls, and its text goes to the score card. Struck tasks live in
// memory only, so each load starts from the lists of the file.
class SkillsManager : public MessageHandler {
public:
    static constexpr const char* RanksFile = "res/configs/ranks.plist";

    static SkillsManager* getInstance();
    // Tests make their own; the game has the one above.
    SkillsManager();
    ~SkillsManager() override = default;
    SkillsManager(const SkillsManager&) = delete;
    SkillsManager& operator=(const SkillsManager&) = delete;

    void loadData();
    // The same from the rank file's root dictionary, already read.
    void loadFromRecords(const eng::ValueMap& ranks);
    void handleMessage(Message& message) override;

    // Strikes a completed task from every rank; true when that raised the rank.
    bool refreshRankStatus(const std::string& taskId);
    // The text of the player's rank; empty when no rank has that level.
    std::string getPlayerRank() const;
    std::int32_t getPlayerRankLevel() const { return _playerRank; }
    const std::map<std::int32_t, RankRecord>& getRanks() const { return _ranks; }

private:
    void announceRank() const;

    CenterMembership _membership {this};
    std::map<std::int32_t, RankRecord> _ranks; // by rank level
    std::int32_t _playerRank = 0;
};

} // namespace kz2

#pragma once

#include "Core/CenterMembership.h"
#include "Core/Message.h"
#include "Core/MessageHandler.h"
#include "Files/Value.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace kz2 {

// `Msg_Character_Level_Unlocked`: the sku of the first character that the new level opened.
struct MsgWithSku : Payload<MsgWithSku, "MsgWithSku"> {
    std::string sku;

    MsgWithSku(std::int32_t messageId, std::string item)
        : Payload(messageId)
        , sku(std::move(item))
    {
    }
};

// The characters the player can wear, which of them are owned, and the player's level: the coins of
// runs fill one level after another, and a full level opens the characters of the next.
//
// Two levels are kept apart. `reachedLevel` is the highest level whose characters are open; the
// fill and unlock rules read it. `playerLevel` follows the character the carousel is showing, so the
// per-level scores go with the character being worn; it equals `reachedLevel` until the carousel
// moves it.
class CharactersManager : public MessageHandler {
public:
    static constexpr const char* CharactersFile = "res/configs/characters.plist";
    static constexpr const char* LevelsScoresKey = "levelsScores";
    static constexpr const char* SelectedCharacterKey = "selectedCharacter";
    static constexpr const char* SelectedThemeKey = "selectedTheme";
    static constexpr std::int32_t NeverComplete = std::numeric_limits<std::int32_t>::max(); // points

    static CharactersManager& getInstance();
    ~CharactersManager() override;
    CharactersManager(const CharactersManager&) = delete;
    CharactersManager& operator=(const CharactersManager&) = delete;

    void loadData();
    // The same from records already read; `source` names them in reports.
    void loadFromRecords(eng::ValueMap records, std::string_view source);
    void handleMessage(Message& message) override;

    std::string getCurrentCharacterName() const;
    // The category (theme) of the current character, stored on first use.
    std::string getCurrentCharacterCategoryName() const;
    // The "level" of the character's record; 0 without a record or a level.
    int getLevelByName(const std::string& name) const;

    int getCurrentLevelPoints() const { return getCurrentLevelPoints(playerLevel); }
    int getCurrentLevelPoints(int level) const;
    int getNextLevelPoints() const { return getNextLevelPoints(playerLevel); }
    int getNextLevelPoints(int level) const;
    void addLevelPoints(int points, int level);
    bool isNextLevelWillBeUnlocked() const;
    // Every character of the level is owned already, so that completing the level below announces
    // no unlock; false for a level without characters.
    bool isLevelOwned(int level) const;
    int getOwnedPoints() const;
    void unlockSkuItem(const std::string& sku);
    // A character earned by collecting (a word, a gem set): one more in the inventory, written at
    // once, its record owned so that it plays at once, and `Msg_Character_Unlocked` with the sku.
    void unlockCollectedSku(const std::string& sku);

    const std::vector<int>& getLevelPoints() const { return _levelPoints; }
    const std::vector<int>& getLevelRequirements() const { return _levelRequirements; }
    int getLastRunCoins() const { return _lastRunCoins; }

    std::int32_t playerLevel = 0; // the level of the character on show
    std::int32_t fillingLevel = 0; // the level whose points are being collected
    std::int32_t maxLevel = 0;
    std::int32_t reachedLevel = 0; // the highest level whose characters are open

private:
    CharactersManager();
    void storeLevelPoints() const;
    void openLevel(int level);
    void markOwned(const std::string& sku);

    int _lastRunCoins = 0;
    std::vector<int> _levelPoints;
    std::vector<int> _levelRequirements;
    CenterMembership _membership {this};
};

} // namespace kz2

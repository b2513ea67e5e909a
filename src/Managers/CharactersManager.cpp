/*
 * Builds the character tables in Globals from the records and keeps two parallel vectors, points
 * collected and points required, where slot j is filled to open level j + 1. Coins enter through
 * addLevelPoints; a full slot broadcasts Msg_Level_Unlocked, which comes back through
 * handleMessage to openLevel, and that writes the inventory and announces the new characters.
 * Ownership lasts through the inventory and the stored points, while the isOwned fields are worked
 * out again on each load. Loading must come before the other calls, since until then the vectors
 * are empty.
 */
#include "Managers/CharactersManager.h"

#include "Base/Report.h"
#include "Core/CharacterRecords.h"
#include "Core/CommonPayloads.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Files/FileUtils.h"
#include "Generation/SceneLookup.h"
#include "Resources/ResourceLibrary.h"
#include "Storage/EncryptedValueMap.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr const char* DefaultCharacter = "original";
constexpr const char* RenamedCharacter = "aviator"; // an old name that reads back as the next one
constexpr const char* RenamedCharacterNow = "basketball";

// The record's level, or 0 when it takes part in no level rule.
int levelOf(const eng::ValueMap& record)
{
    const eng::Value* level = typedField(record, "level", eng::Value::Type::Integer);
    return level != nullptr && level->asInt() >= 1 ? level->asInt() : 0;
}

// A missing sku and one of the wrong type both read as empty, which the callers take as a
// character that cannot be unlocked by sku.
std::string skuOf(const eng::ValueMap& record)
{
    const eng::Value* sku = typedField(record, "sku", eng::Value::Type::String);
    return sku != nullptr ? sku->asString() : std::string();
}

// Drops what no rule can read, with one report a record.
void checkRecords(eng::ValueMap& records, std::string_view source)
{
    for (auto it = records.begin(); it != records.end();) {
        // The later loops call asValueMap on every value without testing its type, so anything
        // else has to go here. A record with a bad level or sku is reported but stays, and reads
        // as level 0 or as having no sku.
        if (it->second.getType() != eng::Value::Type::Map) {
            eng::reportf("{}: character \"{}\" is not a record", source, it->first);
            it = records.erase(it);
            continue;
        }
        const eng::ValueMap& record = it->second.asValueMap();
        const auto level = record.find("level");
        if (level != record.end() && levelOf(record) == 0) {
            eng::reportf(
                "{}: character \"{}\" has a level that is not a whole number from 1", source, it->first);
        }
        const auto sku = record.find("sku");
        if (sku != record.end() && sku->second.getType() != eng::Value::Type::String) {
            eng::reportf("{}: character \"{}\" has a sku that is not a text", source, it->first);
        }
        ++it;
    }
}

// Slot j holds the points that open level j + 1: a record with level 3 and points 500 sets slot 2
// to 500. Records that share a level write the same slot, and the last one read wins.
std::vector<int> requirementsOf(const eng::ValueMap& records, int maxLevel)
{
    std::vector<int> requirements(static_cast<std::size_t>(maxLevel) + 1, 0);
    for (const auto& [name, value] : records) {
        const eng::ValueMap& record = value.asValueMap();
        const int level = levelOf(record);
        if (level >= 1) {
            const eng::Value* points = typedField(record, "points", eng::Value::Type::Integer);
            requirements[static_cast<std::size_t>(level - 1)]
                = points != nullptr ? std::max(0, points->asInt()) : 0;
        }
    }
    // No level lies above the highest one, so its slot gets a requirement that ordinary play does
    // not reach.
    requirements.back() = CharactersManager::NeverComplete;
    return requirements;
}

// Moves a stored surplus on by one level and completes every level below the highest owned one.
void settlePoints(std::vector<int>& points, const std::vector<int>& requirements, int highestOwned)
{
    // With points 120, 30, 0, requirements 100, 200 and NeverComplete, and highestOwned 1, the
    // surplus of 20 moves on and the result is 100, 50, 0. The loop stops before the last slot
    // because it writes to j + 1.
    for (std::size_t j = 0; j + 1 < requirements.size(); ++j) {
        if (points[j] > requirements[j]) {
            const int surplus = points[j] - requirements[j];
            if (points[j + 1] < requirements[j + 1]) {
                // The next slot is filled at most to its requirement and the rest of the surplus
                // is dropped: 300 more on 30 of 200 gives 200. The sum is taken in 64 bits so that
                // it cannot overflow before the cap.
                points[j + 1] = static_cast<int>(
                    std::min<std::int64_t>(std::int64_t {points[j + 1]} + surplus, requirements[j + 1]));
            }
            points[j] = requirements[j];
        } else if (static_cast<int>(j) < highestOwned) {
            points[j] = requirements[j];
        }
    }
}

std::vector<int> storedPoints(std::size_t count)
{
    std::vector<int> points;
    for (const eng::Value& value :
        UserSettings::getInstance().getValueVectorForKey(CharactersManager::LevelsScoresKey)) {
        // A value of the wrong type becomes 0 instead of being skipped, so that the later values
        // keep their slots.
        points.push_back(value.getType() == eng::Value::Type::Integer ? value.asInt() : 0);
    }
    // Only lengthens the list. Entries beyond the current levels stay and are written back by
    // storeLevelPoints.
    if (points.size() < count) {
        points.resize(count, 0);
    }
    return points;
}

} // namespace

CharactersManager& CharactersManager::getInstance()
{
    static CharactersManager manager;
    return manager;
}

CharactersManager::CharactersManager() = default;

CharactersManager::~CharactersManager() = default;

void CharactersManager::loadData()
{
    _membership.join();
    auto& files = eng::FileUtils::getInstance();
    // Without the file the game still plays, as one level with nothing to unlock.
    loadFromRecords(files.getValueMapFromFile(CharactersFile), CharactersFile);
}

void CharactersManager::loadFromRecords(eng::ValueMap records, std::string_view source)
{
    checkRecords(records, source);
    const Inventory& inventory = Inventory::getInstance();
    maxLevel = 0;
    int highestOwned = 1;
    for (auto& [name, value] : records) {
        eng::ValueMap& record = value.asValueMap();
        const int level = levelOf(record);
        maxLevel = std::max(maxLevel, level);
        const std::string sku = skuOf(record);
        // This pass must finish before the points are settled, because the highest level owned
        // through the inventory decides which slots count as full.
        if (!sku.empty() && inventory.quantityOfAcquiredProductWithId(sku) >= 1) {
            record["isOwned"] = true;
            highestOwned = std::max(highestOwned, level);
        }
    }
    _levelRequirements = requirementsOf(records, maxLevel);
    _levelPoints = storedPoints(_levelRequirements.size());
    // The settled points stay in memory; they reach the settings with the next addLevelPoints that
    // stores.
    settlePoints(_levelPoints, _levelRequirements, highestOwned);

    int level = highestOwned;
    Globals::CharacterList.clear();
    for (auto& [name, value] : records) {
        Globals::CharacterList.push_back(name);
        eng::ValueMap& record = value.asValueMap();
        const int recordLevel = levelOf(record);
        if (recordLevel == 0) {
            continue;
        }
        const eng::Value* owned = typedField(record, "isOwned", eng::Value::Type::Boolean);
        const auto previous = static_cast<std::size_t>(recordLevel - 1);
        // Equality is enough as the test for a full slot, since settlePoints has already cut any
        // surplus down to the requirement.
        const bool isOwned
            = (owned != nullptr && owned->asBool()) || _levelPoints[previous] == _levelRequirements[previous];
        record["isOwned"] = isOwned;
        if (isOwned && recordLevel > level) {
            level = recordLevel;
        }
    }
    playerLevel = fillingLevel = reachedLevel = level;
    Globals::PlayerLevel = level;
    // emplace leaves an existing entry as it is, so after a second load the old records would
    // remain without this clear.
    Globals::CharacterData.clear();
    for (auto& [name, value] : records) {
        Globals::CharacterData.emplace(name, std::move(value));
    }
}

void CharactersManager::handleMessage(Message& message)
{
    if (message.id == Msg_Game_Finished) {
        // Kept for isNextLevelWillBeUnlocked, which looks ahead with the coins of the run just
        // finished.
        _lastRunCoins = Globals::CoinsCollected;
    } else if (message.id == Msg_Level_Unlocked) {
        if (const auto* unlocked = message.as<MsgWithInt>()) {
            openLevel(unlocked->value);
        }
    }
}

void CharactersManager::openLevel(int level)
{
    // Makes a repeated call harmless: addLevelPoints both broadcasts the unlock and calls this
    // directly, and whichever comes second finds the level already reached.
    if (reachedLevel >= maxLevel || level <= reachedLevel) {
        return;
    }
    std::vector<std::string> skus;
    for (const std::string& name : Globals::CharacterList) {
        const eng::ValueMap& record = Globals::CharacterData[name].asValueMap();
        const std::string sku = skuOf(record);
        if (levelOf(record) == level && !sku.empty()) {
            skus.push_back(sku);
        }
    }
    // A level with no character that has a sku is not opened, and nothing has been changed up to
    // this point.
    if (skus.empty()) {
        return;
    }
    playerLevel = reachedLevel = level;
    Globals::PlayerLevel = level;
    for (const std::string& sku : skus) {
        unlockSkuItem(sku);
    }
    // All the skus of the level are unlocked by now, but a single message goes out, with the first
    // in list order.
    MsgWithSku opened(Msg_Character_Level_Unlocked, skus.front());
    sendMessage(opened);
}

std::string CharactersManager::getCurrentCharacterName() const
{
    // The character screen sets the active character and the stored one together; the active one
    // answers first so that a run started without the screen keeps the suit it was given.
    const std::string stored = Globals::ActiveCharacter.empty()
        ? UserSettings::getInstance().getStringForKey(SelectedCharacterKey)
        : Globals::ActiveCharacter;
    if (stored.empty()) {
        return DefaultCharacter;
    }
    // The old name is translated on each read and the stored setting is left as it is.
    return stored == RenamedCharacter ? std::string(RenamedCharacterNow) : stored;
}

std::string CharactersManager::getCurrentCharacterCategoryName() const
{
    // A run given its suit without the character screen plays in that suit's world.
    if (!Globals::ActiveCharacter.empty()) {
        return ResourceLibrary::getCharacterDesc(getCurrentCharacterName()).category;
    }
    UserSettings& settings = UserSettings::getInstance();
    std::string theme = settings.getStringForKey(SelectedThemeKey);
    // Once a theme is stored it is returned without looking at the character again, so a change of
    // character does not change it here.
    if (theme.empty()) {
        theme = getCategoryNameBySuitName(getCurrentCharacterName());
        settings.setStringForKey(SelectedThemeKey, theme);
        settings.synchronize();
    }
    return theme;
}

int CharactersManager::getLevelByName(const std::string& name) const
{
    const eng::ValueMap* record = characterRecord(name);
    return record != nullptr ? levelOf(*record) : 0;
}

int CharactersManager::getCurrentLevelPoints(int level) const
{
    // Level maxLevel is a valid index, since the vectors hold at least maxLevel + 1 slots.
    return level < 0 || level > maxLevel || _levelPoints.empty()
        ? 0
        : _levelPoints[static_cast<std::size_t>(level)];
}

int CharactersManager::getNextLevelPoints(int level) const
{
    // Outside the range the answer is NeverComplete rather than 0, so that a comparison with
    // collected points does not take the level for full.
    return level < 0 || level > maxLevel || _levelRequirements.empty()
        ? NeverComplete
        : _levelRequirements[static_cast<std::size_t>(level)];
}

// With 180 of 200 in slot 1, adding 50 leaves 230 there and opens level 2. The extra 30 stays in
// slot 1 until the next load, when settlePoints moves it on.
void CharactersManager::addLevelPoints(int points, int level)
{
    if (points < 1 || level < 0 || level > maxLevel || _levelPoints.empty()) {
        return;
    }
    int& collected = _levelPoints[static_cast<std::size_t>(level)];
    collected = static_cast<int>(std::min<std::int64_t>(std::int64_t {collected} + points, NeverComplete));
    // Stays true for a slot that is already full, so the ownership test below is what keeps an
    // opened level from being announced again.
    if (collected >= _levelRequirements[static_cast<std::size_t>(level)] && reachedLevel < maxLevel) {
        const int next = level + 1;
        if (!isLevelOwned(next)) {
            MsgWithInt unlocked(Msg_Level_Unlocked, next);
            sendMessage(unlocked);
            // Opens the level when this manager did not hear its own broadcast (no centre yet).
            openLevel(next);
            fillingLevel = std::min(next, maxLevel);
        } else if (next > reachedLevel) {
            // A word or gem set opened the level's characters during this session: the level is
            // reached without an unlock, as the next start would find it, so later coins go on to
            // fill it rather than a level that is complete.
            playerLevel = reachedLevel = next;
            Globals::PlayerLevel = next;
            fillingLevel = std::min(next, maxLevel);
        }
    }
    storeLevelPoints();
}

void CharactersManager::storeLevelPoints() const
{
    eng::ValueVector stored(_levelPoints.begin(), _levelPoints.end());
    UserSettings& settings = UserSettings::getInstance();
    settings.setValueVectorForKey(LevelsScoresKey, stored);
    settings.synchronize();
}

bool CharactersManager::isNextLevelWillBeUnlocked() const
{
    // The last slot has no level above it to unlock, and the test also keeps the index inside the
    // vectors.
    if (fillingLevel >= maxLevel || fillingLevel < 0) {
        return false;
    }
    // 64-bit values keep the sum with the run's coins from overflowing. At 150 of 200 a run of 60
    // coins gives true and one of 30 gives false. The coins must not have been added yet, or they
    // count twice.
    const std::int64_t required = _levelRequirements[static_cast<std::size_t>(fillingLevel)];
    const std::int64_t collected = _levelPoints[static_cast<std::size_t>(fillingLevel)];
    // A level whose characters are all owned already (a word or gem set opened them) opens with no
    // unlock to wait for.
    return collected < required && collected + _lastRunCoins >= required && !isLevelOwned(fillingLevel + 1);
}

bool CharactersManager::isLevelOwned(int level) const
{
    bool owned = false;
    for (const std::string& name : Globals::CharacterList) {
        const eng::ValueMap* found = characterRecord(name);
        if (found == nullptr) {
            continue;
        }
        const eng::ValueMap& record = *found;
        const eng::Value* isOwned = typedField(record, "isOwned", eng::Value::Type::Boolean);
        // Characters without a sku have no say here, as openLevel could not unlock them either.
        if (levelOf(record) != level || skuOf(record).empty() || isOwned == nullptr) {
            continue;
        }
        if (!isOwned->asBool()) {
            return false;
        }
        owned = true;
    }
    return owned;
}

int CharactersManager::getOwnedPoints() const
{
    std::int64_t sum = 0;
    // Leaves out slot maxLevel, whose points open nothing.
    for (int j = 0; j < maxLevel; ++j) {
        sum += _levelPoints[static_cast<std::size_t>(j)];
    }
    return static_cast<int>(std::min<std::int64_t>(sum, NeverComplete));
}

void CharactersManager::unlockSkuItem(const std::string& sku)
{
    if (sku.empty()) {
        return;
    }
    markOwned(sku);
    Inventory& inventory = Inventory::getInstance();
    // Sets the count to 1 instead of adding, so a repeated unlock does not pile up. No message is
    // sent from here; openLevel sends one for the whole level.
    inventory.setProductQuantityForProductWithId(sku, 1);
    inventory.synchronize();
}

void CharactersManager::unlockCollectedSku(const std::string& sku)
{
    if (sku.empty()) {
        return;
    }
    // The inventory and the record are both updated before the message, so that its receivers find
    // the character owned. The reached level is not moved here; addLevelPoints catches up with it
    // when the level below fills.
    Inventory& inventory = Inventory::getInstance();
    inventory.addQuantityForProductId(sku, 1);
    inventory.synchronize();
    markOwned(sku);
    MsgWithSku unlocked(Msg_Character_Unlocked, sku);
    sendMessage(unlocked);
}

// Changes only the record in memory. What survives a restart is the inventory count, which
// loadFromRecords turns back into isOwned. A sku that leads to no record is ignored.
void CharactersManager::markOwned(const std::string& sku)
{
    if (sku.empty()) {
        return;
    }
    if (eng::ValueMap* record = characterRecord(characterOfSku(sku))) {
        (*record)["isOwned"] = true;
    }
}

} // namespace kz2

/*
 * Follows a player's way through the character levels: records are loaded, points are added, and
 * filled levels open their characters and announce it by message. The manager is a singleton that
 * reads and writes the user settings, the inventory and Globals::CharacterData, so the fixture
 * empties these before each test and listens on a notification center of its own. Calling load() a
 * second time stands for the next start of the game. Three level numbers are watched: playerLevel
 * is the one on show, reachedLevel the highest opened, fillingLevel the one that receives points.
 */
#include "Managers/CharactersManager.h"
#include "../BuiltContent.h"

#include "Base/Report.h"
#include "Core/CommonPayloads.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Files/FileUtils.h"
#include "Storage/EncryptedValueMap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace kz2 {
namespace {

constexpr int Never = CharactersManager::NeverComplete;

// The category repeats the sku, which gives every test character a category of its own.
eng::ValueMap character(int level, int points, const std::string& sku)
{
    return {{"level", level}, {"points", points}, {"sku", sku}, {"category", sku}};
}

// Levels 1, 2, 3 needing 0, 100 and 250 points, two characters on level 2.
eng::ValueMap threeLevels()
{
    return {{"a1", character(1, 0, "sku.a1")}, {"b2", character(2, 100, "sku.b2")},
        {"c2", character(2, 100, "sku.c2")}, {"d3", character(3, 250, "sku.d3")}};
}

class Recorder : public MessageHandler {
public:
    void handleMessage(Message& message) override
    {
        if (message.id == Msg_Level_Unlocked) {
            // The id decides which payload is read, so a message with one of these ids must carry
            // the matching type.
            levels.push_back(message.as<MsgWithInt>()->value);
        } else if (message.id == Msg_Character_Level_Unlocked) {
            skus.push_back(message.as<MsgWithSku>()->sku);
        }
    }
    std::vector<int> levels;
    std::vector<std::string> skus;
};

class CharactersManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        previousSink = eng::setReportSink([this](std::string_view text) { reports.emplace_back(text); });
        previousCenter = getGlobalNotificationCenter();
        // Unlock messages go through the global center, so it has to be swapped before load() for
        // the recorder to receive them.
        setGlobalNotificationCenter(&center);
        center.registerHandler(&recorder);
        // Stored points and owned products would raise the level at load; clearing both is what
        // makes each test begin as a fresh player.
        UserSettings::getInstance().setValueVectorForKey(CharactersManager::LevelsScoresKey, {});
        UserSettings::getInstance().setStringForKey(CharactersManager::SelectedCharacterKey, "");
        Globals::ActiveCharacter.clear();
        for (const char* sku : {"sku.a1", "sku.b2", "sku.c2", "sku.d3"}) {
            Inventory::getInstance().setProductQuantityForProductWithId(sku, 0);
        }
    }
    void TearDown() override
    {
        UserSettings& settings = UserSettings::getInstance();
        settings.setStringForKey(CharactersManager::SelectedCharacterKey, "");
        settings.setStringForKey(CharactersManager::SelectedThemeKey, "");
        settings.setValueVectorForKey(CharactersManager::LevelsScoresKey, {});
        settings.synchronize();
        // The replaced center and the report sink both refer to this fixture, so the previous ones
        // are put back before it is destroyed.
        setGlobalNotificationCenter(previousCenter);
        eng::setReportSink(previousSink);
    }
    // The name is not opened as a file here; it comes back in the text of reports about bad
    // records.
    void load(eng::ValueMap records = threeLevels())
    {
        manager.loadFromRecords(std::move(records), "test.plist");
    }
    bool owned(const std::string& name) const
    {
        return Globals::CharacterData.at(name).asValueMap().at("isOwned").asBool();
    }
    // Reads what was saved, not what the manager holds in memory. An empty list means that nothing
    // has been saved.
    std::vector<int> stored() const
    {
        std::vector<int> points;
        for (const auto& value :
            UserSettings::getInstance().getValueVectorForKey(CharactersManager::LevelsScoresKey)) {
            points.push_back(value.asInt());
        }
        return points;
    }

    CharactersManager& manager = CharactersManager::getInstance();
    NotificationCenter center;
    NotificationCenter* previousCenter = nullptr;
    Recorder recorder;
    std::vector<std::string> reports;
    eng::ReportSink previousSink;
};

TEST_F(CharactersManagerTest, AFreshPlayerStartsOnLevelOneWithItsCharactersOwned)
{
    load();
    // The index is the level being filled: entry 1 says that 100 points on level 1 open level 2,
    // entry 2 that 250 on level 2 open level 3. The last level has no next one and gets Never.
    EXPECT_EQ(manager.getLevelRequirements(), (std::vector<int> {0, 100, 250, Never}));
    EXPECT_EQ(manager.getLevelPoints(), (std::vector<int> {0, 0, 0, 0}));
    EXPECT_EQ(manager.maxLevel, 3);
    EXPECT_EQ(manager.playerLevel, 1);
    EXPECT_EQ(manager.fillingLevel, 1);
    EXPECT_TRUE(owned("a1"));
    EXPECT_FALSE(owned("b2"));
    EXPECT_TRUE(reports.empty());
}

TEST_F(CharactersManagerTest, CoinsOverALevelBoundaryOpenTheNextLevelAndTheSurplusMovesOnAtTheNextStart)
{
    load();
    manager.addLevelPoints(60, 1);
    EXPECT_TRUE(recorder.levels.empty());
    // 60 + 60 = 120 passes the 100 that level 1 needs.
    manager.addLevelPoints(60, 1);
    EXPECT_EQ(recorder.levels, std::vector<int> {2});
    // Both characters of level 2 become owned, but one message is sent for the level, with the sku
    // of the first.
    EXPECT_EQ(recorder.skus, std::vector<std::string> {"sku.b2"});
    EXPECT_EQ(manager.playerLevel, 2);
    EXPECT_EQ(manager.reachedLevel, 2);
    EXPECT_EQ(manager.fillingLevel, 2);
    EXPECT_TRUE(owned("b2") && owned("c2"));
    EXPECT_EQ(Inventory::getInstance().quantityOfAcquiredProductWithId("sku.c2"), 1);
    // All 120 points are saved on level 1. The surplus of 20 stays there until the next load,
    // which splits it into 100 and 20.
    EXPECT_EQ(stored(), (std::vector<int> {0, 120, 0, 0}));

    load();
    EXPECT_EQ(manager.getLevelPoints(), (std::vector<int> {0, 100, 20, 0}));
    EXPECT_EQ(manager.playerLevel, 2);
}

// The carousel moves `playerLevel` to the character on show; completing the level reached must still
// announce the unlock whatever is on show, including the last level.
TEST_F(CharactersManagerTest, TheLevelOnShowDoesNotStopAnUnlock)
{
    for (const int browsed : {1, 2, 3}) {
        SCOPED_TRACE(browsed);
        // The round before unlocked these two. Left in the inventory, they would make level 2
        // count as open at load and no unlock would follow.
        Inventory::getInstance().setProductQuantityForProductWithId("sku.b2", 0);
        Inventory::getInstance().setProductQuantityForProductWithId("sku.c2", 0);
        UserSettings::getInstance().setValueVectorForKey(CharactersManager::LevelsScoresKey, {});
        load();
        recorder.skus.clear();
        // Moves the level on show away from the one being filled; points still go to fillingLevel.
        manager.playerLevel = browsed;
        manager.addLevelPoints(100, manager.fillingLevel);
        EXPECT_EQ(recorder.skus, std::vector<std::string> {"sku.b2"});
        EXPECT_EQ(manager.reachedLevel, 2);
        EXPECT_EQ(manager.fillingLevel, 2);
    }
}

TEST_F(CharactersManagerTest, ABoughtNextLevelSendsNoUnlock)
{
    eng::ValueMap records = threeLevels();
    // Ownership written in the records counts at load, so level 2 is already reached before level
    // 1 is full. Filling level 1 then moves fillingLevel on without a message.
    records["b2"].asValueMap()["isOwned"] = true;
    records["c2"].asValueMap()["isOwned"] = true;
    load(records);
    EXPECT_EQ(manager.reachedLevel, 2);
    manager.addLevelPoints(100, 1);
    EXPECT_TRUE(recorder.levels.empty());
    EXPECT_EQ(manager.fillingLevel, 2);
}

TEST_F(CharactersManagerTest, ALevelOpenedByAWordDuringTheSessionIsReachedByItsFillWithoutAnUnlock)
{
    eng::ValueMap records = threeLevels();
    // Leaves b2 as the single character of level 2, so unlocking it opens the whole level.
    records.erase("c2");
    load(records);
    manager.unlockCollectedSku("sku.b2");
    EXPECT_TRUE(owned("b2"));
    EXPECT_EQ(Inventory::getInstance().quantityOfAcquiredProductWithId("sku.b2"), 1);
    EXPECT_TRUE(manager.isLevelOwned(2));
    EXPECT_FALSE(manager.isLevelOwned(3));

    // 100 coins would be exactly enough to complete level 1. The answer is still no, because level
    // 2 is open already and there is nothing to announce.
    Globals::CoinsCollected = 100;
    MsgWithInt finished(Msg_Game_Finished, 0);
    manager.handleMessage(finished);
    EXPECT_FALSE(manager.isNextLevelWillBeUnlocked()) << "no unlock to hold the menu back for";
    manager.addLevelPoints(100, 1);
    EXPECT_TRUE(recorder.levels.empty());
    EXPECT_EQ(manager.reachedLevel, 2);
    EXPECT_EQ(manager.fillingLevel, 2) << "later coins fill the level that was reached";
    Globals::CoinsCollected = 0;
}

TEST_F(CharactersManagerTest, OwningAHighCharacterCompletesEveryLevelBelowIt)
{
    // One owned character on level 3 is enough: levels 1 and 2 are filled up to their 100 and 250
    // points, and the characters below become owned as well.
    Inventory::getInstance().setProductQuantityForProductWithId("sku.d3", 1);
    load();
    EXPECT_EQ(manager.getLevelPoints(), (std::vector<int> {0, 100, 250, 0}));
    EXPECT_EQ(manager.playerLevel, 3);
    EXPECT_TRUE(owned("b2") && owned("d3"));
    // Level 3 is the last and its requirement is Never, so even a large amount opens nothing.
    manager.addLevelPoints(5000, 3);
    EXPECT_TRUE(recorder.levels.empty());
}

TEST_F(CharactersManagerTest, PointsBelowOneOrAboveTheLastLevelAreIgnored)
{
    load();
    manager.addLevelPoints(0, 1);
    manager.addLevelPoints(-5, 1);
    // Level 4 lies above the last one and -1 below the first. Both are dropped before the point
    // list is touched, and nothing is saved.
    manager.addLevelPoints(10, 4);
    manager.addLevelPoints(10, -1);
    EXPECT_EQ(manager.getLevelPoints(), (std::vector<int> {0, 0, 0, 0}));
    EXPECT_TRUE(stored().empty());
}

TEST_F(CharactersManagerTest, TheLastRunsCoinsTellWhetherTheFillingLevelWillComplete)
{
    struct Case {
        int collected;
        int coins;
        bool expected;
    };
    // 90 + 10 reaches 100 exactly and counts as complete, 90 + 9 falls one short. With 100 already
    // stored, level 1 is full before the run, so 10 more coins complete nothing.
    for (const Case& c : {Case {90, 10, true}, Case {90, 9, false}, Case {100, 10, false}}) {
        UserSettings::getInstance().setValueVectorForKey(
            CharactersManager::LevelsScoresKey, {0, c.collected});
        load();
        Globals::CoinsCollected = c.coins;
        MsgWithInt finished(Msg_Game_Finished, 0);
        manager.handleMessage(finished);
        EXPECT_EQ(manager.isNextLevelWillBeUnlocked(), c.expected) << c.collected << " + " << c.coins;
    }
    // On the last level there is no next level to unlock, whatever was collected.
    manager.fillingLevel = manager.maxLevel;
    EXPECT_FALSE(manager.isNextLevelWillBeUnlocked());
    Globals::CoinsCollected = 0;
}

TEST_F(CharactersManagerTest, TheSelectedCharacterReadsBackWithTheOldNameMapped)
{
    // With nothing selected and no active character, the name falls back to "original".
    EXPECT_EQ(manager.getCurrentCharacterName(), "original");
    // A name saved as "aviator" is read as "basketball"; other names such as "miner" pass through
    // unchanged.
    UserSettings::getInstance().setStringForKey(CharactersManager::SelectedCharacterKey, "aviator");
    EXPECT_EQ(manager.getCurrentCharacterName(), "basketball");
    UserSettings::getInstance().setStringForKey(CharactersManager::SelectedCharacterKey, "miner");
    EXPECT_EQ(manager.getCurrentCharacterName(), "miner");
}

TEST_F(CharactersManagerTest, BadRecordsAreReportedAndTakeNoPartInTheLevels)
{
    eng::ValueMap records = threeLevels();
    // Three different faults: a record that is not a map, a level that is not a number, and a
    // level below 1. Each has to produce one report.
    records["broken"] = eng::Value("not a record");
    records["wordy"] = eng::ValueMap {{"level", "seven"}, {"sku", "sku.wordy"}};
    records["zero"] = eng::ValueMap {{"level", 0}, {"points", 9}};
    load(records);
    EXPECT_EQ(reports.size(), 3u);
    for (const std::string& text : reports) {
        EXPECT_NE(text.find("test.plist"), std::string::npos) << text;
    }
    EXPECT_EQ(manager.maxLevel, 3);
    // A record that is not a map is dropped, while one with an unusable level stays available as
    // data and is merely kept out of the levels.
    EXPECT_FALSE(Globals::CharacterData.contains("broken"));
    EXPECT_TRUE(Globals::CharacterData.contains("wordy"));
}

TEST_F(CharactersManagerTest, WithoutCharactersThereIsOneLevelThatNeverCompletes)
{
    load({});
    EXPECT_EQ(manager.maxLevel, 0);
    EXPECT_EQ(manager.playerLevel, 1);
    EXPECT_EQ(manager.getNextLevelPoints(), Never);
    EXPECT_EQ(manager.getCurrentLevelPoints(), 0);
    // Here level 0 is also maxLevel, so the call must cope with a level list that has no
    // characters behind it.
    manager.addLevelPoints(50, 0);
    EXPECT_TRUE(recorder.levels.empty());
}

// The shipped records keep the rules the carousel and the words rely on.
TEST_F(CharactersManagerTest, TheShippedCharactersKeepTheirRules)
{
    // Has to stay alive while the file is read, since it provides the search path to the built
    // content.
    const test::ContentSearchPath content;
    if (!content.found()) {
        GTEST_SKIP() << "the built content is needed";
    }
    const eng::ValueMap records
        = eng::FileUtils::getInstance().getValueMapFromFile(CharactersManager::CharactersFile);
    std::map<int, std::set<std::string>> categories;
    std::set<std::string> skus;
    std::map<int, int> words;
    for (const auto& [name, value] : records) {
        const eng::ValueMap& record = value.asValueMap();
        const int level = record.at("level").asInt();
        const std::string category = record.at("category").asString();
        categories[level].insert(category);
        // A category has to be the name of a record itself.
        EXPECT_TRUE(records.contains(category)) << name;
        // insert() reports false in second for a value already present, so a sku used twice fails
        // here.
        EXPECT_TRUE(skus.insert(record.at("sku").asString()).second) << name;
        // Level 1 must cost nothing and each higher level something.
        EXPECT_EQ(record.at("points").asInt() > 0, level > 1) << name;
        if (record.contains("word")) {
            const std::string word = record.at("word").asString();
            ++words[level];
            // The word needs 2 to 10 letters and at least two different ones: "aab" passes, "aaa"
            // does not, because no letter differs from the first.
            EXPECT_TRUE(word.size() >= 2 && word.size() <= 10
                && word.find_first_not_of(word[0]) != std::string::npos);
        }
    }
    // Ten different levels with 10 as the highest leave no gap, provided that none is below 1.
    ASSERT_EQ(categories.size(), 10u);
    EXPECT_EQ(categories.rbegin()->first, 10);
    for (const auto& [level, names] : categories) {
        EXPECT_EQ(names.size(), 1u) << level;
        // Level 1 may have no word and higher levels at most one. The lookup adds a 0 for levels
        // without a word, so they pass.
        EXPECT_LE(words[level], level == 1 ? 0 : 1) << level;
    }
    EXPECT_EQ(records.at("original").asValueMap().at("level").asInt(), 1);
    EXPECT_EQ(records.at("basketball").asValueMap().at("level").asInt(), 5);
    EXPECT_EQ(records.at("miner").asValueMap().at("level").asInt(), 9);
    // The old name is mapped to "basketball" when the selection is read, so a record under that
    // name could not be reached by a saved selection.
    EXPECT_FALSE(records.contains("aviator"));
    bool gemsOnThree = false;
    for (const auto& [name, value] : records) {
        gemsOnThree |= value.asValueMap().at("level").asInt() == 3 && value.asValueMap().contains("gems");
    }
    EXPECT_TRUE(gemsOnThree);
    // Loading the real records as a whole must not cause a single report, which covers the rules
    // that load itself checks.
    load(records);
    EXPECT_TRUE(reports.empty());
}

} // namespace
} // namespace kz2

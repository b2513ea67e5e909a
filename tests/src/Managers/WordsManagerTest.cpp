/*
 * Checks the game of collecting a word's letters to unlock a character, first through the free
 * functions that weigh, split and pick letters, then through the manager itself. The fixture
 * writes a small set of character records into the globals and clears the stored progress and the
 * owned quantities, because the manager, the settings and the inventory are singletons that
 * outlive a test. A test then calls loadData, which chooses the current word from records,
 * inventory and stored progress, and hands over collected letters as messages. Unlocks come back
 * through the fixture's own notification centre.
 */
#include "Managers/WordsManager.h"

#include "Base/Random.h"
#include "Components/Boosters/SceneCollectibles.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Managers/CharactersManager.h"
#include "Storage/EncryptedValueMap.h"

#include <gtest/gtest.h>

#include <set>

namespace kz2 {
namespace {

using Letters = std::vector<std::string>;

eng::ValueMap record(const std::string& sku, const char* word, int level, int difficulty)
{
    // In these tests the difficulty shows up again as the starting session counter: 1 for "book"
    // and 3 for "beat".
    return {{"sku", sku}, {"word", std::string(word)}, {"level", level}, {"difficulty", difficulty}};
}

class Unlocks : public MessageHandler {
public:
    void handleMessage(Message& message) override
    {
        if (message.id == Msg_Character_Unlocked) {
            skus.push_back(message.as<MsgWithSku>()->sku);
        }
    }
    std::vector<std::string> skus;
};

TEST(WordLetters, WeightsAndHideChancesFollowHowMuchOfTheWordIsIn)
{
    const Letters kite {"k", "i", "t", "e"};
    struct Case {
        Letters missing;
        Letters collected;
        int sessions;
        int missingWeight;
        int hideChance;
        int collectedWeight;
    };
    // The weights of each row add up to 100 over the four letters: 4 x 25, then 2 x 26 + 2 x 24,
    // then 2 x 28 + 2 x 22.
    const Case cases[] = {
        {kite, {}, 3, 25, 22, 0}, // under half in: the early weighting
        {{"t", "e"}, {"k", "i"}, 3, 26, 55, 24}, // half in while sessions last: the rest comes often
        {{"t", "e"}, {"k", "i"}, 0, 28, 35, 22}, // sessions run out: back to the early weighting
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sessions);
        std::vector<LetterDef> expected;
        for (const std::string& letter : c.missing) {
            expected.push_back({letter, c.missingWeight, c.hideChance});
        }
        // Collected letters come after the missing ones and have no hide chance.
        for (const std::string& letter : c.collected) {
            expected.push_back({letter, c.collectedWeight, 0});
        }
        EXPECT_EQ(words::wantedLetters(kite, c.missing, c.collected, c.sessions), expected);
    }
    // With no letter missing, nothing is wanted, even while sessions remain.
    EXPECT_TRUE(words::wantedLetters(kite, {}, kite, 3).empty());
}

TEST(WordLetters, SplittingKeepsWholeCharactersAndTheCardMarksEachTakenLetterOnce)
{
    // The bytes are UTF-8 for characters of one, two, one and three bytes, so nine bytes less two
    // give the seven that become four entries.
    EXPECT_EQ(
        words::splitCharacters("b\xC3\xA4r\xE2\x82\xAC"), (Letters {"b", "\xC3\xA4", "r", "\xE2\x82\xAC"}));
    // The lead byte announces a second byte that the string does not have.
    EXPECT_EQ(words::splitCharacters("a\xC3"), (Letters {"a", "\xC3"})) << "a cut-off sequence stands alone";
    // One taken "o" marks just the first "o" of the word. The second stays open until another is
    // taken.
    EXPECT_EQ(words::cardLetters({"b", "o", "o", "k"}, {"o"}),
        (std::vector<Letter> {{"b", false}, {"o", true}, {"o", false}, {"k", false}}));
}

TEST(WordLetters, ARollTakesTheFirstEntryWhoseRunningWeightReachesIt)
{
    // The running sums are 30, 60 and 99. A roll of 30 still belongs to the first entry, 31 to the
    // second and 99 to the last, while 100 is above them all.
    const std::vector<LetterDef> defs {{"a", 30, 0}, {"b", 30, 0}, {"c", 39, 0}};
    EXPECT_EQ(words::pickByRoll(defs, 0), 0);
    EXPECT_EQ(words::pickByRoll(defs, 30), 0);
    EXPECT_EQ(words::pickByRoll(defs, 31), 1);
    EXPECT_EQ(words::pickByRoll(defs, 99), 2);
    EXPECT_EQ(words::pickByRoll(defs, 100), -1) << "weights that add up to less than 100 may miss";
}

class WordsManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        previousCenter = getGlobalNotificationCenter();
        // The manager's unlock messages go to the global centre, so the listener has to be on the
        // one installed there.
        setGlobalNotificationCenter(&center);
        center.registerHandler(&unlocks);
        UserSettings::getInstance().setValueMapForKey(WordsManager::ProgressKey, {});
        for (const char* sku : {"sku.beat", "sku.book", "sku.kite"}) {
            Inventory::getInstance().setProductQuantityForProductWithId(sku, 0);
        }
        // The record without a word has the lowest level, yet "beat" is the first word chosen, so
        // such a record is passed over. The levels, not the difficulties, set the order: beat 2,
        // book 3, kite 4.
        setRecords({{"original", {{"sku", std::string("sku.original")}, {"level", 1}}},
            {"kite", record("sku.kite", "kite", 4, 2)}, {"beat", record("sku.beat", "beat", 2, 3)},
            {"book", record("sku.book", "book", 3, 1)}});
    }
    void TearDown() override
    {
        UserSettings::getInstance().setValueMapForKey(WordsManager::ProgressKey, {});
        Globals::CharacterData.clear();
        Globals::CharacterList.clear();
        // The centre is a member of the fixture, so the global pointer must not outlive it.
        setGlobalNotificationCenter(previousCenter);
    }
    static void setRecords(const std::map<std::string, eng::ValueMap>& records)
    {
        // Both globals are refilled together, so that the list names exactly the records in the
        // map.
        Globals::CharacterData.clear();
        Globals::CharacterList.clear();
        for (const auto& [name, fields] : records) {
            Globals::CharacterData.emplace(name, fields);
            Globals::CharacterList.push_back(name);
        }
    }
    void take(const std::string& letter)
    {
        // Handed directly to the manager, so a test does not depend on its registration with a
        // centre.
        MsgItemCollected item(EntityType::SceneLetter, letter);
        manager.handleMessage(item);
    }
    static eng::ValueMap stored()
    {
        // Reads the settings rather than the manager, to show what a later start would find.
        return UserSettings::getInstance().getValueMapForKey(WordsManager::ProgressKey);
    }

    WordsManager& manager = WordsManager::getInstance();
    NotificationCenter center;
    NotificationCenter* previousCenter = nullptr;
    Unlocks unlocks;
};

TEST_F(WordsManagerTest, TheLowestLevelWordNotYetOwnedIsCollectedAndItsProgressKept)
{
    Inventory::getInstance().setProductQuantityForProductWithId("sku.beat", 1);
    manager.loadData();
    EXPECT_EQ(manager.getCurrentSku(), "sku.book") << "owned words are passed over";
    EXPECT_EQ(manager.getSessionCounter(), 1);
    // The current word is not among the pending ones, so with "beat" owned only "kite" remains.
    ASSERT_EQ(manager.getPendingWords().size(), 1u);
    EXPECT_EQ(manager.getPendingWords()[0].sku, "sku.kite");

    take("o");
    take("x"); // not in the word: nothing changes
    EXPECT_EQ(manager.getCollectedLetters(), Letters {"o"});
    EXPECT_EQ(manager.getMissingLetters(), (Letters {"b", "o", "k"}))
        << "a repeated letter needs two pick-ups";
    // One stored letter shows that the rejected "x" was not saved either.
    EXPECT_EQ(stored().at("letters").asValueVector().size(), 1u);

    manager.loadData(); // the next start
    EXPECT_EQ(manager.getCurrentSku(), "sku.book");
    EXPECT_EQ(manager.getCollectedLetters(), Letters {"o"});
    EXPECT_EQ(manager.getMissingLetters(), (Letters {"b", "o", "k"}));
    EXPECT_TRUE(unlocks.skus.empty());
}

TEST_F(WordsManagerTest, TheLastLetterUnlocksTheCharacterAndTheNextWordFollowsAtOnce)
{
    manager.loadData();
    ASSERT_EQ(manager.getCurrentSku(), "sku.beat");
    // The letters arrive out of the word's order: any missing letter counts, and only the last one
    // unlocks.
    for (const char* letter : {"b", "e", "a"}) {
        take(letter);
    }
    EXPECT_TRUE(unlocks.skus.empty());
    take("t");
    EXPECT_EQ(unlocks.skus, Letters {"sku.beat"});
    EXPECT_EQ(Inventory::getInstance().quantityOfAcquiredProductWithId("sku.beat"), 1);
    EXPECT_TRUE(Globals::CharacterData.at("beat").asValueMap().at("isOwned").asBool())
        << "playable before the records are read again";
    EXPECT_EQ(manager.getCurrentSku(), "sku.book");
    // The stored level is already that of "book" and the letters are empty, so a restart would not
    // go back to "beat".
    EXPECT_EQ(stored().at("level").asInt(), 3);
    EXPECT_TRUE(stored().at("letters").asValueVector().empty());

    // The last word done, nothing is wanted any more.
    for (const char* letter : {"b", "o", "o", "k", "k", "i", "t", "e"}) {
        take(letter);
    }
    EXPECT_EQ(unlocks.skus, (Letters {"sku.beat", "sku.book", "sku.kite"}));
    EXPECT_TRUE(manager.getCurrentSku().empty());
    EXPECT_TRUE(manager.getWantedLettersDefs().empty());
    EXPECT_TRUE(manager.randomizeLetter().letter.empty());
}

TEST_F(WordsManagerTest, SessionsCountDownWithEachSceneAndNoDrawRepeatsTheLastLetter)
{
    manager.loadData();
    ASSERT_EQ(manager.getSessionCounter(), 3);
    Message loaded(Msg_Game_Scene_Loaded);
    // Five scenes against a counter of 3: it stops at 0 and does not go negative.
    for (int scene = 0; scene < 5; ++scene) {
        manager.handleMessage(loaded);
    }
    EXPECT_EQ(manager.getSessionCounter(), 0);
    EXPECT_EQ(stored().at("sessions").asInt(), 0);

    // A fixed seed makes the 200 draws the same on each run.
    eng::seedRandomEngine(7);
    std::string previous;
    std::set<std::string> seen;
    for (int draw = 0; draw < 200; ++draw) {
        const LetterDef def = manager.randomizeLetter();
        // A draw may give no letter. The last real letter is kept over such a draw, so a repeat
        // with only empty draws in between would fail too.
        if (!def.letter.empty()) {
            EXPECT_NE(def.letter, previous);
            previous = def.letter;
            seen.insert(def.letter);
        }
    }
    // Each of the word's four letters has to turn up, and no other.
    EXPECT_EQ(seen, (std::set<std::string> {"b", "e", "a", "t"}));
}

TEST_F(WordsManagerTest, AWordWhoseOnlyLetterWasJustDrawnGivesNoLetterRatherThanDrawingForEver)
{
    setRecords({{"one", record("sku.one", "q", 2, 1)}});
    // SetUp resets only the skus of its own three words, so this one is reset here.
    Inventory::getInstance().setProductQuantityForProductWithId("sku.one", 0);
    manager.loadData();
    EXPECT_EQ(manager.randomizeLetter().letter, "q");
    // The one wanted letter is barred as a repeat, so the draw has to give up with an empty
    // letter.
    EXPECT_TRUE(manager.randomizeLetter().letter.empty());
}

TEST_F(WordsManagerTest, StoredProgressOfAFinishedLevelMovesOnAndAnIncompleteMapStartsAfresh)
{
    // Level 3 with "b" and "o" collected resumes "book" with "o" and "k" to go. "beat", at level
    // 2, counts as done although the inventory does not hold it.
    UserSettings::getInstance().setValueMapForKey(WordsManager::ProgressKey,
        {{"level", 3}, {"letters", eng::ValueVector {eng::Value("b"), eng::Value("o")}}, {"sessions", 1}});
    manager.loadData();
    EXPECT_EQ(manager.getCurrentSku(), "sku.book");
    EXPECT_EQ(manager.getMissingLetters(), (Letters {"o", "k"}));
    ASSERT_EQ(manager.getPendingWords().size(), 1u) << "the word below the stored level was done";

    // Without letters and sessions the stored level is ignored as well, so the choice falls back
    // to "beat".
    UserSettings::getInstance().setValueMapForKey(WordsManager::ProgressKey, {{"level", 3}});
    manager.loadData();
    EXPECT_EQ(manager.getCurrentSku(), "sku.beat");
    EXPECT_TRUE(manager.getCollectedLetters().empty());
}

} // namespace
} // namespace kz2

/*
 * Checks how collected gems unlock characters, from the weights of the wanted kinds to the
 * progress kept between starts. loadData picks the lowest-level gem set whose character is not
 * owned, gem messages fill its row, and a whole row adds the product to the Inventory and
 * announces the unlock. Fifo mode asks for a row of equal gems and stores none of them; Static
 * mode asks for the set's own gems and stores each step. Manager, Inventory, settings and Globals
 * are shared, so the fixture resets what the tests use.
 */
#include "Managers/GemsManager.h"

#include "Components/Boosters/SceneCollectibles.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Managers/CharactersManager.h"
#include "Storage/EncryptedValueMap.h"

#include <gtest/gtest.h>

#include <map>

namespace kz2 {
namespace {

using Names = std::vector<std::string>;

Names namesOf(const std::vector<GemDef>& defs)
{
    Names names;
    for (const GemDef& def : defs) {
        names.push_back(def.name);
    }
    return names;
}

std::vector<float> weightsOf(const std::vector<GemDef>& defs)
{
    std::vector<float> weights;
    for (const GemDef& def : defs) {
        weights.push_back(def.weight);
    }
    return weights;
}

// Returns the entries in the order asked for, not in table order, because the weights of a static
// set depend on position. A name that is not in the table is dropped without notice, so the result
// can be shorter than the request.
std::vector<GemDef> kinds(const Names& names)
{
    const std::vector<GemDef> table = gems::kindTable();
    std::vector<GemDef> defs;
    for (const std::string& name : names) {
        for (const GemDef& def : table) {
            if (def.name == name) {
                defs.push_back(def);
            }
        }
    }
    return defs;
}

// The level decides the order in which sets are offered. The difficulty becomes the number of
// sessions a set starts with, for example 3 for sku.one.
eng::ValueMap record(const std::string& sku, const Names& gems, int level, int difficulty)
{
    eng::ValueVector list(gems.begin(), gems.end());
    return {{"sku", sku}, {"gems", list}, {"level", level}, {"difficulty", difficulty}};
}

// Keeps every announced sku, repeats included, so a second unlock of the same character would be
// seen.
class Unlocks : public MessageHandler {
public:
    void handleMessage(Message& message) override
    {
        if (message.id == Msg_Character_Unlocked) {
            skus.push_back(message.as<MsgWithSku>()->sku);
        }
    }
    Names skus;
};

TEST(GemKinds, TheTableHoldsTheEmptySlotAndEighteenFacesAndNamesLookUpExactly)
{
    const std::vector<GemDef> table = gems::kindTable();
    ASSERT_EQ(table.size(), 19u);
    EXPECT_EQ(table[0].name, "gem_invis");
    EXPECT_EQ(table[0].face, "original/gems/");
    EXPECT_EQ(table[3].name, "gem_3");
    EXPECT_EQ(table[3].face, "original/gems/1c.png");
    EXPECT_EQ(table[18].face, "original/gems/9.png");
    EXPECT_EQ(GemsManager::getInstance().getGemDefByName("gem_12").face, "original/gems/6.png");
    // An unknown name gives a definition with an empty name, not an error, and a bare prefix
    // matches no kind.
    EXPECT_TRUE(GemsManager::getInstance().getGemDefByName("gem_").name.empty());
}

TEST(GemKinds, WantedWeightsFollowTheModeAndAlwaysAddUpToAHundred)
{
    const std::vector<GemDef> table = gems::kindTable();
    // First in, first out, four slots: "gem_1" to "gem_5" at 20 % each, and the same once whole.
    const std::vector<GemDef> invisible(4, table[0]);
    // One kind more than there are slots is wanted, so four slots give five kinds at 100 / 5 = 20
    // each.
    const std::vector<GemDef> wanted = gems::fifoWanted(table, 4);
    EXPECT_EQ(namesOf(wanted), (Names {"gem_1", "gem_2", "gem_3", "gem_4", "gem_5"}));
    for (const auto& collected : {std::vector<GemDef> {}, std::vector<GemDef>(4, table[2])}) {
        for (float weight :
            weightsOf(gems::wantedWeights(GemCardMode::Fifo, invisible, collected, wanted, 1))) {
            EXPECT_FLOAT_EQ(weight, 20.0f);
        }
    }

    // Static, a set of four, nothing collected, sessions left: 100, 75.25, 50.5, 25.75 scaled.
    const std::vector<GemDef> set = kinds({"gem_2", "gem_5", "gem_7", "gem_9"});
    // Each later place in the set weighs 24.75 less. The sum is 251.5, so scaling gives about
    // 39.8, 29.9, 20.1 and 10.2, together 100.
    const std::vector<float> raw {100.0f, 75.25f, 50.5f, 25.75f};
    const std::vector<float> got = weightsOf(gems::wantedWeights(GemCardMode::Static, set, {}, set, 2));
    ASSERT_EQ(got.size(), 4u);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        EXPECT_NEAR(got[i], raw[i] * 100.0f / 251.5f, 1e-3f) << i;
    }
    EXPECT_TRUE(gems::wantedWeights(GemCardMode::Static, set, set, {}, 2).empty());
}

TEST(GemKinds, ASetLargerThanTheTableWantsOnlyTheKindsThereAre)
{
    // 30 slots would ask for 31 kinds, but the table has 18 besides the empty slot. 17 slots make
    // the largest row that still gets its one extra kind.
    const std::vector<GemDef> wanted = gems::fifoWanted(gems::kindTable(), 30);
    ASSERT_EQ(wanted.size(), 18u);
    EXPECT_EQ(wanted.back().name, "gem_18");
    EXPECT_EQ(gems::fifoWanted(gems::kindTable(), 17).size(), 18u);
}

class GemsManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Kept for TearDown to put back, because the center installed here is a member and the
        // global pointer must not outlive it.
        previousCenter = getGlobalNotificationCenter();
        setGlobalNotificationCenter(&center);
        center.registerHandler(&unlocks);
        UserSettings::getInstance().setValueMapForKey(GemsManager::ProgressKey, {});
        for (const char* sku : {"sku.one", "sku.two", "sku.three", "sku.empty"}) {
            Inventory::getInstance().setProductQuantityForProductWithId(sku, 0);
        }
        setRecords({{"original", {{"sku", std::string("sku.original")}, {"level", 1}}},
            {"three", record("sku.three", {"gem_6", "gem_10", "gem_18", "gem_1"}, 4, 2)},
            {"one", record("sku.one", {"gem_2", "gem_9", "raindrop", "gem_4"}, 2, 3)},
            {"two", record("sku.two", {"gem_7", "gem_8"}, 3, 1)}});
        manager.setCardMode(GemCardMode::Fifo);
    }
    void TearDown() override
    {
        manager.setCardMode(GemCardMode::Fifo);
        UserSettings::getInstance().setValueMapForKey(GemsManager::ProgressKey, {});
        Globals::CharacterData.clear();
        Globals::CharacterList.clear();
        setGlobalNotificationCenter(previousCenter);
    }
    // The map hands the names over alphabetically: for the SetUp records one, original, three,
    // two, with levels 2, 1, 4, 3. The manager has to order them by level itself. original has no
    // gems and gives no set.
    static void setRecords(const std::map<std::string, eng::ValueMap>& records)
    {
        Globals::CharacterData.clear();
        Globals::CharacterList.clear();
        for (const auto& [name, fields] : records) {
            Globals::CharacterData.emplace(name, fields);
            Globals::CharacterList.push_back(name);
        }
    }
    void take(const std::string& gem)
    {
        MsgItemCollected item(EntityType::SceneGem, gem);
        manager.handleMessage(item);
    }
    // Reads the flag in the live record, not the inventory. A missing flag counts as not owned,
    // while a name without a record makes at() throw.
    static bool owned(const std::string& name)
    {
        const eng::ValueMap& fields = Globals::CharacterData.at(name).asValueMap();
        const auto found = fields.find("isOwned");
        return found != fields.end() && found->second.asBool();
    }
    static eng::ValueMap stored()
    {
        return UserSettings::getInstance().getValueMapForKey(GemsManager::ProgressKey);
    }

    GemsManager& manager = GemsManager::getInstance();
    NotificationCenter center;
    NotificationCenter* previousCenter = nullptr;
    Unlocks unlocks;
};

// In this mode the gem names in the record do not matter, only their number, here three slots. The
// row keeps the last three gems: 2 4 2, then 4 2 2, then 2 2 2, which unlocks. At 2 4 2 both gem_2
// already count as collected although another gem lies between them.
TEST_F(GemsManagerTest, NEqualGemsInARowUnlockTheCharacterOnceAndItIsOwnedAtOnce)
{
    setRecords({{"one", record("sku.one", {"gem_2", "gem_9", "gem_4"}, 2, 3)}});
    manager.loadData();
    ASSERT_EQ(GemsManager::s_sharedGemsManager, &manager);
    ASSERT_EQ(manager.getCurrentSku(), "sku.one");
    EXPECT_EQ(namesOf(manager.getSlots()), (Names {"gem_invis", "gem_invis", "gem_invis"}));
    EXPECT_EQ(namesOf(manager.getWanted()), (Names {"gem_1", "gem_2", "gem_3", "gem_4"}));

    for (const char* gem : {"gem_2", "gem_4", "gem_2"}) {
        take(gem);
    }
    EXPECT_FALSE(manager.isGemSetOwned()) << "a different gem in between breaks the row";
    EXPECT_EQ(namesOf(manager.getCollected()), (Names {"gem_2", "gem_2"}));
    take("gem_2");
    EXPECT_TRUE(unlocks.skus.empty());
    take("gem_2");
    EXPECT_TRUE(manager.isGemSetOwned());
    EXPECT_EQ(unlocks.skus, Names {"sku.one"});
    EXPECT_EQ(Inventory::getInstance().quantityOfAcquiredProductWithId("sku.one"), 1);
    EXPECT_TRUE(owned("one")) << "playable before the records are read again";

    take("gem_2");
    take("gem_3");
    EXPECT_EQ(unlocks.skus, Names {"sku.one"}) << "gems after the set is whole unlock nothing more";
    EXPECT_EQ(Inventory::getInstance().quantityOfAcquiredProductWithId("sku.one"), 1);
    EXPECT_FALSE(UserSettings::getInstance().getValueMapForKey(GemsManager::ProgressKey).count("gems"))
        << "the first-in-first-out set stores nothing";

    // The set stays until the run ends; then nothing is left to collect.
    Message lost(Msg_Player_Lost);
    manager.handleMessage(lost);
    EXPECT_TRUE(manager.getCurrentSku().empty());
    EXPECT_TRUE(manager.getWantedGemDefs().empty());
}

TEST_F(GemsManagerTest, SetsComeInLevelOrderPassOwnedOnesAndCountTheirSessionsDown)
{
    Inventory::getInstance().setProductQuantityForProductWithId("sku.one", 1);
    manager.loadData();
    EXPECT_EQ(manager.getCurrentSku(), "sku.two") << "the owned level-2 character has no set";
    EXPECT_EQ(manager.getLevel(), 3);
    ASSERT_EQ(manager.getSessionCounter(), 1);
    ASSERT_EQ(manager.getPendingSets().size(), 1u);
    Message loaded(Msg_Game_Scene_Loaded);
    // Three loads against a counter of 1 show that it stops at 0 and does not go negative.
    for (int scene = 0; scene < 3; ++scene) {
        manager.handleMessage(loaded);
    }
    EXPECT_EQ(manager.getSessionCounter(), 0);

    // With the product taken away again, the next load returns to the level 2 set. Dropping
    // raindrop from its four names leaves three slots.
    Inventory::getInstance().setProductQuantityForProductWithId("sku.one", 0);
    manager.loadData();
    EXPECT_EQ(manager.getCurrentSku(), "sku.one");
    EXPECT_EQ(manager.getSlots().size(), 3u) << "a name that is not a gem kind is left out";
    EXPECT_EQ(manager.getSessionCounter(), 3);
}

// Without raindrop the row has no slots and is whole from the start, yet the unlock waits for a
// gem to arrive. One kind is still wanted, as 0 slots plus 1 gives gem_1.
TEST_F(GemsManagerTest, ASetOfNoKnownGemIsWholeAndItsFirstGemUnlocksIt)
{
    setRecords({{"empty", record("sku.empty", {"raindrop"}, 2, 1)}});
    manager.loadData();
    ASSERT_EQ(manager.getCurrentSku(), "sku.empty");
    EXPECT_TRUE(manager.getSlots().empty());
    EXPECT_EQ(namesOf(manager.getWantedGemDefs()), Names {"gem_1"});
    // Compared with the card from before the scene, since an earlier test may have left one in the
    // shared manager.
    const GemSetCardController* before = manager.getShownCard();
    Message loaded(Msg_Game_Scene_Loaded);
    manager.handleMessage(loaded);
    EXPECT_EQ(manager.getShownCard(), before) << "no card for an empty row";
    take("gem_1");
    EXPECT_EQ(unlocks.skus, Names {"sku.empty"});
}

// The set is gem_2, gem_9, gem_4, in that order. Progress is stored as gems are taken, so a second
// loadData goes on at gem_4.
TEST_F(GemsManagerTest, TheStaticSetWantsItsOrderStartsAgainOnAWrongGemAndKeepsItsProgress)
{
    manager.setCardMode(GemCardMode::Static);
    manager.loadData();
    ASSERT_EQ(manager.getCurrentSku(), "sku.one");
    take("gem_2");
    take("gem_9");
    EXPECT_EQ(namesOf(manager.getWanted()), Names {"gem_4"});
    EXPECT_EQ(stored().at("gems").asValueVector().size(), 2u);

    manager.loadData(); // the next start
    EXPECT_EQ(namesOf(manager.getCollected()), (Names {"gem_2", "gem_9"}));
    EXPECT_EQ(namesOf(manager.getWanted()), Names {"gem_4"});

    // gem_7 is not in the set. It empties the stored list along with the row, so a restart cannot
    // bring the old gems back.
    take("gem_7");
    EXPECT_TRUE(manager.getCollected().empty());
    EXPECT_EQ(namesOf(manager.getWanted()), (Names {"gem_2", "gem_9", "gem_4"}));
    EXPECT_TRUE(stored().at("gems").asValueVector().empty());

    for (const char* gem : {"gem_2", "gem_9"}) {
        take(gem);
    }
    EXPECT_TRUE(unlocks.skus.empty());
    take("gem_4");
    EXPECT_EQ(unlocks.skus, Names {"sku.one"});
    EXPECT_TRUE(owned("one"));

    // The finished set stays current until the fall to the menu begins; then the level 3 set takes
    // over and its level is stored.
    Message fall(Msg_Fall_To_Menu_Started);
    manager.handleMessage(fall);
    EXPECT_EQ(manager.getCurrentSku(), "sku.two");
    EXPECT_EQ(stored().at("level").asInt(), 3);
}

TEST_F(GemsManagerTest, StoredProgressOfAFinishedLevelMovesOnAndAnIncompleteMapStartsAfresh)
{
    manager.setCardMode(GemCardMode::Static);
    // Level 3 is the set of sku.two, which already has its gem_7 and lacks gem_8. The level 2 set
    // is passed over although its product is not in the inventory.
    UserSettings::getInstance().setValueMapForKey(GemsManager::ProgressKey,
        {{"level", 3}, {"gems", eng::ValueVector {eng::Value("gem_7")}}, {"sessions", 0}});
    manager.loadData();
    EXPECT_EQ(manager.getCurrentSku(), "sku.two");
    EXPECT_EQ(namesOf(manager.getWanted()), Names {"gem_8"});
    ASSERT_EQ(manager.getPendingSets().size(), 1u) << "the set below the stored level was done";

    // Level and sessions are absent, so nothing is resumed from this map and the lowest set,
    // sku.one, starts empty.
    UserSettings::getInstance().setValueMapForKey(GemsManager::ProgressKey, {{"gems", eng::ValueVector {}}});
    manager.loadData();
    EXPECT_EQ(manager.getCurrentSku(), "sku.one");
    EXPECT_TRUE(manager.getCollected().empty());
}

} // namespace
} // namespace kz2

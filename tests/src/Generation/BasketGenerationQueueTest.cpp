/*
 * Checks how the queue draws the next suit at random, announces its loading, and moves on only
 * once the package is ready. The fixture registers small sprite sheets as theme packages and lets
 * several characters share one, so the names of the held packages tell which themes are still in
 * use. Loading finishes over time, so the tests poll the queue and run the scheduler's queued
 * functions until a condition holds. The global character tables and the notification centre are
 * replaced for each test and put back afterwards.
 */
#include "../Resources/ResourceTestSupport.h"

#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Generation/BasketGenerationQueue.h"
#include "Resources/ResourceLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace kz2 {
namespace {

// Counts the two suit messages and ignores all others, so a repeated announcement shows up as a
// number that is too high.
class SuitMessages : public MessageHandler {
public:
    void handleMessage(Message& message) override
    {
        if (message.id == Msg_Suit_Package_Loading) {
            ++loading;
        } else if (message.id == Msg_Suit_Package_Ready) {
            ++ready;
        }
    }
    int loading = 0;
    int ready = 0;
};

// Characters by theme: ann and dan wear red, cat green, eve blue; bob is not for the basket.
class BasketQueueTest : public test::ResourceTest {
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        // The character tables are global, so copies are kept for TearDown() to restore.
        savedList = Globals::CharacterList;
        savedData = Globals::CharacterData;
        // The test's own centre becomes the global one, so the listener hears what the queue
        // sends.
        setGlobalNotificationCenter(&center);
        center.registerHandler(&messages);
        for (const char* theme : {"red", "green", "blue"}) {
            writeSheet(theme, std::string(theme) + "/a.png", std::string(theme) + "/b.png");
            registerTheme(theme, theme);
        }
        for (auto [name, theme] :
            {std::pair {"ann", "red"}, {"dan", "red"}, {"bob", "blue"}, {"cat", "green"}, {"eve", "blue"}}) {
            registerTheme(name, theme);
            Globals::CharacterData[name] = eng::ValueMap {{"isOwned", true}};
        }
        // Only bob gets the flag. The others have no such entry, which the queue has to read as
        // available.
        setAvailable("bob", false);
        Globals::CharacterList = {"ann", "bob", "cat"};
    }
    void TearDown() override
    {
        // The listener leaves and the global pointer is cleared while the centre still exists,
        // since both are members that die with the fixture.
        center.unregisterHandler(&messages);
        setGlobalNotificationCenter(nullptr);
        cache.clear();
        ResourceLibrary::clear();
        Globals::CharacterList = savedList;
        Globals::CharacterData = savedData;
        ResourceTest::TearDown();
    }

    static void registerTheme(const char* name, const char* theme)
    {
        // Copied into a string because the loader captures it and may run after this call. The
        // package is named after the sheet, not the character: ann's and dan's are both called
        // \"red\".
        const std::string sheet = theme;
        ResourceLibrary::registerPackage(name,
            [sheet] {
                auto package = std::make_unique<ResourcePackage>(sheet);
                package->addSpriteSheet(sheet);
                return package;
            },
            {name, theme, theme});
    }
    static void setAvailable(const char* name, bool available)
    {
        // The brackets create the flag if the record has none.
        Globals::CharacterData[name].asValueMap()["isAvailableForBasket"] = available;
    }
    // Polls the queue as a frame loop would, until `done`.
    static bool pollUntil(BasketGenerationQueue& queue, const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Checks the status before the first test of the condition and again after each pause.
        // Functions that loading has queued for the main thread run only through the scheduler
        // call in the loop, and after 20 seconds the wait gives up with false.
        for (queue.checkPackageStatus(); !done(); queue.checkPackageStatus()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            eng::Director::getInstance()->getScheduler()->runQueuedFunctions();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    static bool pollUntilReady(BasketGenerationQueue& queue)
    {
        return pollUntil(queue, [&] { return queue.isNewSuitAvailable(); });
    }
    // Names go into a set, so two packages of the same theme show as one.
    std::set<std::string> held() const
    {
        std::set<std::string> names;
        for (const auto& package : cache.heldPackages()) {
            names.insert(package->getName());
        }
        return names;
    }

    ResourceCache& cache = ResourceCache::getInstance();
    NotificationCenter center;
    SuitMessages messages;
    std::vector<std::string> savedList;
    std::unordered_map<std::string, eng::Value> savedData;
};

TEST_F(BasketQueueTest, PicksOnlyAvailableCharactersOtherThanTheOneToAvoid)
{
    BasketGenerationQueue queue;
    // ann is to be avoided and bob is unavailable, so each of the 50 draws can only give cat.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(queue.selectRandomSuit("ann"), "cat");
    }
    Globals::CharacterList = {"ann", "bob", "cat", "dan"};
    std::set<std::string> picked;
    // With two candidates, a hundred draws are enough to see both if each is about equally likely.
    for (int i = 0; i < 100; ++i) {
        picked.insert(queue.selectRandomSuit("ann"));
    }
    EXPECT_EQ(picked, (std::set<std::string> {"cat", "dan"})) << "dan has no flag and counts as available";

    Globals::CharacterList = {"ann", "bob"};
    EXPECT_EQ(queue.selectRandomSuit("ann"), "") << "nothing to pick ends the draw";
    Globals::CharacterList.clear();
    EXPECT_EQ(queue.selectRandomSuit("ann"), "");
}

TEST_F(BasketQueueTest, MovesOnOnlyWhenTheNextPackageIsReadyAndLetsGoOfWhatDropsOut)
{
    Globals::CharacterList = {"ann", "cat"};
    {
        BasketGenerationQueue queue;
        // ann becomes the current suit, and cat, the only other character, is drawn as next and
        // starts to load.
        queue.loadInitialSuitPackage("ann");
        EXPECT_EQ(queue.nextSuit(), "cat");
        EXPECT_EQ(messages.loading, 1);
        // Asking too early gives the current suit again and changes nothing in the queue.
        EXPECT_EQ(queue.getNextSuit(), "ann") << "not ready yet";
        ASSERT_TRUE(pollUntilReady(queue));
        // One more check after the package is ready must not announce it a second time.
        queue.checkPackageStatus();
        EXPECT_EQ(messages.ready, 1) << "once per loading";
        EXPECT_EQ(held(), (std::set<std::string> {"red", "green"}));

        // The queue moves on: ann becomes the previous suit, cat the current one, and ann is drawn
        // again as next because nobody else is left.
        EXPECT_EQ(queue.getNextSuit(), "cat");
        EXPECT_EQ(queue.previousSuit(), "ann");
        EXPECT_EQ(queue.nextSuit(), "ann");
        EXPECT_EQ(messages.loading, 2);
        EXPECT_FALSE(queue.isNewSuitAvailable());

        // ann leaves the queue's previous place but is current again: her package stays.
        Globals::CharacterList = {"ann", "cat", "eve"};
        setAvailable("cat", false);
        // The list changed after ann had been drawn, so she still comes next. The following draw
        // avoids ann and finds cat unavailable, which leaves eve.
        ASSERT_TRUE(pollUntilReady(queue));
        EXPECT_EQ(queue.getNextSuit(), "ann");
        EXPECT_EQ(queue.nextSuit(), "eve");
        EXPECT_TRUE(held().contains("red"));

        // cat drops out and no suit of the queue wears green any more.
        ASSERT_TRUE(pollUntilReady(queue));
        EXPECT_EQ(queue.getNextSuit(), "eve");
        EXPECT_EQ(queue.previousSuit(), "ann");
        EXPECT_EQ(held(), (std::set<std::string> {"red", "blue"}));
        // The sheet's frames leave the sprite frame cache together with the package.
        EXPECT_EQ(eng::SpriteFrameCache::getInstance()->findSpriteFrame("green/a.png"), nullptr);
        // One announcement for each of the three waits; the package drawn by the last move has not
        // been polled yet.
        EXPECT_EQ(messages.ready, 3);
    }
    EXPECT_TRUE(held().empty()) << "the queue lets go of its suits' packages when it goes";
}

TEST_F(BasketQueueTest, AQueueWithoutASecondCharacterStaysOnItsSuit)
{
    Globals::CharacterList = {"ann"};
    BasketGenerationQueue queue;
    queue.loadInitialSuitPackage("ann");
    EXPECT_EQ(queue.nextSuit(), "");
    EXPECT_EQ(messages.loading, 0);
    // Nothing is drawn and no loading is announced, yet a single ready message arrives. It must
    // not be taken for a new suit, so the queue still answers ann.
    ASSERT_TRUE(pollUntil(queue, [&] { return messages.ready == 1; }));
    EXPECT_FALSE(queue.isNewSuitAvailable());
    EXPECT_EQ(queue.getNextSuit(), "ann");
}

} // namespace
} // namespace kz2

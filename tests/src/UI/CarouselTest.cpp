#include "UI/Carousel.h"
#include "CarouselFixture.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/ScrollPageView.h"
#include "EngineExt/TextWidgets.h"
#include "UI/CarouselGeometry.h"

namespace kz2 {
namespace {

using namespace carousel;
using namespace carouseltests;

TEST_F(Carousel, BuildsOneEntryALevelBehindTheMaskMonsterAndLocksTheLevelsNotReached)
{
    show();
    auto& entries = screen->getEntries();
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries.front().carouselIndex, -1);
    EXPECT_EQ(entries.front().category, "mask-monster");
    EXPECT_TRUE(entries.front().unlocked);
    for (std::size_t k = 1; k < entries.size(); ++k) {
        const CharacterDescScroll& entry = entries[k];
        EXPECT_EQ(entry.level, static_cast<int>(k));
        EXPECT_EQ(entry.levelNumberText->getString(), std::to_string(k));
        EXPECT_EQ(entry.unlocked, k == 1) << entry.suits.front();
        EXPECT_EQ(entry.lockNode->isVisible(), k != 1) << entry.suits.front();
    }
    EXPECT_EQ(screen->getSelectedIndex(), 0);
    EXPECT_EQ(screen->getSelectedSuitName(), "a1");
    EXPECT_FALSE(screen->isIntroRunning());
    EXPECT_TRUE(screen->areTouchesEnabled());
    EXPECT_FLOAT_EQ(screen->getSelectorZoom(), 1.0f);
    EXPECT_EQ(screen->getTouchWidget()->getParent(), layer(0));
    EXPECT_EQ(screen->getPanelNode()->getParent(), layer(4));
    EXPECT_EQ(screen->getLevelBar().getRequiredPoints(), 100);
}

TEST_F(Carousel, ATapPlaysTheOwnedCharacterAndAStartIsRefusedForALockedOne)
{
    show();
    tapScreen();
    EXPECT_EQ(standIn->count(Msg_Start_Play_Session), 1);
    EXPECT_EQ(UserSettings::getInstance().getStringForKey(CharactersManager::SelectedCharacterKey), "a1");
    EXPECT_EQ(Globals::ActiveCharacterSuit, "a1");

    // Browse to the locked third level and ask again: the lock shakes instead.
    screen->getCarousel()->setContentOffset({offsetForIndex(2), 0.0f}, false);
    step(2);
    ASSERT_EQ(screen->getSelectedIndex(), 2);
    EXPECT_EQ(CharactersManager::getInstance().playerLevel, 3) << "the scores follow the browsed level";
    send(Msg_Controller_Start);
    EXPECT_EQ(standIn->count(Msg_Start_Play_Session), 1);
    EXPECT_NE(screen->getLevelLockedNode()->getParent(), nullptr);
    EXPECT_EQ(UserSettings::getInstance().getStringForKey(CharactersManager::SelectedCharacterKey), "a1");
    step(60);
    EXPECT_EQ(screen->getLevelLockedNode()->getParent(), nullptr) << "the shake ends and the lock returns";
}

TEST_F(Carousel, ATapOutsideWhileItSlidesLetsItComeToRestOnTheNearestEntry)
{
    // A tap outside the carousel stops its slide; early on the first level is nearer, late the second.
    struct Case {
        int framesBeforeTap;
        int restingIndex;
    };
    constexpr float OnEntry = 0.5f; // points
    for (const Case& c : {Case {17, 0}, Case {25, 1}}) {
        show();
        send(Msg_Controller_Right);
        step(c.framesBeforeTap);
        // Half way between the two, so far off either that neither counts as resting.
        const float sliding = screen->getCarousel()->getContentOffset().x;
        ASSERT_GT(std::abs(sliding - offsetForIndex(0)), RestTolerance) << c.framesBeforeTap;
        ASSERT_GT(std::abs(sliding - offsetForIndex(1)), RestTolerance) << c.framesBeforeTap;
        tapScreen();
        step(120);
        EXPECT_EQ(screen->getSelectedIndex(), c.restingIndex) << c.framesBeforeTap;
        EXPECT_NEAR(screen->getCarousel()->getContentOffset().x, offsetForIndex(c.restingIndex), OnEntry)
            << c.framesBeforeTap;
        EXPECT_FALSE(screen->getCarousel()->isAnimatedActionActive()) << c.framesBeforeTap;
        // Start is answered: a run on the open level, the lock's shake on the closed one.
        send(Msg_Controller_Start);
        EXPECT_EQ(standIn->count(Msg_Start_Play_Session), c.restingIndex == 0 ? 1 : 0) << c.framesBeforeTap;
        EXPECT_EQ(screen->getLevelLockedNode()->getParent() != nullptr, c.restingIndex == 1)
            << c.framesBeforeTap;
        center->unregisterHandler(screen.get());
        screen.reset();
        standIn->ids.clear();
    }
}

TEST_F(Carousel, ASuitColumnThatStopsAfterTheCarouselMovedOnLeavesTheCentredEntrySelected)
{
    // The second level is a world of two suits, in a column of their own.
    EntityFactory::addEffectsToMap("headphones", createEffect<Effects>);
    ResourceLibrary::prepareLibrary(); // the worlds' packages
    show({{"a1", character(1, 0, "a1")}, {"headphones", character(2, 100, "headphones", "headphones")},
        {"disco", character(2, 100, "disco", "headphones")}});
    send(Msg_Controller_Right);
    step(120);
    ASSERT_EQ(screen->getSelectedIndex(), 1);
    // The column turns to its next suit, and the carousel leaves for the first level before the
    // column has come to rest.
    send(Msg_Controller_Next_Item);
    send(Msg_Controller_Left);
    step(120);
    ASSERT_EQ(screen->getSelectedIndex(), 0);
    EXPECT_EQ(screen->getSelectedSuitName(), "a1");
    send(Msg_Controller_Start);
    EXPECT_EQ(standIn->count(Msg_Start_Play_Session), 1) << "the first level is open";
    EXPECT_EQ(UserSettings::getInstance().getStringForKey(CharactersManager::SelectedCharacterKey), "a1");
}

TEST_F(Carousel, StartDuringAFillThatOpensALevelWaitsAndTheUnlockPlaysThrough)
{
    show(fourLevels(), {0, 90});
    finishRun(30);
    EXPECT_EQ(screen->getLevelFillingState(), LevelFilling::UnlockAhead);
    EXPECT_FALSE(screen->areTouchesEnabled());
    send(Msg_Controller_Start);
    send(Msg_Controller_Right);
    EXPECT_EQ(standIn->count(Msg_Start_Play_Session), 0) << "the coins must reach the bar first";
    EXPECT_EQ(screen->getPendingLevelPoints(), 30);

    send(Msg_Start_Filling_Level_Bar);
    EXPECT_EQ(screen->getLevelFillingState(), LevelFilling::StarsToUnlock);
    send(Msg_Controller_Start);
    EXPECT_EQ(standIn->count(Msg_Start_Play_Session), 0);
    step(60 * 8);
    CharactersManager& characters = CharactersManager::getInstance();
    EXPECT_EQ(characters.reachedLevel, 2);
    EXPECT_EQ(characters.getCurrentLevelPoints(1), 100) << "what the level needed; the rest is dropped";
    EXPECT_EQ(standIn->count(Msg_Character_Level_Unlocked), 1);
    EXPECT_EQ(standIn->count(Msg_Show_Game_Over_Menu), 1);
    EXPECT_TRUE(screen->getEntries()[2].unlocked);
    EXPECT_EQ(screen->getLevelFillingState(), LevelFilling::Idle);
    EXPECT_TRUE(screen->areTouchesEnabled());
    EXPECT_EQ(standIn->coinsShown, 0);
    EXPECT_EQ(UserSettings::getInstance().getIntegerForKey("coins", -1), 0);
}

TEST_F(Carousel, StartDuringTheUnlockShowWaitsAndThenPlaysTheUnlockedEntry)
{
    show(fourLevels(), {0, 90});
    finishRun(30);
    send(Msg_Start_Filling_Level_Bar);
    for (int frame = 0; frame < 60 * 4 && standIn->count(Msg_Character_Level_Unlocked) == 0; ++frame) {
        step(1);
    }
    ASSERT_EQ(standIn->count(Msg_Character_Level_Unlocked), 1);
    // The filling's end has already set the state back to idle, but the show still runs: its
    // scroll must not be raced by a start from the entry it leaves.
    EXPECT_EQ(screen->getLevelFillingState(), LevelFilling::Idle);
    // Presses through the bar's glow and the scroll, which end about 1.9 s into the show.
    for (int frame = 0; frame < 110; frame += 10) {
        send(Msg_Controller_Start);
        step(10);
    }
    EXPECT_EQ(standIn->count(Msg_Start_Play_Session), 0) << "a start while the show runs";
    step(60 * 4);
    const CharacterDescScroll& unlocked = screen->getEntries()[2];
    EXPECT_EQ(screen->getSelectedIndex(), unlocked.carouselIndex) << "the carousel rests on the opened entry";
    EXPECT_EQ(standIn->count(Msg_Start_Play_Session), 0) << "after the show";
    send(Msg_Controller_Start);
    EXPECT_EQ(standIn->count(Msg_Start_Play_Session), 1);
    EXPECT_EQ(UserSettings::getInstance().getStringForKey(CharactersManager::SelectedCharacterKey),
        unlocked.suits.front());
}

TEST_F(Carousel, FillingCountsTheReachedLevelWhileAnotherIsBrowsed)
{
    // The last level is on show, but the player has reached only the first: the coins still count.
    show(fourLevels(), {0, 40});
    screen->getCarousel()->setContentOffset({offsetForIndex(3), 0.0f}, false);
    step(2);
    ASSERT_EQ(CharactersManager::getInstance().playerLevel, 4);
    finishRun(30);
    send(Msg_Start_Filling_Level_Bar);
    EXPECT_EQ(screen->getLevelFillingState(), LevelFilling::Stars);
    step(60 * 4);
    EXPECT_EQ(CharactersManager::getInstance().getCurrentLevelPoints(1), 70);
    EXPECT_EQ(leftNumber(), "70 ");
}

TEST_F(Carousel, ABrokenOffFillShowsTheFilledLevelsPointsOnce)
{
    show(fourLevels(), {0, 40});
    screen->getCarousel()->setContentOffset({offsetForIndex(2), 0.0f}, false);
    step(2);
    finishRun(30);
    send(Msg_Start_Filling_Level_Bar);
    step(10);
    // Scrolling cuts the filling short: the rest of the points are booked at once.
    screen->getCarousel()->setContentOffset({offsetForIndex(1), 0.0f}, false);
    EXPECT_EQ(screen->getLevelFillingState(), LevelFilling::Idle);
    EXPECT_EQ(leftNumber(), "70 ");
    EXPECT_EQ(screen->getLevelBar().getFlyingStarCount(), 0u);
    step(60 * 3);
    EXPECT_EQ(CharactersManager::getInstance().getCurrentLevelPoints(1), 70) << "handed over exactly once";
    EXPECT_EQ(standIn->coinsShown, 0);
    EXPECT_TRUE(screen->areTouchesEnabled());
}

TEST_F(Carousel, CoinsKeptFromBeforeAnExitSurviveAFillWithNothingPending)
{
    UserSettings::getInstance().setIntegerForKey("coins", 37);
    Globals::CoinsCollected = 37;
    show();
    send(Msg_Start_Filling_Level_Bar);
    EXPECT_EQ(standIn->count(Msg_Level_Bar_Stopped), 1);
    EXPECT_EQ(UserSettings::getInstance().getIntegerForKey("coins", 0), 37);
    EXPECT_EQ(Globals::CoinsCollected, 37);
}

TEST_F(Carousel, OffersOnlyBuiltWorldsAndALevelOfAnotherStillOpensWithoutAnUnlockToShow)
{
    // The second level's world is not in this build; the third's is. Both have carousel scenes, so
    // an entry or a world switch for the second would load what the build lacks and be reported.
    EntityFactory::addEffectsToMap("sleepy", createEffect<Effects>);
    show({{"a1", character(1, 0, "a1")}, {"b2", character(2, 100, "b2", "rainy")},
             {"c3", character(3, 200, "c3", "sleepy")}},
        {0, 90});
    auto& entries = screen->getEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].category, "original");
    EXPECT_EQ(entries[2].category, "sleepy");
    EXPECT_EQ(entries[2].level, 3);
    EXPECT_EQ(entries[2].carouselIndex, 1) << "the offered levels stand side by side";

    // Coins across the first level's threshold open the second level all the same.
    finishRun(30);
    send(Msg_Start_Filling_Level_Bar);
    EXPECT_EQ(screen->getLevelFillingState(), LevelFilling::Stars) << "nothing on the carousel unlocks";
    EXPECT_TRUE(screen->areTouchesEnabled());
    step(60 * 8);
    CharactersManager& characters = CharactersManager::getInstance();
    EXPECT_EQ(characters.reachedLevel, 2);
    EXPECT_EQ(characters.fillingLevel, 2);
    EXPECT_EQ(characters.getCurrentLevelPoints(1), 100);
    EXPECT_EQ(standIn->count(Msg_Character_Level_Unlocked), 1);
    EXPECT_EQ(standIn->count(Msg_Show_Game_Over_Menu), 1) << "the menu held back for the unlock comes in";
    EXPECT_EQ(screen->getLevelFillingState(), LevelFilling::Idle);
    EXPECT_TRUE(screen->areTouchesEnabled());
    EXPECT_FALSE(entries[2].unlocked);
    EXPECT_EQ(screen->getSelectedIndex(), 0);
    EXPECT_EQ(leftNumber(), "0 ") << "the bar moved on to the level now filling";
    EXPECT_EQ(screen->getLevelBar().getRequiredPoints(), 200);
    for (const std::string& loaded : screen->getLoadedCategories()) {
        EXPECT_NE(loaded, "rainy");
    }

    // The next run's coins go to the second level, and play goes on with the first world.
    finishRun(20);
    send(Msg_Start_Filling_Level_Bar);
    step(60 * 4);
    EXPECT_EQ(characters.getCurrentLevelPoints(2), 20);
    EXPECT_EQ(leftNumber(), "20 ");
    tapScreen();
    EXPECT_EQ(standIn->count(Msg_Start_Play_Session), 1);
}

TEST_F(Carousel, ARestWhileAWorldLoadsStillBringsTheWorldOfTheRestingEntry)
{
    EntityFactory::addEffectsToMap("headphones", createEffect<Effects>);
    ResourceLibrary::prepareLibrary(); // the worlds' packages
    show({{"a1", character(1, 0, "a1")}, {"b2", character(2, 100, "b2", "headphones")}});
    ScrollPageView* carousel = screen->getCarousel();
    // The countdown of a rest on the second world has run out and its world starts to load...
    carousel->setContentOffset({offsetForIndex(1), 0.0f}, false);
    ASSERT_EQ(screen->getSelectedIndex(), 1);
    screen->makeTransitionToSuitCategory("headphones");
    // ...when the player is quicker and the carousel rests on the first again.
    carousel->setContentOffset({offsetForIndex(0), 0.0f}, false);
    screen->scrollViewDidStop(carousel);
    ASSERT_EQ(screen->getSelectedIndex(), 0);
    for (int frame = 0; frame < 60 * 2; ++frame) {
        test::finishLoads();
        step(1);
    }
    ASSERT_FALSE(screen->getLoadedCategories().empty());
    EXPECT_EQ(screen->getLoadedCategories().back(), "original") << "the world stayed that of the entry left";
    EXPECT_EQ(screen->getTransitionTimer(), 0.0f);
}

TEST_F(Carousel, AGameWithoutLevelsShowsABarWithNothingToFill)
{
    show({{"a1", eng::ValueMap {{"category", std::string("original")}}}});
    CharacterLevelBar& bar = screen->getLevelBar();
    bar.assignPlayerLevel(1);
    EXPECT_EQ(bar.getShownPoints(), 0);
    EXPECT_GE(bar.getRequiredPoints(), 1);
    EXPECT_FALSE(bar.getLockIcon()->isVisible());
    EXPECT_TRUE(std::isfinite(bar.getBarPercent()));
}

// The words lie on a grey copy of themselves: fading or growing with the bar (as a locked level's
// pulse grows it), the two go together, and no second pair of words shows beside the first.
TEST_F(Carousel, TheLevelUpWordsFadeAndGrowWithTheirBar)
{
    show();
    CharacterLevelBar& bar = screen->getLevelBar();
    LayeredText* words = bar.getLevelUpText();
    ASSERT_NE(words, nullptr);
    eng::ui::Text* back = words->getBackLayer();
    ASSERT_NE(back, nullptr);
    for (const std::uint8_t opacity : {0, 128, 255}) {
        bar.setOpacity(opacity);
        EXPECT_EQ(back->getVirtualRenderer()->getDisplayedOpacity(), opacity);
        EXPECT_EQ(words->getVirtualRenderer()->getDisplayedOpacity(), opacity);
    }
    const eng::Vec2 offset = words->getPosition();
    for (const float scale : {1.1f, 1.0f}) {
        bar.setBarScale(scale, scale);
        EXPECT_FLOAT_EQ(back->getScaleX(), scale) << "the grey words grow with the bar";
        EXPECT_FLOAT_EQ(words->getScaleX(), 1.0f) << "the front words grow with the grey ones alone";
        EXPECT_EQ(words->getPosition(), offset);
    }
}

TEST_F(Carousel, ThePulledMaskMonsterReactsOnceAndTheCarouselSpringsBack)
{
    show();
    ScrollPageView* carousel = screen->getCarousel();
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    // A drag to the right along the carousel band pulls the creature into the middle.
    const eng::Vec2 from {200.0f, 200.0f};
    dispatcher->dispatchTouches(eng::TouchPhase::Began, {{0, from}});
    for (int i = 1; i <= 30 && !screen->isMaskMonsterAnimating(); ++i) {
        dispatcher->dispatchTouches(eng::TouchPhase::Moved, {{0, from + eng::Vec2 {8.0f * i, 0.0f}}});
        step(1);
    }
    EXPECT_TRUE(screen->isMaskMonsterAnimating());
    EXPECT_GE(screen->getMaskMonsterFrame(), 14);
    dispatcher->dispatchTouches(eng::TouchPhase::Ended, {{0, from + eng::Vec2 {240.0f, 0.0f}}});
    step(90);
    EXPECT_FALSE(screen->isMaskMonsterAnimating());
    EXPECT_EQ(screen->getMaskMonsterFrame(), 0);
    EXPECT_TRUE(carousel->inputEnabled);
    // It comes to rest on a world, which is the selection; the creature never is.
    const float rest = carousel->getContentOffset().x;
    EXPECT_NEAR(rest, offsetForIndex(screen->getSelectedIndex()), 1.0f);
    EXPECT_GE(screen->getSelectedIndex(), 0);
}
} // namespace
} // namespace kz2

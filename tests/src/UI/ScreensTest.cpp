/*
 * Drives the score card, the menu column, the banners and the interface manager through their own
 * calls and messages, then checks the labels, positions, settings and broadcasts that result.
 * Timed behaviour is reached by stepping a number of frames, 60 to the second, so the step counts
 * depend on the delays they must outlast. Globals, settings and singletons are shared with other
 * checks, so several tests save a value first and put it back last.
 */
#include "ScreensFixture.h"

namespace kz2 {
namespace {

using namespace screentests;

TEST_F(Screens, TheScoreCardFindsItsNodesAndCentresTheScoreWhenItsLeadingDigitChanges)
{
    ScorecardController card;
    card.loadAssets();
    card.prepare(stage.get());
    ASSERT_NE(card.getScoreLabel(), nullptr);
    ASSERT_NE(card.getHighScoreLabel(), nullptr);
    ASSERT_NE(card.getCoinsLabel(), nullptr);
    ASSERT_NE(card.getCoinsOval(), nullptr);
    ASSERT_NE(card.getPauseButton(), nullptr);

    // A score of 0 has no logarithm: its label must still land at a finite place.
    card.setScoreLabelValue(0, true);
    EXPECT_TRUE(std::isfinite(card.getScoreLabel()->getPositionX()));
    EXPECT_EQ(leadingDigit(0), 0);
    EXPECT_EQ(leadingDigit(7300), 7);

    card.setScoreLabelValue(99, true);
    const float at99 = card.getScoreLabel()->getPositionX();
    // Unlike the calls above, this one passes false, so the label has to move because of the
    // number itself: 99 to 100 changes the leading digit from 9 to 1.
    card.setScoreLabelValue(100, false);
    const float width = card.getScoreLabel()->getContentSize().width;
    EXPECT_LT(card.getScoreLabel()->getPositionX(), at99) << "a new digit re-centres at once";
    // The label stands left of its origin by half its width, scaled by 0.87: a width of 100 would
    // give -43.5.
    EXPECT_NEAR(card.getScoreLabel()->getPositionX(), -width / 2.0f * (0.85f + 0.02f), 0.01f);
}

TEST_F(Screens, TheHighScoreOvalAndTheCoinsOvalGrowWithTheirNumbers)
{
    // Stored before the card is prepared, because preparing is what reads the number into the
    // label.
    UserSettings::getInstance().setIntegerForKey("coins", 42);
    ScorecardController card;
    card.loadAssets();
    card.prepare(stage.get());
    EXPECT_EQ(card.getCoinsLabel()->getString(), "42") << "a new scene shows the stored coins";
    card.setCoins(0);
    EXPECT_EQ(card.getCoinsLabel()->getString(), "42") << "no coins yet shows the stored ones";
    const float twoDigits = card.getCoinsOval()->getContentSize().width;
    card.setCoins(1234);
    EXPECT_EQ(card.getCoinsLabel()->getString(), "1234");
    // Going from 42 to 1234 adds two digits, each 22 points wide before the label's scale: at a
    // scale of 0.5 the oval would grow by 22.
    EXPECT_NEAR(card.getCoinsOval()->getContentSize().width - twoDigits,
        2 * 22.0f * card.getCoinsLabel()->getScale(), 0.01f);

    card.setHighScore(5, true);
    // The formula used for six digits would give 20 + 44 = 64 here, so 80 is a lower limit on the
    // width.
    EXPECT_FLOAT_EQ(card.getHighScoreOval()->getContentSize().width, 80.0f);
    card.setHighScore(123456, true);
    // Six digits come to 120 + 44 = 164.
    EXPECT_FLOAT_EQ(card.getHighScoreOval()->getContentSize().width, 20.0f * 6 + 44.0f);
}

TEST_F(Screens, TheBestScoreNoticeComesOncePerRunAndOnlyPastAnEarlierBest)
{
    Globals::ScoreCoefficient = 0.1f;
    const std::int32_t savedBest = Globals::HighScore;
    ScorecardController card;
    card.loadAssets();
    card.prepare(stage.get());
    struct Case {
        std::int32_t earlierBest;
        std::int32_t score;
        bool shown;
    };
    // With no earlier best, even 500 brings no notice; against a best of 200, 100 falls short and
    // 300 passes it.
    for (const Case& c : {Case {0, 500, false}, Case {200, 100, false}, Case {200, 300, true}}) {
        Globals::HighScore = c.earlierBest;
        Message finished(Msg_Game_Finished);
        // All cases share one card, so the end of a run is announced before each to start it
        // afresh.
        card.handleMessage(finished);
        card.setHighScore(c.earlierBest, true);
        card.setScore(c.score);
        EXPECT_EQ(card.isBestScoreNoticeShown(), c.shown) << c.earlierBest << " then " << c.score;
    }
    Globals::HighScore = savedBest;
}

TEST_F(Screens, TheCarouselsLevelBringsItsBestAndTheLastRunsScoreOnceItChanges)
{
    UserSettings& settings = UserSettings::getInstance();
    // Both lists are emptied in the settings before loadData, so the service starts without scores
    // that earlier checks left.
    settings.setValueMapForKey(ScoresManager::BestListsKey, {});
    settings.setValueMapForKey(ScoresManager::RecentListsKey, {});
    ScoresManager& scores = ScoresManager::getInstance();
    scores.loadData();
    CharactersManager& characters = CharactersManager::getInstance();
    const std::int32_t savedLevel = characters.playerLevel;
    const std::int32_t savedBest = Globals::HighScore;
    const std::int32_t savedScore = Globals::Score;
    // A score is filed under the level current at that moment. Level 1 is played second, which
    // makes its 300 the last run.
    characters.playerLevel = 2;
    scores.addNewLocalScore(700);
    characters.playerLevel = 1;
    scores.addNewLocalScore(300);

    ScorecardController card;
    card.loadAssets();
    card.prepare(stage.get());
    // Takes no argument: the card reads the level from the characters manager, so playerLevel must
    // be set before the call.
    card.onSelectorUpdate();
    EXPECT_EQ(card.getHighScoreLabel()->getString(), "300");
    EXPECT_EQ(card.getScoreLabel()->getString(), "300") << "the last run was at this level";
    EXPECT_EQ(Globals::Score, 300);

    // Browsing on: the other level's best, and no last run there.
    characters.playerLevel = 2;
    card.onSelectorUpdate();
    EXPECT_EQ(card.getHighScoreLabel()->getString(), "700");
    EXPECT_EQ(Globals::HighScore, 700);
    EXPECT_EQ(card.getScoreLabel()->getString(), "0");
    EXPECT_EQ(Globals::Score, 0);

    // Scroll steps that stay on the level leave what the card shows alone.
    card.setScore(1234);
    card.onSelectorUpdate();
    EXPECT_EQ(card.getScoreLabel()->getString(), "1234");
    EXPECT_EQ(card.getHighScoreLabel()->getString(), "1234");
    characters.playerLevel = savedLevel;
    Globals::HighScore = savedBest;
    Globals::Score = savedScore;
}

TEST_F(Screens, TheMenuColumnStandsAt295405And515AndItsHeightFollowsTheScreen)
{
    GameOverMenuController menu;
    menu.loadAssets();
    // The rows are 110 apart, the same as the clickable height checked below, so neighbouring
    // touch areas meet without overlapping.
    const float rows[] = {295.0f, 405.0f, 515.0f};
    const GameOverMenuController::ButtonIndex order[] = {GameOverMenuController::OptionsIndex,
        GameOverMenuController::ScoresIndex, GameOverMenuController::SoundIndex};
    for (int i = 0; i < 3; ++i) {
        const auto* def = menu.getButton(order[i]);
        ASSERT_NE(def, nullptr);
        ASSERT_TRUE(def->button);
        EXPECT_FLOAT_EQ(def->button->getPositionY(), rows[i]);
        EXPECT_FLOAT_EQ(def->button->getClickableArea().height, 110.0f);
        EXPECT_FLOAT_EQ(def->button->getRenderScale(), 1.0f);
    }
    // The options button keeps its row in the column although its node is hidden.
    EXPECT_FALSE(menu.getButton(GameOverMenuController::OptionsIndex)->buttonNode->isVisible());
    EXPECT_FLOAT_EQ(GameOverMenuController::restingY(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(GameOverMenuController::restingY(1.5f), 17.0f);
    // Against the 590 expected below for a coefficient of 1, 1.5 adds 33.5 to the height, and the
    // column rests 17 higher, about half of that.
    EXPECT_FLOAT_EQ(GameOverMenuController::menuHeight(1.5f), 623.5f);
    // A query sent as a message: the menu writes its answer over the 0 it carries.
    MsgWithFloat height(Msg_Get_Game_Over_Menu_Height, 0.0f);
    Globals::DeviceScreenCoefficient = 1.0f;
    menu.handleMessage(height);
    Globals::DeviceScreenCoefficient = 0.0f;
    EXPECT_FLOAT_EQ(height.value, 590.0f);
}

TEST_F(Screens, TheSoundButtonSwitchesTheSettingAndTheScoresButtonWaitsForTheSlide)
{
    UserSettings::getInstance().setBoolForKey("soundOn", true);
    GameOverMenuController menu;
    menu.loadAssets();
    menu.prepare(stage.get(), EntityId {});
    eng::Node* sound = menu.getButton(GameOverMenuController::SoundIndex)->button.get();
    eng::Node* scores = menu.getButton(GameOverMenuController::ScoresIndex)->button.get();

    menu.onButtonClickEvent(sound);
    // The fallback is the opposite of the expected value, here and after the second click, so a
    // setting that was never written fails the check.
    EXPECT_FALSE(UserSettings::getInstance().getBoolForKey("soundOn", true));
    EXPECT_EQ(listener.count(Msg_Sound_Off), 1);
    menu.onButtonClickEvent(sound);
    EXPECT_TRUE(UserSettings::getInstance().getBoolForKey("soundOn", false));
    EXPECT_EQ(listener.count(Msg_Sound_On), 1);

    menu.animateIntoViewWithDelay(0.1f, true);
    menu.onButtonClickEvent(scores);
    EXPECT_EQ(listener.count(Msg_Show_Scores), 0) << "ignored while the column slides in";
    EXPECT_EQ(listener.count(Msg_Show_End_Game), 0);
    step(13); // past 0.2 s: the sound button starts and the end of the run goes on
    EXPECT_EQ(listener.count(Msg_Show_End_Game), 1);
    // With the 13 frames before, 53 have run, nearly 0.9 s; the slide is over and the same click
    // now gets through.
    step(40);
    menu.onButtonClickEvent(scores);
    EXPECT_EQ(listener.count(Msg_Show_Scores), 1);
}

TEST_F(Screens, StandardBannersStackAboveTheFirstAndWrapBelowItNearTheTop)
{
    LiveNotificationsManager banners;
    banners.setParentNode(stage.get());
    const float height = eng::Director::getInstance()->getVisibleSize().height;
    const float start = height - 250.0f;
    std::vector<float> placed;
    for (int i = 0; i < 5; ++i) {
        eng::Node* banner = eng::Node::create();
        banner->setContentSize({200.0f, 50.0f});
        MsgPostLiveNotification post(banner, 2.0f, "", 0);
        banners.handleMessage(post);
        // Read before any frame runs, so posting alone must settle the banner's height on the
        // screen.
        placed.push_back(banners.standardHolders().back().node->getPositionY());
    }
    ASSERT_EQ(banners.standardHolders().size(), 5u) << "anonymous banners never share a holder";
    // Above the first while they fit under the top limit (200 points above the start), then below.
    const std::vector<float> expected = {start, start + 51.0f, start + 102.0f, start - 50.0f, start - 101.0f};
    // Each banner takes its 50 points and a gap of 1. The third ends at 102 + 50 = 152 above the
    // start; a fourth there would reach 153 + 50 = 203, past the 200 limit, so it goes directly
    // below the first, and the fifth 51 lower.
    EXPECT_EQ(placed, expected);
    // 200 frames are about 3.3 s, a little more than a banner's whole stay.
    step(3 * 60 + 20);
    EXPECT_TRUE(banners.standardHolders().empty()) << "each slides out after its 3 s";
}

TEST_F(Screens, APersistentBannerChangesItsTextAndLeavesOnlyWhenDismissed)
{
    LiveNotificationsManager banners;
    banners.setParentNode(stage.get());
    // A duration of 0 makes the banner persistent, and 77 is the id by which the update and the
    // dismissal find it.
    MsgPostLiveNotification post(
        createLiveNotificationBanner("original/gold-coin.png", "3 of 5"), 0.0f, "", 77);
    banners.handleMessage(post);
    ASSERT_EQ(banners.persistentHolders().size(), 1u);
    eng::Node* holder = banners.persistentHolders().front().node.get();
    MsgUpdateLiveNotification update("4 of 5", 77);
    banners.handleMessage(update);
    // Searched from the holder fetched before the update, so the new text must appear in the same
    // banner, not in a replacement.
    auto* text = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("NotificationText", holder));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "4 of 5");
    step(10 * 60);
    EXPECT_EQ(banners.persistentHolders().size(), 1u);
    MsgDismissLiveNotification dismiss(77);
    banners.handleMessage(dismiss);
    // The second dismissal finds no banner with that id and must pass quietly. No frame runs
    // before the check, so the holder has to leave the list during the call.
    banners.handleMessage(dismiss);
    EXPECT_TRUE(banners.persistentHolders().empty());
}

TEST_F(Screens, OnlySceneCoinsCountIntoTheRunAndGoldIsStoredWithABanner)
{
    UserInterfaceManager& interface = UserInterfaceManager::getInstance();
    interface.loadData();
    // The manager is a singleton; banners still waiting from earlier checks would upset the count
    // below.
    interface.clearLiveNotifications();
    Globals::CoinsCollected = 3;
    // The next entity type after the coin stands for any other item: its amount of 5 must not
    // reach the run's coins.
    MsgItemCollected gem(static_cast<std::int32_t>(EntityType::SceneCoin) + 1, "ruby", 5);
    interface.handleMessage(gem);
    EXPECT_EQ(Globals::CoinsCollected, 3);
    MsgItemCollected coins(static_cast<std::int32_t>(EntityType::SceneCoin), "", 2);
    interface.handleMessage(coins);
    EXPECT_EQ(Globals::CoinsCollected, 5);

    UserSettings& settings = UserSettings::getInstance();
    // The stored gold may not be zero, so the check compares with this starting amount: 1 + 50
    // adds 51.
    const int gold = settings.getIntegerForKey("gold", 0);
    for (int amount : {1, 50}) {
        MsgWithInt add(Msg_Add_Gold, amount);
        interface.handleMessage(add);
    }
    EXPECT_EQ(settings.getIntegerForKey("gold", 0), gold + 51);
    const auto& posted = interface.pendingLiveNotifications();
    // Two additions give two banners, each with its own amount, not one banner with the sum.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].text, "+1");
    EXPECT_EQ(posted[1].text, "+50");
    // Leaves the shared manager and the run's coin count empty for the checks that follow.
    interface.clearLiveNotifications();
    Globals::CoinsCollected = 0;
}

} // namespace
} // namespace kz2

#include "CardsTestSupport.h"
#include "Components/Boosters/SceneCollectibles.h"
#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "EngineExt/NodeHelpers.h"
#include "Input/EventDispatcher.h"
#include "Managers/CharactersManager.h"
#include "Managers/ScoresManager.h"
#include "Platform/PlatformMessages.h"
#include "Render/TextureCache.h"
#include "Storage/EncryptedValueMap.h"
#include "UI/BottomBand.h"
#include "UI/EndGameCardManager.h"
#include "UI/GameOverMenuController.h"
#include "UI/LiveNotifications.h"
#include "UI/NewsCardProvider.h"
#include "UI/ScorecardController.h"
#include "UI/UserInterfaceManager.h"
#include "Utils/Hash.h"
#include "Widgets/Button.h"
#include "Widgets/Text.h"
#include "support/OwnDataFolder.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <thread>

namespace kz2 {
namespace {

// Records the ids of the broadcasts it hears.
// Records the ids of the broadcasts it hears, and answers the ad status and shows as a platform would.
class Listener : public MessageHandler {
public:
    void handleMessage(Message& message) override
    {
        ids.push_back(message.id);
        if (auto* status = message.as<MsgAdStatus>()) {
            status->adTypesAvailable = adTypesAvailable;
        } else if (const auto* alert = message.as<MsgShowAlertDialog>()) {
            alerts.push_back(alert->message);
        } else if (const auto* link = message.as<MsgPlatformText>();
                   link && message.id == Msg_Open_News_Link) {
            links.push_back(link->text);
        }
    }
    int count(std::int32_t id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }
    std::vector<std::int32_t> ids;
    std::int32_t adTypesAvailable = 0;
    std::vector<std::string> alerts;
    std::vector<std::string> links;
};

// A finger on the middle of a widget that stands on the running scene.
void tapWidget(eng::Node* widget)
{
    const eng::Vec2 at = widget->convertToWorldSpace(
        {widget->getContentSize().width / 2.0f, widget->getContentSize().height / 2.0f});
    eng::EventDispatcher* touches = eng::Director::getInstance()->getEventDispatcher();
    touches->dispatchTouches(eng::TouchPhase::Began, {{0, at}});
    touches->dispatchTouches(eng::TouchPhase::Ended, {{0, at}});
}

// A one-button card scene, as the prize and video cards are laid out.
std::string buttonCard(const char* button)
{
    return std::string(R"({"format": "kz2-scene", "version": 1, "root": {"type": "node", "name": "card",
        "size": [300, 120], "children": [{"type": "button", "name": ")")
        + button + R"(", "normal": "original/gold-coin.png", "position": [150, 60]}]}})";
}

class Screens : public cardtests::CardsTest {
protected:
    void SetUp() override
    {
        // The screens write settings: each check starts from none in a folder of its own. The folders
        // stay until the process ends: the engine's key-value store keeps the folder it was first
        // opened in, and the later checks of the process write there too.
        static int checks = 0;
        folder = test::ownDataFolder() / ("screens-" + std::to_string(++checks));
        std::filesystem::create_directories(folder);
        savedWritable = eng::FileUtils::getInstance().getWritablePath();
        eng::FileUtils::getInstance().setWritablePath(folder.string() + "/");
        cardtests::CardsTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        for (const char* name : {"scorecard6", "gameoverbuttons_vert_3b2", "livenotification2", "prizecard",
                 "videoadcard", "genericsuitcard"}) {
            SceneFileCache::getInstance().remove(name);
        }
        center = std::make_unique<NotificationCenter>();
        previous = getGlobalNotificationCenter();
        setGlobalNotificationCenter(center.get());
        center->registerHandler(&listener);
    }
    void TearDown() override
    {
        if (center) {
            setGlobalNotificationCenter(previous);
        }
        cardtests::CardsTest::TearDown();
        eng::FileUtils::getInstance().setWritablePath(savedWritable);
    }

    std::unique_ptr<NotificationCenter> center;
    NotificationCenter* previous = nullptr;
    Listener listener;
    std::filesystem::path folder;
    std::string savedWritable;
};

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
    card.setScoreLabelValue(100, false);
    const float width = card.getScoreLabel()->getContentSize().width;
    EXPECT_LT(card.getScoreLabel()->getPositionX(), at99) << "a new digit re-centres at once";
    EXPECT_NEAR(card.getScoreLabel()->getPositionX(), -width / 2.0f * (0.85f + 0.02f), 0.01f);
}

TEST_F(Screens, TheHighScoreOvalAndTheCoinsOvalGrowWithTheirNumbers)
{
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
    EXPECT_NEAR(card.getCoinsOval()->getContentSize().width - twoDigits,
        2 * 22.0f * card.getCoinsLabel()->getScale(), 0.01f);

    card.setHighScore(5, true);
    EXPECT_FLOAT_EQ(card.getHighScoreOval()->getContentSize().width, 80.0f);
    card.setHighScore(123456, true);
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
    for (const Case& c : {Case {0, 500, false}, Case {200, 100, false}, Case {200, 300, true}}) {
        Globals::HighScore = c.earlierBest;
        Message finished(Msg_Game_Finished);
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
    settings.setValueMapForKey(ScoresManager::BestListsKey, {});
    settings.setValueMapForKey(ScoresManager::RecentListsKey, {});
    ScoresManager& scores = ScoresManager::getInstance();
    scores.loadData();
    CharactersManager& characters = CharactersManager::getInstance();
    const std::int32_t savedLevel = characters.playerLevel;
    const std::int32_t savedBest = Globals::HighScore;
    const std::int32_t savedScore = Globals::Score;
    characters.playerLevel = 2;
    scores.addNewLocalScore(700);
    characters.playerLevel = 1;
    scores.addNewLocalScore(300);

    ScorecardController card;
    card.loadAssets();
    card.prepare(stage.get());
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
    EXPECT_FALSE(menu.getButton(GameOverMenuController::OptionsIndex)->buttonNode->isVisible());
    EXPECT_FLOAT_EQ(GameOverMenuController::restingY(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(GameOverMenuController::restingY(1.5f), 17.0f);
    EXPECT_FLOAT_EQ(GameOverMenuController::menuHeight(1.5f), 623.5f);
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
        placed.push_back(banners.standardHolders().back().node->getPositionY());
    }
    ASSERT_EQ(banners.standardHolders().size(), 5u) << "anonymous banners never share a holder";
    // Above the first while they fit under the top limit (200 points above the start), then below.
    const std::vector<float> expected = {start, start + 51.0f, start + 102.0f, start - 50.0f, start - 101.0f};
    EXPECT_EQ(placed, expected);
    step(3 * 60 + 20);
    EXPECT_TRUE(banners.standardHolders().empty()) << "each slides out after its 3 s";
}

TEST_F(Screens, APersistentBannerChangesItsTextAndLeavesOnlyWhenDismissed)
{
    LiveNotificationsManager banners;
    banners.setParentNode(stage.get());
    MsgPostLiveNotification post(
        createLiveNotificationBanner("original/gold-coin.png", "3 of 5"), 0.0f, "", 77);
    banners.handleMessage(post);
    ASSERT_EQ(banners.persistentHolders().size(), 1u);
    eng::Node* holder = banners.persistentHolders().front().node.get();
    MsgUpdateLiveNotification update("4 of 5", 77);
    banners.handleMessage(update);
    auto* text = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("NotificationText", holder));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "4 of 5");
    step(10 * 60);
    EXPECT_EQ(banners.persistentHolders().size(), 1u);
    MsgDismissLiveNotification dismiss(77);
    banners.handleMessage(dismiss);
    banners.handleMessage(dismiss);
    EXPECT_TRUE(banners.persistentHolders().empty());
}

TEST_F(Screens, OnlySceneCoinsCountIntoTheRunAndGoldIsStoredWithABanner)
{
    UserInterfaceManager& interface = UserInterfaceManager::getInstance();
    interface.loadData();
    interface.clearLiveNotifications();
    Globals::CoinsCollected = 3;
    MsgItemCollected gem(static_cast<std::int32_t>(EntityType::SceneCoin) + 1, "ruby", 5);
    interface.handleMessage(gem);
    EXPECT_EQ(Globals::CoinsCollected, 3);
    MsgItemCollected coins(static_cast<std::int32_t>(EntityType::SceneCoin), "", 2);
    interface.handleMessage(coins);
    EXPECT_EQ(Globals::CoinsCollected, 5);

    UserSettings& settings = UserSettings::getInstance();
    const int gold = settings.getIntegerForKey("gold", 0);
    for (int amount : {1, 50}) {
        MsgWithInt add(Msg_Add_Gold, amount);
        interface.handleMessage(add);
    }
    EXPECT_EQ(settings.getIntegerForKey("gold", 0), gold + 51);
    const auto& posted = interface.pendingLiveNotifications();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].text, "+1");
    EXPECT_EQ(posted[1].text, "+50");
    interface.clearLiveNotifications();
    Globals::CoinsCollected = 0;
}

TEST_F(Screens, TheCardColumnDropsTheLeastCardsUntilALayoutFitsAndKeepsOneCardAnIdentifier)
{
    struct Case {
        const char* mix;
        std::vector<std::pair<std::int32_t, float>> offers; // size, priority
        std::vector<float> placedFractions; // of the screen height + 100, in placing order
    };
    constexpr std::int32_t L = EndGameCardManager::LargeCard;
    constexpr std::int32_t S = EndGameCardManager::SmallCard;
    const std::vector<Case> cases {
        {"large and small", {{L, 0.7f}, {S, 0.5f}}, {0.54f, 0.38f}},
        {"a large and three small lose the small one least wanted",
            {{L, 0.9f}, {S, 0.8f}, {S, 0.6f}, {S, 0.1f}}, {0.54f, 0.38f, 0.23f}},
        {"a large and three small lose the large one when it matters least",
            {{L, 0.05f}, {S, 0.8f}, {S, 0.6f}, {S, 0.7f}}, {0.68f, 0.53f, 0.38f}},
        {"two large have the key of one small card and show nothing", {{L, 0.5f}, {L, 0.6f}}, {}},
        {"five small keep four", {{S, 0.1f}, {S, 0.2f}, {S, 0.3f}, {S, 0.4f}, {S, 0.5f}},
            {0.69f, 0.54f, 0.39f, 0.24f}},
    };
    const float height = eng::Director::getInstance()->getVisibleSize().height + 100.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mix);
        EndGameCardManager cards;
        cards.loadAssets();
        cards.prepare(stage.get());
        std::uint64_t id = 1;
        for (const auto& [size, priority] : c.offers) {
            cards.addCard(eng::Node::create(), size, priority, id++);
        }
        cards.animateCardsIntoView();
        EXPECT_TRUE(cards.cards().empty());
        ASSERT_EQ(cards.shownCards().size(), c.placedFractions.size());
        step(30);
        for (std::size_t i = 0; i < c.placedFractions.size(); ++i) {
            EXPECT_FLOAT_EQ(cards.shownCards()[i]->getPositionX(), 0.0f);
            EXPECT_NEAR(cards.shownCards()[i]->getPositionY(), height * c.placedFractions[i], 0.01f);
        }
        stage->removeAllChildren();
    }

    EndGameCardManager cards;
    eng::RefPtr<eng::Node> first = eng::Node::create();
    const auto held = first->referenceCount();
    cards.addCard(first.get(), S, 1.5f, 9);
    cards.addCard(eng::Node::create(), L, -0.2f, 9);
    ASSERT_EQ(cards.cards().size(), 1u) << "a new card replaces the one with its identifier";
    EXPECT_EQ(first->referenceCount(), held) << "and lets the old node go";
    EXPECT_FLOAT_EQ(cards.cards().front().priority, 0.0f);
    cards.addCard(first.get(), S, 1.5f, 10);
    EXPECT_FLOAT_EQ(cards.cards().back().priority, 1.0f);
    EXPECT_TRUE(cards.containsCardWithIdentifier(9));
    EXPECT_EQ(cards.getNextLargeCard(nullptr), cards.cards().front().node.get());
    EXPECT_EQ(cards.getNextSmallCard(nullptr), first.get());
    EXPECT_EQ(cards.getNextSmallCard(first.get()), nullptr);
    EXPECT_EQ(cards.getNextLargeCard(stage.get()), nullptr) << "a node that was never offered";
    cards.clear();
    EXPECT_FALSE(cards.containsCardWithIdentifier(9));
}

TEST_F(Screens, ShownCardsLeaveWithTheirSceneAndComeBackFromTheLeft)
{
    EndGameCardManager cards;
    cards.loadAssets();
    eng::RefPtr<eng::Node> oldLayer = eng::Node::create();
    stage->addChild(oldLayer.get());
    cards.prepare(oldLayer.get());
    cards.addCard(eng::Node::create(), EndGameCardManager::SmallCard, 0.5f, 1);
    cards.animateCardsIntoView();
    step(30);
    ASSERT_EQ(cards.shownCards().size(), 1u);
    cards.animateCardsHide();
    step(40);
    EXPECT_FLOAT_EQ(cards.shownCards().front()->getPositionX(), 640.0f);
    cards.animateCardsShow();
    step(40);
    EXPECT_FLOAT_EQ(cards.shownCards().front()->getPositionX(), 0.0f);

    // The old scene goes, and with it its layer and cards; the menus of the new one must not reach them.
    cards.prepare(stage.get());
    oldLayer->removeFromParent();
    oldLayer = nullptr;
    EXPECT_TRUE(cards.shownCards().empty());
    cards.setVisible(false);
    cards.animateCardsHide();
}

TEST_F(Screens, TheGameOverCardsOfferThePrizeMachineForGoldAndAVideoWhenOneIsReady)
{
    SceneFileCache& scenes = SceneFileCache::getInstance();
    scenes.addSceneNodeWithFileContent("prizecard", buttonCard("PrizeMachineButton"));
    scenes.addSceneNodeWithFileContent("videoadcard", buttonCard("WatchVideoButton"));
    UserInterfaceManager& interface = UserInterfaceManager::getInstance();
    interface.loadData();
    EndGameCardManager& cards = *interface.getEndGameCards();
    cards.prepare(stage.get());
    UserSettings& settings = UserSettings::getInstance();
    const int gold = settings.getIntegerForKey("gold", 0);

    settings.setIntegerForKey("gold", 99);
    interface.addGameOverCards();
    EXPECT_TRUE(cards.shownCards().empty()) << "no gold for the machine and no video";

    settings.setIntegerForKey("gold", 100);
    listener.adTypesAvailable = 4;
    interface.addGameOverCards();
    ASSERT_EQ(cards.shownCards().size(), 2u);
    step(30);
    const float height = eng::Director::getInstance()->getVisibleSize().height + 100.0f;
    EXPECT_NEAR(cards.shownCards()[0]->getPositionY(), height * 0.53f, 0.01f) << "the machine first";
    auto* prize = dynamic_cast<eng::ui::Button*>(
        findFirstNodeWithName("PrizeMachineButton", cards.shownCards()[0].get()));
    auto* video = dynamic_cast<eng::ui::Button*>(
        findFirstNodeWithName("WatchVideoButton", cards.shownCards()[1].get()));
    ASSERT_NE(prize, nullptr);
    ASSERT_NE(video, nullptr);

    tapWidget(prize);
    tapWidget(prize);
    EXPECT_EQ(listener.count(Msg_Open_Prize_Machine), 1) << "the button rests after a click";
    step(35);
    tapWidget(prize);
    EXPECT_EQ(listener.count(Msg_Open_Prize_Machine), 2);

    tapWidget(video);
    EXPECT_EQ(listener.count(Msg_Show_Ad), 1);
    ASSERT_EQ(listener.alerts.size(), 1u) << "no ad came, so the player is told";
    EXPECT_EQ(listener.alerts.front(), "Advertisement is not yet ready - still loading");
    EXPECT_FALSE(video->isVisible());
    EXPECT_FALSE(video->isEnabled());
    settings.setIntegerForKey("gold", gold);
}

TEST_F(Screens, TheSuitCardIsASmallOfferUnderItsName)
{
    SceneFileCache::getInstance().addSceneNodeWithFileContent("genericsuitcard",
        R"({"format": "kz2-scene", "version": 1, "root": {"type": "node", "name": "card", "children": [
            {"type": "textWidget", "name": "SuitTitleLabel", "text": ""},
            {"type": "textWidget", "name": "DiscoverLabel", "text": "old"}]}})");
    struct Offers : MessageHandler {
        void handleMessage(Message& message) override { cards.handleMessage(message); }
        EndGameCardManager cards;
    } offers;
    center->registerHandler(&offers);
    addCharacterCard("diver", 3.0f);
    ASSERT_EQ(offers.cards.cards().size(), 1u);
    const EndGameCardManager::CardDesc& card = offers.cards.cards().front();
    EXPECT_EQ(card.size, EndGameCardManager::SmallCard);
    EXPECT_FLOAT_EQ(card.priority, 0.5f);
    EXPECT_EQ(card.identifier, sdbm("diver"));
    auto* title = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("SuitTitleLabel", card.node.get()));
    auto* discover = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("DiscoverLabel", card.node.get()));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(discover, nullptr);
    EXPECT_EQ(title->getString(), "don't drown, get diver suit!");
    EXPECT_EQ(discover->getString(), "");
    center->unregisterHandler(&offers);
}

TEST_F(Screens, ANewsCardWaitsForItsPictureAndOpensItsLink)
{
    NewsCardProvider news;
    news.prepare();
    EXPECT_FALSE(news.selectedIdent()) << "no panels, no choice";
    const std::string picture = "res/droplet.png";
    Globals::NewsPanels = {{"spring", picture, "https://news.example/spring", {}}};
    Message next(Msg_Next_News_Card);
    news.handleMessage(next);
    ASSERT_TRUE(news.selectedIdent());
    EXPECT_EQ(*news.selectedIdent(), "spring");
    if (eng::TextureCache::getInstance()->getTextureForKey(picture) == nullptr) {
        EXPECT_EQ(news.getNextCard(), nullptr) << "the picture is still loading";
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!eng::TextureCache::getInstance()->getTextureForKey(picture)
        && std::chrono::steady_clock::now() < deadline) {
        step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    eng::RefPtr<eng::ui::Button> card = news.getNextCard();
    ASSERT_TRUE(card);
    EXPECT_FALSE(news.selectedIdent()) << "a card ends the choice";
    stage->addChild(card.get());
    tapWidget(card.get());
    EXPECT_EQ(listener.links, std::vector<std::string> {"https://news.example/spring"});
    Globals::NewsPanels.clear();
}

TEST_F(Screens, TheColumnRidesBelowTheFallingHeroAndWaitsOffPlaceWhenSentOut)
{
    GameOverMenuController menu;
    menu.loadAssets();
    const EntityId hero = Entity::create();
    eng::Node* body = Entity::getTransform(hero)->getNode();
    body->setPosition({0.0f, -200.0f});
    menu.prepare(stage.get(), hero);
    menu.animateIntoViewWithPlayer();
    EXPECT_EQ(menu.getFollowState(), GameOverMenuController::FollowState::Following);
    EXPECT_FLOAT_EQ(menu.getRoot()->getPositionY(), 0.0f) << "far below, the column stays at rest";
    body->setPosition({0.0f, 30.0f});
    menu.update();
    EXPECT_FLOAT_EQ(menu.getRoot()->getPositionY(), -100.0f);
    EXPECT_EQ(listener.count(Msg_Show_End_Game), 0);
    body->setPosition({0.0f, 0.0f});
    menu.update();
    EXPECT_EQ(menu.getFollowState(), GameOverMenuController::FollowState::Arrived);
    EXPECT_EQ(listener.count(Msg_Show_End_Game), 1);
    menu.update();
    EXPECT_EQ(listener.count(Msg_Show_End_Game), 1) << "once";

    menu.animateOutOfViewWithDelay(0.2f);
    step(50);
    const float waiting = eng::Director::getInstance()->getVisibleSize().width / 2.0f + 160.0f;
    EXPECT_FLOAT_EQ(menu.getButton(GameOverMenuController::ScoresIndex)->buttonNode->getPositionX(), waiting);
    Entity::destroy(hero);
}

} // namespace
} // namespace kz2

namespace kz2 {
namespace {

TEST_F(Screens, TheBottomBandSpansTheScreenAtItsFootAndKeepsItsShowingIntoTheNextScene)
{
    ScorecardController card; // its scene brings the band's sheet
    card.loadAssets();
    eng::Director* director = eng::Director::getInstance();
    const eng::Size saved = director->getFrameSize();
    struct Screen {
        const char* name;
        eng::Size size; // points
    };
    for (const Screen& screen : {Screen {"9:16", {640.0f, 1136.0f}}, Screen {"9:19.5", {640.0f, 1387.0f}},
             Screen {"wide window", {900.0f, 1136.0f}}}) {
        director->setDesignResolutionSize(screen.size);
        director->setFrameSize(screen.size);
        BottomBand band;
        ASSERT_TRUE(band.loadAssets());
        band.prepare(stage.get());
        const eng::Rect box = band.getSprite()->getBoundingBox();
        EXPECT_NEAR(box.minY(), 0.0f, 0.01f) << screen.name;
        EXPECT_LE(box.minX(), 0.0f) << screen.name;
        EXPECT_GE(box.maxX(), screen.size.width) << screen.name;
        EXPECT_LT(box.maxY(), screen.size.height / 8.0f) << screen.name << ": a strip, not a cover";
        EXPECT_FALSE(band.getSprite()->isVisible()) << screen.name;

        band.show(0.1f);
        step(12);
        EXPECT_TRUE(band.getSprite()->isVisible());
        EXPECT_EQ(band.getSprite()->getOpacity(), 255);
        // The run's own scene takes the band over as it stands.
        band.prepare(stage.get());
        EXPECT_TRUE(band.getSprite()->isVisible()) << screen.name;
        EXPECT_EQ(band.getSprite()->getOpacity(), 255);
        band.hide(0.1f);
        step(12);
        EXPECT_EQ(band.getSprite()->getOpacity(), 0);
        band.prepare(stage.get());
        EXPECT_FALSE(band.getSprite()->isVisible()) << screen.name;
        band.getSprite()->removeFromParent();
    }
    director->setDesignResolutionSize(saved);
    director->setFrameSize(saved);
}

} // namespace
} // namespace kz2

/*
 * Checks what surrounds the end of a run: how offers are gathered, thinned out and placed in a
 * column, what the prize, video, suit and news cards do, and how the menu and the bottom band move
 * and fade. Offers wait in an EndGameCardManager, and animating them into view turns those that
 * fit into shown cards. The fixture's listener counts the messages, alerts and links that result,
 * while step moves animations forward. The gold setting and the news panels outlive a test, so
 * they are put back or cleared at the end.
 */
#include "ScreensFixture.h"

namespace kz2 {
namespace {

using namespace screentests;

TEST_F(Screens, TheCardColumnDropsTheLeastCardsUntilALayoutFitsAndKeepsOneCardAnIdentifier)
{
    struct Case {
        const char* mix;
        std::vector<std::pair<std::int32_t, float>> offers; // size, priority
        std::vector<float> placedFractions; // of the screen height + 100, in placing order
    };
    constexpr std::int32_t L = EndGameCardManager::LargeCard;
    constexpr std::int32_t S = EndGameCardManager::SmallCard;
    // When the mix has no layout, the card with the lowest priority goes, whatever its size, and
    // the rest are tried again. Offers of L 0.9, S 0.8, S 0.6 and S 0.1 lose the 0.1 and fit as
    // one large and two small at 0.54, 0.38 and 0.23. With the large one at 0.05 it is the large
    // one that goes, and three small cards take 0.68, 0.53 and 0.38.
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
    // The fractions apply to the visible height plus 100 points: on a screen 1136 high, 0.54 puts
    // a card at 1236 * 0.54 = 667.44.
    const float height = eng::Director::getInstance()->getVisibleSize().height + 100.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mix);
        EndGameCardManager cards;
        cards.loadAssets();
        cards.prepare(stage.get());
        std::uint64_t id = 1;
        for (const auto& [size, priority] : c.offers) {
            // Every offer gets an identifier of its own, since a repeated one would replace the
            // earlier card and change the mix under test.
            cards.addCard(eng::Node::create(), size, priority, id++);
        }
        cards.animateCardsIntoView();
        // Showing uses up the whole offer list, including the cards that were dropped for want of
        // room.
        EXPECT_TRUE(cards.cards().empty());
        ASSERT_EQ(cards.shownCards().size(), c.placedFractions.size());
        step(30);
        for (std::size_t i = 0; i < c.placedFractions.size(); ++i) {
            EXPECT_FLOAT_EQ(cards.shownCards()[i]->getPositionX(), 0.0f);
            EXPECT_NEAR(cards.shownCards()[i]->getPositionY(), height * c.placedFractions[i], 0.01f);
        }
        // The stage is shared by all the cases while the manager is new for each, so the placed
        // cards are taken off here.
        stage->removeAllChildren();
    }

    EndGameCardManager cards;
    eng::RefPtr<eng::Node> first = eng::Node::create();
    // The count is taken before the manager sees the node. Finding the same count after the
    // replacement proves that the manager gave up its reference.
    const auto held = first->referenceCount();
    cards.addCard(first.get(), S, 1.5f, 9);
    // Same identifier but another size, so the small card gives way to a large one. Priorities are
    // held to the range 0 to 1: -0.2 is stored as 0, and the 1.5 further down as 1.
    cards.addCard(eng::Node::create(), L, -0.2f, 9);
    ASSERT_EQ(cards.cards().size(), 1u) << "a new card replaces the one with its identifier";
    EXPECT_EQ(first->referenceCount(), held) << "and lets the old node go";
    EXPECT_FLOAT_EQ(cards.cards().front().priority, 0.0f);
    cards.addCard(first.get(), S, 1.5f, 10);
    EXPECT_FLOAT_EQ(cards.cards().back().priority, 1.0f);
    EXPECT_TRUE(cards.containsCardWithIdentifier(9));
    // Null asks for the first card of a size, and a node asks for the one after it. The list now
    // holds one large and one small card, so a second small one is not found.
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
    // Hiding slides the cards aside to x = 640 but keeps them in the shown list, which is what
    // lets animateCardsShow bring the same nodes back to 0.
    cards.animateCardsHide();
    step(40);
    EXPECT_FLOAT_EQ(cards.shownCards().front()->getPositionX(), 640.0f);
    cards.animateCardsShow();
    step(40);
    EXPECT_FLOAT_EQ(cards.shownCards().front()->getPositionX(), 0.0f);

    // The old scene goes, and with it its layer and cards; the menus of the new one must not reach them.
    cards.prepare(stage.get());
    // The test holds a reference of its own, so leaving the stage does not free the layer;
    // clearing the pointer as well is what lets it go.
    oldLayer->removeFromParent();
    oldLayer = nullptr;
    EXPECT_TRUE(cards.shownCards().empty());
    // With no card shown, both calls must simply find nothing to act on.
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

    // The machine's card needs 100 gold: 99 brings no card, and 100 in the next step does.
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

    // The second tap falls into the button's pause and sends nothing. After 35 steps the button
    // answers again, which makes two messages out of three taps.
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
    // Besides the alert, the failed request hides and disables the button, so the same card cannot
    // ask for the video again.
    EXPECT_FALSE(video->isVisible());
    EXPECT_FALSE(video->isEnabled());
    settings.setIntegerForKey("gold", gold);
}

TEST_F(Screens, TheSuitCardIsASmallOfferUnderItsName)
{
    // The title starts empty and the second label starts with "old", so the checks can tell a
    // title that was filled in from a label that was cleared.
    SceneFileCache::getInstance().addSceneNodeWithFileContent("genericsuitcard",
        R"({"format": "kz2-scene", "version": 1, "root": {"type": "node", "name": "card", "children": [
            {"type": "textWidget", "name": "SuitTitleLabel", "text": ""},
            {"type": "textWidget", "name": "DiscoverLabel", "text": "old"}]}})");
    // Passes each message on to its own card manager, so the card offered by addCharacterCard
    // arrives by way of the message center.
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
    // The identifier is a hash of the suit's name, so a repeated offer of one suit replaces its
    // card rather than adding a second.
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
    // The picture may already be in the shared texture cache, and then a card is due at once; the
    // null result holds only while it is absent.
    if (eng::TextureCache::getInstance()->getTextureForKey(picture) == nullptr) {
        EXPECT_EQ(news.getNextCard(), nullptr) << "the picture is still loading";
    }
    // Loading takes real time, so the wait is limited by the clock and not by a number of steps.
    // If the picture has not come after 20 seconds the loop ends, and the check on the card fails
    // instead of the test hanging.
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
    // The hero's height drives the column: at -200 it rests at 0, at 30 it is pushed down to -100
    // while still following, and at 0 the menu has arrived. Show_End_Game goes out on that arrival
    // alone, and a further update must not repeat it.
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
    // The waiting place is half the screen's width plus 160, so 480 on a screen 640 wide.
    const float waiting = eng::Director::getInstance()->getVisibleSize().width / 2.0f + 160.0f;
    EXPECT_FLOAT_EQ(menu.getButton(GameOverMenuController::ScoresIndex)->buttonNode->getPositionX(), waiting);
    Entity::destroy(hero);
}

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
    // The window wider than 640 is the case where a band of fixed width would leave a gap at the
    // sides. The height limit grows with the screen: 1136 / 8 = 142 points.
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
        // Preparing again keeps a band that is showing, at full opacity. Once hide has faded it to
        // 0, the next prepare makes the sprite invisible.
        EXPECT_TRUE(band.getSprite()->isVisible()) << screen.name;
        EXPECT_EQ(band.getSprite()->getOpacity(), 255);
        band.hide(0.1f);
        step(12);
        EXPECT_EQ(band.getSprite()->getOpacity(), 0);
        band.prepare(stage.get());
        EXPECT_FALSE(band.getSprite()->isVisible()) << screen.name;
        // The stage outlives this band, so its sprite is removed before the next screen size adds
        // another.
        band.getSprite()->removeFromParent();
    }
    director->setDesignResolutionSize(saved);
    director->setFrameSize(saved);
}

} // namespace
} // namespace kz2

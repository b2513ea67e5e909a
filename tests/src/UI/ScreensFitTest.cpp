#include "../BuiltContent.h"

#include "../../engine/RenderTestSupport.h"
#include "../../engine/TextHeights.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "EngineExt/NodeHelpers.h"
#include "Files/FileUtils.h"
#include "Managers/ScoreServerProtocol.h"
#include "Render/LayerColor.h"
#include "Render/RenderTexture.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"
#include "Storage/EncryptedValueMap.h"
#include "UI/EndGameCardManager.h"
#include "UI/GameOverMenuController.h"
#include "UI/LeaderboardList.h"
#include "UI/LiveNotifications.h"
#include "UI/ScorecardController.h"
#include "Utils/Hash.h"
#include "Widgets/Button.h"
#include "Widgets/Text.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace kz2 {
namespace {

constexpr int Width = 640; // pixels, one a point
constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr int RestFrames = 90; // long enough for every slide and drop-in to end
constexpr float SmallestWindowPixels = 396.0f / 640.0f; // a point, in the narrowest window the host opens
constexpr float SmallestLetters = 8.0f; // pixels that the shortest letters of any text reach there

struct ScreenShape {
    const char* name;
    int height; // pixels of a 640-wide screen
    float coefficient; // as the state machine works it out for that shape
};

// The score card, the menu column and the banners, together as the menu shows them, on the shortest
// and the tallest screen the game lays out for. With KZ2_SHOTS set the pictures are kept as PNGs.
class ScreensFit : public eng::test::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        content.emplace();
        if (!content->found()) {
            GTEST_SKIP() << "the built content is needed";
        }
        std::random_device seed;
        folder = std::filesystem::temp_directory_path() / ("kz2-fit-" + std::to_string(seed()));
        std::filesystem::create_directories(folder);
        savedWritable = eng::FileUtils::getInstance().getWritablePath();
        eng::FileUtils::getInstance().setWritablePath(folder.string() + "/");
        setGlobalNotificationCenter(&center);
        for (const char* name : {"scorecard6", "gameoverbuttons_vert_3b2", "livenotification2"}) {
            SceneFileCache::getInstance().remove(name);
        }
    }
    void TearDown() override
    {
        setGlobalNotificationCenter(nullptr);
        Globals::DeviceScreenCoefficient = 0.0f;
        eng::Director::getInstance()->end();
        content.reset();
        if (!savedWritable.empty()) {
            eng::FileUtils::getInstance().setWritablePath(savedWritable);
            std::filesystem::remove_all(folder);
        }
        RenderTest::TearDown();
    }
    void steps(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            eng::Director::getInstance()->mainLoop(FrameSeconds);
        }
    }
    void keep(eng::Node* root, int height, const std::string& shot)
    {
        const char* shots = std::getenv("KZ2_SHOTS");
        if (shots == nullptr) {
            return;
        }
        eng::RenderTexture* target = eng::RenderTexture::create(Width, height);
        target->beginWithClear(0, 0, 0, 0);
        target->visitNode(root);
        target->end();
        target->saveToFile(std::string(shots) + "/" + shot);
    }

    NotificationCenter center;
    std::optional<test::ContentSearchPath> content;
    std::filesystem::path folder;
    std::string savedWritable;
};

// Every text on the screen reads in the narrowest window.
void expectReadableTexts(const eng::Node* screen, float height)
{
    const auto small
        = eng::test::smallTexts(screen, {0, 0, Width, height}, SmallestWindowPixels, SmallestLetters);
    EXPECT_TRUE(small.empty()) << eng::test::describe(small);
}

bool inside(const eng::Rect& box, float height)
{
    return box.minX() >= 0.0f && box.minY() >= 0.0f && box.maxX() <= Width && box.maxY() <= height;
}

bool overlap(const eng::Rect& a, const eng::Rect& b)
{
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// Sizes the window to the shape and gives the height of the screen it shows.
float useScreenShape(const ScreenShape& shape)
{
    auto* director = eng::Director::getInstance();
    director->setFrameSize({static_cast<float>(Width), static_cast<float>(shape.height)});
    director->setDesignResolutionSize({static_cast<float>(Width), 960.0f});
    Globals::DeviceScreenCoefficient = shape.coefficient;
    return director->getVisibleSize().height;
}

// Each named part stands whole on a screen `height` tall and clear of every other.
void expectOnScreenAndApart(const std::vector<std::pair<std::string, eng::Node*>>& parts, float height)
{
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const eng::Rect box = parts[i].second->getCascadeBoundingBox();
        EXPECT_TRUE(inside(box, height))
            << parts[i].first << " is cut off at " << box.origin.x << ", " << box.origin.y << " ("
            << box.size.width << " x " << box.size.height << ")";
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            EXPECT_FALSE(overlap(box, parts[j].second->getCascadeBoundingBox()))
                << parts[i].first << " overlaps " << parts[j].first;
        }
    }
}

TEST_F(ScreensFit, TheScoreCardTheMenuColumnAndTheBannersStayOnScreenApartAndReadableOnShortAndTallScreens)
{
    UserSettings::getInstance().setIntegerForKey("coins", 1234);
    for (const ScreenShape shape : {ScreenShape {"9x16", 1138, 0.0f}, ScreenShape {"9x19.5", 1387, 1.0f}}) {
        SCOPED_TRACE(shape.name);
        const float height = useScreenShape(shape);
        ASSERT_FLOAT_EQ(height, static_cast<float>(shape.height));

        eng::RefPtr<eng::Node> screen = eng::LayerColor::create({251, 241, 221, 255}, Width, height);
        eng::RefPtr<eng::Node> overFade = eng::Node::create();
        eng::RefPtr<eng::Node> topmost = eng::Node::create();
        screen->addChild(overFade.get());
        screen->addChild(topmost.get());
        eng::RefPtr<eng::Scene> stage = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(stage.get());
        stage->addChild(screen.get());

        ScorecardController card;
        card.loadAssets();
        card.prepare(topmost.get());
        card.setHighScore(987654, true);
        card.setScoreLabelValue(123456, true);
        card.revealScorecard(0.0f);
        card.showPauseButton();
        GameOverMenuController menu;
        menu.loadAssets();
        menu.prepare(overFade.get(), EntityId {});
        menu.animateIntoViewWithDelay(0.0f, false);
        LiveNotificationsManager banners;
        banners.setParentNode(overFade.get());
        MsgPostLiveNotification standard(
            createLiveNotificationBanner("original/gold-coin.png", "+1000 gold"), 2.0f, "", 0);
        banners.handleMessage(standard);
        MsgPostLiveNotification lasting(
            createLiveNotificationBannerWithIconSize("original/gold-coin.png", 65, "3 of 5 letters"), 0.0f,
            "", 1);
        banners.handleMessage(lasting);
        steps(RestFrames);

        std::vector<std::pair<std::string, eng::Node*>> parts;
        parts.emplace_back("score", card.getScoreLabel());
        parts.emplace_back("best", card.getHighScoreOval());
        parts.emplace_back("coins", card.getCoinsOval());
        parts.emplace_back("pause", card.getPauseButton());
        parts.emplace_back("banner", banners.standardHolders().front().node.get());
        // Nothing in play posts a lasting banner yet; on screen it must still stand apart.
        parts.emplace_back("lasting banner", banners.persistentHolders().front().node.get());
        for (auto index : {GameOverMenuController::SoundIndex, GameOverMenuController::ScoresIndex}) {
            parts.emplace_back(index == GameOverMenuController::SoundIndex ? "sound" : "scores",
                menu.getButton(index)->button.get());
        }
        expectOnScreenAndApart(parts, height);
        expectReadableTexts(screen.get(), height);
        keep(screen.get(), shape.height, std::string("menus-") + shape.name + ".png");
        screen->removeFromParent();
    }
}

// Hands every card offered by broadcast to the column.
struct CardOffers : MessageHandler {
    void handleMessage(Message& message) override { cards.handleMessage(message); }
    EndGameCardManager cards;
};

// The title of the suit card among the shown ones, if one shows.
eng::ui::Text* suitTitle(const EndGameCardManager& cards)
{
    eng::ui::Text* title = nullptr;
    for (const auto& card : cards.shownCards()) {
        auto* found = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("SuitTitleLabel", card.get()));
        title = found != nullptr ? found : title;
    }
    return title;
}

TEST_F(ScreensFit, TheEndOfRunCardsStandOnScreenApartAndReadableOnShortAndTallScreens)
{
    for (const ScreenShape shape : {ScreenShape {"9x16", 1138, 0.0f}, ScreenShape {"9x19.5", 1387, 1.0f}}) {
        SCOPED_TRACE(shape.name);
        const float height = useScreenShape(shape);

        eng::RefPtr<eng::Node> screen = eng::LayerColor::create({251, 241, 221, 255}, Width, height);
        eng::RefPtr<eng::Scene> stage = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(stage.get());
        stage->addChild(screen.get());
        CardOffers offers;
        center.registerHandler(&offers);
        offers.cards.loadAssets();
        offers.cards.prepare(screen.get());

        // Every card that the game can make: the leaderboard's, a suit's, the prize machine's and the
        // video's, the last two from the scenes their producers open.
        LeaderboardList leaderboard;
        leaderboard.addScoresCard();
        leaderboard.addDefaultItemToList();
        ASSERT_NE(leaderboard.getList(), nullptr);
        eng::Node* row = leaderboard.getList()->getItems().front();
        for (const auto& [name, text] :
            {std::pair {"text_name", "Ann B"}, std::pair {"text_score", "1234"}}) {
            auto* label = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName(name, row));
            ASSERT_NE(label, nullptr) << name;
            label->setString(text);
        }
        addCharacterCard("rainy", 0.0f);
        for (const char* scene : {"prizecard", "videoadcard"}) {
            eng::Node* card = SceneFileCache::getInstance().createNode(scene);
            ASSERT_NE(card, nullptr) << scene;
            offers.cards.addCard(card, EndGameCardManager::SmallCard, 0.4f, sdbm(scene));
        }
        ASSERT_EQ(offers.cards.cards().size(), 4u);
        offers.cards.animateCardsIntoView();
        steps(RestFrames);

        const auto& shown = offers.cards.shownCards();
        eng::ui::Text* title = suitTitle(offers.cards);
        ASSERT_NE(title, nullptr) << "the suit card shows, with a title that the game can set";
        EXPECT_EQ(title->getString(), "don't drown, get rainy suit!");
        EXPECT_GE(shown.size(), 3u) << "a layout holds the large card and at least two small ones";
        std::vector<std::pair<std::string, eng::Node*>> cards;
        for (const auto& card : shown) {
            cards.emplace_back("card " + std::to_string(cards.size()), card.get());
        }
        expectOnScreenAndApart(cards, height);
        // The scores card has no caller in the game and keeps its small rows;
        // every card that play shows reads in the narrowest window.
        for (const auto& card : shown) {
            if (findFirstNodeWithName("ListScores", card.get()) == nullptr) {
                expectReadableTexts(card.get(), height);
            }
        }
        keep(screen.get(), shape.height, std::string("cards-") + shape.name + ".png");
        center.unregisterHandler(&offers);
        leaderboard.releaseList();
        screen->removeFromParent();
    }
}

} // namespace
} // namespace kz2

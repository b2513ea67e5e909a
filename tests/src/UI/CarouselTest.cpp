#include "UI/Carousel.h"
#include "../../engine/RenderTestSupport.h"
#include "CardsTestSupport.h"
#include "Core/CommonPayloads.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Effects/Effects.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/ScrollPageView.h"
#include "EngineExt/TextWidgets.h"
#include "Factory/EntityFactory.h"
#include "Generation/GeneratorValuesManager.h"
#include "Input/EventDispatcher.h"
#include "Managers/CharactersManager.h"
#include "Render/LayerColor.h"
#include "Render/RenderTexture.h"
#include "Render/Sprite.h"
#include "Resources/ResourceLibrary.h"
#include "Storage/EncryptedValueMap.h"
#include "UI/CarouselGeometry.h"
#include "Widgets/Text.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>

namespace kz2 {
namespace {

using namespace carousel;

TEST(CarouselWorlds, ACategoryIsOfferedWhenTheThemeOfItsFirstSuitIsRegistered)
{
    // The flying world's category and first suit is "pilot"; its theme is "aviator".
    ResourceLibrary::registerPackage("pilot", [] { return PackagePtr(); }, {"pilot", "aviator", "pilot"});
    EntityFactory::clear();
    EXPECT_FALSE(CharacterSelectionScreenController::offersWorld("pilot"));
    EntityFactory::addEffectsToMap("aviator", createEffect<Effects>);
    EXPECT_TRUE(CharacterSelectionScreenController::offersWorld("pilot"));
    EXPECT_FALSE(CharacterSelectionScreenController::offersWorld("pilots"))
        << "no suit and no theme of that name";
    EntityFactory::addEffectsToMap("pilots", createEffect<Effects>);
    EXPECT_TRUE(CharacterSelectionScreenController::offersWorld("pilots"))
        << "a theme of the category's own name";
    EntityFactory::clear();
    EntityFactory::prepareFactory();
}

TEST(CarouselGeometry, CentringArcAndPosesFollowTheOffset)
{
    const Centring rest = centringAt(0.0f);
    EXPECT_EQ(rest.c, 0);
    EXPECT_FLOAT_EQ(rest.f, 0.5f);
    EXPECT_FLOAT_EQ(rest.g, 1.0f);
    // Half-way between the first two entries the second counts as centred, with no weight.
    const Centring between = centringAt(-70.0f);
    EXPECT_EQ(between.c, 1);
    EXPECT_NEAR(between.g, 0.0f, 1e-6f);
    // Pulled right until the mask monster is under the centre.
    EXPECT_EQ(centringAt(140.0f).c, -1);
    EXPECT_EQ(itemIndexInCarousel(140.0f), 0);

    for (float coefficient : {0.0f, 1.0f}) {
        const eng::Vec2 top = arcPosition(350.0f, 0.0f, 1.0f, coefficient);
        EXPECT_NEAR(top.x, 358.0f, 1e-3f);
        EXPECT_NEAR(top.y, 240.0f, 1e-3f);
    }
    // The neighbours are pushed apart by the zoom weight and sit lower on the arc.
    const eng::Vec2 right = arcPosition(490.0f, 0.0f, 0.0f, 0.0f);
    const eng::Vec2 pushed = arcPosition(490.0f, 0.0f, 1.0f, 0.0f);
    EXPECT_GT(pushed.x, right.x);
    EXPECT_LT(right.y, 240.0f);

    const EntryPose still = entryPose(0.0f);
    EXPECT_FLOAT_EQ(still.levelNumberScale, 0.795f);
    EXPECT_FLOAT_EQ(entryPose(1.0f).levelNumberScale, 1.0f);
    EXPECT_FLOAT_EQ(entryPose(1.0f).spotlight.y, -64.0f);
}

TEST(CarouselGeometry, ChannelsBlendInLinearLightFromOneEndToTheOther)
{
    EXPECT_DOUBLE_EQ(dBlendChannel(30.0, 200.0, 0.0), 30.0);
    EXPECT_DOUBLE_EQ(dBlendChannel(30.0, 200.0, 1.0), 200.0);
    // Half-way lies above the plain mean: sqrt((200^2 + 0^2) / 2).
    EXPECT_NEAR(dBlendChannel(0.0, 200.0, 0.5), 141.421356, 1e-5);
}

TEST(CarouselGeometry, SpotlightAnglesSuitOpacityAndZoomStayInRange)
{
    struct Case {
        float r;
        float angle;
    };
    // The last entry has no angle after it: it keeps the table's last one.
    for (const Case c : {Case {0.0f, 7.3f}, Case {2.5f, (5.22f + 13.12f) / 2.0f}, Case {5.0f, 13.05f},
             Case {9.0f, 13.05f}, Case {-3.0f, 7.3f}}) {
        EXPECT_NEAR(spotlightAngle(c.r), c.angle, 1e-4f) << c.r;
    }
    EXPECT_EQ(suitOpacity(120.0f, true), 127);
    EXPECT_EQ(suitOpacity(120.0f, false), 255);
    EXPECT_EQ(suitOpacity(250.0f, false), 0);
    EXPECT_EQ(suitOpacity(40.0f, true), 255);
    // Without a zoom key both scales are 0.8; the entry counts as zoomed, not as 0 / 0.
    EXPECT_FLOAT_EQ(selectedScaleFor(0.0f), 0.8f);
    EXPECT_FLOAT_EQ(zoomFraction(0.8f, 0.8f, selectedScaleFor(0.0f)), 1.0f);
    EXPECT_NEAR(zoomFraction(0.9f, 0.8f, 1.0f), 0.5f, 1e-5f);
    EXPECT_TRUE(inCarouselBand(100.0f));
    EXPECT_FALSE(clearOfCarouselBand(270.0f));
    EXPECT_TRUE(clearOfCarouselBand(600.0f));
}

// Stands in for the game scene: its layers, the score card's coins label, and a record of broadcasts.
class SceneStandIn : public MessageHandler {
public:
    explicit SceneStandIn(eng::Node* stage)
    {
        for (auto& layer : layers) {
            layer = eng::Node::create();
            stage->addChild(layer.get());
        }
        coins = eng::Node::create();
        layers[8]->addChild(coins.get());
        coins->setPosition({560.0f, 1080.0f});
        label = eng::Node::create();
        coins->addChild(label.get());
    }
    void handleMessage(Message& message) override
    {
        ids.push_back(message.id);
        if (auto* query = message.as<MsgGetNode>()) {
            if (message.id == Msg_Get_Layer_Node && query->index >= 0 && query->index < 9) {
                query->node = layers[static_cast<std::size_t>(query->index)].get();
            } else if (message.id == Msg_Get_Coins_Label) {
                query->node = label.get();
            }
        }
        if (message.id == Msg_Set_Coins_Label) {
            coinsShown = message.as<MsgWithInt>()->value;
        }
    }
    int count(std::int32_t id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }

    std::array<eng::RefPtr<eng::Node>, 9> layers;
    eng::RefPtr<eng::Node> coins;
    eng::RefPtr<eng::Node> label;
    std::vector<std::int32_t> ids;
    int coinsShown = -1;
};

// The records dress every level in the default world, which is the one that the checks' content
// holds in full; the screen keys its entries by level all the same.
eng::ValueMap character(int level, int points, const std::string& name, const std::string& world = "original")
{
    return {{"level", level}, {"points", points}, {"sku", "sku." + name}, {"category", world}};
}

// Four levels that need 100, 200 and 300 points.
eng::ValueMap fourLevels()
{
    return {{"a1", character(1, 0, "a1")}, {"b2", character(2, 100, "b2")}, {"c3", character(3, 200, "c3")},
        {"d4", character(4, 300, "d4")}};
}

// The screen writes settings; a folder for each run of the checks keeps runs that go at once apart.
// The stores keep the folder that they first met, so it lasts as long as the process.
struct SettingsFolder {
    SettingsFolder()
    {
        std::random_device seed;
        path = std::filesystem::temp_directory_path() / ("kz2-carousel-" + std::to_string(seed()));
        std::filesystem::create_directories(path);
    }
    ~SettingsFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

const SettingsFolder& settingsFolder()
{
    static const SettingsFolder folder;
    return folder;
}

class Carousel : public cardtests::CardsTest {
protected:
    void SetUp() override
    {
        // Textures made before the drawing context would draw nothing in the pictures.
        eng::test::GLContext::get();
        savedWritable = eng::FileUtils::getInstance().getWritablePath();
        eng::FileUtils::getInstance().setWritablePath(settingsFolder().path.string() + "/");
        cardtests::CardsTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        eng::Director* director = eng::Director::getInstance();
        savedFrame = director->getFrameSize();
        director->setDesignResolutionSize({640.0f, screenHeight});
        director->setFrameSize({640.0f, screenHeight});
        Globals::DeviceScreenCoefficient = screenCoefficient;
        CoreTime::averageFpsFactor = 1.0f; // the scroll passes step by the frame rate the game measures
        Globals::CoinsCollected = 0;
        Globals::ActiveCharacter.clear();
        center = std::make_unique<NotificationCenter>();
        previous = getGlobalNotificationCenter();
        setGlobalNotificationCenter(center.get());
        standIn = std::make_unique<SceneStandIn>(stage.get());
        center->registerHandler(standIn.get());
        GeneratorValuesManager::getInstance().loadData();
        // The carousel offers the worlds whose theme is registered; the checks' default world is.
        EntityFactory::clear();
        EntityFactory::addEffectsToMap("original", createEffect<Effects>);
        for (const char* sku : {"sku.a1", "sku.b2", "sku.c3", "sku.d4"}) {
            Inventory::getInstance().setProductQuantityForProductWithId(sku, 0);
        }
        UserSettings& settings = UserSettings::getInstance();
        settings.setValueVectorForKey(CharactersManager::LevelsScoresKey, {});
        settings.setStringForKey(CharactersManager::SelectedCharacterKey, "a1");
        settings.setStringForKey(CharactersManager::SelectedThemeKey, "original");
        settings.setIntegerForKey("coins", 0);
    }
    void TearDown() override
    {
        screen.reset();
        EntityFactory::clear();
        if (center) {
            center->unregisterHandler(standIn.get());
            setGlobalNotificationCenter(previous);
            eng::Director::getInstance()->setDesignResolutionSize(savedFrame);
            eng::Director::getInstance()->setFrameSize(savedFrame);
        }
        cardtests::CardsTest::TearDown();
        eng::FileUtils::getInstance().setWritablePath(savedWritable);
    }

    // A screen over `records` with `points` stored for the levels, shown and come to rest.
    void show(eng::ValueMap records = fourLevels(), const eng::ValueVector& points = {})
    {
        UserSettings::getInstance().setValueVectorForKey(CharactersManager::LevelsScoresKey, points);
        CharactersManager::getInstance().loadFromRecords(std::move(records), "carousel test");
        screen = std::make_unique<CharacterSelectionScreenController>();
        screen->loadAssets();
        center->registerHandler(screen.get());
        // The stand-in scene draws with its default camera only.
        screen->addToParentWithDelay(layer(4), 0.1f, 1);
        step(120);
    }
    eng::Node* layer(int index) const { return standIn->layers[static_cast<std::size_t>(index)].get(); }
    void send(std::int32_t id)
    {
        Message message(id);
        sendMessage(message);
    }
    void tapScreen(eng::Vec2 at = {320.0f, 800.0f})
    {
        auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
        dispatcher->dispatchTouches(eng::TouchPhase::Began, {{0, at}});
        dispatcher->dispatchTouches(eng::TouchPhase::Ended, {{0, at}});
    }
    // The run's coins come back to the screen as a finished run does.
    void finishRun(int coins)
    {
        Globals::CoinsCollected = coins;
        MsgWithInt finished(Msg_Game_Finished, 1000);
        sendMessage(finished);
    }
    std::string leftNumber() { return screen->getLevelBar().getLeftNumber()->getString(); }

    std::unique_ptr<NotificationCenter> center;
    NotificationCenter* previous = nullptr;
    std::unique_ptr<SceneStandIn> standIn;
    std::unique_ptr<CharacterSelectionScreenController> screen;
    std::string savedWritable;
    eng::Size savedFrame;
    float screenHeight = 1138.0f; // points: the shortest screen the layout is made for
    float screenCoefficient = 0.0f;
};

// The world box of a node's drawn content.
eng::Rect worldBox(eng::Node* node)
{
    const eng::Size size = node->getContentSize();
    const eng::Vec2 a = node->convertToWorldSpace({0.0f, 0.0f});
    const eng::Vec2 b = node->convertToWorldSpace({size.width, size.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The screen at the tallest height the layout is made for, too.
class TallCarousel : public Carousel {
protected:
    void SetUp() override
    {
        screenHeight = 1387.0f;
        screenCoefficient = 1.0f;
        Carousel::SetUp();
    }
};

// Draws the screen over paper as it fills the bar, keeps the picture, and checks that the centred
// costume, its level, the bar and its numbers, and the tap-to-play line stand apart on the screen.
void drawAndCheckLayout(Carousel& fixture, CharacterSelectionScreenController& screen, eng::Node* stage,
    const std::string& shot, float height)
{
    CharacterDescScroll& centred
        = screen.getEntries()[static_cast<std::size_t>(screen.getSelectedIndex() + 1)];
    const eng::Rect costume = worldBox(centred.costumeNode->getChildren().front());
    const eng::Rect number = worldBox(centred.levelNumberText);
    CharacterLevelBar& bar = screen.getLevelBar();
    const eng::Rect barBox = worldBox(bar.getBar()->getChildren().front());
    const eng::Rect numbers = worldBox(bar.getLeftNumber()).unite(worldBox(bar.getRightNumber()));
    const eng::Rect tap = worldBox(findFirstNodeWithName("TapToPlayText", screen.getPanelNode()));
    for (const eng::Rect& box : {costume, number, barBox, numbers, tap}) {
        EXPECT_GE(box.minX(), 0.0f) << shot;
        EXPECT_LE(box.maxX(), 640.0f) << shot;
        EXPECT_GE(box.minY(), 0.0f) << shot;
        EXPECT_LE(box.maxY(), height) << shot;
    }
    EXPECT_FALSE(costume.intersects(barBox)) << shot;
    EXPECT_FALSE(numbers.intersects(barBox)) << shot;
    EXPECT_FALSE(tap.intersects(costume)) << shot;
    EXPECT_GT(barBox.minY(), numbers.maxY() - 1.0f) << shot;
    (void)fixture;

    if (!eng::test::GLContext::get().ok()) {
        return;
    }
    eng::RefPtr<eng::Node> paper = eng::LayerColor::create({251, 241, 221, 255}, 640.0f, height);
    stage->addChild(paper.get(), -1);
    eng::RenderTexture* target = eng::RenderTexture::create(640, static_cast<int>(height));
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(stage);
    target->end();
    paper->removeFromParent();
    const char* folder = std::getenv("KZ2_SHOTS");
    const std::filesystem::path dir = folder ? std::filesystem::path(folder)
                                             : std::filesystem::temp_directory_path() / "kz2-render-tests";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(target->saveToFile((dir / shot).string()));
}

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

TEST_F(Carousel, StandsApartOnTheShortestScreen)
{
    show(fourLevels(), {0, 40});
    finishRun(50);
    send(Msg_Start_Filling_Level_Bar);
    step(30);
    drawAndCheckLayout(*this, *screen, stage.get(), "carousel-9x16.png", screenHeight);
}

TEST_F(TallCarousel, StandsApartOnTheTallestScreen)
{
    show(fourLevels(), {0, 90});
    finishRun(30);
    send(Msg_Start_Filling_Level_Bar);
    step(60 * 3);
    drawAndCheckLayout(*this, *screen, stage.get(), "carousel-9x19.5-unlock.png", screenHeight);
    // The carousel has turned to the opened character, which stands centred and unlocked.
    step(60 * 3);
    EXPECT_EQ(screen->getSelectedIndex(), 1);
    EXPECT_TRUE(screen->getEntries()[2].unlocked);
    EXPECT_FALSE(screen->getEntries()[2].lockNode->isVisible());
    drawAndCheckLayout(*this, *screen, stage.get(), "carousel-9x19.5-opened.png", screenHeight);
}

// The screen drawn over paper, as the player sees it.
eng::test::Pixels drawScreen(eng::Node* stage, float height)
{
    eng::RefPtr<eng::Node> paper = eng::LayerColor::create({251, 241, 221, 255}, 640.0f, height);
    stage->addChild(paper.get(), -1);
    eng::RenderTexture* target = eng::RenderTexture::create(640, static_cast<int>(height));
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(stage);
    target->end();
    paper->removeFromParent();
    return {640, static_cast<int>(height), target->readPixels()};
}

// Whether some pixel inside `box` is close to `colour`.
bool drawsColour(const eng::test::Pixels& pixels, const eng::Rect& box, eng::Color4B colour)
{
    for (int y = std::max(0, static_cast<int>(box.minY()));
         y < std::min(pixels.height, static_cast<int>(box.maxY())); ++y) {
        for (int x = std::max(0, static_cast<int>(box.minX()));
             x < std::min(pixels.width, static_cast<int>(box.maxX())); ++x) {
            if (eng::test::near(pixels.at(x, y), colour, 12)) {
                return true;
            }
        }
    }
    return false;
}

float luminance(eng::Color4B c)
{
    return 0.299f * static_cast<float>(c.r) + 0.587f * static_cast<float>(c.g)
        + 0.114f * static_cast<float>(c.b);
}

constexpr float SmallestWindowScale = 396.0f / 640.0f; // pixels a point in the smallest window
constexpr float SmallestText = 8.0f; // pixels: no text of the game is smaller there

// Whether a drawn pixel is the ink's rather than the paper's: nearer the one than the other.
bool inky(eng::Color4B pixel, eng::Color4B ink, eng::Color4B paper)
{
    const auto distance = [](eng::Color4B a, eng::Color4B b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    return distance(pixel, ink) < distance(pixel, paper);
}

// Where a drawn box's ink lies, in rows of the drawing from the bottom.
struct Ink {
    int lowestShortRow = -1; // the short letters' baseline: the lowest row with three strokes or more
    int shortRows = 0; // rows with three strokes or more: only tall letters' stems reach the others
    int highestRow = -1; // of any ink
    int topOfMiddle = -1; // the last row of ink going up from the box's middle without a gap
};

Ink inkIn(const eng::test::Pixels& pixels, const eng::Rect& box, eng::Color4B ink)
{
    const int left = std::max(0, static_cast<int>(box.minX()));
    const int right = std::min(pixels.width, static_cast<int>(box.maxX()));
    const int bottom = std::max(0, static_cast<int>(box.minY()));
    const int top = std::min(pixels.height, static_cast<int>(box.maxY()));
    const eng::Color4B paper = pixels.at(left, bottom);
    constexpr int ShortLetterStrokes = 3;
    Ink found;
    std::vector<bool> inked;
    for (int y = bottom; y < top; ++y) {
        int strokes = 0;
        bool inStroke = false;
        for (int x = left; x < right; ++x) {
            const bool now = inky(pixels.at(x, y), ink, paper);
            strokes += now && !inStroke ? 1 : 0;
            inStroke = now;
        }
        if (strokes >= ShortLetterStrokes) {
            found.lowestShortRow = found.lowestShortRow < 0 ? y : found.lowestShortRow;
            ++found.shortRows;
        }
        found.highestRow = strokes > 0 ? y : found.highestRow;
        inked.push_back(strokes > 0);
    }
    for (int y = (bottom + top) / 2; y < top && inked[static_cast<std::size_t>(y - bottom)]; ++y) {
        found.topOfMiddle = y;
    }
    return found;
}

// The centred level reads as one label in the highlight colour; the level bar's words stand out from
// the bar; its two numbers stand as far from the divider on either side.
TEST_F(Carousel, TheLevelLabelsAndTheBarsWordsAndNumbersReadClearly)
{
    if (!eng::test::GLContext::get().ok()) {
        GTEST_SKIP() << "no GLES2 context";
    }
    show();
    CharacterDescScroll& centred
        = screen->getEntries()[static_cast<std::size_t>(screen->getSelectedIndex() + 1)];
    CharacterLevelBar& bar = screen->getLevelBar();
    const eng::test::Pixels pixels = drawScreen(stage.get(), screenHeight);
    constexpr eng::Color4B Highlight = CharacterSelectionScreenController::HighlightColor;
    EXPECT_TRUE(drawsColour(pixels, worldBox(centred.levelNumberText), Highlight)) << "the number";
    EXPECT_TRUE(drawsColour(pixels, worldBox(centred.levelText), Highlight)) << "its caption";
    // Every level's caption, the side ones drawn smaller, reads in the smallest window, and stands
    // clear of its numeral.
    for (const CharacterDescScroll& entry : screen->getEntries()) {
        if (entry.levelText == nullptr || !entry.levelText->getBackLayer()->isVisible()) {
            continue;
        }
        const eng::Rect caption = worldBox(entry.levelText);
        if (caption.maxX() < 0.0f || caption.minX() > 640.0f) {
            continue;
        }
        const eng::Color4B ink = entry.levelText->getTextColor();
        const Ink letters = inkIn(pixels, caption, ink);
        const float height = static_cast<float>(letters.shortRows) * SmallestWindowScale;
        EXPECT_GE(height, SmallestText) << "level " << entry.carouselIndex + 1 << "'s caption";
        const Ink numeral = inkIn(pixels, worldBox(entry.levelNumberText), ink);
        EXPECT_GT(letters.lowestShortRow, numeral.topOfMiddle + 1)
            << "level " << entry.carouselIndex + 1 << "'s caption stands above its numeral";
    }

    const eng::Vec2 barLeft = bar.getBar()->convertToWorldSpace({-95.0f, 0.0f});
    const eng::Color4B back = pixels.at(static_cast<int>(barLeft.x), static_cast<int>(barLeft.y));
    EXPECT_GT(luminance(back), 150.0f) << "black words on the bar";

    eng::ui::Text* left = bar.getLeftNumber();
    eng::ui::Text* right = bar.getRightNumber();
    eng::Node* divider = left->getParent();
    const float leftGap = worldBox(divider).minX() - worldBox(left).maxX();
    // The right number's width holds its leading space.
    const float space = right->getContentSize().width
        - eng::ui::Text::create(
            std::string(right->getString()).substr(1), right->getFontName(), right->getFontSize())
              ->getContentSize()
              .width;
    EXPECT_NEAR(leftGap, space, 1.5f);
}

} // namespace
} // namespace kz2

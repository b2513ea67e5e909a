/*
 * Runs the generator's whole-screen fills and inspects the entities they leave in the scene. One
 * fixture feeds it tutorial scenes and listens for the generation states, the other feeds it
 * designed game-over, menu and leaderboard scenes and answers the height questions those fills
 * send out. Filled entities are told apart by their OriginSceneId: -1 for the menu, -2 for game
 * over and loading, -3 for the tutorial, -4 for the leaderboard. Library, randomizer, user
 * defaults and globals are shared, so the scenes must be in place before prepare() and are taken
 * out afterwards.
 */
#include "GenerationFixture.h"

#include "Core/CommonPayloads.h"
#include "Core/GenerationMessages.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Factory/EntityFactory.h"
#include "Factory/Recipe.h"
#include "Files/UserDefaults.h"
#include "Game/SceneCameraThresholdComponent.h"
#include "Game/StartupAnimationComponents.h"
#include "Generation/SceneLookup.h"
#include "Resources/ResourceLibrary.h"
#include "Utils/StringUtils.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kz2 {
namespace {

using test::GenerationTest;

constexpr const char* TutorialsKey = "KZ10-completed-tutorials";

eng::Value object(const char* key, float x, float y)
{
    return eng::ValueMap {{"factoryKey", key}, {"posX", x}, {"posY", y}};
}

// All three tutorials get the same layout, so a test of positions holds whichever one is dealt.
// The broken platform at 480 lies between the static ones at 100 and 520.
eng::Value tutorialScene(const char* name)
{
    return eng::ValueMap {{"name", name}, {"theme", "original"},
        {"objects",
            eng::ValueVector {object("static", 160, 100), object("broken", 300, 480),
                object("static", 200, 520), object("static", 400, 700)}}};
}

// Records the generation states that the fills announce.
class StateListener : public MessageHandler {
public:
    void handleMessage(Message& message) override
    {
        // The payload type is tested before the id, because messages of other types reach this
        // handler too and as() then gives null.
        if (const auto* state = message.as<MsgWithInt>(); state && message.id == Msg_Generation_State) {
            states.push_back(state->value);
        }
    }
    std::vector<std::int32_t> states;
};

class WorldFillsTest : public GenerationTest {
protected:
    void SetUp() override
    {
        GenerationTest::SetUp();
        // The list of finished tutorials lives in the real user defaults. It is kept here and
        // written back in TearDown(), and emptied so that each test starts with no tutorial shown.
        savedTutorials = eng::UserDefaults::getInstance().getStringForKey(TutorialsKey);
        eng::UserDefaults::getInstance().setStringForKey(TutorialsKey, "");
        const eng::ValueMap file {
            {"scenes",
                eng::ValueVector {
                    tutorialScene("lesson_a"), tutorialScene("lesson_b"), tutorialScene("lesson_c")}},
            {"tutorial", eng::ValueVector {eng::Value(0), eng::Value(1), eng::Value(2)}},
        };
        SceneLibrary::initLibrary(file, "small");
        center.registerHandler(&listener);
        // The seed has to be set before prepare(), so that random choices made from there on
        // repeat from run to run.
        Globals::Randomizer.reset(4u);
        generator.prepare();
    }
    void TearDown() override
    {
        // The listener is a member of the fixture, so it has to leave the center before the
        // fixture is destroyed.
        center.unregisterHandler(&listener);
        eng::UserDefaults::getInstance().setStringForKey(TutorialsKey, savedTutorials);
        GenerationTest::TearDown();
    }

    std::string savedTutorials;
    StateListener listener;
};

TEST_F(WorldFillsTest, TheFirstScreenOfARunEndsAtTheFirstPlatformAboveIt)
{
    generator.fillWorld(scene);
    // The fill announces that it is running and then that normal generation may go on; the order
    // of the two is part of the check.
    EXPECT_EQ(listener.states,
        (std::vector<std::int32_t> {ClassicWorldGenerator::Filling, ClassicWorldGenerator::Random}));
    const EntityId top = ClassicWorldGenerator::getTopPlatform(scene);
    EXPECT_GE(nodePosition(top).y, 960 + 40);
    int above = 0;
    // Starting at -1 lets a first platform at height 0 count as a step of 1.
    float lastStep = -1;
    for (EntityId id : scene.getActiveEntities()) {
        // Broken platforms are left out of the step check, so the gap between two platforms that
        // hold must itself be shorter than a jump. They do count in the total of platforms past
        // the stop.
        if (isPlatform(id) && typeOf(id) != EntityType::BrokenPlatform) {
            EXPECT_LT(nodePosition(id).y - lastStep, jumpHeight());
            lastStep = nodePosition(id).y;
        }
        above += isPlatform(id) && nodePosition(id).y >= 1000 ? 1 : 0;
    }
    EXPECT_EQ(above, 1) << "nothing is made past the stop";
}

// With empty value maps nothing tells the generator how to rise. The fill has to give up by
// itself, report that, and still end in the Random state instead of looping.
TEST_F(WorldFillsTest, AWorldThatDoesNotRiseEndsTheFillWithAReport)
{
    expectReports = true;
    auto& values = GeneratorValuesManager::getInstance();
    values.loadFromMaps(
        {{"generic", eng::ValueMap {}}, {"allthemes", eng::ValueMap {}}, {"original", eng::ValueMap {}}}, {},
        "fixture");
    values.setCurrentTheme("original");
    // SetUp() already prepared the generator with the normal values, so it has to be prepared
    // again after the swap.
    generator.prepare();
    generator.fillWorld(scene);
    EXPECT_EQ(listener.states.back(), ClassicWorldGenerator::Random);
    EXPECT_TRUE(std::any_of(reports.begin(), reports.end(),
        [](const std::string& text) { return text.find("did not fill") != std::string::npos; }));
    // The values manager is a singleton; without this reload the tests that follow would run on
    // the empty maps.
    values.loadData();
}

TEST_F(WorldFillsTest, TutorialsComeOnceEachUntilAllWereShown)
{
    std::vector<std::string> stored;
    // Three runs use up the three tutorials and the fourth shows what happens when none is left.
    for (int run = 0; run < 4; ++run) {
        scene.destroyAllEntities();
        generator.fillWorldForStartTutorial(scene);
        stored.push_back(eng::UserDefaults::getInstance().getStringForKey(TutorialsKey));
    }
    // The names are stored in the order shown, joined by "|". The third list is the complete one,
    // so the earlier two can be checked as its beginnings.
    const auto names = splitStringToStringVector(stored[2], "|");
    ASSERT_EQ(names.size(), 3u) << stored[2];
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u);
    EXPECT_EQ(stored[0], names[0]);
    EXPECT_EQ(stored[1], names[0] + "|" + names[1]);
    EXPECT_EQ(splitStringToStringVector(stored[3], "|").size(), 1u) << "the list starts again: " << stored[3];
}

TEST_F(WorldFillsTest, TheTutorialKeepsItsLayoutAndHoldsTheCameraAtTheFirstSafeStepAbove470)
{
    generator.fillWorldForStartTutorial(scene);
    std::vector<EntityId> filled;
    for (EntityId id : scene.getActiveEntities()) {
        // The scene also holds entities that did not come from the tutorial; filtering by origin
        // makes the indexes below follow the order of the objects in the layout.
        if (Entity::getIntegerProperty(id, Key::OriginSceneId) == -3) {
            filled.push_back(id);
        }
    }
    ASSERT_GE(filled.size(), 4u) << "the scene and the platform after it";
    EXPECT_EQ(nodePosition(filled[0]), (eng::Vec2 {160, 100})) << "20 above the base platform at -20";
    EXPECT_EQ(Entity::getComponent<SceneCameraThresholdComponent>(filled[1]), nullptr) << "broken";
    // The broken platform at 480 is already above 470 but cannot hold the camera. The static one
    // at 520 is the first that can, and the next one at 700 must not get a second threshold.
    auto* threshold = Entity::getComponent<SceneCameraThresholdComponent>(filled[2]);
    ASSERT_NE(threshold, nullptr);
    EXPECT_FLOAT_EQ(threshold->triggerHeight, 470);
    EXPECT_EQ(Entity::getComponent<SceneCameraThresholdComponent>(filled[3]), nullptr);
    EXPECT_EQ(generator.getGenerationState(), ClassicWorldGenerator::Random);
}

// Answers the score card's and the game-over menu's heights.
class HeightAnswers : public MessageHandler {
public:
    // The fills ask for heights by sending a message and reading its value afterwards, so the
    // answer is written into the message itself.
    void handleMessage(Message& message) override
    {
        if (auto* height = message.as<MsgWithFloat>()) {
            if (message.id == Msg_Get_Scorecard_Height) {
                height->value = 600;
            } else if (message.id == Msg_Get_Game_Over_Menu_Height) {
                height->value = 200;
            }
        }
        if (const auto* button = message.as<MsgUpdateScoresButton>()) {
            // One entry is added per message, which lets the tests count the updates as well as
            // read their category.
            categories.push_back(button->categoryName);
        }
    }
    std::vector<std::string> categories;
};

class DesignedFillsTest : public GenerationTest {
protected:
    void SetUp() override
    {
        GenerationTest::SetUp();
        // A multiplier of 1 keeps the heights of the scene data as they are, so the expected
        // positions can be read straight from the columns below.
        Globals::VerticalPositionMultiplier = 1.0f;
        // Registers a maker under the key "board", since the leaderboard scene below names an
        // object that the factory must be able to build.
        EntityFactory::addEntryToMap("board", "", [] {
            return Recipe(EntityType::SceneLeaderboard, EntityClass::UserInterface, EntityLayer::Topmost)
                .id();
        });
        // Builds a column of static platforms at x 320. The optional last object is written at
        // height 50, a value that the leaderboard fill is expected to replace.
        const auto column = [](std::initializer_list<float> heights, const char* last = nullptr) {
            eng::ValueVector objects;
            for (float y : heights) {
                objects.push_back(object("static", 320, y));
            }
            if (last != nullptr) {
                objects.push_back(object(last, 320, 50));
            }
            return objects;
        };
        // The lists at the end refer to scenes by index: game over may use 1 and 3, scores 2.
        // Scenes 1 and 3 differ in theme, so each theme has a single game-over world and the deal
        // has no random outcome. Scene 0 is in neither list.
        const eng::ValueMap file {
            {"scenes",
                eng::ValueVector {
                    eng::ValueMap {{"name", "gameoverclassic8"}, {"theme", "original"},
                        {"objects", column({100, 500, 1000, 1400})}},
                    eng::ValueMap {
                        {"name", "over"}, {"theme", "original"}, {"objects", column({300, 990, 1300})}},
                    eng::ValueMap {
                        {"name", "board"}, {"theme", "original"}, {"objects", column({100, 400}, "board")}},
                    eng::ValueMap {
                        {"name", "rain_over"}, {"theme", "rainy"}, {"objects", column({200, 1000})}},
                }},
            {"gameover", eng::ValueVector {eng::Value(1), eng::Value(3)}},
            {"scores", eng::ValueVector {eng::Value(2)}},
        };
        SceneLibrary::initLibrary(file, "small");
        Globals::PrebuiltScenes = {file.begin(), file.end()};
        // Indexes from an earlier test would point into other scenes, so they are dropped before
        // new ones are built, and both steps come before prepare().
        clearSceneIndexes();
        prepareSceneIndexes("small");
        center.registerHandler(&answers);
        generator.prepare();
    }
    void TearDown() override
    {
        center.unregisterHandler(&answers);
        clearSceneIndexes();
        Globals::PrebuiltScenes.clear();
        GenerationTest::TearDown();
    }

    // Gives the heights in the order of the scene's active entities, without sorting, so the
    // comparisons also check the order of creation.
    std::vector<float> filledHeights(std::int32_t origin) const
    {
        std::vector<float> heights;
        for (EntityId id : scene.getActiveEntities()) {
            if (Entity::getIntegerProperty(id, Key::OriginSceneId) == origin) {
                heights.push_back(nodePosition(id).y);
            }
        }
        return heights;
    }

    HeightAnswers answers;
};

// The platform that reaches the stop height of 980 is still made and the one after it is not, so
// 1300 is missing from the result.
TEST_F(DesignedFillsTest, AGameOverWorldStopsAtTheFirstPlatformAboveTheScreen)
{
    generator.fillWorldForGameOver(scene, 0);
    EXPECT_EQ(filledHeights(-2), (std::vector<float> {300, 990})) << "990 is at or above 960 + 20";
    EXPECT_EQ(generator.getGenerationState(), ClassicWorldGenerator::Random);
    EXPECT_EQ(answers.categories.size(), 1u);
}

TEST_F(DesignedFillsTest, TheOriginalMenuWorldIsAlwaysItsOwnScene)
{
    // The package is needed while the menu world is filled and is cleared right after, so that it
    // does not stay for other tests.
    ResourceLibrary::registerPackage("original", nullptr, {"original", "original", "original"});
    generator.fillWorldForDesignedStartup(scene, 0.25f, 3);
    ResourceLibrary::clear();
    // 1000 is the first height at or above 980, so the platform at 1400 is left out.
    EXPECT_EQ(filledHeights(-1), (std::vector<float> {100, 500, 1000}));
    EXPECT_EQ(answers.categories, (std::vector<std::string> {"original"}));
}

// The board is written at height 50 but has to stand midway between the two answered heights: (600
// + 200) / 2 = 400. That is the second 400 in the list; the first is a platform. As 400 is far
// below the top of the screen, the fill also has to end with a report.
TEST_F(DesignedFillsTest, TheLeaderboardStandsBetweenTheScoreCardAndTheMenu)
{
    expectReports = true;
    generator.fillWorldForGameOverWithLeaderboard(scene, 0);
    EXPECT_EQ(filledHeights(-4), (std::vector<float> {100, 400, 400}));
    EXPECT_TRUE(std::any_of(reports.begin(), reports.end(), [](const std::string& text) {
        return text.find("\"board\" ends below the top") != std::string::npos;
    })) << "and a scene that ends too low ends the fill";
}

// Two fills are compared: game over slides its objects in with one common delay, the menu fades
// them in with a delay that grows with height.
TEST_F(DesignedFillsTest, FilledObjectsComeInByTheirFillsAnimation)
{
    generator.fillWorldForGameOver(scene, 0.5f);
    for (EntityId id : scene.getActiveEntities()) {
        if (Entity::getIntegerProperty(id, Key::OriginSceneId) == -2) {
            const auto* slide = Entity::getComponent<StartupMovingComponent>(id);
            // The assertion ends the test on null, so the pointer is not read below in that case.
            ASSERT_NE(slide, nullptr);
            EXPECT_TRUE(slide->moveIn);
            EXPECT_FLOAT_EQ(slide->delay, 0.5f);
            EXPECT_FLOAT_EQ(slide->arrivalPause, 0.2f);
        }
    }
    // The first world has to go, otherwise its entities would still be in the scene during the
    // second check.
    scene.destroyAllEntities();
    ResourceLibrary::registerPackage("original", nullptr, {"original", "original", "original"});
    generator.fillWorldForDesignedStartup(scene, 0.25f, 3);
    ResourceLibrary::clear();
    for (EntityId id : scene.getActiveEntities()) {
        if (Entity::getIntegerProperty(id, Key::OriginSceneId) == -1) {
            const auto* fade = Entity::getComponent<StartupOpacityComponent>(id);
            ASSERT_NE(fade, nullptr);
            // For the platform at 500 this is 500 / 960 + 0.25, about 0.77 seconds; the one at
            // 1000 follows at about 1.29.
            EXPECT_FLOAT_EQ(fade->delay, nodePosition(id).y / 960 + 0.25f) << "higher objects come later";
            EXPECT_FLOAT_EQ(fade->pause, 1.0f);
        }
    }
}

TEST_F(DesignedFillsTest, ASceneThemeSwitchDealsTheNewThemesGameOverWorlds)
{
    ResourceLibrary::registerPackage("rainy", nullptr, {"rainy", "rainy", "rainy"});
    MsgSceneThemeSwitch themeSwitch("original", "rainy");
    center.sendMessage(themeSwitch);
    // The package is gone again before the fill, so the fill has to rely on what the switch
    // message already set up.
    ResourceLibrary::clear();
    generator.fillWorldForThemeChangeGameOver(scene, false, "rainy");
    // These are the heights of "rain_over", the one game-over scene of the new theme, and not the
    // 300 and 990 of the original theme.
    EXPECT_EQ(filledHeights(-2), (std::vector<float> {200, 1000}));
}

TEST_F(DesignedFillsTest, TheLoadingWorldKeepsItsHeightsAndFadesInAtRandomBeforeTheLevelBar)
{
    Globals::VerticalPositionMultiplier = 2.0f; // not applied: the loading world keeps its heights
    generator.fillWorldForLoading(scene);
    // If the multiplier were applied, the first platform would stand at 600 instead of 300.
    EXPECT_EQ(filledHeights(-2), (std::vector<float> {300, 990}));
    for (EntityId id : scene.getActiveEntities()) {
        if (Entity::getIntegerProperty(id, Key::OriginSceneId) == -2) {
            const auto* fade = Entity::getComponent<StartupOpacityComponent>(id);
            ASSERT_NE(fade, nullptr);
            EXPECT_GE(fade->delay, 0.0f);
            EXPECT_LT(fade->delay, 1.0f);
        }
    }
    EXPECT_EQ(answers.categories.size(), 1u);
}

// Three generated fills run one after the other on the same generator, with the scene emptied
// between them: the menu, the menu after a theme change, and the plain rows of fillWorld2().
TEST_F(WorldFillsTest, GeneratedMenuWorldsFillTheScreenAndBringEachObjectIn)
{
    Globals::Randomizer.reset(5u);
    // The new seed takes effect for the generator's preparation, so SetUp()'s prepare() is
    // repeated.
    generator.prepare();
    generator.setStartScreenOffset(0.0f);
    Globals::_properties[Key::LogoY].setFloat(700.0f);
    generator.fillWorldForStartup(scene);
    float top = 0;
    for (EntityId id : scene.getActiveEntities()) {
        if (Entity::isValid(Entity::getParent(id))) {
            continue; // pick-ups come in with their platform
        }
        EXPECT_EQ(Entity::getIntegerProperty(id, Key::OriginSceneId), -1);
        EXPECT_NE(Entity::getComponent<StartupOpacityComponent>(id), nullptr);
        EXPECT_NE(Entity::getComponent<StartupPositionComponent>(id), nullptr);
        top = std::max(top, nodePosition(id).y);
    }
    EXPECT_GE(top, 980.0f);
    EXPECT_EQ(generator.getGenerationState(), ClassicWorldGenerator::Random);
    ASSERT_FALSE(generator.getObstacles().empty());
    const eng::Rect logo = generator.getObstacles().front().rect;
    // The height property of 700 becomes 350 at half scale, and the band of 70 is centred on it:
    // 350 - 35 = 315.
    EXPECT_EQ(logo, eng::Rect(30, 315, 260, 70)) << "the logo's band, in half-scale units";

    scene.destroyAllEntities();
    generator.setStartScreenOffset(500.0f);
    generator.fillWorldForThemeChangeStartup(scene, false);
    // The generator has already climbed past the screen in the first fill, so this shows that its
    // height was set back and that the global distance moved with it.
    EXPECT_FLOAT_EQ(generator.getGeneratedHeight(), globalFloat(Key::AccumulatedDistance));
    EXPECT_LT(generator.getGeneratedHeight(), 1000.0f) << "the world starts again from the bottom";
    for (EntityId id : scene.getActiveEntities()) {
        if (Entity::isValid(Entity::getParent(id))) {
            continue;
        }
        const auto* slide = Entity::getComponent<StartupMovingComponent>(id);
        // After a theme change objects slide in, where the first menu fill faded them; both give
        // them a position component.
        ASSERT_NE(slide, nullptr);
        EXPECT_TRUE(slide->moveIn);
        EXPECT_NE(Entity::getComponent<StartupPositionComponent>(id), nullptr);
    }

    scene.destroyAllEntities();
    generator.fillWorld2(scene);
    std::vector<float> rows;
    for (EntityId id : scene.getActiveEntities()) {
        EXPECT_EQ(typeOf(id), EntityType::StaticPlatform);
        const float x = nodePosition(id).x;
        // The limits leave the same margin of 57 on both sides of a width of 640: 640 - 57 = 583.
        EXPECT_GE(x, 57.0f);
        EXPECT_LE(x, 583.0f);
        rows.push_back(nodePosition(id).y);
    }
    // 25 rows from 0 to 1200 make 24 gaps, which is 50 points on average.
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_FLOAT_EQ(rows.front(), 0);
    EXPECT_FLOAT_EQ(rows.back(), 1200);
}

// The points show an area that spans nearly the whole width, from x 60 to 590, but is bounded in
// height: 100 to 250 is inside, 20 and 400 are outside.
TEST(CarouselAreaTest, ObjectsUnderTheCarouselAreFound)
{
    struct Case {
        eng::Vec2 at;
        bool inside;
    };
    for (const Case c : {Case {{60, 100}, true}, Case {{300, 250}, true}, Case {{300, 20}, false},
             Case {{590, 160}, true}, Case {{300, 400}, false}}) {
        const EntityId id = Entity::create();
        Entity::getTransform(id)->getNode()->setPosition(c.at);
        EXPECT_EQ(checkIfObjectIsInCharacterCarouselArea(id), c.inside) << c.at.x << " " << c.at.y;
    }
    // An unset id has no position to test and must be answered with false.
    EXPECT_FALSE(checkIfObjectIsInCharacterCarouselArea(EntityId {}));
    // These entities were made without a scene, so they are removed from the global store here.
    Entity::clear();
}

} // namespace
} // namespace kz2

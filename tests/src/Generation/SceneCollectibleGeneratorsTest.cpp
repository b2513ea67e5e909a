#include "GenerationFixture.h"

#include "Core/ScrollableComponent.h"
#include "Factory/EntityFactory.h"
#include "Generation/CollectibleDraw.h"
#include "Generation/SceneCollectibleGenerators.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using test::GenerationTest;

TEST(CollectibleDrawTest, ARollFallsOnTheFirstRunningSumThatReachesIt)
{
    struct Case {
        std::vector<float> weights;
        std::int32_t roll;
        std::optional<std::size_t> entry;
    };
    const Case cases[] = {
        {{30, 30, 40}, 0, 0},
        {{30, 30, 40}, 30, 0},
        {{30, 30, 40}, 31, 1},
        {{30, 30, 40}, 61, 2},
        {{30, 30, 40}, 100, 2},
        {{20, 30}, 51, std::nullopt},
        {{10.6f, 10.6f}, 21, std::nullopt}, // each sum is cut to whole percent: 10, then 20
        {{}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entryForRoll(c.weights, c.roll), c.entry) << c.weights.size() << " " << c.roll;
    }
}

class SceneCollectiblesTest : public GenerationTest {
protected:
    void SetUp() override
    {
        GenerationTest::SetUp();
        Globals::Randomizer.reset(7u);
        savedMakers = sceneObjectMakers();
        savedHeight = Globals::MainScreenUpOffset;
        sceneObjectMakers().sceneGem = [] { return EntityFactory::createObject("static"); };
        sceneObjectMakers().chasingStar = [this](EntityId host) {
            starHost = host;
            return EntityFactory::createObject("static");
        };
        wanted = {{"ruby", "gems/ruby.png", 50}, {"opal", "gems/opal.png", 50}};
        sceneObjectMakers().wantedGems = [this] { return wanted; };
    }
    void TearDown() override
    {
        sceneObjectMakers() = savedMakers;
        Globals::MainScreenUpOffset = savedHeight;
        GenerationTest::TearDown();
    }

    EntityId platform(const char* name = "static")
    {
        const EntityId made = EntityFactory::createObject(name);
        placeNode(made, {300, 900});
        scene.addEntityToScene(made);
        scene.evaluateActiveEntities();
        return made;
    }

    SceneObjectMakers savedMakers;
    float savedHeight = 0.0f;
    std::vector<GemDef> wanted;
    EntityId starHost;
};

TEST_F(SceneCollectiblesTest, AGemRidesOnTheNewestFreePlatformPastItsMark)
{
    SceneGemsGenerator gems;
    EXPECT_FALSE(gems.disabled) << "takes part in the weighted pick";
    EntityId host = platform();
    Globals::MainScreenUpOffset = 1999;
    EXPECT_FALSE(gems.generateRandomObject(DesiredObjectType::Gem, scene, false).isSet());
    Globals::MainScreenUpOffset = 2500;
    EXPECT_FALSE(gems.generateRandomObject(DesiredObjectType::Letter, scene, false).isSet());

    const EntityId gem = gems.generateRandomObject(DesiredObjectType::Gem, scene, false);
    ASSERT_TRUE(gem.isSet());
    EXPECT_EQ(Entity::getParent(gem), host);
    EXPECT_EQ(nodePosition(gem), (eng::Vec2 {60, 70}));
    EXPECT_EQ(Entity::getComponent<ScrollableComponent>(gem), nullptr) << "its host scrolls it";
    EXPECT_EQ(Entity::getIntegerProperty(host, Key::HasBonusObject), EntityType::SceneGem);
    EXPECT_FLOAT_EQ(Entity::getFloatProperty(host, Key::OffsetHeight), 15);
    EXPECT_FLOAT_EQ(gems.nextHeight, 2700);
    EXPECT_FALSE(gems.generateRandomObject(DesiredObjectType::Gem, scene, false).isSet()) << "carries one";

    Globals::MainScreenUpOffset = 2700;
    host = platform("broken");
    EXPECT_FALSE(gems.generateRandomObject(DesiredObjectType::Gem, scene, false).isSet());
    platform();
    wanted.clear();
    EXPECT_FALSE(gems.generateRandomObject(DesiredObjectType::Gem, scene, false).isSet()) << "nothing wanted";
    gems.reset();
    EXPECT_FLOAT_EQ(gems.nextHeight, 2000);
}

TEST_F(SceneCollectiblesTest, TheSameGemIsNotDrawnTwiceInARowWhileAnotherCanBe)
{
    SceneGemsGenerator gems;
    std::string previous;
    for (int i = 0; i < 40; ++i) {
        const GemDef drawn = gems.randomizeGem();
        ASSERT_FALSE(drawn.name.empty());
        EXPECT_NE(drawn.name, previous) << i;
        previous = drawn.name;
    }
    wanted = {{"ruby", "gems/ruby.png", 100}};
    EXPECT_EQ(gems.randomizeGem().name, "ruby");
    EXPECT_EQ(gems.randomizeGem().name, "ruby") << "the last gem wanted still comes, after a few draws";
    wanted = {{"ruby", "gems/ruby.png", 10}};
    int none = 0;
    for (int i = 0; i < 40; ++i) {
        none += gems.randomizeGem().name.empty() ? 1 : 0;
    }
    EXPECT_GT(none, 20) << "rolls past the weights draw nothing";
}

TEST_F(SceneCollectiblesTest, AChasingStarTurnsAMovingHostStaticFirst)
{
    SceneChasingObjectGenerator stars;
    const EntityId moving = platform("moving");
    Globals::MainScreenUpOffset = 999;
    EXPECT_FALSE(stars.generateRandomObject(DesiredObjectType::ChasingObject, scene, false).isSet());
    Globals::MainScreenUpOffset = 1200;
    const EntityId star = stars.generateRandomObject(DesiredObjectType::ChasingObject, scene, false);
    ASSERT_TRUE(star.isSet());
    EXPECT_EQ(starHost, moving);
    EXPECT_EQ(Entity::getIntegerProperty(moving, Key::Type), EntityType::StaticPlatform);
    EXPECT_EQ(Entity::getIntegerProperty(moving, Key::HasBonusObject), EntityType::ChasingStar);
    EXPECT_FLOAT_EQ(stars.nextHeight, 2200);

    Globals::MainScreenUpOffset = 2200;
    platform("broken");
    EXPECT_FALSE(stars.generateRandomObject(DesiredObjectType::ChasingObject, scene, false).isSet());
    const EntityId untyped = platform();
    Entity::getPropertyBag(untyped).erase(Key::Type);
    EXPECT_FALSE(stars.generateRandomObject(DesiredObjectType::ChasingObject, scene, false).isSet());
    sceneObjectMakers().chasingStar = nullptr;
    platform();
    EXPECT_FALSE(stars.generateRandomObject(DesiredObjectType::ChasingObject, scene, false).isSet());
    EXPECT_FLOAT_EQ(stars.nextHeight, 2200) << "no star, no new mark";
}

} // namespace
} // namespace kz2

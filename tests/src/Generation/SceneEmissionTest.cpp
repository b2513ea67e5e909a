/*
 * Drives the world generator step by step through the scenes of a small library and checks what it
 * emits. A test names a scene by its index in Globals::NextScene, or leaves the choice to the easy
 * and hard decks, and then asks for the SceneDesired state. The next step starts the scene, and
 * further steps take its objects in order until the state falls back to Random. Other tests follow
 * the extra values of a scene entry into the components of the finished object. Library, recipes,
 * suit and a first platform have to be in place before all this.
 */
#include "GenerationFixture.h"

#include "Components/MiniCopters/MiniCopterSpawner.h"
#include "Components/Monsters/BasketballForward.h"
#include "Components/Monsters/PlatformMonsters.h"
#include "Components/Platforms/MovingPlatforms.h"
#include "Components/Platforms/PropellerPlatform.h"
#include "Components/Platforms/PulleyBaskets.h"
#include "Components/Player/JumpModel.h"
#include "Core/GenerationMessages.h"
#include "Core/NotificationCenter.h"
#include "Factory/Recipe.h"
#include "Resources/ResourceLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kz2 {
namespace {

using test::GenerationTest;

// The extraValues key is left out when there is nothing to put in it, so a plain object also
// covers entries without that key.
eng::Value object(const char* key, float x, float y, eng::ValueMap extra = {})
{
    eng::ValueMap entry {{"factoryKey", key}, {"posX", x}, {"posY", y}};
    if (!extra.empty()) {
        entry["extraValues"] = std::move(extra);
    }
    return entry;
}

eng::Value sceneEntry(const char* name, eng::ValueVector objects)
{
    // The theme is the one that the suit in SetUp names in its three places, so that these scenes
    // fit the world being built.
    return eng::ValueMap {{"name", name}, {"theme", "original"}, {"objects", std::move(objects)}};
}

eng::Value list(std::initializer_list<int> indexes)
{
    eng::ValueVector values;
    for (int index : indexes) {
        values.emplace_back(index);
    }
    return values;
}

class SceneEmissionTest : public GenerationTest {
protected:
    void SetUp() override
    {
        GenerationTest::SetUp();
        SceneLibrary::initLibrary(sceneFile(), "small");
        registerStandIns();
        generator.prepare();
        Globals::_properties[Key::ScenesEnabled].setFloat(1.0f);
        MsgTranstionSuit suit;
        suit.suit = {"original", "original", "original"};
        center.sendMessage(suit);
        top = step(); // the first platform of an empty world
        ASSERT_TRUE(top.isSet());
        // Known figures to stack on: a scene's base is worked out from this y of 200 plus the
        // offset height of 10.
        placeNode(top, {320, 200});
        Entity::setFloatProperty(top, Key::OffsetHeight, 10);
    }

    // The scenes of a small library, each with what one check needs.
    static eng::ValueMap sceneFile()
    {
        // A scene's position here is its index, used by Globals::NextScene and by the two decks,
        // from 0 for "steps" to 10 for "propellers". A scene put in the middle would shift the
        // later ones, so new ones belong at the end. The easy deck holds scene 0, which opens with
        // a static platform, and the hard deck scene 4, which has a broken one; the type of the
        // first object thus tells which deck was used.
        return {
            {"scenes",
                eng::ValueVector {
                    sceneEntry("steps",
                        {object("static", 100, 100), object("static", 300, 300), object("static", 500, 600)}),
                    sceneEntry("tall", {object("static", 100, 100), object("static", 300, 2000)}),
                    sceneEntry("empty", {}),
                    sceneEntry(
                        "unknown", {object("nothing-of-that-name", 100, 100), object("static", 200, 200)}),
                    sceneEntry("hard", {object("broken", 320, 100)}),
                    sceneEntry("speed",
                        {object("slider", 100, 100, {{"movePlatformSpeed", 0}, {"leftSideOffset", 10}})}),
                    sceneEntry("copters",
                        {object("spawner", 320, 100,
                            {{"mcPathIndex", 2.7f}, {"countMiniCopters", 3.9f}, {"mcSteadySpeed", 7.5f},
                                {"mcTriggerDistance", 250}, {"mcProbability", 101}})}),
                    sceneEntry("court",
                        {object("pair", 320, 100,
                            {{"waitPlayer", 300}, {"passBack", true}, {"launchBall", true},
                                {"reLaunchBall", true}})}),
                    sceneEntry("platform monsters",
                        {object("alien", 200, 100, {{"pmonDelay", 1.5f}}),
                            object("eater", 400, 100, {{"pmonEatTopMargin", 12.5f}})}),
                    sceneEntry("pulleys",
                        {object("pulley", 200, 100, {{"basketRopeLength", 600}}),
                            object("pulley", 400, 100, {{"pulleyRopeLengthbddccpva", 900}})}),
                    sceneEntry("propellers",
                        {object("propeller", 200, 100,
                             {{"propellerSpeedvekapil", 3}, {"propellerBobRateqvydpyh", 6},
                                 {"propellerBobHeightmtixcjb", 20}}),
                            object("propeller", 400, 100,
                                {{"propellerBobHeightmtixcjb", 20}, {"propellerBobRateqvydpyh", 6}})}),
                }},
            {"easy", list({0})},
            {"hard", list({4})},
        };
    }

    // Recipes known here, whatever the registry's own of those kinds attach.
    static void registerStandIns()
    {
        // A sliding platform whose recipe is known here, whatever the registry's moving one attaches.
        EntityFactory::addEntryToMap("slider", "", [] {
            Recipe platform(EntityType::MovingPlatform, EntityClass::Platform, EntityLayer::Platforms);
            platform.attach<MovingPlatformBehaviorComponent>();
            return platform.id();
        });
        EntityFactory::addEntryToMap("spawner", "", [] {
            Recipe marker(EntityType::MiniCoptersSpawn, EntityClass::Background, EntityLayer::Background);
            marker.attach<MiniCopterSpawnerComponent>();
            return marker.id();
        });
        // Two court forwards on one platform, as the scenes' forward objects stand.
        EntityFactory::addEntryToMap("pair", "", [] {
            Recipe platform(EntityType::StaticPlatform, EntityClass::Platform, EntityLayer::Platforms);
            // The forwards are children of the platform, while the scene's extra values are
            // written for the platform, so the values have to be passed on to both.
            for (int i = 0; i < 2; ++i) {
                Recipe forward(EntityType::AIPlayer, EntityClass::Monster, EntityLayer::Player);
                forward.attach<BasketballForwardAIBehaviorComponent>();
                Entity::addChild(platform.id(), forward.id());
            }
            return platform.id();
        });
        EntityFactory::addEntryToMap("alien", "", [] {
            Recipe alien(
                EntityType::SpacePlatformDestroyingMonster, EntityClass::Monster, EntityLayer::Monsters);
            alien.attach<SpacePlatformDestroyingMonsterComponent>();
            return alien.id();
        });
        EntityFactory::addEntryToMap("eater", "", [] {
            Recipe eater(EntityType::SpacePlatformEatingMonster, EntityClass::Monster, EntityLayer::Monsters);
            eater.attach<SpacePlatformEatingMonsterComponent>();
            return eater.id();
        });
        // A pulley whose wheel hangs in a holder; without bodies it has no rope to rebuild.
        EntityFactory::addEntryToMap("pulley", "", [] {
            Recipe rig(
                EntityType::MinerBasketAttachedToPulley, EntityClass::SceneObject, EntityLayer::Monsters);
            // The wheel needs a parent of its own, since the rope length shows in the height of
            // that holder.
            eng::Node* holder = eng::Node::create();
            eng::Node* wheel = eng::Node::create();
            holder->addChild(wheel);
            rig.node()->addChild(holder);
            rig.attach<RopePulleyBasketComponent>()->assignPulley(nullptr, wheel, nullptr, {});
            return rig.id();
        });
        EntityFactory::addEntryToMap("propeller", "", [] {
            Recipe platform(EntityType::PropellerPlatform, EntityClass::Platform, EntityLayer::Platforms);
            platform.attach<PropellerPlatformBehaviorComponent>();
            return platform.id();
        });
    }

    // The type of the first object of the scene that starts with the world scrolled that far.
    std::int32_t firstSceneObjectAfterScrolling(float distance)
    {
        // The height that picks the deck is half the distance scrolled: 24998 gives 12499. The top
        // platform is put back afterwards, so that the scene finds it where SetUp left it.
        generator.moveWithOffset(-distance);
        placeNode(top, {320, 200});
        generator.setSceneGenerationState(ClassicWorldGenerator::SceneDesired);
        return typeOf(step());
    }

    EntityId top;
};

TEST_F(SceneEmissionTest, AForcedSceneStacksOnTheTopPlatformAndEndsInRandomPlay)
{
    Globals::NextScene = 0;
    generator.setSceneGenerationState(ClassicWorldGenerator::SceneDesired);
    std::vector<EntityId> objects;
    for (int i = 0; i < 3; ++i) {
        objects.push_back(step());
        // The state holds through the last object as well; the scene's end is noticed on the step
        // after it.
        EXPECT_EQ(generator.getGenerationState(), ClassicWorldGenerator::SceneEmission) << i;
    }
    EXPECT_EQ(Globals::NextScene, Globals::NoNextScene);
    const float base = 200 + 10 + 20; // the top's y, its offset height and the scene's rise
    // Scene heights are stretched by the ratio of the current jump height to that of a fixed jump.
    // The first object keeps its own 100 and lands at 100 + 230 = 330; the others stand at 300 and
    // 600 times the ratio, plus 230.
    const float scale = jumpHeight() / findMaxDistanceForJumpOffset(18, -0.48f);
    EXPECT_EQ(nodePosition(objects[0]), (eng::Vec2 {100, 100 + base})) << "the first object at scale 1";
    EXPECT_FLOAT_EQ(nodePosition(objects[1]).y, 300 * scale + base);
    EXPECT_FLOAT_EQ(nodePosition(objects[2]).y, 600 * scale + base);
    EXPECT_FLOAT_EQ(nodePosition(objects[2]).x, 500);
    for (EntityId id : objects) {
        EXPECT_EQ(Entity::getIntegerProperty(id, Key::OriginSceneId), generator.getSceneSerial());
    }
    const EntityId after = step();
    EXPECT_EQ(generator.getGenerationState(), ClassicWorldGenerator::Random);
    EXPECT_TRUE(Entity::getBoolProperty(objects[2], Key::HasCollectible)) << "the scene's end marks its top";
    EXPECT_GT(nodePosition(after).y, nodePosition(objects[2]).y) << "random play goes on above it";
}

TEST_F(SceneEmissionTest, ASceneThatWouldPassTheReleasedLimitWaitsAndTheForcedIndexIsSpent)
{
    MsgReleaseScenes release(100, 960); // limit: 100 + 960 - 960 - 100 = 0 points
    center.sendMessage(release);
    // The forced scene is dropped, not kept for later: its index is cleared although the state
    // still waits, and the release below then brings a scene from the deck.
    Globals::NextScene = 1;
    generator.setSceneGenerationState(ClassicWorldGenerator::SceneDesired);
    step();
    EXPECT_EQ(generator.getGenerationState(), ClassicWorldGenerator::SceneDesired);
    EXPECT_EQ(Globals::NextScene, Globals::NoNextScene);
    // Two zeros lift the limit.
    MsgReleaseScenes unlimited(0, 0);
    center.sendMessage(unlimited);
    step();
    EXPECT_EQ(generator.getGenerationState(), ClassicWorldGenerator::SceneEmission)
        << "the easy deck's scene";
}

TEST_F(SceneEmissionTest, HeldScenesBrokenTopsAndCarriedTopsKeepTheSceneWaiting)
{
    generator.setSceneGenerationState(ClassicWorldGenerator::SceneDesired);
    Message hold(Msg_Hold_Scenes);
    center.sendMessage(hold);
    generator.generate(scene);
    EXPECT_EQ(generator.getGenerationState(), ClassicWorldGenerator::SceneDesired);
    MsgReleaseScenes release(0, 0);
    center.sendMessage(release);
    // The call to generate may have added platforms, so the scene is evaluated before the top one
    // is asked for.
    scene.evaluateActiveEntities();
    const EntityId newest = ClassicWorldGenerator::getTopPlatform(scene);
    Entity::setIntegerProperty(newest, Key::Type, EntityType::BrokenPlatform);
    // The serial tells whether a scene was started, so an unchanged one shows that the broken top
    // held it back.
    const int serial = generator.getSceneSerial();
    generator.generate(scene);
    EXPECT_EQ(generator.getSceneSerial(), serial) << "no scene on a broken platform";
}

TEST_F(SceneEmissionTest, EasyScenesComeBelowTwelveThousandFiveHundred)
{
    EXPECT_EQ(firstSceneObjectAfterScrolling(24998), EntityType::StaticPlatform); // h = 12499
}

TEST_F(SceneEmissionTest, HardScenesBeginAtTwelveThousandFiveHundred)
{
    // 25000 / 2 is exactly 12500, the first height that draws from the hard deck.
    EXPECT_EQ(firstSceneObjectAfterScrolling(25000), EntityType::BrokenPlatform);
}

TEST_F(SceneEmissionTest, EmptyScenesAndUnknownObjectsAreReportedAndSkipped)
{
    expectReports = true;
    Globals::NextScene = 2;
    generator.setSceneGenerationState(ClassicWorldGenerator::SceneDesired);
    step();
    // An empty scene takes up one step and hands over to random play.
    EXPECT_EQ(generator.getGenerationState(), ClassicWorldGenerator::Random);
    ASSERT_FALSE(reports.empty());
    EXPECT_NE(reports.back().find("\"empty\" has no objects"), std::string::npos) << reports.back();

    Globals::NextScene = 3;
    generator.setSceneGenerationState(ClassicWorldGenerator::SceneDesired);
    // The bad entry costs a step of its own and gives an unset id; the step after it moves on to
    // the next object.
    EXPECT_FALSE(step().isSet()) << "the unknown object makes nothing";
    EXPECT_EQ(typeOf(step()), EntityType::StaticPlatform) << "and the scene goes on";
}

TEST_F(SceneEmissionTest, ExtraValuesTuneTheComponentsOfTheObject)
{
    Globals::NextScene = 5;
    generator.setSceneGenerationState(ClassicWorldGenerator::SceneDesired);
    const EntityId moving = step();
    EXPECT_EQ(typeOf(moving), EntityType::MovingPlatform);
    auto* behaviour = Entity::getComponent<MovingPlatformBehaviorComponent>(moving);
    ASSERT_NE(behaviour, nullptr);
    EXPECT_FLOAT_EQ(behaviour->getMovingSpeed(), 0);
    // The offset of 10 is doubled and 56 is added, for a left bound of 76.
    EXPECT_FLOAT_EQ(behaviour->_leftBound, 2 * 10 + 56);
    EXPECT_FLOAT_EQ(nodePosition(moving).x, 100) << "a platform that stands still keeps its scene x";

    // A spawner's formation: path, copter count and speed, reach and chance.
    Globals::NextScene = 6;
    // Asking for the state again with a new index starts the next scene at once, without stepping
    // the previous one to its end.
    generator.setSceneGenerationState(ClassicWorldGenerator::SceneDesired);
    const EntityId marker = step();
    auto* spawner = Entity::getComponent<MiniCopterSpawnerComponent>(marker);
    ASSERT_NE(spawner, nullptr);
    // Path index and copter count are whole numbers cut from the scene's fractions, not rounded:
    // 2.7 gives 2 and 3.9 gives 3.
    EXPECT_EQ(spawner->getPathIndex(), 2);
    EXPECT_EQ(spawner->copterCount, 3);
    EXPECT_FLOAT_EQ(spawner->flightSpeed, 7.5f);
    EXPECT_FLOAT_EQ(spawner->triggerDistance, 250);
    EXPECT_FALSE(spawner->isSpawned()) << "a chance above every draw keeps the spawner";

    // The forwards on a scene's platform take its court settings.
    Globals::NextScene = 7;
    generator.setSceneGenerationState(ClassicWorldGenerator::SceneDesired);
    const EntityId pair = step();
    ASSERT_EQ(Entity::getChildren(pair).size(), 2u);
    for (EntityId child : Entity::getChildren(pair)) {
        const auto* forward = Entity::getComponent<BasketballForwardAIBehaviorComponent>(child);
        ASSERT_NE(forward, nullptr);
        // The scene gives the wait as a distance from the top of the visible area, so 300 becomes
        // the visible height less 300.
        EXPECT_FLOAT_EQ(
            forward->getWaitHeight(), eng::Director::getInstance()->getVisibleSize().height - 300);
        EXPECT_TRUE(forward->passBack);
        EXPECT_TRUE(forward->launchesBall);
        EXPECT_TRUE(forward->relaunchesBall);
    }
}

// The space monsters' timings from their scene: the alien's idling before each aim, and the
// eater's margin at the top of the screen.
TEST_F(SceneEmissionTest, ExtraValuesTuneThePlatformMonsters)
{
    Globals::NextScene = 8;
    generator.setSceneGenerationState(ClassicWorldGenerator::SceneDesired);
    // Objects come one per step in the order of the scene's entries: the alien first, then the
    // eater.
    const auto* alien = Entity::getComponent<SpacePlatformDestroyingMonsterComponent>(step());
    ASSERT_NE(alien, nullptr);
    EXPECT_FLOAT_EQ(alien->idleDelay, 1.5f);
    const auto* eater = Entity::getComponent<SpacePlatformEatingMonsterComponent>(step());
    ASSERT_NE(eater, nullptr);
    EXPECT_FLOAT_EQ(eater->topMarginPercent, 12.5f);
}

// A pulley's rope length comes from its scene under either of its names, its wheel lifted to it at
// the game's jump height.
TEST_F(SceneEmissionTest, ExtraValuesSetThePulleysRopeLength)
{
    Globals::NextScene = 9;
    generator.setSceneGenerationState(ClassicWorldGenerator::SceneDesired);
    const float scale = Entity::readFloat(Globals::_properties, Key::MaxJumpDistance)
        / findMaxDistanceForJumpOffset(18, -0.48f);
    for (const float length : {600.0f, 900.0f}) {
        // The recipe attaches RopePulleyBasketComponent, so the lookup has to find it when asked
        // for RopePulleyComponent.
        const auto* pulley = Entity::getComponent<RopePulleyComponent>(step());
        ASSERT_NE(pulley, nullptr) << length;
        // The limit keeps the scene's own figure, while the wheel's holder is raised to that
        // figure times the scale.
        EXPECT_FLOAT_EQ(pulley->getRopeLengthLimit(), length);
        EXPECT_FLOAT_EQ(pulley->getPulleyNode()->getParent()->getPositionY(), scale * length);
    }
}

// A propeller's cruise and bob from its scene: its bob's step is its rate a frame times its height,
// in whichever order the two come.
TEST_F(SceneEmissionTest, ExtraValuesSetThePropellersCruiseAndBob)
{
    Globals::NextScene = 10;
    generator.setSceneGenerationState(ClassicWorldGenerator::SceneDesired);
    const auto* first = Entity::getComponent<PropellerPlatformBehaviorComponent>(step());
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->_speed, 3.0f);
    // The cruise goes into both speed fields, so the platform's starting speed agrees with its
    // current one.
    EXPECT_FLOAT_EQ(first->_initialSpeed, 3.0f);
    // A rate of 6 becomes 6 / 60 = 0.1 a frame, and 0.1 * 20 gives the step of 2.
    EXPECT_FLOAT_EQ(first->_bobFrequency, 0.1f);
    EXPECT_FLOAT_EQ(first->_bobAmplitude, 20.0f);
    EXPECT_FLOAT_EQ(first->_bobStep, 2.0f);
    const auto* second = Entity::getComponent<PropellerPlatformBehaviorComponent>(step());
    ASSERT_NE(second, nullptr);
    // This entry names the height before the rate, so the step has to be worked out again when the
    // later of the two arrives.
    EXPECT_FLOAT_EQ(second->_bobStep, 2.0f);
    EXPECT_FLOAT_EQ(second->_speed, 1.5f) << "the default cruise";
}

} // namespace
} // namespace kz2

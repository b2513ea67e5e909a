/*
 * Steps two kinds of flying platform by hand: one with a propeller that cruises between bounds or
 * sways, bobbing as it goes, and a rocket that climbs after its first bounce and then burns out. A
 * landing message starts a dip or a flight, and performBehavior carries it on by a frame. The
 * propeller platform moves its node or, once it is given a body, steers that instead. The rockets
 * share one static sound index, so it is cleared before each of their tests.
 */
#include "Components/Platforms/FlamesPlatform.h"
#include "Components/Platforms/PropellerPlatform.h"

#include "Base/Random.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include "../../Core/Physics/PhysicsTestShapes.h"
#include "../ObjectsFixture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kz2 {
namespace {

using testing::ObjectsTest;

TEST(PropellerBob, ALandingDropsAboutEightyPointsAndRisesBackToSeventyBelowBeforeTheCruiseGoesOn)
{
    // The dip as a landing starts it: the phase at the sine's top, the step at -9.
    float step = -9.0f;
    float phase = std::numbers::pi_v<float> / 2;
    bool dipping = true;
    float height = 0;
    float lowest = 0;
    int lowestFrame = 0;
    int frame = 0;
    // The step climbs by 0.5 a frame from -9 and reaches 0 after 18 frames. A mean step of 4.5
    // makes that 81 points down, slightly less as the sine slips from 1 to about 0.9. Six more
    // frames lift the step to 3 and win back about 8 points. The limit of 100 ends the loop should
    // the dip never end.
    for (; dipping && frame < 100; ++frame) {
        // The caller advances the phase, and has to feed the returned step and dip state into the
        // next call.
        phase += 0.025f;
        const PropellerBob bob = propellerBob(step, phase, dipping, 1.0f);
        step = bob.bobStep;
        dipping = bob.dipping;
        height += bob.dy;
        if (height < lowest) {
            lowest = height;
            lowestFrame = frame + 1;
        }
    }
    EXPECT_EQ(lowestFrame, 18);
    EXPECT_NEAR(lowest, -80, 4);
    // The frame that finds the step at 3 ends the dip and already bobs by it.
    EXPECT_EQ(frame, 25);
    EXPECT_NEAR(height, -72 + 3 * std::sin(phase), 4);
    EXPECT_FLOAT_EQ(step, 3.0f) << "the step that ends the dip is the cruise's from then on";
}

class FlyingPlatformsTest : public ObjectsTest {
protected:
    static void SetUpTestSuite()
    {
        using testing::body;
        using testing::boxFixture;
        shapeFile = std::make_unique<testing::ShapeFile>(
            "flying", eng::ValueMap {{"propeller-platform-body-vmaanzqc", body({boxFixture(58, 15)})}});
        physics::PhysicsShapeCache::getInstance().addShapesWithFile(shapeFile->path());
    }
    static void TearDownTestSuite()
    {
        physics::PhysicsShapeCache::getInstance().reset();
        shapeFile.reset();
    }
    static inline std::unique_ptr<testing::ShapeFile> shapeFile;

    void SetUp() override
    {
        ObjectsTest::SetUp();
        // A fixed seed repeats the same random numbers on each run, so the comparison of two bob
        // phases cannot fail by chance.
        eng::seedRandomEngine(3);
        world.makeCurrent();
    }

    EntityId propellerAt(eng::Vec2 at, float speed, bool sway = false)
    {
        const EntityId platform = makeEntity(at, EntityClass::Platform, EntityType::PropellerPlatform);
        auto* propeller = createComponent<PropellerPlatformBehaviorComponent>(platform);
        // These fields must be set before addToScene, since awake works from them: an amplitude of
        // 20 gives a bob step of 20 * 0.025 = 0.5.
        propeller->_initialSpeed = speed;
        propeller->_bobAmplitude = 20;
        propeller->_swayMode = sway;
        addToScene(platform);
        return platform;
    }
    static PropellerPlatformBehaviorComponent& propeller(EntityId platform)
    {
        return *Entity::getComponent<PropellerPlatformBehaviorComponent>(platform);
    }
    static void land(EntityId platform)
    {
        Message landing(Msg_Jumped_On);
        sendMessage(platform, landing);
    }
    static float xOf(EntityId platform) { return nodeOf(platform)->getPosition().x; }

    // The frame (counting from 1) on which the platform's speed changed sign, 0 when it never did.
    static int framesToTurn(EntityId platform, int frames)
    {
        const float first = propeller(platform)._speed;
        for (int frame = 1; frame <= frames; ++frame) {
            propeller(platform).performBehavior();
            // A product below 0 means opposite signs, so the test serves both directions. A speed
            // of 0 would not count as a turn.
            if (propeller(platform)._speed * first < 0) {
                return frame;
            }
        }
        return 0;
    }

    CollisionSystem world;
};

TEST_F(FlyingPlatformsTest, ACruiserTurnsOnTheFirstFrameThatAimsPastABound)
{
    struct Case {
        float x;
        float speed;
        float rightSideOffset; // 0 keeps the default bound
        int turnFrame;
    };
    // From 575 the aims are 576.5, 578, 579.5 and 581, the first past the right bound of 580. From
    // 64 they are 62.5, 61 and 59.5, past the left bound of 60. An aim that lies on a bound does
    // not turn the platform.
    const Case cases[] = {
        {575.0f, 1.5f, 0, 4}, // aims at 581 on its fourth frame
        {577.0f, 1.5f, 0, 3}, // aims at 580 itself on its second, which does not turn it
        {64.0f, -1.5f, 0, 3}, // aims at 59.5 on its third
        {375.0f, 1.5f, 100, 4}, // the scene's offset brings the right bound in to 380
    };
    for (const Case& c : cases) {
        const EntityId platform = propellerAt({c.x, 500}, c.speed);
        if (c.rightSideOffset > 0) {
            propeller(platform).setRightSideOffset(c.rightSideOffset);
            EXPECT_FLOAT_EQ(propeller(platform)._rightBound, 380);
        }
        EXPECT_EQ(framesToTurn(platform, 10), c.turnFrame) << c.x;
    }
}

TEST_F(FlyingPlatformsTest, AStrongerPushThanItsOwnStepTurnsACruiser)
{
    const EntityId platform = propellerAt({300, 500}, 1.5f);
    propeller(platform).performBehavior();
    // The shove of 5 points back outweighs the platform's own step of 1.5. Near x 300 it is far
    // from the bounds at 60 and 580, so they cannot be what turns it.
    nodeOf(platform)->setPositionX(xOf(platform) - 5);
    EXPECT_EQ(framesToTurn(platform, 1), 1);
}

TEST_F(FlyingPlatformsTest, ASwayingPlatformStaysAboutItsPlaceWhateverTheBounds)
{
    // Steady platforms stand anywhere, past the bounds too: 0.1 / 0.0075 is about 13.3 points.
    const EntityId platform = propellerAt({600, 500}, 0.1f, true);
    float low = xOf(platform);
    float high = low;
    // At a steady 0.1 the platform would cover 200 points in 2000 frames. Staying within 2 * 13.34
    // = 26.68 shows that it keeps coming back.
    for (int frame = 0; frame < 2000; ++frame) {
        propeller(platform).performBehavior();
        low = std::min(low, xOf(platform));
        high = std::max(high, xOf(platform));
    }
    // The speed keeps its sign although the platform moves both ways. A cruiser at x 600 would
    // turn on its first frame.
    EXPECT_GT(propeller(platform)._speed, 0) << "no bound turned it";
    EXPECT_LE(high - low, 2 * 13.34f);
    EXPECT_GT(high - low, 13.0f);
}

TEST_F(FlyingPlatformsTest, PlatformsMadeTogetherDoNotBobInStep)
{
    const EntityId first = propellerAt({200, 500}, 1.5f);
    const EntityId second = propellerAt({400, 500}, 1.5f);
    EXPECT_NE(propeller(first)._bobPhase, propeller(second)._bobPhase);
    EXPECT_FLOAT_EQ(propeller(first)._bobStep, 20 * 0.025f) << "awake arms the bob from its amplitude";
}

TEST_F(FlyingPlatformsTest, ALandingDuringADipRestartsIt)
{
    const EntityId platform = propellerAt({300, 500}, 1.5f);
    land(platform);
    EXPECT_TRUE(propeller(platform)._dipping);
    for (int frame = 0; frame < 10; ++frame) {
        propeller(platform).performBehavior();
    }
    // Ten frames add 0.5 each: -9 + 5 = -4. The second landing resets both step and phase, so dips
    // start over and do not add up.
    EXPECT_FLOAT_EQ(propeller(platform)._bobStep, -4.0f);
    land(platform);
    EXPECT_FLOAT_EQ(propeller(platform)._bobStep, -9.0f);
    EXPECT_FLOAT_EQ(propeller(platform)._bobPhase, std::numbers::pi_v<float> / 2);
}

TEST_F(FlyingPlatformsTest, WithABodyItSteersTheBodyAndLeavesTheNodeToIt)
{
    const EntityId platform = propellerAt({300, 500}, 1.5f);
    auto* physics = createComponent<PhysicsComponent>(platform);
    physics->configureForCollisions(
        shapes::propellerPlatformBodyShape, CollisionType::Dynamic, true, true, false);
    // Box2D works in metres, so the points are converted to put the body where the node is. It is
    // then put to sleep to show that steering wakes it.
    physics->getBody()->SetTransform({300 / PointsPerMetre, 500 / PointsPerMetre}, 0);
    physics->getBody()->SetAwake(false);
    // The body is made after the platform has joined the scene, so the test hands its component id
    // over itself.
    propeller(platform)._body = physics->getComponentId();

    propeller(platform).performBehavior();
    const b2Vec2 velocity = physics->getBody()->GetLinearVelocity();
    // A frame's aim of 1.5 points across, times the sixtieth of a second, times 90.
    EXPECT_NEAR(velocity.x, 1.5f * 1.5f, 1e-4);
    EXPECT_TRUE(physics->getBody()->IsAwake());
    // The node stays put because performBehavior leaves it alone and the world is not stepped.
    EXPECT_EQ(nodeOf(platform)->getPosition(), (eng::Vec2 {300, 500}));

    physics->getBody()->SetType(b2_staticBody);
    physics->getBody()->SetLinearVelocity({0, 0});
    propeller(platform).performBehavior();
    EXPECT_EQ(physics->getBody()->GetLinearVelocity().x, 0) << "a static body is left alone";
}

class FlamesPlatformTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        // The index outlives a test. Without this reset, the order of sounds expected below would
        // depend on which tests ran before.
        FlamesPlatformBehaviorComponent::flamesBounceSoundIndex = 0;
        addFrames({"platforms/flames-platform.png", "platforms/flames/0.png", "platforms/flames/1.png",
            "platforms/flames/2.png", "platforms/flames/3.png", "platforms/flames/F-1.png",
            "platforms/flames/F-2.png", "platforms/flames/F-3.png"});
    }
    EntityId rocketAt(eng::Vec2 at)
    {
        const EntityId platform = makeEntity(at, EntityClass::Platform, EntityType::FlamesPlatform);
        auto* sprite = createComponent<SpriteComponent>(platform);
        sprite->loadWithSpriteFrameForTheme("platforms/flames-platform.png");
        nodeOf(platform)->setPosition(at);
        // The order of the children matters: jet() takes the first one as the jet, and the launch
        // test looks for running actions on the last.
        for (const char* frame : {"original/platforms/flames/F-1.png", "original/platforms/flames/0.png"}) {
            sprite->getNode()->addChild(eng::Sprite::createWithSpriteFrameName(frame));
        }
        createComponent<FlamesPlatformBehaviorComponent>(platform);
        stage()->addChild(nodeOf(platform));
        addToScene(platform);
        return platform;
    }
    static FlamesPlatformBehaviorComponent& rocket(EntityId platform)
    {
        return *Entity::getComponent<FlamesPlatformBehaviorComponent>(platform);
    }
    static eng::Node* jet(EntityId platform) { return nodeOf(platform)->getChildren().front(); }
    static void land(EntityId platform)
    {
        Message landing(Msg_Jumped_On);
        sendMessage(platform, landing);
    }
    // Frames until the flight ends, and the height it gained.
    static std::pair<int, float> flyOut(EntityId platform)
    {
        const float from = nodeOf(platform)->getPositionY();
        int frames = 0;
        // The cap of 1000 frames ends the loop should the flight never burn out; about 100 are
        // expected.
        while (
            rocket(platform).getState() == FlamesPlatformBehaviorComponent::State::Flying && frames < 1000) {
            rocket(platform).performBehavior();
            ++frames;
        }
        return {frames, nodeOf(platform)->getPositionY() - from};
    }
};

TEST_F(FlamesPlatformTest, TheFirstBounceLaunchesItFiveHundredPointsUpWhateverTheFrameRate)
{
    // Frames twice as long should halve their number, to about 50 and the closing one, and leave
    // the climb at 500. The tolerances grow with f because longer steps are coarser.
    for (const float f : {1.0f, 2.0f}) {
        setFrame(f);
        const EntityId platform = rocketAt({300, 200});
        EXPECT_FALSE(jet(platform)->isVisible()) << "the jet shows only in flight";
        rocket(platform).performBehavior();
        EXPECT_FLOAT_EQ(nodeOf(platform)->getPositionY(), 200) << "it waits for a bounce";

        land(platform);
        EXPECT_TRUE(jet(platform)->isVisible());
        const auto [frames, climb] = flyOut(platform);
        // The last frame only finds the speed spent and puts the flames out.
        EXPECT_NEAR(static_cast<float>(frames - 1) * f, 100, f + 0.5f) << f;
        EXPECT_NEAR(climb, 500, 10 * f) << f;
        EXPECT_EQ(rocket(platform).getState(), FlamesPlatformBehaviorComponent::State::BurntOut);
        EXPECT_FALSE(jet(platform)->isVisible());
        // Burning out also has to stop the flame's action, or it would run on after the flight.
        EXPECT_EQ(nodeOf(platform)->getChildren().back()->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(FlamesPlatformTest, BouncesInFlightOrAfterItNeitherRestartNorSpeedUpTheFlight)
{
    const EntityId platform = rocketAt({300, 200});
    land(platform);
    // Thirty frames are well inside a flight of about 100, so the platform is still climbing when
    // it is bounced on again.
    for (int frame = 0; frame < 30; ++frame) {
        rocket(platform).performBehavior();
    }
    const float speed = rocket(platform).getVerticalSpeed();
    land(platform);
    EXPECT_FLOAT_EQ(rocket(platform).getVerticalSpeed(), speed);
    flyOut(platform);
    const float stopped = nodeOf(platform)->getPositionY();
    land(platform);
    rocket(platform).performBehavior();
    EXPECT_EQ(rocket(platform).getState(), FlamesPlatformBehaviorComponent::State::BurntOut);
    EXPECT_FLOAT_EQ(nodeOf(platform)->getPositionY(), stopped);
}

TEST_F(FlamesPlatformTest, BounceSoundsTakeTurnsAcrossEveryRocketPlatform)
{
    const EntityId first = rocketAt({200, 200});
    const EntityId second = rocketAt({400, 200});
    std::vector<std::size_t> next;
    // The second round meets rockets already in flight, and their bounces still take a turn. The
    // index runs 1, 2, back to 0 and 1, each rocket going on from where the other left it.
    for (const EntityId platform : {first, second, first, second}) {
        land(platform);
        next.push_back(FlamesPlatformBehaviorComponent::flamesBounceSoundIndex);
    }
    EXPECT_EQ(next, (std::vector<std::size_t> {1, 2, 0, 1}));
}

} // namespace
} // namespace kz2

/*
 * Checks the hero's vertical jump and its sideways tilt control, first as plain functions and then
 * on a live hero in the stepped world. The function tests pin down the arithmetic: how a step
 * scales with frame length, how tilt is smoothed and where the screen wraps. The hero tests set
 * properties or the global tilt, run frames and read back the position, speed and direction that
 * the components wrote. Speeds are in points per frame at 60 frames a second.
 */
#include "Components/Player/JumpBehaviorComponent.h"
#include "Components/Player/PlayerInputComponents.h"
#include "Core/ComponentPool.h"
#include "Core/Physics/PhysicsComponent.h"
#include "HeroTestSupport.h"

#include <cmath>

namespace kz2 {
namespace {

using testing::HeroWorld;

TEST(JumpStepTest, LongFramesMoveAsFarAsTheReferenceFramesTheyStandFor)
{
    const float g = 0.6f;
    struct Case {
        float frames;
        float rise;
        float speed;
    };
    // The expected rise for n frames is v*n - g*n*(n-1)/2 and the speed is v - g*n. For n = 2 that
    // gives 40 - 0.6 = 39.4 and 18.8; for n = 0.5 the second term changes sign, giving 10 + 0.075
    // and 19.7.
    for (const Case& c :
        {Case {1, 20, 19.4f}, Case {2, 2 * 20 - g, 18.8f}, Case {0.5f, 10 + 0.25f * 0.5f * g, 19.7f}}) {
        const JumpStep step = integrateJump(100, 20, g, c.frames);
        EXPECT_NEAR(step.y - 100, c.rise, 1e-4) << c.frames;
        EXPECT_NEAR(step.speed, c.speed, 1e-4) << c.frames;
    }
    // Two frames at 30 a second land where four at 60 do.
    JumpStep fine {0, 20};
    for (int i = 0; i < 4; ++i) {
        fine = integrateJump(fine.y, fine.speed, g, 1);
    }
    JumpStep coarse {0, 20};
    for (int i = 0; i < 2; ++i) {
        coarse = integrateJump(coarse.y, coarse.speed, g, 2);
    }
    EXPECT_NEAR(fine.y, coarse.y, 1e-4);
    EXPECT_NEAR(fine.speed, coarse.speed, 1e-4);
}

class HeroJumpTest : public HeroWorld { };

TEST_F(HeroJumpTest, ABounceRisesToTheModelsApexAndFallsNoFasterThanItRose)
{
    addHero({320, 100});
    EXPECT_TRUE(Entity::getBoolProperty(hero, Key::PlayerCanMove));
    EXPECT_FLOAT_EQ(jumpOffset(), Globals::JumpOffset);
    const float v = Globals::JumpOffset;
    // Gravity acts after the move, so the first frame rises by the full speed and the second by
    // one gravity step less.
    frame();
    EXPECT_NEAR(node(hero).getPositionY(), 100 + v, 1e-3);
    frame();
    EXPECT_NEAR(node(hero).getPositionY(), 100 + v + (v - Globals::GravityOffset), 1e-3);

    float top = 0;
    int fallingFrame = -1;
    // Starts at 2 because two frames have already run. No platform is there to stop the hero, so
    // 400 frames are ample to pass the top and reach the greatest falling speed.
    for (int i = 2; i < 400; ++i) {
        frame();
        top = std::max(top, node(hero).getPositionY());
        if (fallingFrame < 0 && Entity::getBoolProperty(hero, Key::PlayerIsFalling)) {
            fallingFrame = i;
            EXPECT_LT(jumpOffset(), 0.0f);
        }
    }
    EXPECT_NEAR(top - 100, findMaxDistanceForJumpOffset(v), 0.05f);
    EXPECT_NEAR(top - 100, 362.96f, 0.05f);
    EXPECT_GT(fallingFrame, 0);
    // The fall stops accelerating at the take-off speed, so a long drop ends at exactly -v.
    EXPECT_FLOAT_EQ(jumpOffset(), -v);
}

TEST_F(HeroJumpTest, TheSpeedIsClampedAndTheApexPublishedOnlyForUpwardJumps)
{
    addHero({320, 100});
    auto* jump = Entity::getComponent<JumpBehaviorComponent>(hero);
    Entity::setFloatProperty(hero, Key::PlayerGlobalHeight, 1000);
    jump->setJumpOffset(10);
    EXPECT_FLOAT_EQ(
        Entity::getFloatProperty(hero, Key::JumpApexHeight), 1000 + findMaxDistanceForJumpOffset(10));
    // NaN compares false with everything, so a plain pair of limit checks would let it through;
    // here it must end as the fastest fall, like -100.
    for (float v : {-100.0f, NAN}) {
        jump->setJumpOffset(v);
        EXPECT_FLOAT_EQ(jumpOffset(), -Globals::JumpOffset);
        EXPECT_TRUE(Entity::getBoolProperty(hero, Key::PlayerIsFalling));
    }
    // Still the height from the upward jump: the two falling speeds must not overwrite it.
    EXPECT_FLOAT_EQ(
        Entity::getFloatProperty(hero, Key::JumpApexHeight), 1000 + findMaxDistanceForJumpOffset(10));
}

TEST_F(HeroJumpTest, AnArmedBoosterClosesAQuarterOfTheGapUntilTheHeroReachesItsHeight)
{
    addHero({320, 100});
    Entity::getComponent<JumpBehaviorComponent>(hero)->setJumpOffsetBooster(40, 160);
    frame();
    // With a take-off speed of 20.57 and gravity 0.6 this is 19.97; a quarter of the gap to 40
    // adds about 5.01, giving 24.98.
    const float afterGravity = Globals::JumpOffset - Globals::GravityOffset;
    EXPECT_NEAR(jumpOffset(), afterGravity + (40 - afterGravity) * 0.25f, 1e-3);
    // The loop is bounded so that a booster that never lifts the hero fails the check below and
    // doesn't hang the test.
    for (int i = 0; i < 3 && node(hero).getPositionY() < 160; ++i) {
        frame();
    }
    ASSERT_GE(node(hero).getPositionY(), 160);
    EXPECT_FLOAT_EQ(jumpOffset(), 40);
    EXPECT_FALSE(Entity::getComponent<JumpBehaviorComponent>(hero)->getBooster().active);
}

TEST_F(HeroJumpTest, WithoutLeaveToMoveNeitherTiltNorGravityMovesTheHero)
{
    addHero({320, 100});
    createComponent<HorizontalForceComponent>(hero);
    Entity::setFloatProperty(hero, Key::HorzForce, 3);
    CoreAccel::accelX = 0.5;
    Entity::setBoolProperty(hero, Key::PlayerCanMove, false);
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    EXPECT_EQ(node(hero).getPosition(), (eng::Vec2 {320, 100}));
    Entity::setBoolProperty(hero, Key::PlayerCanMove, true);
    // With the tilt at zero only the force of 3 should move the hero. Tilt smoothed up during the
    // blocked frames would show here as extra distance beyond 323.
    CoreAccel::accelX = 0;
    frame();
    EXPECT_NEAR(node(hero).getPositionX(), 323, 1e-3);
}

TEST(TiltTest, TheFilterAndTheStepFollowTheFrameLength)
{
    const TiltStep step = filterTilt(0, 1, 1.0f / 60.0f);
    EXPECT_NEAR(step.filteredTilt, 0.28, 1e-3); // k = 0.72 at 60 frames a second
    EXPECT_NEAR(step.dx, 21.3 * step.filteredTilt, 1e-4);
    // A held tilt crosses the screen at one speed whatever the frame rate.
    for (float fps : {30.0f, 45.0f, 60.0f, 144.0f}) {
        // Starts with the filter already settled at 1, so only the step length depends on the
        // frame rate: 42.6 points at 30 frames a second, 21.3 at 60, both 1278 a second.
        TiltStep held {1.0, 0};
        held = filterTilt(held.filteredTilt, 1.0, 1.0f / fps);
        EXPECT_NEAR(held.dx * fps, 21.3 * 60, 1e-2) << fps;
    }
    // No tilt, no motion, at any frame rate.
    for (float fps : {30.0f, 45.0f, 144.0f}) {
        EXPECT_EQ(filterTilt(0, 0, 1.0f / fps).dx, 0.0f) << fps;
    }
    EXPECT_NEAR(filterTilt(0, 1, 0).filteredTilt, 0.28, 1e-3); // an unknown frame length is 1/60 s
}

TEST(TiltTest, WrapsAcrossTheVisibleHalfWidth)
{
    struct Case {
        float x;
        float wrapped;
        int sideSwitch;
    };
    for (const Case& c :
        {Case {322.5f, 2.5f, -320}, Case {-4, 316, 320}, Case {320, 320, 0}, Case {0, 0, 0}}) {
        const WrapResult result = wrapAcrossScreen(c.x, 320);
        EXPECT_FLOAT_EQ(result.x, c.wrapped) << c.x;
        EXPECT_EQ(result.sideSwitch, c.sideSwitch) << c.x;
    }
}

class HeroTiltTest : public HeroWorld { };

TEST_F(HeroTiltTest, NoTiltLeavesTheHeroWhereItIsAtAnyFrameRate)
{
    for (float fps : {30.0f, 45.0f, 144.0f}) {
        addHero({300, 100});
        setFrameRate(fps);
        for (int i = 0; i < 30; ++i) {
            frame();
        }
        EXPECT_FLOAT_EQ(node(hero).getPositionX(), 300) << fps;
        // Clears the hero away so that the next frame rate starts with a new one.
        scene.destroyAllEntities();
    }
}

TEST_F(HeroTiltTest, AWrapCarriesTheBodiesAndKeepsTheDirection)
{
    // The node's 600 is 300 in the half-scale units of the tilt code. Smoothed steps of about 6,
    // 10.3 and 13.4 carry it past 320 in the third frame, and the remaining seven are too short
    // for a second wrap.
    addHero({600, 300});
    CoreAccel::accelX = 1.0;
    int switches = 0;
    for (int i = 0; i < 10; ++i) {
        frame();
        const int side = Entity::getIntegerProperty(hero, Key::SideSwitchDistance);
        if (side != 0) {
            ++switches;
            EXPECT_EQ(side, -320);
            EXPECT_LT(node(hero).getPositionX(), 60);
            // The physics bodies must jump with the node in the same frame, or contacts would be
            // sought at the old edge.
            for (Component* component : Entity::getComponents(hero, PhysicsComponent::TypeId)) {
                const b2Body* body = static_cast<PhysicsComponent*>(component)->getBody();
                EXPECT_NEAR(body->GetPosition().x * PointsPerMetre, node(hero).getPositionX(), 1e-2);
            }
        }
        // On the wrap the position drops by nearly a screen width, which must not be read as a
        // move to the left.
        EXPECT_EQ(Entity::getIntegerProperty(hero, Key::MovingDirection), 1) << i;
    }
    EXPECT_EQ(switches, 1);
    EXPECT_TRUE(events.empty()); // the wrap itself touches nothing
}

TEST_F(HeroTiltTest, SmallMovesLeaveTheDirectionAlone)
{
    addHero({300, 100});
    Entity::setIntegerProperty(hero, Key::MovingDirection, -1);
    CoreAccel::accelX = 0.1; // about 0.6 half-scale points a frame at first
    auto* input = Entity::getComponent<PlayerAccelerometerInputComponent>(hero);
    input->modifyPositionFromInput();
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::MovingDirection), 1); // the reference starts at 0
    // The first call made this position the reference for later direction changes; the direction
    // turns only after more than 3 half-scale points from it.
    const float start = node(hero).getPositionX() / 2;
    while (node(hero).getPositionX() / 2 - start <= 3) {
        // Resets the direction before each call, so that any write by the component shows. The
        // steps are about 1.03, 1.34 and 1.56, so the third call passes 3 and sets it to 1.
        Entity::setIntegerProperty(hero, Key::MovingDirection, -1);
        input->modifyPositionFromInput();
        if (node(hero).getPositionX() / 2 - start <= 3) {
            EXPECT_EQ(Entity::getIntegerProperty(hero, Key::MovingDirection), -1);
        }
    }
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::MovingDirection), 1);
}

} // namespace
} // namespace kz2

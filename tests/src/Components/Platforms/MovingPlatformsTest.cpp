/*
 * Checks how platforms slide sideways and swing up and down, one frame at a time. The sideways
 * step is a pure function and is tested with a table of positions and speeds. The components are
 * stepped by calling performBehavior by hand, one call a frame, and the result is read from the
 * platform's node. Messages sent between calls hide, show or re-speed the sliding platform, and
 * the vertical one keeps whether it has started.
 */
#include "Components/Platforms/MovingPlatforms.h"
#include "Core/SceneMessages.h"

#include "../ObjectsFixture.h"

namespace kz2 {
namespace {

using testing::ObjectsTest;

// The bounds lie 56 points inside a screen 640 wide, so the right one is 640 - 56 = 584.
constexpr float Left = 56.0f;
constexpr float Right = 584.0f;

TEST(SlidePlatform, BouncesAtTheBoundsAndWrapsLoopsFullyOffScreen)
{
    struct Case {
        float x, speed, f;
        SlideMode mode;
        float nextX, nextSpeed;
    };
    // At the left bound 57 - 2 = 55 is 1 point past 56, so the platform comes back to 57 with its
    // speed turned. Loops wrap 56 points outside the screen instead, at 640 + 56 = 696 and at -56,
    // and keep their speed: 692 only moves on to 694, while 694 reaches 696 and wraps.
    const Case cases[] = {
        {583, 2, 1, SlideMode::Bounce, 583, -2}, // 585 reflected at the right bound
        {57, -2, 1, SlideMode::Bounce, 57, 2},
        {300, 2, 2, SlideMode::Bounce, 304, 2}, // a long frame covers two reference frames
        {300, 0, 1, SlideMode::Bounce, 300, 0},
        {694, 2, 1, SlideMode::Loop, -56, 2}, // reaches 696, reappears at the far side
        {692, 2, 1, SlideMode::Loop, 694, 2}, {-54, -2, 1, SlideMode::Loop, 696, -2},
        {584, 2, 1, SlideMode::Loop, 586, 2}, // loops pass their bounds
    };
    for (const Case& c : cases) {
        const SlideStep step = slidePlatform(c.x, c.speed, c.f, Left, Right, c.mode);
        EXPECT_FLOAT_EQ(step.x, c.nextX) << c.x << " " << c.speed;
        EXPECT_FLOAT_EQ(step.speed, c.nextSpeed) << c.x << " " << c.speed;
    }
}

class MovingPlatformTest : public ObjectsTest {
protected:
    EntityId platform = makeEntity({300, 500});
    MovingPlatformBehaviorComponent* mover = createComponent<MovingPlatformBehaviorComponent>(platform);
};

TEST_F(MovingPlatformTest, TakesItsRightBoundFromTheScreenAndTheGeneratorsOffset)
{
    EXPECT_FLOAT_EQ(mover->_rightBound, Right);
    mover->setRightSideOffset(0);
    EXPECT_FLOAT_EQ(mover->_rightBound, Right);
    mover->setRightSideOffset(50);
    // The offset counts twice: 640 - 2 * 50 - 56 = 484.
    EXPECT_FLOAT_EQ(mover->_rightBound, 640 - 100 - 56);
}

TEST_F(MovingPlatformTest, PausesWhileHiddenAndTakesNewSpeedsAtOnce)
{
    // No speed has been set yet, so this step from 300 to 302 shows the default of 2 points a
    // frame.
    mover->performBehavior();
    EXPECT_FLOAT_EQ(nodeOf(platform)->getPositionX(), 302);

    Message hidden(Msg_Entity_Hidden);
    sendMessage(platform, hidden);
    mover->performBehavior();
    EXPECT_FLOAT_EQ(nodeOf(platform)->getPositionX(), 302);

    Message shown(Msg_Entity_Shown);
    sendMessage(platform, shown);
    // The platform goes on from 302 and does not catch up on the frame it spent hidden.
    mover->performBehavior();
    EXPECT_FLOAT_EQ(nodeOf(platform)->getPositionX(), 304);

    MsgWithFloat reverse(Msg_Set_Moving_Speed, -3);
    sendMessage(platform, reverse);
    mover->performBehavior();
    EXPECT_FLOAT_EQ(nodeOf(platform)->getPositionX(), 301);
    EXPECT_FLOAT_EQ(nodeOf(platform)->getPositionY(), 500);

    Message bare(Msg_Set_Moving_Speed); // no payload: nothing to read
    sendMessage(platform, bare);
    EXPECT_FLOAT_EQ(mover->getMovingSpeed(), -3);
}

class VerticalPlatformTest : public ObjectsTest {
protected:
    EntityId platform = makeEntity({200, 1000});
    VerticalPlatformComponent* vertical = createComponent<VerticalPlatformComponent>(platform);
    float y() const { return nodeOf(platform)->getPositionY(); }
};

TEST_F(VerticalPlatformTest, RisingPlatformWaitsForTheTopThenSwingsItsLegs)
{
    vertical->configure(2, 400);
    vertical->performBehavior();
    EXPECT_FALSE(vertical->hasStarted());
    // At 1000 the platform still waited; 979 is just under the limit of 980.
    nodeOf(platform)->setPositionY(979); // scrolled below the visible top + 20
    vertical->performBehavior();
    EXPECT_TRUE(vertical->hasStarted());
    EXPECT_FLOAT_EQ(y(), 979); // the frame that starts it does not move it

    float lowest = y();
    float highest = y();
    // 199 steps of 2 points make 398, the highest point of the swing.
    for (int frame = 0; frame < 199; ++frame) {
        vertical->performBehavior();
    }
    EXPECT_FLOAT_EQ(y(), 979 + 398);
    // 800 frames cover 1600 points, which is two full round trips of 400 up and 400 down, so both
    // ends of the swing are met.
    for (int frame = 0; frame < 800; ++frame) {
        vertical->performBehavior();
        lowest = std::min(lowest, y());
        highest = std::max(highest, y());
    }
    EXPECT_FLOAT_EQ(lowest, 979 - 2);
    EXPECT_FLOAT_EQ(highest, 979 + 398);
}

TEST_F(VerticalPlatformTest, FallingPlatformStartsOnceItsLowestPointIsInReachAndMovesDownFirst)
{
    vertical->configure(-2, 400);
    nodeOf(platform)->setPositionY(1781); // 1781 - 800 is not below 980
    vertical->performBehavior();
    EXPECT_FALSE(vertical->hasStarted());
    // 1779 - 800 = 979 is below 980, with 800 being twice the configured 400. The starting frame
    // again moves nothing, so the next call makes the first step, down to 1777.
    nodeOf(platform)->setPositionY(1779);
    vertical->performBehavior();
    EXPECT_TRUE(vertical->hasStarted());
    vertical->performBehavior();
    EXPECT_FLOAT_EQ(y(), 1777);
}

} // namespace
} // namespace kz2

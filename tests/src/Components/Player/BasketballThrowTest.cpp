#include "Components/Player/BasketballThrow.h"

#include "Components/Monsters/CourtRivalPlay.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kz2 {
namespace {

constexpr float Gravity = 2.5f;
constexpr float HalfPi = 1.57079633f;

// Answers every integer draw with one value.
class FixedDraw : public CourtDraws {
public:
    explicit FixedDraw(int value)
        : _value(value)
    {
    }
    int integer(int /*low*/, int /*high*/) override
    {
        ++draws;
        return _value;
    }
    float real(float low, float /*high*/) override
    {
        ADD_FAILURE() << "the throw draws no real";
        return low;
    }
    int draws = 0;

private:
    int _value;
};

void expectArcThrough(eng::Vec2 from, eng::Vec2 v, eng::Vec2 to)
{
    ASSERT_NE(v.x, 0.0f);
    const float t = (to.x - from.x) / v.x;
    ASSERT_GT(t, 0.0f);
    EXPECT_NEAR(from.y + v.y * t - 0.5f * Gravity * t * t, to.y, 0.05f);
}

TEST(BasketballThrowTest, ThrowFollowsTheHerosSpeedAndTheTouch)
{
    // Rising slowly or falling slowly, the throw is at least 50 strong.
    BasketballThrow up = basketballThrow(10.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(up.length, 50.0f);
    EXPECT_NEAR(up.velocity.x, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(up.velocity.y, 50.0f);
    EXPECT_FLOAT_EQ(up.direction, HalfPi);
    // Falling fast at 40 throws at 65, and a touch two metres aside adds 2 x 40 / 65 sideways.
    const BasketballThrow fall = basketballThrow(-40.0f, 64.0f, 30.0f);
    EXPECT_FLOAT_EQ(fall.length, std::hypot(65.0f, 80.0f / 65.0f));
    EXPECT_NEAR(fall.direction, HalfPi - 30.0f / 180.0f * 3.14159265f, 1e-5f)
        << "turned right by the shot angle";
}

TEST(BasketballThrowTest, HeightFactorAndPoseAreClamped)
{
    EXPECT_FLOAT_EQ(throwHeightFactor(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(throwHeightFactor(15000.0f), 0.5f);
    EXPECT_FLOAT_EQ(throwHeightFactor(50000.0f), 1.0f);
    EXPECT_FLOAT_EQ(throwPoseAngle(HalfPi), 0.0f);
    EXPECT_NEAR(throwPoseAngle(80.0f / 180.0f * 3.14159265f), 19.0f, 1e-4f);
    EXPECT_FLOAT_EQ(throwPoseAngle(0.0f), 40.0f);
    EXPECT_FLOAT_EQ(throwPoseAngle(3.14159265f), -40.0f);
}

TEST(BasketballThrowTest, AimingHelpTakesTheHighArcToTheRim)
{
    const eng::Vec2 spawn {100, 120};
    const RimTarget rim {{300, 400}, 0.0f};
    BasketballThrow thrown = basketballThrow(10.0f, 0.0f, 0.0f);
    FixedDraw noShift(99);
    const eng::Vec2 v = aimThrowAtRim(thrown, spawn, rim, Gravity, 0.0f, noShift);
    EXPECT_EQ(noShift.draws, 1);
    EXPECT_NEAR(std::hypot(v.x, v.y), 50.0f, 1e-3f) << "at the throw's own speed";
    expectArcThrough(spawn, v, {300, 420});

    // High up the world a lucky draw aims 25 points short, toward the thrower.
    thrown = basketballThrow(10.0f, 0.0f, 0.0f);
    FixedDraw shift(0);
    const eng::Vec2 helped = aimThrowAtRim(thrown, spawn, rim, Gravity, 0.2f, shift);
    expectArcThrough(spawn, helped, {275, 420});
}

TEST(BasketballThrowTest, ThrowsTheHelpDoesNotTouch)
{
    struct Case {
        const char* what;
        RimTarget rim;
        float heightFactor;
        float shotDegrees;
    };
    const Case cases[] = {
        {"a rim on the other side of the throw", {{20, 400}, 0.0f}, 0.0f, 20.0f},
        {"out of reach", {{600, 3000}, 0.0f}, 0.0f, 0.0f},
        // The high arc to this rim rises at about 70 degrees: within 60 low in the world, not 18 high up.
        {"leaning more than 18 degrees off at full height", {{600, 400}, 0.0f}, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        BasketballThrow thrown = basketballThrow(10.0f, 0.0f, c.shotDegrees);
        const eng::Vec2 before = thrown.velocity;
        FixedDraw draw(99);
        const eng::Vec2 v = aimThrowAtRim(thrown, {100, 120}, c.rim, Gravity, c.heightFactor, draw);
        EXPECT_NEAR(v.x, thrown.velocity.x, 1e-5f) << c.what;
        EXPECT_NEAR(v.y, thrown.velocity.y, 1e-5f) << c.what;
        EXPECT_EQ(thrown.velocity, before) << c.what;
    }
    // The same rim low in the world takes the arc.
    BasketballThrow thrown = basketballThrow(10.0f, 0.0f, 0.0f);
    FixedDraw draw(99);
    expectArcThrough(
        {100, 120}, aimThrowAtRim(thrown, {100, 120}, {{600, 400}, 0.0f}, Gravity, 0.0f, draw), {600, 420});
}

TEST(BasketballThrowTest, CloseRimSoftensTheThrow)
{
    BasketballThrow thrown = basketballThrow(10.0f, 0.0f, 0.0f);
    FixedDraw draw(99);
    aimThrowAtRim(thrown, {100, 120}, {{300, 180}, 0.0f}, Gravity, 0.0f, draw);
    EXPECT_FLOAT_EQ(thrown.length, 50.0f * 0.8f) << "60 of 120 points: 0.6 + 0.5 x 0.4";
    EXPECT_FLOAT_EQ(thrown.velocity.y, 40.0f);
}

TEST(BasketballThrowTest, MovingRimIsMetWhereItWillBe)
{
    const eng::Vec2 spawn {100, 120};
    const RimTarget rim {{300, 400}, 1.5f};
    BasketballThrow thrown = basketballThrow(10.0f, 0.0f, 0.0f);
    FixedDraw draw(99);
    const eng::Vec2 v = aimThrowAtRim(thrown, spawn, rim, Gravity, 0.0f, draw);
    ASSERT_NE(v, thrown.velocity);
    // Ball and rim (drifting at 3 a time unit) meet: same x and y at the same time.
    const float t = (300.0f - spawn.x) / (v.x - 3.0f);
    ASSERT_GT(t, 0.0f);
    EXPECT_NEAR(spawn.y + v.y * t - 0.5f * Gravity * t * t, 420.0f, 0.05f);
}

} // namespace
} // namespace kz2

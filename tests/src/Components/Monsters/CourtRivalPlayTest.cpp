/*
 * Tests the rivals' ball play as plain functions: positions, candidates and timers go in, and a
 * velocity, a mode or an index comes out, with no entities or scene needed. Chance enters through
 * scripted draws, so each case fixes the numbers it is handed, and allUsed shows that none was
 * left over. Throws are not compared with fixed velocities; the tests fly them along their
 * parabola and check that it meets the target.
 */
#include "Components/Monsters/CourtRivalPlay.h"

#include "ScriptedDraws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

namespace kz2 {
namespace {

constexpr float GravityFactor = 5.0f;
// Comes to 1.5625. The tested functions receive GravityFactor while expectArcThrough uses this
// value, so the two have to describe the same fall.
constexpr float BallGravity = GravityFactor * 10.0f / 32.0f;
constexpr float HalfTurn = 3.14159265f;

using testing::ScriptedDraws;

// Whether a ball thrown from `from` with `v` under the ball's gravity passes through `to`.
void expectArcThrough(eng::Vec2 from, eng::Vec2 v, eng::Vec2 to)
{
    // The flight time comes from the horizontal distance alone, so a vertical throw would divide
    // by zero. A failed ASSERT leaves only this helper, and the calling test runs on.
    ASSERT_NE(v.x, 0.0f);
    const float t = (to.x - from.x) / v.x;
    ASSERT_GT(t, 0.0f) << "thrown away from the target";
    EXPECT_NEAR(from.y + v.y * t - 0.5f * BallGravity * t * t, to.y, 0.05f);
}

TEST(CourtRivalPlayTest, SpriteFolderCyclesThroughTwelveVariants)
{
    // The folder is the remainder by 12 plus 1, in two digits: 25 leaves 1 and gives /02/.
    const std::pair<int, const char*> cases[]
        = {{0, "/01/"}, {5, "/06/"}, {11, "/12/"}, {12, "/01/"}, {25, "/02/"}};
    for (const auto& [id, folder] : cases) {
        EXPECT_EQ(forwardSpriteFolder(id), folder) << id;
    }
}

TEST(CourtRivalPlayTest, PassTakesTheHighArcThroughTheAim)
{
    // One target lies to the right and one to the left. The guess in v leans right, so the second
    // pass has to turn it round.
    for (const eng::Vec2 to : {eng::Vec2 {400, 260}, eng::Vec2 {120, 180}}) {
        const eng::Vec2 from {260, 150};
        eng::Vec2 v {15, 30};
        ASSERT_TRUE(calculateBallPass(from, to, 30.0f, GravityFactor, v)) << to.x;
        EXPECT_EQ(v.x > 0.0f, to.x > from.x) << "leans toward the target";
        // Two arcs can reach a point at the same speed; rising more than it travels sideways,
        // above 45 degrees, marks the higher one.
        EXPECT_GT(std::fabs(v.y), std::fabs(v.x)) << "the steeper arc";
        expectArcThrough(from, v, to);
    }
}

TEST(CourtRivalPlayTest, PassThatWouldTurnTooFarFailsAndKeepsTheGuess)
{
    // A target far below and close by: the steep arc leans well away from the guess of (15, 30).
    eng::Vec2 v {15, 30};
    // The target is 10 points to the side and 700 down. On failure v is not overwritten with the
    // rejected arc, so the caller can still throw with its guess.
    EXPECT_FALSE(calculateBallPass({100, 800}, {110, 100}, 30.0f, GravityFactor, v));
    EXPECT_EQ(v, (eng::Vec2 {15, 30}));
    // Leftward the guess turns round even when the pass fails.
    v = {15, 30};
    EXPECT_FALSE(calculateBallPass({300, 800}, {290, 100}, 30.0f, GravityFactor, v));
    EXPECT_EQ(v, (eng::Vec2 {-15, 30}));
}

TEST(CourtRivalPlayTest, HeadBounceAimsHighAtThePlatformOrGoesStraightUp)
{
    EXPECT_FLOAT_EQ(headBounceAngle({100, 100}, nullptr, 20.0f, GravityFactor), HalfTurn / 2.0f);
    const eng::Vec2 platform {160, 40};
    const float speed = 20.0f;
    const float angle = headBounceAngle({100, 100}, &platform, speed, GravityFactor);
    EXPECT_GT(angle, HalfTurn / 4.0f);
    // The bounce aims 100 points above the platform, from y 40 to y 140, so that the ball comes
    // down on it.
    expectArcThrough({100, 100}, {speed * std::cos(angle), speed * std::sin(angle)}, {160, 140});
    const eng::Vec2 far {2000, 40};
    // At speed 20 a throw carries at most 400 / 1.5625 = 256 points on the level, and this
    // platform is 1900 away. With no arc to aim along, the answer is straight up, as with no
    // platform.
    EXPECT_FLOAT_EQ(headBounceAngle({100, 100}, &far, speed, GravityFactor), HalfTurn / 2.0f);
}

PassCandidate forward(eng::Vec2 at, bool sameScene = true)
{
    PassCandidate c;
    c.kind = PassCandidate::Kind::Forward;
    c.position = at;
    c.platform = at - eng::Vec2 {0, 40};
    c.sameScene = sameScene;
    return c;
}

// Leaves kind at its default, which the search treats as a rim.
PassCandidate rim(eng::Vec2 at)
{
    PassCandidate c;
    c.position = at;
    return c;
}

// The ball starts 60 points above the forward, and the mode keeps its default of None unless a
// test sets it.
PassSituation situation(std::vector<PassCandidate> candidates, bool inPlay = true, float forwardY = 300)
{
    PassSituation s;
    s.ball = {200, forwardY + 60};
    s.forwardY = forwardY;
    s.waitHeight = 1500;
    s.inPlay = inPlay;
    s.gravityFactor = GravityFactor;
    s.candidates = std::move(candidates);
    return s;
}

TEST(CourtRivalPlayTest, ContactsThatOnlyBounceTheBall)
{
    struct Case {
        const char* what;
        PassSituation s;
        std::deque<int> integers;
        PassMode mode;
    };
    PassSituation tooHigh = situation({forward({450, 500})});
    // Just above the wait height of 1500, so the partner, who would otherwise do, is not
    // considered.
    tooHigh.forwardY = 1600;
    PassSituation shotBefore = situation({});
    shotBefore.mode = PassMode::Shooting;
    const Case cases[] = {
        {"above the wait height, with a partner", tooHigh, {}, PassMode::None},
        {"high in a run without a partner", situation({}, true, 900), {}, PassMode::None},
        {"a partner of another scene is none", situation({forward({450, 500}, false)}, true, 900), {},
            PassMode::None},
        // Low in a run it starts passing, finds no rim, and keeps the ball (draw 70, y 700).
        {"nothing to pass to", situation({}, true, 700), {70}, PassMode::Passing},
        // In a run a draw under 16 skips the rim; then draw 90 keeps the ball.
        {"a rim it lets be", situation({rim({300, 800})}, true, 700), {10, 90}, PassMode::Passing},
        // A shooter that finds no rim neither throws away nor passes.
        {"a shooter without a rim", shotBefore, {}, PassMode::Shooting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDraws draws(c.integers, {});
        const PassDecision d = decideBallContact(c.s, draws);
        // A bounce may still change the mode: the low cases come out as Passing although the ball
        // goes to nobody. With an empty script, allUsed holds trivially, and the mode is the
        // telling check.
        EXPECT_TRUE(d.headBounce);
        EXPECT_EQ(d.mode, c.mode);
        EXPECT_TRUE(draws.allUsed());
    }
}

TEST(CourtRivalPlayTest, PassesToTheEarliestQualifyingPartnerOfItsScene)
{
    // Scene order: an older partner, then a newer one; the search visits the newest first and keeps
    // looking, so the older qualifying one wins.
    PassSituation s = situation({forward({500, 600}), forward({450, 500})});
    ScriptedDraws draws({}, {});
    const PassDecision d = decideBallContact(s, draws);
    // Stops the test here, since without a pass the partner below would not be a valid index.
    ASSERT_FALSE(d.headBounce);
    EXPECT_EQ(d.partner, 0);
    EXPECT_EQ(d.mode, PassMode::None) << "a pass leaves the mode as it was";
    // The platform of candidate 0 is at {500, 560}, so the ball must pass through {500, 700}, 140
    // above it.
    expectArcThrough(s.ball, d.velocity, s.candidates[0].platform + eng::Vec2 {0, 140});
    EXPECT_TRUE(draws.allUsed());
}

TEST(CourtRivalPlayTest, PartnerBelowTheBallEndsTheSearchUnlessItPassesBack)
{
    // The newest forward stands under the ball (head at 300 < ball 360): it ends the search.
    PassSituation s = situation({forward({450, 500}), forward({500, 200})}, true, 900);
    // By default the ball would be at 960, above both forwards. At 360 it lies between them, over
    // the newest at 200 and under the older one at 500.
    s.ball.y = 360;
    ScriptedDraws none({}, {});
    EXPECT_TRUE(decideBallContact(s, none).headBounce);

    s.passBack = true;
    ScriptedDraws draws({}, {});
    const PassDecision d = decideBallContact(s, draws);
    ASSERT_FALSE(d.headBounce);
    EXPECT_EQ(d.partner, 0) << "the search went on past the low forward to the newest match";
}

TEST(CourtRivalPlayTest, ShotsAndThrowsFollowTheDraws)
{
    struct Case {
        const char* what;
        PassSituation s;
        std::deque<int> integers;
        std::deque<float> reals;
        PassMode mode;
        eng::Vec2 aim; // the target with its rise
    };
    const eng::Vec2 rimAt {260, 700};
    // For the rim at {260, 700} the aim is {260, 720} at the centre, {215, 720} at the left edge
    // and {280, 720} at the right. In a run the first draw decides whether to shoot at all, the
    // next picks centre or edge, and the last picks the side. For the far rim the two real draws
    // shift the aim: 260 - 30 = 230, and 900 - 60 + 20 = 860.
    const Case cases[] = {
        {"menu: a draw under 51 aims at the centre", situation({rim(rimAt)}, false), {30}, {},
            PassMode::Shooting, rimAt + eng::Vec2 {0, 20}},
        {"menu: then a draw over 50 aims at the left edge", situation({rim(rimAt)}, false), {60, 80}, {},
            PassMode::Shooting, rimAt + eng::Vec2 {-45, 20}},
        {"run: a draw of 16 shoots, at the right edge", situation({rim(rimAt)}), {16, 70, 20}, {},
            PassMode::Shooting, rimAt + eng::Vec2 {20, 20}},
        {"run: a rim far above scatters the shot", situation({rim({260, 900})}), {50}, {-30.0f, -60.0f},
            PassMode::Shooting, eng::Vec2 {230, 860}},
        {"menu: no rim, a draw under 50 throws off the right side", situation({}, false), {10}, {40.0f},
            PassMode::ThrowingAway, eng::Vec2 {880, 420}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDraws draws(c.integers, c.reals);
        const PassDecision d = decideBallContact(c.s, draws);
        EXPECT_EQ(d.mode, c.mode);
        EXPECT_TRUE(draws.allUsed());
        // The velocity means something only when the ball is thrown, so the arc is checked after
        // this.
        ASSERT_FALSE(d.headBounce);
        EXPECT_EQ(d.partner, -1);
        expectArcThrough(c.s.ball, d.velocity, c.aim);
    }
}

TEST(CourtRivalPlayTest, StompedRivalSinksAboutFiveHundredPointsAndStops)
{
    float timer = 7.0f;
    float sunk = 0.0f;
    int frames = 0;
    while (timer > 0.0f && frames < 1000) {
        const StompSink step = stompSinkStep(timer, 1.0f);
        sunk += step.drop;
        timer = step.timer;
        ++frames;
    }
    // The timer loses 0.1 per reference frame, so 7.0 lasts about 70 frames. The drop eases from
    // 13.9 points in the first frame to 0.1 in the last, which adds up to 490.
    EXPECT_NEAR(frames, 70, 1);
    EXPECT_NEAR(sunk, 490.0f, 1.0f);
    EXPECT_EQ(stompSinkStep(0.0f, 1.0f).drop, 0.0f);
    // Two reference frames in one sink as far as the two would, less the ease of the longer frame.
    EXPECT_FLOAT_EQ(stompSinkStep(7.0f, 2.0f).drop, 2.0f * (14.0f - 0.2f));
    // One step of two frames sinks 2 * 13.8 = 27.6 points, as much as single steps of 13.9 and
    // 13.7, and takes 0.2 off the timer.
    EXPECT_FLOAT_EQ(stompSinkStep(7.0f, 2.0f).timer, 6.8f);
}

TEST(CourtRivalPlayTest, RunnerClimbsItsCourseAndStartsOverAtTheFirstPlatform)
{
    struct Case {
        const char* what;
        std::vector<int> indices; // scene order
        int next;
        // A position in indices, not a course number; -1 stands for no platform.
        int chosen;
    };
    // In {1, 2, 1, 3} nothing carries the number 4, so the search falls back to the first 1, at
    // position 0. {0, 0, 7} holds neither a 2 nor a 1, which leaves -1.
    const Case cases[] = {
        {"the next platform of the course", {1, 0, 2, 3}, 2, 2},
        {"the next one even when it is older than a platform 1", {2, 0, 1}, 2, 0},
        {"after the last: the earliest platform 1", {1, 2, 1, 3}, 4, 0},
        {"off its course: the first platform", {0, 1, 5}, 1, 1},
        {"nothing to jump to", {0, 0, 7}, 2, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nextCoursePlatform(c.indices, c.next), c.chosen) << c.what;
    }
}

} // namespace
} // namespace kz2

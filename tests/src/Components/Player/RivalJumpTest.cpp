/*
 * Tests how rivals jump between platforms: first the arithmetic for flight time and easing, then
 * two jump components on a small stage. Msg_AI_Set_Platform makes a component fix its landing
 * point, speed and frame count and start jumping. The tests call tickJump by hand until the jump
 * is over, and evaluateState to have the landing told. The basketball runner goes through a
 * squash, run as an action, before it counts as landed, while the other rival does not. Global
 * jump speed and gravity are set to 20 and 1 for each fixture test and put back afterwards.
 */
#include "Components/Player/RivalJump.h"

#include "../ObjectsFixture.h"
#include "../Platforms/HeardMessages.h"
#include "Components/Player/JumpModel.h"
#include "Core/ComponentPool.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Vocabulary/EntityKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kz2 {
namespace {

using testing::HeardMessagesComponent;
using testing::ObjectsTest;
using State = ZibbetAIJumpBehaviorComponent::State;

// Keeps whether each landing that reached the rival was told for the first time.
struct Landings : ComponentType<Landings, "RivalJumpTestLandings"> {
    // One entry for each landing message, in order of arrival. Messages of another type fail the
    // cast and leave no entry.
    std::vector<bool> again;
    void handleMessage(Message& message) override
    {
        if (const auto* landed = message.as<MsgAILanded>()) {
            again.push_back(landed->again);
        }
    }
};

constexpr float HeroSpeed = 20.0f; // points per frame
constexpr float Gravity = 1.0f; // points per frame squared

TEST(RivalJumpMathTest, JumpFramesComeDownThroughTheHeight)
{
    struct Case {
        float v, g, h;
        int frames;
    };
    // v = 20, g = 1 rises (n + 1) 20 - n (n + 1) / 2 after n frames: back at 0 after 40 frames, at
    // 105 after 34 (the crossing on the way down), and never as high as 300.
    const Case cases[]
        = {{20, 1, 0, 40}, {20, 1, 105, 34}, {20, 1, -21, 41}, {20, 1, 300, -1}, {20, 0, 0, -1}};
    // The height 105 is also met on the way up, after 5 frames (6 * 20 - 15), which must not be
    // the answer. The peak is 210, after 19 and 20 frames, so 300 gives -1. At 41 frames the
    // height is 42 * 20 - 861 = -21. Zero gravity gives -1 too, since such a jump never comes
    // down.
    for (const Case& c : cases) {
        EXPECT_EQ(rivalJumpFrames(c.v, c.g, c.h), c.frames) << c.v << " " << c.g << " " << c.h;
    }
}

// At 0.05, halfway through the opening ease, the runner has covered only about 0.029 of the way;
// the lost ground is made up by the middle, where half the time gives half the way.
TEST(RivalJumpMathTest, RunnerClockEasesBothEndsAndIsContinuous)
{
    EXPECT_FLOAT_EQ(runnerEasedFraction(0.0f), 0.0f);
    EXPECT_NEAR(runnerEasedFraction(0.05f), 0.1f * (1.0f - std::cos(3.14159265f / 4.0f)), 1e-6f);
    EXPECT_FLOAT_EQ(runnerEasedFraction(0.5f), 0.5f);
    EXPECT_NEAR(runnerEasedFraction(1.0f), 1.0f, 1e-6f);
    // The easing is made of pieces that meet at 0.1 and 0.85. A gap between two pieces would show
    // as a sudden hop of the runner, so a step of 0.0001 in time may change the result by no more
    // than 0.0002.
    for (float joint : {0.1f, 0.85f}) {
        EXPECT_NEAR(runnerEasedFraction(joint - 1e-4f), runnerEasedFraction(joint), 2e-4f);
    }
}

// The share to cover in this frame is one sixtieth of a second divided by the time left: with 1/15
// left it is a quarter, with 1/60 it is everything. With 1/600 left the division gives 10, which
// is held at 1.
TEST(RivalJumpMathTest, ClosingFractionNeverPassesTheLandingPoint)
{
    EXPECT_FLOAT_EQ(runnerClosingFraction(1.0f / 15.0f), 0.25f);
    EXPECT_FLOAT_EQ(runnerClosingFraction(1.0f / 30.0f), 0.5f);
    EXPECT_FLOAT_EQ(runnerClosingFraction(1.0f / 60.0f), 1.0f);
    // Closer than a frame from the end the share would grow past all that is left.
    EXPECT_FLOAT_EQ(runnerClosingFraction(1.0f / 600.0f), 1.0f);
}

// A rival and its platforms on the stage, with the hero's jump constants of the tests.
class RivalJumpTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        // Both globals are shared with other tests. They are saved before being replaced and
        // restored in TearDown, which also undoes the zero gravity that two tests below set
        // themselves.
        _savedSpeed = Globals::JumpOffset;
        _savedGravity = Globals::GravityOffset;
        Globals::JumpOffset = HeroSpeed;
        Globals::GravityOffset = Gravity;
    }
    void TearDown() override
    {
        Globals::JumpOffset = _savedSpeed;
        Globals::GravityOffset = _savedGravity;
        ObjectsTest::TearDown();
    }

    EntityId platform(eng::Vec2 at)
    {
        const EntityId id = makeEntity(at, EntityClass::Platform, EntityType::StaticPlatform);
        stage()->addChild(nodeOf(id));
        addToScene(id);
        return id;
    }
    // A rival drawn through a root node of its own, as the recipes build it.
    template<class Jump> EntityId rival(eng::Vec2 at, EntityId onPlatform = {})
    {
        const EntityId id = makeEntity(at, EntityClass::AIPlayer, EntityType::AIPlayer);
        createComponent<MonoNodeComponent>(id)->setNode(eng::Node::create(), false);
        nodeOf(id)->setPosition(at);
        stage()->addChild(nodeOf(id));
        // An invalid id, the default, leaves the rival without a parent. Otherwise it is made a
        // child before the jump component is created and the scene takes it in, because its
        // starting place comes from that platform.
        if (Entity::isValid(onPlatform)) {
            Entity::addChild(onPlatform, id);
        }
        createComponent<Jump>(id);
        // Keeps the id instead of a pointer and looks the component up on each use. Each new rival
        // replaces it, so heardBy answers for the latest one only.
        heard = createComponent<HeardMessagesComponent>(id)->getComponentId();
        addToScene(id);
        return id;
    }
    HeardMessagesComponent* heardBy() { return ComponentAllocator<HeardMessagesComponent>::get(heard); }
    // Starts a jump: by the time this returns the target has been handled, and the tests read the
    // landing point, speed and state straight away.
    static void setPlatform(EntityId rivalId, EntityId target)
    {
        MsgWithEntity set(Msg_AI_Set_Platform, target);
        sendMessage(rivalId, set);
    }

    ComponentId heard;

private:
    float _savedSpeed = 0.0f;
    float _savedGravity = 0.0f;
};

TEST_F(RivalJumpTest, RunnerLeapLandsWhereTheSolverSaysWithoutOvershooting)
{
    const EntityId start = platform({100, 100});
    const EntityId goal = platform({300, 400});
    const EntityId runner = rival<BasketballRunnerAIJumpBehaviorComponent>({0, 0}, start);
    auto* jump = Entity::getComponent<BasketballRunnerAIJumpBehaviorComponent>(runner);
    ASSERT_NE(jump, nullptr);
    ASSERT_NE(heardBy(), nullptr);
    ASSERT_EQ(jump->getState(), State::Idle) << "a runner waits for its first platform";
    EXPECT_EQ(jump->getLandingPoint(), (eng::Vec2 {100, 100}));

    // A runner stands 12 points above its platform's position. Starting at 112 and landing at 412,
    // which is 400 + 12, gives a rise of 300.
    nodeOf(runner)->setPosition(100, 112);
    setPlatform(runner, goal);
    const eng::Vec2 landing {300, 412};
    EXPECT_EQ(jump->getLandingPoint(), landing);
    const float rise = landing.y - 112.0f;
    // The runner's speed has a floor of 0.7 * 20 = 14. It does not decide here: with gravity 1 a
    // rise of 300 takes at least 24, since 24 * 25 / 2 = 300.
    const float speed
        = std::max(FindInitialVelocityForFastestReachToDistance(rise, Gravity), 0.7f * HeroSpeed);
    EXPECT_FLOAT_EQ(jump->getJumpSpeed(), speed);
    EXPECT_EQ(jump->getJumpFrames(), rivalJumpFrames(speed, Gravity, rise));
    EXPECT_EQ(Entity::getIntegerProperty(runner, Key::MovingDirection), 1);

    int frames = 0;
    // The limit keeps a jump that never ends from hanging the test. The position is checked after
    // each tick because an overshoot could be corrected by the end and go unseen.
    while (jump->getState() == State::Jumping && frames < 1000) {
        jump->tickJump();
        ++frames;
        EXPECT_LE(nodeOf(runner)->getPosition().x, landing.x) << "frame " << frames;
    }
    EXPECT_EQ(jump->getState(), State::Landing);
    EXPECT_EQ(nodeOf(runner)->getPosition(), landing);
    // The runner's clock runs at 0.95 of the frames'.
    EXPECT_NEAR(frames, jump->getJumpFrames() / 0.95f, 1.0f);
    EXPECT_EQ(heardBy()->count(Msg_AI_Jump_Down), 1);

    // The squash sinks the runner by what the last frame left and springs it back onto the point.
    float lowest = landing.y;
    // The squash is an action and moves on with stepActions, not with tickJump. The lowest point
    // is tracked along the way, as the runner is back at the landing height when it ends.
    for (int i = 0; i < 30 && jump->getState() == State::Landing; ++i) {
        stepActions(testing::ReferenceFrame);
        lowest = std::min(lowest, nodeOf(runner)->getPosition().y);
    }
    EXPECT_EQ(jump->getState(), State::Landed);
    EXPECT_GT(lowest, landing.y - 25.0f);
    EXPECT_NEAR(nodeOf(runner)->getPosition().y, landing.y, 1e-3f);
    // Reaching Landed is not enough for the message; it is evaluateState that tells the landing.
    jump->evaluateState();
    EXPECT_EQ(heardBy()->count(Msg_AI_Landed), 1);
}

TEST_F(RivalJumpTest, RunnerSpeedsFollowTheRiseAndStopOnCommand)
{
    struct Case {
        eng::Vec2 goal;
        float speed;
    };
    const Case cases[] = {
        {{160, 120}, HeroSpeed / 2.5f}, // a low hop
        {{300, 0}, HeroSpeed / 2.5f}, // down
        {{104, 93}, 0.5f * HeroSpeed}, // on the spot: 12 above a platform 7 below
    };
    // The landing point is again 12 above the goal. The low hop rises from 100 to 132, and a speed
    // of 8 peaks at 36, just enough. The last goal gives a rise of 5 with only 4 points sideways
    // and gets the higher speed of 10.
    for (const Case& c : cases) {
        const EntityId runner = rival<BasketballRunnerAIJumpBehaviorComponent>({100, 100});
        auto* jump = Entity::getComponent<BasketballRunnerAIJumpBehaviorComponent>(runner);
        setPlatform(runner, platform(c.goal));
        EXPECT_FLOAT_EQ(jump->getJumpSpeed(), c.speed) << c.goal.x << ", " << c.goal.y;
        EXPECT_EQ(jump->getState(), State::Jumping);
        Message stop(Msg_AI_Stop_Jumping);
        sendMessage(runner, stop);
        const eng::Vec2 before = nodeOf(runner)->getPosition();
        // A tick after the stop must not carry on the jump that was under way: the runner stays
        // where it was and is idle.
        jump->tickJump();
        EXPECT_EQ(jump->getState(), State::Idle);
        EXPECT_EQ(nodeOf(runner)->getPosition(), before);
    }
}

TEST_F(RivalJumpTest, RunnerWithoutItsPlatformLandsAndJumpsNoMore)
{
    const EntityId goal = platform({200, 200});
    const EntityId runner = rival<BasketballRunnerAIJumpBehaviorComponent>({100, 100});
    auto* jump = Entity::getComponent<BasketballRunnerAIJumpBehaviorComponent>(runner);
    setPlatform(runner, goal);
    // The platform goes while the runner is in the air. The landing point was fixed when the jump
    // began, so the flight still ends at (200, 212).
    Entity::destroy(goal);
    for (int i = 0; i < 200 && jump->getState() == State::Jumping; ++i) {
        jump->tickJump();
    }
    EXPECT_EQ(jump->getState(), State::Landing);
    EXPECT_EQ(nodeOf(runner)->getPosition(), (eng::Vec2 {200, 212}));
    // A whole second of actions is ample for a squash, yet the state stays at Landing and no
    // jump-down message comes: without its platform the runner goes no further.
    stepActions(1.0f);
    EXPECT_EQ(jump->getState(), State::Landing);
    EXPECT_EQ(heardBy()->count(Msg_AI_Jump_Down), 0);
}

TEST_F(RivalJumpTest, RivalHeroStartsOnItsPlatformAndLandsEachFrameUntilAnswered)
{
    const EntityId start = platform({320, 100});
    const EntityId runner = rival<ZibbetAIJumpBehaviorComponent>({0, 0}, start);
    auto* jump = Entity::getComponent<ZibbetAIJumpBehaviorComponent>(runner);
    EXPECT_EQ(nodeOf(runner)->getPosition(), (eng::Vec2 {320, 100}));
    EXPECT_FALSE(Entity::isValid(Entity::getParent(runner))) << "placed and detached";
    EXPECT_TRUE(Entity::getBoolProperty(runner, Key::PlayerCanJump));

    // This rival lands 75 points above the platform's position: 175 + 75 = 250, a rise of 150 from
    // 100.
    setPlatform(runner, platform({420, 175}));
    EXPECT_EQ(jump->getLandingPoint(), (eng::Vec2 {420, 250}));
    EXPECT_FLOAT_EQ(jump->getJumpSpeed(), HeroSpeed) << "the fastest speed for 150 is below the hero's";
    int frames = 0;
    while (jump->getState() == State::Jumping && frames < 1000) {
        jump->tickJump();
        ++frames;
    }
    // One tick is one frame of the solved jump here, without the runner's slower clock.
    EXPECT_NEAR(frames, jump->getJumpFrames(), 1);
    EXPECT_EQ(nodeOf(runner)->getPosition(), (eng::Vec2 {420, 250}));
    EXPECT_TRUE(Entity::getBoolProperty(runner, Key::PlayerIsFalling));
    // Nobody answers the landing with a new platform, so each call tells it once more.
    jump->evaluateState();
    jump->evaluateState();
    EXPECT_EQ(heardBy()->count(Msg_AI_Landed), 2);
}

TEST_F(RivalJumpTest, RivalHeroWithNoSolvableJumpFreezes)
{
    const EntityId runner = rival<ZibbetAIJumpBehaviorComponent>({100, 500});
    auto* jump = Entity::getComponent<ZibbetAIJumpBehaviorComponent>(runner);
    // Without gravity a jump never comes down: nothing is solved.
    Globals::GravityOffset = 0.0f;
    // Runs the start again after the global has changed, so that the jump is set up with zero
    // gravity.
    jump->init();
    setPlatform(runner, platform({100, 100}));
    EXPECT_EQ(jump->getState(), State::Idle);
    jump->tickJump();
    jump->evaluateState();
    EXPECT_EQ(nodeOf(runner)->getPosition(), (eng::Vec2 {100, 500}));
    EXPECT_EQ(heardBy()->count(Msg_AI_Landed), 0);
}

TEST_F(RivalJumpTest, RivalHeroWithNoJumpGoesWithTheWorldAndLeavesBelowTheScreen)
{
    const EntityId runner = rival<ZibbetAIJumpBehaviorComponent>({100, 500});
    auto* jump = Entity::getComponent<ZibbetAIJumpBehaviorComponent>(runner);
    Globals::GravityOffset = 0.0f;
    jump->init();
    setPlatform(runner, platform({100, 100}));
    ASSERT_EQ(jump->getState(), State::Idle);
    // The world climbs: the rival must not hang where it was on the screen.
    jump->moveWithOffset(-300.0f);
    EXPECT_EQ(nodeOf(runner)->getPosition(), (eng::Vec2 {100, 200}));
    // Evaluated after each move, at heights 200 and -100; only the second time may the rival ask
    // to be taken out of the scene.
    jump->evaluateState();
    EXPECT_EQ(broadcasts.count(Msg_Remove_Entity_From_Scene), 0) << "still on the screen";
    jump->moveWithOffset(-300.0f);
    jump->evaluateState();
    EXPECT_EQ(broadcasts.count(Msg_Remove_Entity_From_Scene), 1) << "gone below the screen";
}

TEST_F(RivalJumpTest, ALandingToldAgainEachFrameIsMarkedAsARepeatUntilTheNextJump)
{
    const EntityId runner = rival<ZibbetAIJumpBehaviorComponent>({100, 100});
    auto* jump = Entity::getComponent<ZibbetAIJumpBehaviorComponent>(runner);
    const ComponentId heardLandings = createComponent<Landings>(runner)->getComponentId();
    for (int jumps = 0; jumps < 2; ++jumps) {
        // The platform at 25 puts the landing point at 25 + 75 = 100, where the rival already
        // stands, so it jumps on the spot and both rounds are alike.
        setPlatform(runner, platform({100, 25}));
        for (int frame = 0; frame < 1000 && jump->getState() == State::Jumping; ++frame) {
            jump->tickJump();
        }
        // Three evaluations for each landing: the first is new and the other two are repeats. The
        // next platform resets the mark, which gives the same three values again.
        for (int frame = 0; frame < 3; ++frame) {
            jump->evaluateState();
        }
    }
    // The state component plays the landing sound for the first of each landing only.
    EXPECT_EQ(ComponentAllocator<Landings>::get(heardLandings)->again,
        (std::vector<bool> {false, true, true, false, true, true}));
}

TEST_F(RivalJumpTest, FinishedRunTakesAwayOnlyARivalBelowTheScreen)
{
    // The limit is inclusive: at -50 the rival is removed, at -49 it stays. The broadcasts add up
    // over the loop, so each round compares with the count taken before its own message.
    for (const auto& [y, removed] : {std::pair {-50.0f, 1}, std::pair {-49.0f, 0}}) {
        const EntityId id = makeEntity({100, y});
        createComponent<ZibbetAIStateComponent>(id);
        const int before = broadcasts.count(Msg_Remove_Entity_From_Scene);
        Message fall(Msg_Fall_To_Menu_Started);
        sendMessage(id, fall);
        EXPECT_EQ(broadcasts.count(Msg_Remove_Entity_From_Scene) - before, removed) << y;
    }
}

} // namespace
} // namespace kz2

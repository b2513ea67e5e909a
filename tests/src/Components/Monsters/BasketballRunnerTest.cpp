/*
 * Takes a computer-driven runner through a race over numbered platforms, frame by frame. Two
 * components on one entity share the work: one makes the race decisions, the other carries out the
 * jumps. The fixture answers the query for scene entities with its own course, so the indices set
 * there decide where the runner goes next. Most tests start the race by moving the hero's node far
 * down and running one frame.
 */
#include "Components/Monsters/BasketballRunner.h"

#include "../ObjectsFixture.h"
#include "Components/Player/RivalJump.h"
#include "Core/ComponentPool.h"
#include "Core/MonoNodeComponent.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"

#include <gtest/gtest.h>

#include <vector>

namespace kz2 {
namespace {

using testing::ObjectsTest;
using Race = BasketballRunnerAIBehaviorComponent::Race;
using Jump = BasketballRunnerAIJumpBehaviorComponent;

// A course of three numbered platforms with a runner on the first, a plain platform beside it and the
// hero far below; the scene answers the runners' look at its entities.
class BasketballRunnerTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        // The runner's editor scene is content; these tests watch its decisions and jumps.
        keepReports();
        // These globals outlive a test, so their values are kept here and put back in TearDown;
        // otherwise later tests would run with this jump speed and gravity.
        _savedSpeed = Globals::JumpOffset;
        _savedGravity = Globals::GravityOffset;
        Globals::JumpOffset = 20.0f;
        Globals::GravityOffset = 1.0f;
        hero = makeEntity({320, 0}, EntityClass::Player, EntityType::Player);
        Globals::setPlayerEntityId(hero);
        // Position in this vector and course number differ: course[1] is the plain platform with
        // index 0, while course[0], course[2] and course[3] carry the numbers 1, 2 and 3.
        course = {platform({100, 100}, 1), platform({420, 120}, 0), platform({220, 250}, 2),
            platform({320, 400}, 3)};
        runner = makeEntity({0, 0}, EntityClass::AIPlayer, EntityType::AIPlayer);
        createComponent<MonoNodeComponent>(runner)->setNode(eng::Node::create(), false);
        stage()->addChild(nodeOf(runner));
        Entity::addChild(course[0], runner);
        createComponent<BasketballRunnerAIBehaviorComponent>(runner);
        createComponent<Jump>(runner);
        addToScene(runner);
        broadcasts.answer = [this](Message& message) {
            if (auto* query = message.as<MsgGetSceneEntities>()) {
                query->entities = course;
            }
        };
    }
    void TearDown() override
    {
        Globals::JumpOffset = _savedSpeed;
        Globals::GravityOffset = _savedGravity;
        ObjectsTest::TearDown();
    }
    EntityId platform(eng::Vec2 at, int courseIndex)
    {
        const EntityId id = makeEntity(at, EntityClass::Platform, EntityType::StaticPlatform);
        Entity::setIntegerProperty(id, Key::SequenceIndex, courseIndex);
        stage()->addChild(nodeOf(id));
        addToScene(id);
        return id;
    }
    BasketballRunnerAIBehaviorComponent* behaviour()
    {
        return Entity::getComponent<BasketballRunnerAIBehaviorComponent>(runner);
    }
    Jump* jump() { return Entity::getComponent<Jump>(runner); }
    // The frame's passes for the runner: its jump, the landing, its decisions.
    void frame()
    {
        // The order matters: the landing is judged after this frame's movement is complete, and
        // the decisions come last, so they can react to a landing in the same frame.
        jump()->tickJump();
        stepActions(testing::ReferenceFrame);
        jump()->evaluateState();
        behaviour()->performBehavior();
    }
    // Runs frames until the runner aims at another platform; that platform, or none after `limit`.
    EntityId nextTarget(int limit = 600)
    {
        // An invalid id can mean two things: the runner dropped its target, or the limit ran out
        // with no change. A caller that must tell them apart also has to look at the jump's state.
        const EntityId from = jump()->getTarget();
        for (int i = 0; i < limit; ++i) {
            frame();
            if (jump()->getTarget() != from) {
                return jump()->getTarget();
            }
        }
        return {};
    }

    EntityId hero;
    EntityId runner;
    std::vector<EntityId> course;

private:
    float _savedSpeed = 0.0f;
    float _savedGravity = 0.0f;
};

TEST_F(BasketballRunnerTest, WaitsOnItsPlatformUntilItStandsFarAboveTheHero)
{
    // The runner was built at {0, 0} as a child of the platform at {100, 100}. Once set up it
    // stands 12 points above that platform and has no parent any more.
    EXPECT_EQ(nodeOf(runner)->getPosition(), (eng::Vec2 {100, 112}));
    EXPECT_FALSE(Entity::isValid(Entity::getParent(runner)));
    EXPECT_TRUE(Entity::getBoolProperty(runner, Key::IsNeutralized));
    // The hero is at y 0 and the runner at y 112, and a gap of 112 does not start the race. Moving
    // the hero to -800 widens it to 912, which does.
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    EXPECT_EQ(behaviour()->getRace(), Race::Waiting);
    EXPECT_EQ(jump()->getState(), Jump::State::Idle);

    nodeOf(hero)->setPositionY(-800.0f);
    frame();
    EXPECT_EQ(behaviour()->getRace(), Race::RacingAlone);
    EXPECT_EQ(broadcasts.count(Msg_Race_Start), 1);
    // Starting the race also turns the runner from an AIPlayer into a Monster and lifts its
    // neutralized mark.
    EXPECT_EQ(Entity::getIntegerProperty(runner, Key::Class), EntityClass::Monster);
    EXPECT_FALSE(Entity::getBoolProperty(runner, Key::IsNeutralized));
    EXPECT_EQ(jump()->getState(), Jump::State::Jumping);
}

TEST_F(BasketballRunnerTest, ClimbsItsCourseInOrderAndStartsOverAtTheFirstPlatform)
{
    nodeOf(hero)->setPositionY(-800.0f);
    frame();
    EXPECT_EQ(nextTarget(), course[2]) << "from platform 1 to platform 2, past the plain one";
    EXPECT_EQ(nextTarget(), course[3]);
    EXPECT_EQ(nextTarget(), course[0]) << "after the last, back to the first";
    // Platform 3 is at {320, 400}, and the runner stands 12 above it. The new target is chosen in
    // the frame of the landing, after the movement, so the runner has not left yet.
    EXPECT_EQ(nodeOf(runner)->getPosition(), (eng::Vec2 {320, 412})) << "it landed on platform 3 first";
}

TEST_F(BasketballRunnerTest, StompedRunnerSinksAndNeverJumpsAgain)
{
    nodeOf(hero)->setPositionY(-800.0f);
    frame();
    Message stomp(Msg_Stomped);
    sendMessage(runner, stomp);
    sendMessage(runner, stomp);
    // No frame runs between the stomps or before this check, so the timer still holds its starting
    // value.
    EXPECT_FLOAT_EQ(behaviour()->getStompTimer(), 9.0f) << "a second stomp while sinking changes nothing";
    const float before = nodeOf(runner)->getPosition().y;
    for (int i = 0; i < 120; ++i) {
        frame();
    }
    EXPECT_LT(nodeOf(runner)->getPosition().y, before - 700.0f);
    EXPECT_FALSE(Entity::getBoolProperty(runner, Key::IsNeutralized)) << "it can be stomped again";
    EXPECT_EQ(jump()->getTarget(), course[0]) << "no next jump";
}

TEST_F(BasketballRunnerTest, EndOfTheRaceStopsItAtItsNextLanding)
{
    nodeOf(hero)->setPositionY(-800.0f);
    frame();
    Message finished(Msg_Race_Finished);
    sendMessage(runner, finished);
    EXPECT_EQ(behaviour()->getRace(), Race::Stopped);
    // The race is marked as stopped at once, but the jump under way goes on to its landing, and
    // only there is the target dropped. The Idle check that follows shows that the runner did land
    // and that the limit did not simply run out.
    EXPECT_FALSE(Entity::isValid(nextTarget(300)));
    EXPECT_EQ(jump()->getState(), Jump::State::Idle) << "told to stop jumping when it landed";
    EXPECT_EQ(broadcasts.count(Msg_Remove_Entity_From_Scene), 0) << "still on the screen";

    // Landing below the screen it leaves the scene.
    nodeOf(runner)->setPositionY(-300.0f);
    // Called directly, as if the runner had just landed on course[0], so no flight is needed to
    // get it below the screen.
    behaviour()->evaluateNextAction(course[0]);
    EXPECT_EQ(behaviour()->getRace(), Race::Removed);
    EXPECT_EQ(broadcasts.count(Msg_Remove_Entity_From_Scene), 1);
}

} // namespace
} // namespace kz2

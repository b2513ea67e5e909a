/*
 * Checks water bombs, platforms that replace their node with a burst. The plain kind is armed by a
 * rising hero and bursts when fifteen frames or fewer remain until the hero's arrival; the timed
 * kind bursts as soon as the hero is near, whichever way it moves. The fixture registers a hero in
 * Globals, and framesUntilBurst drives the bombs frame by frame. What follows a burst runs as
 * actions, so it is observed with stepActions and a component that records the messages the bomb
 * receives.
 */
#include "Components/Platforms/ExplodingWaterPlatform.h"

#include "Components/Player/JumpModel.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "HeardMessages.h"
#include "Resources/SpriteComponent.h"

#include "../ObjectsFixture.h"

namespace kz2 {
namespace {

using testing::HeardMessagesComponent;
using testing::ObjectsTest;

constexpr float Gravity = 0.6f; // points a frame a frame
constexpr const char* EmptyFrame = "exploding-platform/platform-empty.png";

TEST(WaterBombBursts, OnlyAnArmedCountAtOrPastItsWindowBursts)
{
    struct Case {
        bool armed;
        float framesLeft;
        bool bursts;
    };
    // An unarmed bomb never bursts, whatever its count. Once armed, a count of 15 is already
    // inside the window and 15.5 is still outside.
    const Case cases[] = {
        {false, 10, false},
        {false, -1, false},
        {true, 15.5f, false},
        {true, 15, true},
        {true, 0.5f, true},
        // A count that a late arming or a long frame stepped past the window still bursts.
        {true, 0, true},
        {true, -2, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(waterBombBursts(c.armed, c.framesLeft), c.bursts) << c.armed << " " << c.framesLeft;
    }
}

class ExplodingWaterPlatformTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        // Shared by the whole program, so TearDown clears it again to leave later tests
        // unaffected.
        Globals::GravityOffset = Gravity;
        addFrames({EmptyFrame}, {120, 36});
        hero = makeEntity({300, 400}, EntityClass::Player, EntityType::Player);
        Globals::setPlayerEntityId(hero);
        addToScene(hero);
    }
    void TearDown() override
    {
        Globals::GravityOffset = 0;
        ObjectsTest::TearDown();
    }
    template<class Bomb> EntityId bombAt(eng::Vec2 at)
    {
        const EntityId bomb = makeEntity(at, EntityClass::Platform, EntityType::ExplodingWaterPlatform);
        createComponent<SpriteComponent>(bomb)->loadWithSpriteFrameForTheme(EmptyFrame);
        nodeOf(bomb)->setPosition(at);
        createComponent<Bomb>(bomb);
        // Records the messages sent to the bomb, which is how the last test learns when the hero
        // may pass through.
        createComponent<HeardMessagesComponent>(bomb);
        stage()->addChild(nodeOf(bomb));
        addToScene(bomb);
        return bomb;
    }
    // The frame of the first burst, counting from 1, or -1 when none bursts in `most` frames.
    template<class Bomb> int framesUntilBurst(EntityId bomb, int most)
    {
        for (int frame = 1; frame <= most; ++frame) {
            // Updates every bomb of this type once a frame, so several bombs in one test age
            // together, although only `bomb` decides the return value.
            for (auto& each : ComponentAllocator<Bomb>::getInstances()) {
                each.performBehavior();
            }
            if (Entity::getComponent<Bomb>(bomb)->exploded()) {
                return frame;
            }
        }
        return -1;
    }

    EntityId hero;
};

TEST_F(ExplodingWaterPlatformTest, ARisingHeroArmsItAndItBurstsFifteenFramesBeforeTheHeroArrives)
{
    const EntityId bomb = bombAt<ExplodingWaterPlatformComponent>({320, 500});
    Entity::setFloatProperty(hero, Key::JumpOffset, -4);
    EXPECT_EQ(framesUntilBurst<ExplodingWaterPlatformComponent>(bomb, 5), -1)
        << "a falling hero arms nothing";

    Entity::setFloatProperty(hero, Key::JumpOffset, 18);
    const int arrival = framesToReachTarget(500, 18, 340);
    // Keeps the arrival well beyond the window of 15, so that the single arming frame below can't
    // already burst the bomb.
    ASSERT_GT(arrival, 30);
    // Once armed the count runs whatever the hero does next.
    EXPECT_EQ(framesUntilBurst<ExplodingWaterPlatformComponent>(bomb, 1), -1);
    Entity::setFloatProperty(hero, Key::JumpOffset, -4);
    // The arming frame has taken one off the count. Each later frame checks the count before
    // lowering it, so frame k of this call sees arrival - k left, and that first reaches 15 at k =
    // arrival - 15.
    EXPECT_EQ(framesUntilBurst<ExplodingWaterPlatformComponent>(bomb, arrival), arrival - 15);
}

TEST_F(ExplodingWaterPlatformTest, ABombArmedWithOneFrameToGoStillBursts)
{
    // A hero at the top of its jump, level with the bomb: it arrives in one frame, so the arming
    // frame's own step takes the count to 0.
    const EntityId bomb = bombAt<ExplodingWaterPlatformComponent>({300, 340});
    // Just above 0, since a speed of 0 would not count as rising and would arm nothing.
    Entity::setFloatProperty(hero, Key::JumpOffset, 0.01f);
    ASSERT_EQ(framesToReachTarget(340, 0.01f, 340), 1);
    // Frame 1 arms the bomb and lowers the count from 1 to 0; frame 2 finds 0, which lies past the
    // window but still bursts.
    EXPECT_EQ(framesUntilBurst<ExplodingWaterPlatformComponent>(bomb, 3), 2);
}

TEST_F(ExplodingWaterPlatformTest, ATimedBombBurstsWhenTheHeroComesNearRisingOrFalling)
{
    // Measured from the hero at (300, 400), this bomb is 240 points across and 430 up, inside the
    // range. The next is 260 across and the last 440 up, so each of those fails on one axis only.
    const EntityId near = bombAt<TimerExplodingWaterPlatformComponent>({540, 830});
    const EntityId wide = bombAt<TimerExplodingWaterPlatformComponent>({560, 500});
    const EntityId high = bombAt<TimerExplodingWaterPlatformComponent>({300, 840});
    Entity::setFloatProperty(hero, Key::JumpOffset, -10);
    EXPECT_EQ(framesUntilBurst<TimerExplodingWaterPlatformComponent>(near, 1), 1);
    EXPECT_FALSE(Entity::getComponent<TimerExplodingWaterPlatformComponent>(wide)->exploded());
    EXPECT_FALSE(Entity::getComponent<TimerExplodingWaterPlatformComponent>(high)->exploded());
}

TEST_F(ExplodingWaterPlatformTest, TheBurstTakesThePlatformsPlaceAndLetsTheHeroThroughFromItsExplodedMoment)
{
    const EntityId bomb = bombAt<TimerExplodingWaterPlatformComponent>({300, 500});
    // Kept to show that the burst brings in a new node instead of reusing the platform's own. The
    // new one must have the same parent and position, or the burst would appear somewhere else.
    const eng::Node* before = nodeOf(bomb);
    // The return value isn't needed: the hero is 100 points below, so a timed bomb bursts in this
    // one frame.
    framesUntilBurst<TimerExplodingWaterPlatformComponent>(bomb, 1);
    const eng::Node* burst = Entity::getComponent<MonoNodeComponent>(bomb)->getNode();
    ASSERT_NE(burst, before);
    EXPECT_EQ(burst->getParent(), stage());
    EXPECT_EQ(burst->getPosition(), (eng::Vec2 {300, 500}));

    const auto* heard = Entity::getComponent<HeardMessagesComponent>(bomb);
    // No message may have come by 0.2 s and exactly one by 0.3 s. The further second shows that it
    // is sent once and not repeated as the burst plays on.
    stepActions(0.2f);
    EXPECT_EQ(heard->count(Msg_Disable_Collisions), 0) << "the hero still lands while it fills";
    stepActions(0.1f);
    EXPECT_EQ(heard->count(Msg_Disable_Collisions), 1);
    stepActions(1);
    EXPECT_EQ(heard->count(Msg_Disable_Collisions), 1);
}

} // namespace
} // namespace kz2

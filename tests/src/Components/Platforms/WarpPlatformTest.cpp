/*
 * Checks the warp platform: first the rule that turns a jump round near a side of the screen, then
 * the jump and the idle sway on real entities. A landing broadcasts Msg_Warp, which the fixture
 * passes on to the scene so that every warp platform in it hears the message. The random engine is
 * seeded in SetUp so that distances repeat from run to run.
 */
#include "Components/Platforms/WarpPlatform.h"

#include "Base/Random.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Resources/SpriteComponent.h"

#include <cmath>

#include "../ObjectsFixture.h"

namespace kz2 {
namespace {

using testing::ObjectsTest;

TEST(WarpJumpDistance, IsReflectedOnceWhenItWouldEndInASideMargin)
{
    struct Case {
        float x, jump, expected;
    };
    // Start, jump and expected jump on a screen 640 wide. 100 - 150 = -50 is off the screen, so
    // the jump becomes +150. 160 - 100 = 60 and 480 + 100 = 580 both end 60 from a side, and that
    // is already inside the margin. 300 - 200 = 100 is clear and stays as it is.
    const Case cases[] = {{100, -150, 150}, {160, -100, 100}, {480, 100, -100}, {300, 150, 150},
        {300, -200, -200}, {590, 250, -250}};
    for (const Case& c : cases) {
        EXPECT_EQ(warpJumpDistance(c.x, c.jump, 640), c.expected) << c.x << " " << c.jump;
    }
}

class WarpPlatformTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        eng::seedRandomEngine(7);
        addFrames({"platforms/warp-platform.png"}, {120, 36});
        // The game scene hands broadcasts to every active entity.
        broadcasts.answer = [this](Message& message) {
            if (message.id == Msg_Warp) {
                scene.handleMessage(message);
            }
        };
    }
    // Ids, not components: pools move their components as they grow.
    EntityId warpAt(eng::Vec2 position)
    {
        const EntityId platform = makeEntity(position, EntityClass::Platform, EntityType::WarpPlatform);
        createComponent<SpriteComponent>(platform)->loadWithSpriteFrameForTheme(
            "platforms/warp-platform.png");
        // The sprite replaces the entity's node, so the place is given again.
        nodeOf(platform)->setPosition(position);
        createComponent<WarpPlatformBehaviorComponent>(platform);
        stage()->addChild(nodeOf(platform));
        addToScene(platform);
        return platform;
    }
    static WarpPlatformBehaviorComponent& warp(EntityId platform)
    {
        return *Entity::getComponent<WarpPlatformBehaviorComponent>(platform);
    }
    static void land(EntityId platform)
    {
        Message landing(Msg_Jumped_On);
        sendMessage(platform, landing);
    }
    static float xOf(EntityId platform) { return nodeOf(platform)->getPosition().x; }
};

TEST_F(WarpPlatformTest, ALandingMakesEveryWarpPlatformJumpOnceWithinTheMargins)
{
    const EntityId landed = warpAt({100, 300});
    const EntityId other = warpAt({540, 600});

    land(landed);
    EXPECT_TRUE(warp(landed).isWarping());
    EXPECT_TRUE(warp(other).isWarping());
    stepActions(0.1f);
    // Platforms still on their way ignore the next warp.
    land(other);
    EXPECT_EQ(broadcasts.count(Msg_Warp), 2);
    stepActions(0.4f);

    EXPECT_FALSE(warp(landed).isWarping());
    EXPECT_FALSE(warp(other).isWarping());
    // The starting points fix the directions. From 100, a jump left of 100 or more would leave the
    // screen, so it goes right; from 540 it goes left for the same reason. Both differences are
    // therefore positive and can be checked against the same range of 100 to 250.
    const float landedJump = xOf(landed) - 100;
    const float otherJump = 540 - xOf(other);
    for (const float jump : {landedJump, otherJump}) {
        EXPECT_GE(jump, 100);
        EXPECT_LE(jump, 250);
    }
}

TEST_F(WarpPlatformTest, TheSwayStepsSidewaysAndFreezesDuringAJump)
{
    const EntityId platform = warpAt({300, 300});
    float travelled = 0;
    for (int frame = 0; frame < 25; ++frame) {
        const float before = xOf(platform);
        warp(platform).performBehavior();
        const float step = xOf(platform) - before;
        EXPECT_LE(std::abs(step), warp(platform)._swayAmplitude);
        travelled += std::abs(step);
    }
    EXPECT_GT(travelled, 10);

    land(platform);
    // No actions are stepped between the two readings, so any change in x could come only from the
    // sway.
    const float frozen = xOf(platform);
    warp(platform).performBehavior();
    EXPECT_EQ(xOf(platform), frozen);
}

} // namespace
} // namespace kz2

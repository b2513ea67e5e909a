#include "Components/Platforms/LandingEffects.h"

#include "Core/Vocabulary/EntityKinds.h"

#include "../ObjectsFixture.h"

namespace kz2 {
namespace {

using testing::ObjectsTest;

TEST(DustPuffPosition, StaysUnderTheHeroWithinThePlatform)
{
    const eng::Vec2 platform {300, 400};
    const std::pair<float, float> cases[] = {{-20, 278}, {35, 278}, {60, 303}, {90, 333}, {130, 333}};
    for (const auto& [heroX, puffX] : cases) {
        EXPECT_EQ(dustPuffPosition(platform, heroX), (eng::Vec2 {puffX, 415})) << heroX;
    }
}

class LandingEffectsTest : public ObjectsTest {
protected:
    EntityId platformOnStage()
    {
        const EntityId platform = makeEntity({300, 400}, EntityClass::Platform, EntityType::StaticPlatform);
        stage()->addChild(nodeOf(platform));
        return platform;
    }
};

TEST_F(LandingEffectsTest, ADipSpringsBackToWhereThePlatformStoodEvenWhenLandingsOverlap)
{
    const EntityId platform = platformOnStage();
    createComponent<PlayerJumpContactBounceComponent>(platform);
    Message landing(Msg_Jumped_On);
    sendMessage(platform, landing);
    float lowest = 400;
    for (int frame = 0; frame < 30; ++frame) {
        stepActions(testing::ReferenceFrame);
        lowest = std::min(lowest, nodeOf(platform)->getPositionY());
    }
    EXPECT_LT(lowest, 400 - 5);
    sendMessage(platform, landing);
    stepActions(2.5f);
    EXPECT_NEAR(nodeOf(platform)->getPositionY(), 400, 1e-3);
    EXPECT_EQ(nodeOf(platform)->getNumberOfRunningActions(), 0u);
}

TEST_F(LandingEffectsTest, ASwayStepsAsideAtAwakeAndReturnsWhenDisabled)
{
    const EntityId platform = platformOnStage();
    auto* wiggle = createComponent<PlatformWiggleComponent>(platform);
    wiggle->_wiggleEnabled = false;
    wiggle->awake();
    EXPECT_NEAR(std::fabs(nodeOf(platform)->getPositionX() - 300), 3, 1e-4);
    stepActions(4.0f); // at most 2 s of waiting and a one-second half leg
    EXPECT_NEAR(nodeOf(platform)->getPositionX(), 300, 1e-3);
    EXPECT_EQ(nodeOf(platform)->getNumberOfRunningActions(), 0u);
}

TEST_F(LandingEffectsTest, ASwayKeepsGoingBetweenItsRestAndSixPointsAside)
{
    const EntityId platform = platformOnStage();
    createComponent<PlatformWiggleComponent>(platform)->awake();
    const float side = nodeOf(platform)->getPositionX() > 300 ? 1.0f : -1.0f;
    float farthest = 0;
    stepActions(3.5f);
    for (int frame = 0; frame < 600; ++frame) {
        stepActions(testing::ReferenceFrame);
        const float offset = (nodeOf(platform)->getPositionX() - 300) * side;
        EXPECT_GT(offset, -1e-3);
        EXPECT_LT(offset, 6 + 1e-3);
        farthest = std::max(farthest, offset);
    }
    EXPECT_GT(farthest, 5.9f);
}

TEST_F(LandingEffectsTest, NoDustWithoutAGameSceneToLendIt)
{
    const EntityId platform = platformOnStage();
    auto* dust = createComponent<PlayerJumpContactDustComponent>(platform);
    Globals::setPlayerEntityId(makeEntity({320, 420}, EntityClass::Player, EntityType::Player));
    dust->awake();
    Message landing(Msg_Jumped_On);
    sendMessage(platform, landing);
    EXPECT_FALSE(dust->holdsParticles());
    EXPECT_EQ(broadcasts.count(Msg_Get_Layer_Node), 1);
    dust->updatePosition();
}

} // namespace
} // namespace kz2

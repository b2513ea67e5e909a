/*
 * Checks the visible effects on a platform: the dip after a landing, the idle sway and the dust
 * puffs. The motions run as node actions, so a test sends a landing or calls awake, passes time
 * with stepActions and reads the node. Dust is borrowed: the component asks by broadcast for a
 * layer and for cached particle systems, hangs a pair in the layer and takes it out again later.
 */
#include "Components/Platforms/LandingEffects.h"

#include "Core/CommonPayloads.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "EngineExt/ParticleSystemQuadCustom.h"
#include "support/OwnDataFolder.h"

#include <filesystem>
#include <fstream>

#include "../ObjectsFixture.h"

namespace kz2 {
namespace {

using testing::ObjectsTest;

TEST(DustPuffPosition, StaysUnderTheHeroWithinThePlatform)
{
    const eng::Vec2 platform {300, 400};
    // The hero's x is local to the platform, held within 35 to 90 and then shifted by 300 - 57. So
    // 60 gives 303, -20 gives 278 like 35, and 130 gives 333 like 90.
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
    // A dip that took the height at this moment for its rest could settle below 400. It has to
    // return to the height from before the first landing.
    sendMessage(platform, landing);
    stepActions(2.5f);
    EXPECT_NEAR(nodeOf(platform)->getPositionY(), 400, 1e-3);
    EXPECT_EQ(nodeOf(platform)->getNumberOfRunningActions(), 0u);
}

TEST_F(LandingEffectsTest, ASwayStepsAsideAtAwakeAndReturnsWhenDisabled)
{
    const EntityId platform = platformOnStage();
    auto* wiggle = createComponent<PlatformWiggleComponent>(platform);
    // Even when switched off before awake, the sway takes its first step of 3 points, then goes
    // back and stops. Either side may come up, hence the absolute value.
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
    // Awake has moved the node to 303 or 297, which gives the side away. With this sign the
    // offsets count as positive towards it, and one pair of limits serves both.
    const float side = nodeOf(platform)->getPositionX() > 300 ? 1.0f : -1.0f;
    float farthest = 0;
    // This passes the wait of up to 2 s and the half leg of 1 s, so the frames that follow see
    // full legs.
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

// The game scene's cache: two pairs of long-lived puffs, and its monsters layer.
class DustTest : public LandingEffectsTest {
protected:
    void SetUp() override
    {
        LandingEffectsTest::SetUp();
        const auto path = test::ownDataFolder() / "dust-puff.plist";
        std::ofstream(path) << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>10</integer>
<key>duration</key><real>-1</real>
<key>particleLifespan</key><real>5</real>
<key>emitterType</key><integer>0</integer>
<key>startParticleSize</key><real>4</real>
<key>startColorAlpha</key><real>1</real>
</dict></plist>
)";
        // Left and right alternate to form the pairs. A component receives the whole list, systems
        // in use included, and has to find a free pair itself.
        for (const char* name : {"left", "right", "left", "right"}) {
            cache.emplace_back(ParticleSystemQuadCustom::createCustom(path.string()));
            ASSERT_TRUE(cache.back());
            cache.back()->setName(name);
        }
        std::filesystem::remove(path);
        layer = eng::Node::create();
        stage()->addChild(layer.get());
        broadcasts.answer = [this](Message& message) {
            if (auto* query = message.as<MsgGetNode>(); query && message.id == Msg_Get_Layer_Node) {
                query->node = query->index == static_cast<std::int32_t>(SceneLayerIndex::Monsters)
                    ? layer.get()
                    : nullptr;
            }
            if (auto* cached = message.as<MsgGetCachedParticles>();
                cached && cached->name == "platform_puff") {
                cached->systems.assign(cache.begin(), cache.end());
            }
        };
        Globals::setPlayerEntityId(makeEntity({380, 420}, EntityClass::Player, EntityType::Player));
    }
    PlayerJumpContactDustComponent* dustyPlatform()
    {
        // This entity is not added to the scene, so the test calls awake itself.
        auto* dust = createComponent<PlayerJumpContactDustComponent>(platformOnStage());
        dust->awake();
        return dust;
    }
    void land(PlayerJumpContactDustComponent* dust)
    {
        Message landing(Msg_Jumped_On);
        sendMessage(dust->getEntityId(), landing);
    }
    int inUse() const
    {
        // The particles live 5 s, far beyond the 0.8 s a test waits, so a system loses its parent
        // only when the component gives it back.
        return static_cast<int>(std::count_if(
            cache.begin(), cache.end(), [](const auto& system) { return system->getParent() != nullptr; }));
    }

    std::vector<eng::RefPtr<eng::ParticleSystem>> cache;
    eng::RefPtr<eng::Node> layer;
};

TEST_F(DustTest, ALandingBorrowsOnePairForItsPuffsAndGivesItBackWhenTheyFade)
{
    PlayerJumpContactDustComponent* dust = dustyPlatform();
    land(dust);
    EXPECT_EQ(inUse(), 2);
    EXPECT_EQ(cache[0]->getParent(), layer.get());
    // The hero stands 80 points into the platform (whose plain node has its corner at its position):
    // the puffs blow 23 points right of the position, 10 points to either side.
    EXPECT_EQ(cache[0]->getPosition(), (eng::Vec2 {313, 415}));
    EXPECT_EQ(cache[1]->getPosition(), (eng::Vec2 {333, 415}));
    land(dust);
    EXPECT_EQ(inUse(), 2) << "a second landing while the puffs show raises none";

    // The first pair is still out, so taking the first left and right in the list would grab
    // systems already in use.
    PlayerJumpContactDustComponent* other = dustyPlatform();
    land(other);
    EXPECT_EQ(inUse(), 4) << "the second pair serves another platform";
    stepActions(0.8f);
    EXPECT_EQ(inUse(), 0);
    EXPECT_FALSE(dust->holdsParticles());
    land(dust);
    EXPECT_EQ(inUse(), 2);
}

TEST_F(DustTest, RotatedPlatformsRaiseNoDust)
{
    PlayerJumpContactDustComponent* dust = dustyPlatform();
    // The angle is set after awake, so it has to be checked at the landing.
    nodeOf(dust->getEntityId())->setRotation(10);
    land(dust);
    EXPECT_EQ(inUse(), 0);
}

TEST_F(LandingEffectsTest, NoDustWithoutAGameSceneToLendIt)
{
    const EntityId platform = platformOnStage();
    auto* dust = createComponent<PlayerJumpContactDustComponent>(platform);
    Globals::setPlayerEntityId(makeEntity({320, 420}, EntityClass::Player, EntityType::Player));
    // Nothing answers the broadcasts here, so no layer is found. The request is made once over
    // awake and landing together, and updatePosition must cope with holding no particles.
    dust->awake();
    Message landing(Msg_Jumped_On);
    sendMessage(platform, landing);
    EXPECT_FALSE(dust->holdsParticles());
    EXPECT_EQ(broadcasts.count(Msg_Get_Layer_Node), 1);
    dust->updatePosition();
}

} // namespace
} // namespace kz2

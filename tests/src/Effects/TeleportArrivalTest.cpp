#include "Effects/TeleportArrival.h"

#include "Components/Platforms/TeleportLight.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Effects/ThemeSteps.h"
#include "Factory/PlatformRecipes.h"
#include "Resources/ResourceLibrary.h"

#include "../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using TeleportState = TeleportArrival::TeleportState;

constexpr const char* OwnKey = "lab";
constexpr float SlowRise = 30.0f; // points a frame, slow enough for the portal to be chosen

// An arrival of its own theme's world, woken on the design screen, with a hero that a pad has shot up.
class TeleportArrivalTest : public test::RecipeTest {
protected:
    void SetUp() override
    {
        RecipeTest::SetUp();
        arrival.awake();
        hero = createStaticPlatform(); // any entity stands for the hero here
        Globals::setPlayerEntityId(hero);
    }
    void hear(Message& message, bool ready = true) { arrival.handleMessage(message, ready); }
    void suitFor(const char* theme)
    {
        MsgTranstionSuit change;
        change.suit.theme = theme;
        hear(change);
    }
    bool teleport(bool ready = true)
    {
        MsgTeleport shot(hero);
        hear(shot, ready);
        return shot.taken;
    }
    void riseSlows()
    {
        Entity::setFloatProperty(hero, Key::JumpOffset, SlowRise);
        arrival.moveWithOffset();
    }

    TeleportArrival arrival {OwnKey};
    EntityId hero;
};

// Only the world's active theme takes a teleport, and only when it says it is ready; a second one on
// the way is ignored.
TEST_F(TeleportArrivalTest, OnlyTheActiveReadyThemeTakesATeleport)
{
    EXPECT_FALSE(teleport()) << "before its world came in";
    suitFor(OwnKey);
    EXPECT_FALSE(teleport(false)) << "not ready";
    suitFor("elsewhere");
    EXPECT_FALSE(teleport()) << "another world is in";
    suitFor(OwnKey);
    EXPECT_TRUE(teleport());
    EXPECT_EQ(arrival.teleportState(), TeleportState::ShotUp);
    EXPECT_FALSE(teleport()) << "one arrival at a time";
}

// Waiting for a portal, the theme passes over every platform that is not plain: one with a spring or
// another bonus, one that carries a monster, one that a monster will destroy, and other kinds; the
// next plain one becomes the portal.
TEST_F(TeleportArrivalTest, ThePortalIsTheNextPlainPlatform)
{
    suitFor(OwnKey);
    ASSERT_TRUE(teleport());
    riseSlows();
    ASSERT_EQ(arrival.teleportState(), TeleportState::AwaitingPortal);

    const EntityId withBonus = createStaticPlatform();
    Entity::setIntegerProperty(withBonus, Key::HasBonusObject, EntityType::Spring);
    const EntityId carrying = createStaticPlatform();
    Entity::addChild(carrying, createStaticPlatform());
    const EntityId doomed = createStaticPlatform();
    Entity::setBoolProperty(doomed, Key::IsMonsterDestroyablePlatform, true);
    const EntityId broken = createBrokenPlatform();
    for (const EntityId passed : {withBonus, carrying, doomed, broken}) {
        arrival.onEntityCreated(passed);
        EXPECT_EQ(arrival.teleportState(), TeleportState::AwaitingPortal);
    }
    const EntityId plain = createMovingPlatformWithDefaultSpeed();
    arrival.onEntityCreated(plain);
    EXPECT_EQ(arrival.teleportState(), TeleportState::PortalPlaced);
    EXPECT_EQ(arrival.portalId(), plain);
    EXPECT_EQ(Entity::getIntegerProperty(plain, Key::Type), EntityType::TelePortalPlatform);
}

// A stalled rise is kept going while the theme waits: below 10 points a frame the hero is given 18.
TEST_F(TeleportArrivalTest, AStalledRiseIsKeptGoing)
{
    suitFor(OwnKey);
    ASSERT_TRUE(teleport());
    riseSlows();
    Entity::setFloatProperty(hero, Key::JumpOffset, 9.0f);
    arrival.onEntityCreated(createBrokenPlatform());
    EXPECT_EQ(Entity::getFloatProperty(hero, Key::JumpOffset), teleport::ArrivalJump);
}

} // namespace
} // namespace kz2

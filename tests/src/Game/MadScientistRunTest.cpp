#include "Components/Platforms/TeleportLight.h"
#include "Components/Platforms/Teleporter.h"
#include "Components/Player/MadScientistAddOns.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Effects/MadScientistEffects.h"
#include "Effects/OriginalEffects.h"
#include "Factory/EntityFactory.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ResourceLibrary.h"
#include "Scene/Node.h"

#include "ThemeVisit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace kz2 {
namespace {

using themevisit::ThemeRow;
using themevisit::Visit;
using TeleportState = TeleportArrival::TeleportState;

// The lab has no stages of its own and no fade: it counts as coming in for as long as the hero wears
// its lamps.
ThemeState labStage(const Effects& theme)
{
    (void)theme;
    const EntityId hero = Globals::getPlayerEntityId();
    return Entity::getComponent<MadScientistHelmetLightComponent>(hero) != nullptr ? ThemeState::Entering
                                                                                   : ThemeState::Idle;
}

const ThemeRow Lab {MadScientistEffects::ThemeKey, MadScientistEffects::TypeId, labStage};

constexpr float PadBelowHero = 100.0f; // points from the hero's middle down to the pad's
constexpr int TeleportFrames = 1200; // more than any teleport takes, pad to portal
constexpr int LandingFrames = 240;
constexpr float HeroOnASlab = 76.0f; // points from a platform's middle up to the hero's as it bounces
constexpr float SlabSlack = 12.0f; // points of a frame's fall either way
constexpr float SettledJump = 20.57f; // points a frame: an ordinary bounce

// A run in the lab, with the lab's pads put under the hero as it comes down; the run climbs on its
// own.
class LabTeleport : public themevisit::ThemeVisit {
protected:
    void enterLab()
    {
        test::loadBuiltShapes(); // as the loading scene does, for the hero to land on things
        boot();
        labPackage = themevisit::wearUnwornTheme(MadScientistEffects::ThemeKey);
        bringIn(Lab);
        ASSERT_NE(visitor(), nullptr);
    }
    const TeleportArrival& arrival() const
    {
        return static_cast<const MadScientistEffects*>(visitor())->arrival();
    }
    bool collisionsOff() const { return Entity::getBoolProperty(hero(), Key::CollisionsDisabled); }
    float jump() const { return Entity::getFloatProperty(hero(), Key::JumpOffset); }
    eng::Vec2 worldOf(EntityId id) const
    {
        const Transform* transform = Entity::getTransform(id);
        return transform ? transform->getWorldPosition() : eng::Vec2 {};
    }

    // Puts a pad under the hero each time it starts to come down until one takes it; the pad.
    EntityId landOnAPad()
    {
        EntityId pad;
        bool wasFalling = false;
        for (int frame = 0; frame < TeleportFrames; ++frame) {
            const auto* teleporter = Entity::getComponent<TeleporterComponent>(pad);
            if (teleporter && teleporter->teleported()) {
                return pad;
            }
            const bool falling = Entity::getBoolProperty(hero(), Key::PlayerIsFalling);
            if (falling && !wasFalling) {
                pad = EntityFactory::createObject("teleP");
                const eng::Vec2 at = worldOf(hero());
                Entity::getTransform(pad)->getNode()->setPosition({at.x, at.y - PadBelowHero});
                MsgWithEntity add(Msg_Add_Entity_To_Scene, pad);
                sendMessage(add);
            }
            wasFalling = falling;
            step();
        }
        ADD_FAILURE() << "the hero never landed on a pad";
        return pad;
    }
    // Frames until the arrival is over and the hero back in play.
    void playUntilArrived()
    {
        for (int frame = 0; frame < TeleportFrames; ++frame) {
            step();
            EXPECT_TRUE(collisionsOff() || arrival().teleportState() == TeleportState::None)
                << "the hero met something on its way up, frame " << frame;
            if (arrival().teleportState() == TeleportState::None && !collisionsOff()) {
                return;
            }
        }
        ADD_FAILURE() << "the hero never arrived";
    }
    // The hero comes down and bounces, with its collisions back: on the portal's slab, or, when the
    // rise from the portal carries it past a platform above, on that one; never below the portal.
    // The camera still climbs for a while after the arrival, so both are compared as they are then.
    enum class Landing { OnThePortal, OnThePortalOrAbove };
    void expectBounceOn(EntityId portal, Landing where = Landing::OnThePortal)
    {
        for (int frame = 0; frame < LandingFrames; ++frame) {
            const float before = jump();
            step();
            if (before < 0 && jump() == SettledJump) {
                ASSERT_TRUE(Entity::isValid(portal)) << "the portal went before the hero came down";
                const eng::Vec2 gap = worldOf(hero()) - worldOf(portal);
                EXPECT_GT(gap.y, HeroOnASlab - SlabSlack) << "the hero fell through the portal";
                if (where == Landing::OnThePortal) {
                    EXPECT_NEAR(gap.x, 0.0f, 40.0f);
                    EXPECT_LT(gap.y, HeroOnASlab + SlabSlack) << "the hero bounced on something else";
                }
                return;
            }
        }
        ADD_FAILURE() << "the hero did not bounce after the arrival";
    }

    PackagePtr labPackage;
};

// The hero lands on a pad, goes up with its collisions off while the world keeps the climb clear,
// comes down on the portal that the next plain platform became, gets its collisions and control
// back and bounces on the portal.
TEST_F(LabTeleport, APadTakesTheHeroUpAndThePortalBringsItDown)
{
    enterLab();
    const int pushed = heard.count(Msg_Push_Safe_Area);
    const int popped = heard.count(Msg_Pop_Safe_Area);
    landOnAPad();
    EXPECT_TRUE(collisionsOff());
    EXPECT_FALSE(Entity::getBoolProperty(hero(), Key::PlayerCanShoot));
    runUntil([this] { return arrival().teleportState() != TeleportState::None; }, "the launch");
    EXPECT_GT(jump(), teleport::LaunchJump - 1.0f);
    EXPECT_TRUE(collisionsOff());
    EXPECT_EQ(heard.count(Msg_Push_Safe_Area), pushed + 1);
    playUntilArrived();
    const EntityId portal = arrival().portalId();
    EXPECT_EQ(Entity::getIntegerProperty(portal, Key::Type), EntityType::TelePortalPlatform);
    EXPECT_EQ(heard.count(Msg_Pop_Safe_Area), popped + 1);
    EXPECT_TRUE(Entity::getBoolProperty(hero(), Key::PlayerCanShoot));
    EXPECT_TRUE(Entity::getBoolProperty(hero(), Key::PlayerCanMove));
    expectBounceOn(portal);
}

// The portal scrolls away and is gone before the hero comes down: the next plain platform becomes the
// portal, and the hero arrives there.
TEST_F(LabTeleport, APortalGoneBeforeTheArrivalGivesWayToTheNext)
{
    enterLab();
    landOnAPad();
    runUntil([this] { return arrival().teleportState() == TeleportState::PortalPlaced; }, "a portal");
    const EntityId first = arrival().portalId();
    MsgWithEntity gone(Msg_Remove_Entity_From_Scene, first);
    sendMessage(gone);
    step();
    ASSERT_FALSE(Entity::isValid(first));
    playUntilArrived();
    const EntityId second = arrival().portalId();
    EXPECT_NE(second, first);
    EXPECT_TRUE(Entity::isValid(second));
    expectBounceOn(second, Landing::OnThePortalOrAbove);
}

// The lab is held but another world is in: its pads' teleports are no one's, and the hero goes up
// with its collisions back on rather than hanging out of play; the world is never reserved.
TEST_F(LabTeleport, AnotherWorldsPadGivesTheHeroBackAtOnce)
{
    enterLab();
    changeSuit(OriginalEffects::ThemeKey);
    const int pushed = heard.count(Msg_Push_Safe_Area);
    landOnAPad();
    runUntil([this] { return heard.count(Msg_Teleport) > 0; }, "the launch");
    EXPECT_FALSE(collisionsOff());
    EXPECT_EQ(arrival().teleportState(), TeleportState::None);
    EXPECT_EQ(heard.count(Msg_Push_Safe_Area), pushed);
}

// A suit change away from the lab while the hero is on its way up ends the arrival at once: the
// world is free again and the hero back in play.
TEST_F(LabTeleport, LeavingTheLabOnTheWayUpGivesTheHeroBack)
{
    enterLab();
    landOnAPad();
    runUntil([this] { return arrival().teleportState() != TeleportState::None; }, "the launch");
    const int popped = heard.count(Msg_Pop_Safe_Area);
    changeSuit(OriginalEffects::ThemeKey);
    EXPECT_EQ(arrival().teleportState(), TeleportState::None);
    EXPECT_EQ(heard.count(Msg_Pop_Safe_Area), popped + 1);
    EXPECT_FALSE(collisionsOff());
    EXPECT_TRUE(Entity::getBoolProperty(hero(), Key::PlayerCanShoot));
}

class LabVisit : public themevisit::ThemeVisits {
protected:
    void afterBoot() override { labPackage = themevisit::wearUnwornTheme(MadScientistEffects::ThemeKey); }
    void afterStep(const themevisit::Step&) override
    {
        for (const std::int32_t id : {Msg_Helmet_Light, Msg_Electrocute_Player}) {
            Message message(id);
            sendMessage(hero(), message);
        }
        step();
    }

    PackagePtr labPackage;
};

TEST_P(LabVisit, TheLabComesAndGoesAndLeavesNothingBehind)
{
    visitAndCount(Lab, GetParam());
}

std::string visitName(const ::testing::TestParamInfo<Visit>& row)
{
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Visits, LabVisit, ::testing::ValuesIn(themevisit::toggleVisits()), visitName);

} // namespace
} // namespace kz2

#include "Components/Platforms/Teleporter.h"
#include "Components/Platforms/MovingPlatforms.h"
#include "Components/Platforms/TeleportLight.h"
#include "Components/Player/HeroShapes.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/CommonPayloads.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/HeroRecipes.h"
#include "Factory/PlatformRecipes.h"
#include "Recipes/TeleporterRecipes.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Node.h"
#include "kz2/ShapeNames.h"

#include "../Factory/RecipeFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>

namespace kz2 {
namespace {

constexpr float LightSeconds = 0.4f; // a little more than the nine frames of the light column
constexpr float TurnSeconds = 0.3f; // a little more than the body takes to turn

// Hears the teleports the pads announce; a world with an arrival takes them.
struct Teleports : MessageHandler {
    void handleMessage(Message& message) override
    {
        auto* teleport = message.as<MsgTeleport>();
        if (message.id == Msg_Teleport && teleport) {
            heroes.push_back(teleport->hero);
            teleport->taken = taking;
        }
    }
    std::vector<EntityId> heroes;
    bool taking = false;
};

// A pad from its recipe and the hero from its own, on a stage where actions play, in a world whose
// sheet draws the teleporter or in one that lacks its frames.
class TeleporterTest : public test::RecipeStageTest {
protected:
    void SetUp() override
    {
        RecipeStageTest::SetUp();
        center.registerHandler(&teleports);
        hero = createPlayer();
        stage()->addChild(Entity::getTransform(hero)->getNode());
        Globals::setPlayerEntityId(hero);
        Entity::setFloatProperty(hero, Key::JumpOffset, -5.0f);
        Entity::setBoolProperty(hero, Key::PlayerIsFalling, true);
    }
    void TearDown() override
    {
        center.unregisterHandler(&teleports);
        resourceHelper::unloadSpriteSheetFromCache("mad-scientist");
        RecipeStageTest::TearDown();
    }
    void inTheLab()
    {
        resourceHelper::setThemeFolder("mad-scientist");
        resourceHelper::loadSpriteSheetToCache("mad-scientist");
    }
    EntityId pad()
    {
        const EntityId id = createTeleporterFromPlatform();
        stage()->addChild(Entity::getTransform(id)->getNode());
        return id;
    }
    void feetOn(EntityId platform, std::int32_t toi = ToiState_Touching, float fraction = 1.0f,
        std::uint64_t heroShape = heroShapes::PlayerFeet) const
    {
        CollisionEvent event;
        event.entityA = hero;
        event.entityB = platform;
        event.shapeA = heroShape;
        event.shapeB = shapes::teleporterPadShape;
        event.toiState = toi;
        event.toiTime = fraction;
        MsgOnCollision contact(event, platform);
        sendMessage(platform, contact);
    }
    static bool fired(EntityId platform)
    {
        return Entity::getComponent<TeleporterComponent>(platform)->teleported();
    }
    bool collisionsOff() const { return Entity::getBoolProperty(hero, Key::CollisionsDisabled); }
    eng::Node* body() const { return findFirstNodeWithName(heroNodes::BodyRoot, hero); }

    Teleports teleports;
    EntityId hero;
};

// The pad turns a static platform: its type, a pad picture named for the flash, its own body before
// the slab's, and no extra room kept above it.
TEST_F(TeleporterTest, ThePadRecipesDressTheirHosts)
{
    inTheLab();
    const EntityId teleporter = pad();
    EXPECT_EQ(Entity::getIntegerProperty(teleporter, Key::Type), EntityType::TeleporterPlatform);
    EXPECT_EQ(Entity::getIntegerProperty(teleporter, Key::HasBonusObject), EntityType::TeleporterPlatform);
    EXPECT_EQ(Entity::getFloatProperty(teleporter, Key::OffsetHeight), 0.0f);
    EXPECT_NE(
        Entity::getComponent<SpriteComponent>(teleporter)->getSprite()->getChildByName(teleport::PadNode),
        nullptr);
    EXPECT_EQ(bodyShapes(teleporter).back(), shapes::teleporterPadShape);

    const EntityId portal = createTelePortalPlatform(createMovingPlatformWithDefaultSpeed());
    EXPECT_EQ(Entity::getIntegerProperty(portal, Key::Type), EntityType::TelePortalPlatform);
    EXPECT_EQ(Entity::getIntegerProperty(portal, Key::HasBonusObject), EntityType::TelePortalPlatform);
    EXPECT_EQ(Entity::getComponent<MovingPlatformBehaviorComponent>(portal), nullptr)
        << "a portal stands still";
    EXPECT_EQ(bodyShapes(portal), bodyShapes(createMovingPlatformWithDefaultSpeed())) << "and adds no body";
}

// Only the hero's feet coming down onto the pad, touching or overlapping it, fire it; a hero that
// has just bounced in this same pass counts as coming down.
TEST_F(TeleporterTest, OnlyFeetComingDownFireThePad)
{
    inTheLab();
    struct Case {
        const char* what;
        float jump;
        bool falling;
        std::int32_t toi;
        std::uint64_t shape;
        bool fires;
    };
    for (const Case c :
        {
            Case {"falling feet touching", -5.0f, true, ToiState_Touching, heroShapes::PlayerFeet, true},
            Case {"falling feet overlapping", -5.0f, true, ToiState_Overlapped, heroShapes::PlayerFeet, true},
            Case {"bounced in this pass", Globals::JumpOffset, false, ToiState_Touching,
                heroShapes::PlayerFeet, true},
            Case {"rising through", 12.0f, false, ToiState_Touching, heroShapes::PlayerFeet, false},
            Case {"feet separated", -5.0f, true, ToiState_Separated, heroShapes::PlayerFeet, false},
            Case {"no impact test", -5.0f, true, ToiState_None, heroShapes::PlayerFeet, false},
            Case {"the body", -5.0f, true, ToiState_Touching, heroShapes::PlayerBody, false},
        }) {
        Entity::setFloatProperty(hero, Key::JumpOffset, c.jump);
        Entity::setBoolProperty(hero, Key::PlayerIsFalling, c.falling);
        const EntityId teleporter = pad();
        feetOn(teleporter, c.toi, 1.0f, c.shape);
        EXPECT_EQ(fired(teleporter), c.fires) << c.what;
        EXPECT_EQ(collisionsOff(), c.fires) << c.what;
        teleport::giveHeroBackPlay(hero, c.jump);
    }
}

// A landing takes the hero out of play under the light: it hangs still, passes through everything
// and neither steers nor shoots, and its body turns away. The contact and the bounce of the same
// landing fire the pad once; a touching contact part-way through the frame puts the hero back where
// its feet met the pad.
TEST_F(TeleporterTest, ALandingTakesTheHeroOutOfPlayOnce)
{
    inTheLab();
    const EntityId teleporter = pad();
    eng::Node* node = Entity::getTransform(hero)->getNode();
    node->setPosition({200, 300});
    Entity::preserveTransform();
    node->setPosition({200, 280});
    feetOn(teleporter, ToiState_Touching, 0.5f);
    Message bounce(Msg_Jumped_On);
    sendMessage(teleporter, bounce);
    EXPECT_EQ(node->getPosition(), (eng::Vec2 {200, 290}));
    EXPECT_TRUE(collisionsOff());
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::PlayerCanMove));
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::PlayerCanShoot));
    EXPECT_EQ(Entity::getFloatProperty(hero, Key::JumpOffset), 0.0f);
    play(TurnSeconds);
    EXPECT_NEAR(body()->getScaleX(), 0.0f, 1e-3f) << "edge-on";
    EXPECT_EQ(body()->getOpacity(), 0);
    EXPECT_TRUE(teleports.heroes.empty()) << "the light still plays";
    play(LightSeconds - TurnSeconds);
    EXPECT_EQ(teleports.heroes, std::vector<EntityId> {hero}) << "one teleport, of the hero";
}

// At the end of the light the hero shoots up. A world that brings it down takes the teleport and the
// hero rises through everything; when none does, the hero goes up in play, seen again, rather than
// hanging out of play for the rest of the run.
TEST_F(TeleporterTest, TheLaunchWaitsForAnArrivalOrGivesTheHeroBack)
{
    inTheLab();
    for (const bool taken : {true, false}) {
        teleports.taking = taken;
        teleport::giveHeroBackPlay(hero, -5.0f);
        feetOn(pad());
        play(LightSeconds);
        EXPECT_EQ(Entity::getFloatProperty(hero, Key::JumpOffset), teleport::LaunchJump) << taken;
        EXPECT_TRUE(Entity::getBoolProperty(hero, Key::PlayerCanMove)) << taken;
        EXPECT_EQ(collisionsOff(), taken);
        EXPECT_EQ(Entity::getBoolProperty(hero, Key::PlayerCanShoot), !taken);
        EXPECT_EQ(body()->getScaleX() == 1.0f && body()->getOpacity() == 255, !taken) << taken;
    }
}

// A world whose sheet lacks the teleporter's frames still plays the departure through: the pad is
// shown as a plain platform, and the launch comes on time with the hero given back.
TEST_F(TeleporterTest, MissingTeleporterFramesStillEndTheDeparture)
{
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    frames->removeSpriteFrameByName("original/platforms/teleporter/platform.png");
    frames->removeSpriteFrameByName("original/teleporter/light-contact.png");
    for (int light = 1; light <= 9; ++light) {
        frames->removeSpriteFrameByName(fmt::format("original/teleporter/teleporter-light-{}.png", light));
    }
    const EntityId teleporter = pad();
    ASSERT_EQ(
        Entity::getComponent<SpriteComponent>(teleporter)->getSprite()->getChildByName(teleport::PadNode),
        nullptr);
    feetOn(teleporter);
    play(LightSeconds);
    EXPECT_EQ(teleports.heroes.size(), 1u);
    EXPECT_FALSE(collisionsOff());
    EXPECT_EQ(Entity::getFloatProperty(hero, Key::JumpOffset), teleport::LaunchJump);
    // The start-up sheet that draws them in every world, for the tests that follow.
    frames->addSpriteFramesWithFile("res/teleporter-objects.plist");
}

} // namespace
} // namespace kz2

/*
 * Checks two hazard platforms: spikes that switch when landed on, and jaws that snap at the hero.
 * The sound order and the jaws' decision are tested as plain functions; the rest runs in a scene
 * with a hero that records the messages it hears. Tests place the hero, set its jump speed and
 * send a contact or a landing, then step the actions to let the delayed effects happen. The
 * fixture also answers the platforms' broadcasts, passing spike switches on to the scene and
 * handing out a world node when a layer is asked for.
 */
#include "Components/Platforms/FallBehavior.h"
#include "Components/Platforms/JawsTrapPlatform.h"
#include "Components/Platforms/SpikesPlatform.h"

#include "Core/CommonPayloads.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include "../ObjectsFixture.h"
#include "HeardMessages.h"

namespace kz2 {
namespace {

using testing::HeardMessagesComponent;
using testing::ObjectsTest;

constexpr float NormalJump = 20.57f; // points a frame

TEST(SpikesSoundCycle, TakesTurnsThroughTheSixSounds)
{
    // The position in the cycle is shared static state, so it is reset before the order is
    // checked. The seventh name proves that it wraps to the first.
    SpikesSoundCycle::reset();
    const char* expected[] = {"platform/pl_spike_1_v2", "platform/pl_spike_2_v2", "platform/pl_spike_3_v2",
        "platform/pl_spike_1_v3", "platform/pl_spike_2_v3", "platform/pl_spike_3_v3",
        "platform/pl_spike_1_v2"};
    for (const char* name : expected) {
        EXPECT_EQ(SpikesSoundCycle::next(), name);
    }
}

TEST(JawsReaction, CatchesOnlyAHeroComingDownOntoTheMiddle)
{
    struct Case {
        bool comingDown, enteredFromBelow;
        float dx, dy;
        JawsReaction expected;
    };
    // Coming down, the hero is caught below a height of 100 and up to 50 points sideways; at 51
    // the jaws snap on nothing. Going up, a hero below 100 is only marked as having entered from
    // below. That mark later lets it pass at 130, while an unmarked one at 100 makes them snap.
    const Case cases[] = {
        {true, false, 0, 40, JawsReaction::Catch},
        {true, false, -50, 99, JawsReaction::Catch},
        {true, false, 51, 40, JawsReaction::SnapEmpty},
        {true, false, 0, 100, JawsReaction::Nothing},
        {false, false, 0, 40, JawsReaction::MarkEnteredFromBelow},
        {false, false, 0, 100, JawsReaction::SnapEmpty},
        {false, true, 0, 130, JawsReaction::Nothing},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jawsReaction(c.comingDown, c.enteredFromBelow, c.dx, c.dy), c.expected)
            << c.comingDown << c.enteredFromBelow << " " << c.dx << " " << c.dy;
    }
}

// A hero that lands, and platforms with a sprite on the stage; broadcasts reach every active entity.
class HazardPlatformTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        Globals::JumpOffset = NormalJump;
        addFrames({"platforms/spikes-platform.png", "platforms/jawstrap/jawstrap-02.png"}, {120, 36});
        hero = makeEntity({300, 430}, EntityClass::Player, EntityType::Player);
        createComponent<HeardMessagesComponent>(hero);
        Globals::setPlayerEntityId(hero);
        addToScene(hero);
        // A spike switch must reach the other platforms, so it is passed on to the scene's
        // entities. The layer request is answered through the message itself. The lambda reads
        // world only when it is called, so world may be created after it.
        broadcasts.answer = [this](Message& message) {
            if (message.id == Msg_Spikes_Switch) {
                scene.handleMessage(message);
            } else if (message.id == Msg_Get_Layer_Node) {
                static_cast<MsgGetNode&>(message).node = world.get();
            }
        };
        world = eng::Node::create();
        stage()->addChild(world.get());
    }
    void TearDown() override
    {
        Globals::JumpOffset = 0;
        ObjectsTest::TearDown();
    }
    EntityId platformAt(eng::Vec2 at, std::int32_t type)
    {
        const EntityId platform = makeEntity(at, EntityClass::Platform, type);
        createComponent<SpriteComponent>(platform)->loadWithSpriteFrameForTheme(
            "platforms/spikes-platform.png");
        // Set again because loading the sprite replaces the entity's node, and the first position
        // is lost with it.
        nodeOf(platform)->setPosition(at);
        world->addChild(nodeOf(platform));
        return platform;
    }
    EntityId spikesAt(eng::Vec2 at, std::int32_t sceneId)
    {
        const EntityId platform = platformAt(at, EntityType::StaticSpikesPlatform);
        // The scene id groups the spikes: a switch acts only on platforms that carry the same one.
        Entity::setIntegerProperty(platform, Key::OriginSceneId, sceneId);
        eng::Sprite* spikes = eng::Sprite::create();
        nodeOf(platform)->addChild(spikes);
        createComponent<SpikesPlatformBehaviorComponent>(platform)->setSpikesSprite(spikes);
        addToScene(platform);
        return platform;
    }
    EntityId jawsAt(eng::Vec2 at)
    {
        const EntityId platform = platformAt(at, EntityType::StaticJawsTrapPlatform);
        eng::Sprite* jaws = eng::Sprite::create();
        jaws->setAnchorPoint({0, 0});
        jaws->setPosition({0, 30});
        // The jaws sprite is attached before the behaviour is created, and unlike the spikes it is
        // not handed to it by a call.
        nodeOf(platform)->addChild(jaws);
        createComponent<JawsTrapPlatformBehaviorComponent>(platform);
        addToScene(platform);
        return platform;
    }
    void touch(EntityId platform, std::uint64_t ownShape, float heroSpeed, bool falling = false)
    {
        // The speed tells the platforms which way the hero moves: the full NormalJump counts as
        // coming down, a smaller value as rising. It has to be set before the contact is sent.
        Entity::setFloatProperty(hero, Key::JumpOffset, heroSpeed);
        Entity::setBoolProperty(hero, Key::PlayerIsFalling, falling);
        sendContact(hero, platform, shapes::playerFeetShape, ownShape, ToiState_Overlapped);
    }
    static void land(EntityId platform)
    {
        Message landing(Msg_Jumped_On);
        sendMessage(platform, landing);
    }
    static bool up(EntityId platform)
    {
        return Entity::getComponent<SpikesPlatformBehaviorComponent>(platform)->spikesUp();
    }
    HeardMessagesComponent& heard() const { return *Entity::getComponent<HeardMessagesComponent>(hero); }

    EntityId hero;
    eng::RefPtr<eng::Node> world;
};

TEST_F(HazardPlatformTest, ALandingOnLoweredSpikesTogglesItsSceneAndRaisedOnesKnockOut)
{
    const EntityId landed = spikesAt({300, 400}, 3);
    const EntityId sameScene = spikesAt({200, 700}, 3);
    // This one starts raised, so the landing must lower it while the landed one rises. That shows
    // the switch flips each platform and does not set them all alike.
    Entity::getComponent<SpikesPlatformBehaviorComponent>(sameScene)->setSpikesEnabled(true);
    const EntityId otherScene = spikesAt({400, 900}, 4);

    land(landed);
    // The platform's own collision of that landing comes while its spikes rise: it is safe.
    touch(landed, shapes::spikesShape, NormalJump);
    EXPECT_EQ(heard().count(Msg_Knock_Out_Player), 0);
    EXPECT_TRUE(up(landed));
    EXPECT_FALSE(up(sameScene));
    EXPECT_FALSE(up(otherScene));

    // After 0.3 seconds the spikes are up. A second landing must not toggle them back down.
    stepActions(0.3f);
    land(landed);
    EXPECT_TRUE(up(landed));
    // Neither contact may hurt: the first touches the platform's top and not its spikes, the
    // second comes from a hero still rising at 4. Only the spikes shape together with a hero
    // coming down knocks out.
    touch(landed, shapes::platformTopShape, NormalJump);
    touch(landed, shapes::spikesShape, 4);
    EXPECT_EQ(heard().count(Msg_Knock_Out_Player), 0);
    touch(landed, shapes::spikesShape, NormalJump);
    EXPECT_EQ(heard().count(Msg_Knock_Out_Player), 1);
    EXPECT_FLOAT_EQ(heard().knockOutSpeed, -NormalJump);
}

TEST_F(HazardPlatformTest, ACaughtHeroIsHeldThenKnockedOutAndTheTrapTumblesAway)
{
    const EntityId trap = jawsAt({300, 400});
    // 30 points to the side is within the 50 that still count as the middle, so this is a catch.
    nodeOf(hero)->setPosition({330, 430});
    Entity::setIntegerProperty(hero, Key::FacingDirection, 1);
    touch(trap, shapes::jawsTrapShape, NormalJump);
    ASSERT_TRUE(Entity::getComponent<JawsTrapPlatformBehaviorComponent>(trap)->isClosed());
    // The closed trap is an entity of its own, and its arrival in the scene is the one broadcast
    // counted here.
    ASSERT_EQ(broadcasts.count(Msg_Add_Entity_To_Scene), 1);

    // Early in the hold the hero cannot move and the trap is noted as its killer. By 0.55 seconds
    // in all it is free again and has been knocked out.
    stepActions(0.05f);
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::PlayerCanMove));
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::KillerType), EntityType::StaticJawsTrapPlatform);
    stepActions(0.5f);
    EXPECT_TRUE(Entity::getBoolProperty(hero, Key::PlayerCanMove));
    EXPECT_EQ(heard().count(Msg_Knock_Out_Player), 1);
    // Whatever the catch does to the layer's node, it must be back at height 0 by now.
    EXPECT_NEAR(world->getPosition().y, 0, 1e-3);

    // A closed trap ignores every later contact.
    touch(trap, shapes::jawsTrapShape, NormalJump);
    EXPECT_EQ(broadcasts.count(Msg_Add_Entity_To_Scene), 1);
}

TEST_F(HazardPlatformTest, TheClosedTrapLandsHalfwayToTheHeroAndMayGoBeforeTheHeroIsLet)
{
    const EntityId centred = jawsAt({300, 400});
    const EntityId offCentre = jawsAt({300, 600});
    std::vector<EntityId> closed;
    // The capture copies the fixture's answer before this assignment replaces it, and every
    // message is still forwarded. Otherwise a layer request would go unanswered.
    broadcasts.answer = [&, previous = broadcasts.answer](Message& message) {
        if (const auto* add = message.as<MsgWithEntity>(); add && message.id == Msg_Add_Entity_To_Scene) {
            closed.push_back(add->entity);
        }
        previous(message);
    };
    nodeOf(hero)->setPosition({300, 430});
    touch(centred, shapes::jawsTrapShape, NormalJump);
    nodeOf(hero)->setPosition({330, 630});
    touch(offCentre, shapes::jawsTrapShape, NormalJump);
    ASSERT_EQ(closed.size(), 2u);
    // Both traps stand at x 300, so only the hero's offset can part them: 0 for the first and 30
    // for the second, half of which is 15.
    EXPECT_NEAR(nodeOf(closed[1])->getPosition().x - nodeOf(closed[0])->getPosition().x, 15, 1e-3);

    // The closed trap is gone before the hero is let go: the hero is still freed and knocked out.
    Entity::destroy(closed[1]);
    stepActions(0.6f);
    EXPECT_TRUE(Entity::getBoolProperty(hero, Key::PlayerCanMove));
    // Both catches end in a knock-out, including the one whose closed trap was destroyed.
    EXPECT_EQ(heard().count(Msg_Knock_Out_Player), 2);
    EXPECT_NE(Entity::getComponent<FallBehaviorComponent>(closed[0]), nullptr);
}

TEST_F(HazardPlatformTest, ARisingHeroLowInTheJawsMayPassAboveThemButOneFirstTouchingHighSnapsThem)
{
    const EntityId passed = jawsAt({300, 400});
    const EntityId snapped = jawsAt({300, 800});
    // 50 points over the platform is below the limit of 100, so this first contact marks the hero
    // as entering from below. The second, at 120, is then let through.
    nodeOf(hero)->setPosition({300, 450});
    touch(passed, shapes::jawsTrapShape, 12);
    nodeOf(hero)->setPosition({300, 520});
    touch(passed, shapes::jawsTrapShape, 6);
    EXPECT_FALSE(Entity::getComponent<JawsTrapPlatformBehaviorComponent>(passed)->isClosed());

    // Also 120 points up, but this trap has no earlier low contact and so no mark, and it snaps.
    // The hero is not caught, so no knock-out follows.
    nodeOf(hero)->setPosition({300, 920});
    touch(snapped, shapes::jawsTrapShape, 6);
    EXPECT_TRUE(Entity::getComponent<JawsTrapPlatformBehaviorComponent>(snapped)->isClosed());
    EXPECT_EQ(heard().count(Msg_Knock_Out_Player), 0);
}

} // namespace
} // namespace kz2

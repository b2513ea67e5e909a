#include "Components/Boosters/MinerBasketRide.h"

#include "Components/Player/HeroShapes.h"
#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/GenerationMessages.h"
#include "Core/MonoNodeComponent.h"
#include "Core/System.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Render/Sprite.h"
#include "kz2/ShapeNames.h"

#include "../Platforms/HeardMessages.h"
#include "MinerRideWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kz2 {
namespace {

constexpr float Margin = 33.0f; // the jetpack basket's
constexpr eng::Vec2 BasketAt {300, 400};

// A basket on a stand-in rig: the rig is its parent and, as the pulley does, the test sends the
// lift's messages.
class MinerBasketRideTest : public testing::MinerRideWorldTest {
protected:
    void SetUp() override
    {
        MinerRideWorldTest::SetUp();
        addFrames({"jetpack-basket/basket.png"}, {110, 70});
        build();
    }
    // A fresh hero above a fresh basket on its rig, all else forgotten.
    void reset()
    {
        Entity::destroy(hero);
        scene.destroyAllEntities();
        forget();
        build();
    }
    void build()
    {
        hero = makeHero({BasketAt.x, BasketAt.y + Margin + 10});
        heard = createComponent<testing::HeardMessagesComponent>(hero)->getComponentId();
        rig = makeEntity({}, EntityClass::SceneObject, EntityType::MinerBasketAttachedToPulley);
        basket = makeEntity({}, EntityClass::SceneObject, EntityType::MinerBasketWithHandle);
        auto* root = eng::Node::create();
        createComponent<MonoNodeComponent>(basket)->setNode(root, false);
        eng::Sprite* front = eng::Sprite::createWithSpriteFrameName("original/jetpack-basket/basket.png");
        front->setName("basketSprite");
        root->addChild(front);
        createComponent<MinerBasketBonusComponent>(basket)->setBoardingMargin(Margin);
        root->setPosition(BasketAt);
        nodeOf(rig)->addChild(root);
        Entity::addChild(rig, basket);
        put(rig, {0, 0});
        addToScene(basket);
        falling(-5);
    }

    void falling(float speed) const
    {
        Entity::setFloatProperty(hero, Key::JumpOffset, speed);
        Entity::setBoolProperty(hero, Key::PlayerIsFalling, speed < 0);
    }
    void touch(EntityId other, EntityId touched, std::int32_t contactState = ContactState_Begun) const
    {
        CollisionEvent event;
        event.entityA = other;
        event.entityB = touched;
        event.shapeA = heroShapes::PlayerFeet;
        event.shapeB = shapes::platformShape;
        event.contactState = contactState;
        MsgOnCollision contact(event, touched);
        // As the collision pass sends it: to the touched entity, and so to its children.
        sendMessage(touched, contact);
    }
    MinerBasketLiftingComponent* ride() const
    {
        return Entity::getComponent<MinerBasketLiftingComponent>(hero);
    }
    eng::Node* basketRoot() const { return nodeOf(basket); }
    bool clanging() const { return basketRoot()->getNumberOfRunningActions() > 0; }
    int heardCount(std::int32_t id) const
    {
        return static_cast<testing::HeardMessagesComponent*>(heard.resolve())->count(id);
    }
    void boardAndLift()
    {
        touch(hero, basket);
        ASSERT_NE(ride(), nullptr);
        frame();
        ASSERT_EQ(ride()->getState(), MinerBasketLiftingComponent::State::Lifting);
    }
    void expectHandedBack(bool movement, const std::string& why)
    {
        EXPECT_FALSE(Entity::getBoolProperty(hero, Key::CollisionsDisabled)) << why;
        EXPECT_EQ(Entity::getBoolProperty(hero, Key::PlayerCanMove), movement) << why;
        EXPECT_EQ(Entity::getBoolProperty(hero, Key::PlayerCanShoot), movement) << why;
        EXPECT_FALSE(Entity::hasFlagIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::MinerBasket)) << why;
        EXPECT_FLOAT_EQ(nodeOf(hero)->getRotation(), 0) << why;
        EXPECT_EQ(cameraOffset, 0) << why;
        frame();
        EXPECT_EQ(ride(), nullptr) << why << ": the ride is gone";
    }

    EntityId hero;
    EntityId rig;
    EntityId basket;
    ComponentId heard;
};

// Only the hero, falling at 3 points a frame or faster from at least the margin above the basket and
// free of what carries it, boards; the other touches of the hero clang, once a second, when they
// have just begun. A full basket, a rock, and the rig's wheel touching the hero board no one.
TEST_F(MinerBasketRideTest, OnlyTheHeroFallingIntoTheBasketBoardsIt)
{
    enum class Outcome { Boards, Clangs, Nothing };
    struct Case {
        const char* what;
        std::function<void()> setUp;
        Outcome outcome;
        bool byRock = false;
        bool byWheel = false;
    };
    const auto powerUp = [this](std::int32_t bit) {
        return [this, bit] { Entity::setIntegerProperty(hero, Key::HasPowerUp, bit); };
    };
    const auto flag
        = [this](std::uint32_t key) { return [this, key] { Entity::setBoolProperty(hero, key, true); }; };
    const Case cases[] = {
        {"falling at 3", [this] { falling(-3); }, Outcome::Boards},
        {"falling at 2.9", [this] { falling(-2.9f); }, Outcome::Clangs},
        {"rising", [this] { falling(8); }, Outcome::Clangs},
        {"just under the margin", [this] { nodeOf(hero)->setPositionY(BasketAt.y + Margin - 0.5f); },
            Outcome::Nothing},
        {"below the screen",
            [this] {
                basketRoot()->setPositionY(-60);
                nodeOf(hero)->setPositionY(-11);
            },
            Outcome::Nothing},
        {"with a jetpack", powerUp(PowerUpBit::Jetpack), Outcome::Nothing},
        {"with a propeller hat", powerUp(PowerUpBit::PropellerHat), Outcome::Nothing},
        {"in a trampoline jump", flag(Key::IsTrampolineJump), Outcome::Nothing},
        {"knocked out", flag(Key::PlayerIsKnocked), Outcome::Nothing},
        {"fallen below the screen", flag(Key::PlayerDidFall), Outcome::Nothing},
        {"a miner in the basket",
            [this] {
                const EntityId miner
                    = makeEntity({}, EntityClass::Monster, EntityType::MinerMonsterForBasket);
                Entity::addChild(basket, miner);
            },
            Outcome::Nothing},
        {"a rock touching it", nullptr, Outcome::Nothing, true},
        {"the rig's wheel touched", nullptr, Outcome::Nothing, false, true},
    };
    for (const Case& c : cases) {
        reset();
        if (c.setUp) {
            c.setUp();
        }
        if (c.byRock) {
            touch(makeEntity({}, EntityClass::SceneObject, EntityType::CoalRock), basket);
        } else if (c.byWheel) {
            touch(hero, rig);
        } else {
            touch(hero, basket);
        }
        EXPECT_EQ(ride() != nullptr, c.outcome == Outcome::Boards) << c.what;
        EXPECT_EQ(clanging(), c.outcome == Outcome::Clangs) << c.what;
        EXPECT_EQ(
            Entity::getComponent<MinerBasketBonusComponent>(basket)->isArmed(), c.outcome != Outcome::Boards)
            << c.what;
    }

    reset();
    falling(2);
    touch(hero, basket, ContactState_Reported);
    EXPECT_FALSE(clanging()) << "a touch that goes on never clangs";
    touch(hero, basket);
    touch(hero, basket);
    EXPECT_EQ(basketRoot()->getNumberOfRunningActions(), 1u) << "one clang a second";
    for (int i = 0; i < 65; ++i) {
        frame();
    }
    EXPECT_FALSE(clanging());
}

// Boarding drops a shield; the ride takes control, seats the hero 53 points up the basket and leans
// it with the swing, and once the pulley has wound in throws it out with a jump of 24 and lets the
// camera and the world go. The basket, told too, keeps a wooden landing top from then on, once.
TEST_F(MinerBasketRideTest, TheRideSeatsTheHeroAndThrowsItOutWhenThePulleyHasWoundIn)
{
    Entity::setIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::Shield);
    boardAndLift();
    EXPECT_EQ(heardCount(Msg_Drop_Booster), 1);
    EXPECT_TRUE(Entity::getBoolProperty(hero, Key::CollisionsDisabled));
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::PlayerCanMove));
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::PlayerCanShoot));
    EXPECT_TRUE(Entity::hasFlagIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::MinerBasket));
    EXPECT_EQ(broadcasts.count(Msg_Push_Safe_Area), 1);
    EXPECT_EQ(broadcasts.count(Msg_Hold_Scenes), 1);
    EXPECT_EQ(cameraOffset, MinerBasketLiftingComponent::CameraOffset);
    EXPECT_EQ(nodeOf(hero)->getPosition(), BasketAt + eng::Vec2(0, 53));

    // Swung 30 degrees clockwise and risen: the hero leans 10 points out and sits along the basket.
    basketRoot()->setRotation(30);
    basketRoot()->setPositionY(BasketAt.y + 20);
    frame();
    EXPECT_FLOAT_EQ(Entity::getFloatProperty(hero, Key::JumpOffset), 1);
    EXPECT_FLOAT_EQ(nodeOf(hero)->getRotation(), 30);
    EXPECT_NEAR(nodeOf(hero)->getPositionX(), BasketAt.x + 35.160f, 1e-3f);
    EXPECT_NEAR(nodeOf(hero)->getPositionY(), BasketAt.y + 20 + 40.899f, 1e-3f);
    EXPECT_FLOAT_EQ(ride()->getFrontSprite()->getRotation(), 30);

    Message lifted(Msg_Pulley_Lift);
    sendMessage(rig, lifted);
    sendMessage(hero, lifted);
    sendMessage(rig, lifted);
    const auto tops = Entity::getChildren(basket);
    ASSERT_EQ(tops.size(), 1u) << "one landing top";
    EXPECT_EQ(Entity::getIntegerProperty(tops.front(), Key::Class), EntityClass::LiftHelper);
    EXPECT_TRUE(Entity::getBoolProperty(tops.front(), Key::HasOwnJumpAudio));
    EXPECT_EQ(nodeOf(tops.front())->getParent(), basketRoot());
    EXPECT_EQ(nodeOf(tops.front())->getPosition(), eng::Vec2(0, -20));
    EXPECT_EQ(ride()->getState(), MinerBasketLiftingComponent::State::Ending);

    frame();
    EXPECT_FLOAT_EQ(Entity::getFloatProperty(hero, Key::JumpOffset), MinerBasketLiftingComponent::ExitJump);
    EXPECT_EQ(broadcasts.count(Msg_Pop_Safe_Area), 1);
    EXPECT_EQ(broadcasts.count(Msg_Release_Scenes), 1);
    eng::RefPtr<eng::Sprite> front(ride()->getFrontSprite());
    expectHandedBack(true, "wound in");
    EXPECT_EQ(front->getParent(), nullptr);

    falling(-8);
    touch(hero, basket);
    EXPECT_EQ(ride(), nullptr) << "a basket is ridden once";
    EXPECT_FALSE(clanging());
}

// Whichever way the lift ends, the hero gets its collisions back and the camera and the world are let
// go; control too, but for the run's end, which keeps the hero still. A basket that goes before
// the lift began hands the hero back before anything else was held.
TEST_F(MinerBasketRideTest, EveryEndOfALiftHandsTheHeroBack)
{
    struct Case {
        const char* what;
        std::function<void()> end;
        bool movement;
    };
    const Case cases[] = {
        {"basket gone", [this] { scene.removeEntityFromScene(basket); }, true},
        {"rope cut",
            [this] {
                Entity::removeFromParent(basket);
                scene.removeEntityFromScene(rig);
            },
            true},
        {"rig scrolled away", [this] { scene.removeEntityFromScene(rig); }, true},
        {"run ended",
            [this] {
                Message lost(Msg_Player_Lost);
                sendMessage(hero, lost);
            },
            false},
    };
    for (const Case& c : cases) {
        reset();
        boardAndLift();
        c.end();
        frame();
        EXPECT_EQ(broadcasts.count(Msg_Pop_Safe_Area), 1) << c.what;
        EXPECT_EQ(broadcasts.count(Msg_Release_Scenes), 1) << c.what;
        expectHandedBack(c.movement, c.what);
        frames(3);
        EXPECT_FALSE(Entity::getBoolProperty(hero, Key::CollisionsDisabled)) << c.what << ": and stays so";
    }

    reset();
    touch(hero, basket);
    scene.removeEntityFromScene(basket);
    frame();
    EXPECT_EQ(broadcasts.count(Msg_Push_Safe_Area), 0);
    EXPECT_EQ(broadcasts.count(Msg_Pop_Safe_Area), 0);
    expectHandedBack(true, "gone before the lift");
}

// A pulley already at its stop answers the boarding at once: the lift ends on its first lifting
// frame and the hero is thrown out.
TEST_F(MinerBasketRideTest, APulleyAtItsStopEndsTheLiftOnItsFirstFrame)
{
    touch(hero, basket);
    Message lifted(Msg_Pulley_Lift);
    sendMessage(hero, lifted);
    frames(2);
    EXPECT_EQ(ride()->getState(), MinerBasketLiftingComponent::State::Ending);
    frame();
    EXPECT_FLOAT_EQ(Entity::getFloatProperty(hero, Key::JumpOffset), MinerBasketLiftingComponent::ExitJump);
    expectHandedBack(true, "at its stop");
}

} // namespace
} // namespace kz2

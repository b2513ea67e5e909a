/*
 * Follows a helicopter ride from the pick-up's contact to the falling empty helicopter, after
 * checking the speed and lean formulas on their own. A contact of the hero with the pick-up puts a
 * HelicopterFlyingComponent on the hero, and that component then moves through its states once per
 * frame. Some of the work, such as hiding the pick-up and removing the ride, is posted as delayed
 * functions. The fixture collects these and runs them only when a test calls runDelayed, so their
 * effects cannot be seen earlier.
 */
#include "Components/Boosters/Helicopter.h"

#include "Core/CommonPayloads.h"
#include "Core/GenerationMessages.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsShapeCache.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include "../ObjectsFixture.h"
#include "../Platforms/HeardMessages.h"

#include <cmath>

namespace kz2 {
namespace {

using testing::HeardMessagesComponent;
using testing::ObjectsTest;
using testing::ReferenceFrame;

// The speed climbs from 0 to 60 in the first half of the ride and comes down to 0 in the second.
// Past 5 seconds it turns negative instead of stopping at 0.
TEST(HelicopterRide, TheSpeedRisesToSixtyAtTwoAndAHalfSecondsAndFallsBackToNothingAtFive)
{
    EXPECT_FLOAT_EQ(helicopterRideSpeed(0), 0);
    EXPECT_FLOAT_EQ(helicopterRideSpeed(2.5f), 60);
    EXPECT_NEAR(helicopterRideSpeed(5), 0, 1e-4);
    EXPECT_LT(helicopterRideSpeed(5.02f), 0) << "a late end leaves the hero slightly falling";
}

TEST(HelicopterRide, TheLeanEasesTowardTheSquareOfTheSteeringOnTheMovingSide)
{
    // The settled lean is the square of the steering divided by five, with the sign of the
    // direction: 5 gives 25 / 5 = 5, and 10 gives 100 / 5 = 20.
    struct Case {
        float steering, direction, settled;
    };
    const Case cases[] = {{0, 1, 0}, {5, 1, 5}, {5, -1, -5}, {10, 1, 20}};
    for (const Case& c : cases) {
        // Starting at 7, which is no case's answer, shows that the lean settles at the same value
        // wherever it begins. Each step leaves five sixths of the gap, so after 300 steps nothing
        // measurable remains.
        float tilt = 7;
        for (int frame = 0; frame < 300; ++frame) {
            tilt = helicopterTilt(tilt, c.steering, c.direction, 1.0f / 60);
        }
        EXPECT_NEAR(tilt, c.settled, 1e-3) << c.steering << " " << c.direction;
    }
    // A tenth of a second closes a sixth of the gap: the rate is ten a second.
    EXPECT_NEAR(helicopterTilt(0, 10, 1, 1.0f / 60), 20.0f / 6, 1e-4);
}

class HelicopterTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        // The contacts in these tests name shapes from the built shape data, which has to be in
        // the cache first. TearDown empties that cache again because it is shared with other
        // tests.
        test::loadBuiltShapes();
        addFrames({"aviator-helicopter.png"}, {165, 165});
        addFrames({"propeller-helicopter/1.png", "propeller-helicopter/2.png", "propeller-helicopter/3.png",
                      "propeller-helicopter/4.png"},
            {200, 24});
        addFrames(
            {"minipropeller/1.png", "minipropeller/2.png", "minipropeller/3.png", "minipropeller/4.png"},
            {36, 36});
        hero = makeEntity({100, 200}, EntityClass::Player, EntityType::Player);
        // Records the messages sent to the hero, so that tests can count the dropped booster and
        // the attached front node.
        createComponent<HeardMessagesComponent>(hero);
        Globals::setPlayerEntityId(hero);
        stage()->addChild(nodeOf(hero));
        host = makeEntity({300, 400}, EntityClass::Platform, EntityType::StaticPlatform);
        pickUp = makeEntity({310, 498}, EntityClass::Bonus, EntityType::HelicopterBonus);
        auto* sprite = createComponent<SpriteComponent>(pickUp);
        sprite->loadWithSpriteFrameForTheme("aviator-helicopter.png");
        nodeOf(pickUp)->setPosition({310, 498});
        createComponent<HelicopterBonusComponent>(pickUp);
        // As a child of the platform the pick-up also receives the platform's contacts. The first
        // ride test depends on this link.
        Entity::addChild(host, pickUp);
        stage()->addChild(nodeOf(host));
        stage()->addChild(nodeOf(pickUp));
        // A delayed message is kept only if it carries a function, and is not run here. Entities
        // added to the scene are noted separately, which is how the falling helicopter is found.
        broadcasts.answer = [this](Message& message) {
            const auto* delayed = message.as<MsgDelayed>();
            if (const auto* run
                = delayed && delayed->message ? delayed->message->as<MsgWithFunction>() : nullptr) {
                delayedFunctions.push_back(run->function);
            }
            if (const auto* added
                = message.id == Msg_Add_Entity_To_Scene ? message.as<MsgWithEntity>() : nullptr) {
                addedEntities.push_back(added->entity);
            }
        };
    }
    void TearDown() override
    {
        physics::PhysicsShapeCache::getInstance().reset();
        ObjectsTest::TearDown();
    }
    // The game scene runs the delayed functions at the start of its next update.
    void runDelayed()
    {
        std::vector<std::function<void()>> due;
        // The list is swapped out before anything runs. A function that posts another one then
        // adds to the fresh list, which waits for the next call and does not disturb this loop.
        due.swap(delayedFunctions);
        for (const auto& function : due) {
            function();
        }
    }
    // Looks the component up on every call, so it gives null before a ride starts and again after
    // the ride has removed itself. Tests should not keep the pointer across runDelayed.
    HelicopterFlyingComponent* ride() const { return Entity::getComponent<HelicopterFlyingComponent>(hero); }
    bool taken() const { return Entity::getComponent<HelicopterBonusComponent>(pickUp)->isTaken(); }
    void heroTouchesPickUp() const
    {
        sendContact(hero, pickUp, shapes::playerBodyShape, shapes::helicopterBonusShape);
    }
    // One frame of the game: the ride's pass, then the actions.
    void frame() const
    {
        // The ride is optional here, so a frame can also be run when the hero is not flying.
        if (HelicopterFlyingComponent* flying = ride()) {
            flying->performBehavior();
        }
        stepActions(ReferenceFrame);
    }
    // The ride's body, hung on the hero as its front layer would.
    void hangBodyOnHero() const { nodeOf(hero)->addChild(ride()->getHelicopterSprite()); }

    EntityId hero;
    EntityId host;
    EntityId pickUp;
    std::vector<std::function<void()>> delayedFunctions;
    std::vector<EntityId> addedEntities;
};

TEST_F(HelicopterTest, OnlyTheHerosOwnTouchOfTheHelicopterStartsARide)
{
    const EntityId shot = makeEntity({310, 450}, EntityClass::Projectile, EntityType::Projectile);
    // A shot at the helicopter, and a shot at or a landing on its platform, whose contacts the
    // platform passes to the helicopter as its child.
    sendContact(shot, pickUp, shapes::projectileCollision, shapes::helicopterBonusShape);
    // Neither this contact nor the landing below involves the helicopter's own shape, so being
    // passed down from the platform must not count as a touch of it.
    sendContact(shot, host, shapes::projectileCollision, shapes::platformShape);
    sendContact(hero, host, shapes::playerFeetShape, shapes::platformTopShape);
    EXPECT_EQ(ride(), nullptr);
    EXPECT_FALSE(taken());

    heroTouchesPickUp();
    ASSERT_NE(ride(), nullptr);
    EXPECT_TRUE(taken());
    // The pick-up stays in the scene after it is taken, so it can be touched again and has to
    // refuse by itself.
    heroTouchesPickUp();
    EXPECT_EQ(Entity::getComponents(hero, HelicopterFlyingComponent::TypeId).size(), 1u)
        << "the pick-up starts one ride only";
}

TEST_F(HelicopterTest, AHatAJetpackOrATrampolineJumpLeavesThePickUpForLater)
{
    struct Case {
        std::int32_t worn;
        bool trampoline;
    };
    // Each case alone is enough to refuse the ride. The pick-up must also stay untaken, or the
    // last touch of this test could not start one.
    for (const Case c :
        {Case {PowerUpBit::PropellerHat, false}, Case {PowerUpBit::Jetpack, false}, Case {0, true}}) {
        Entity::setIntegerProperty(hero, Key::HasPowerUp, c.worn);
        Entity::setBoolProperty(hero, Key::IsTrampolineJump, c.trampoline);
        heroTouchesPickUp();
        EXPECT_EQ(ride(), nullptr) << c.worn;
        EXPECT_FALSE(taken());
    }
    Entity::setIntegerProperty(hero, Key::HasPowerUp, 0);
    // The last case leaves the trampoline flag set, which would still block the ride if it were
    // not cleared here.
    Entity::setBoolProperty(hero, Key::IsTrampolineJump, false);
    heroTouchesPickUp();
    EXPECT_NE(ride(), nullptr);
}

TEST_F(HelicopterTest, AShieldIsDroppedAndTheRideStartsInTheSameTouch)
{
    Entity::setIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::Shield);
    // One contact does both steps: the hero is told once to drop its booster, and the ride is
    // already there when the call returns. No second touch is needed.
    heroTouchesPickUp();
    EXPECT_EQ(Entity::getComponent<HeardMessagesComponent>(hero)->count(Msg_Drop_Booster), 1);
    ASSERT_NE(ride(), nullptr);
    EXPECT_TRUE(Entity::hasFlagIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::Helicopter));
}

TEST_F(HelicopterTest, TheRideCarriesTheHeroFiveSecondsThenHandsItBackAndDropsTheEmptyHelicopter)
{
    // A value other than 0 is set first, so that reading 0 after the touch proves that the ride
    // cleared the old jump speed.
    Entity::setFloatProperty(hero, Key::JumpOffset, 12);
    heroTouchesPickUp();
    ASSERT_NE(ride(), nullptr);
    EXPECT_EQ(nodeOf(hero)->getPosition(), (eng::Vec2 {310, 498})) << "the hero climbs in";
    EXPECT_FLOAT_EQ(Entity::getFloatProperty(hero, Key::JumpOffset), 0);
    EXPECT_EQ(Entity::getComponent<HeardMessagesComponent>(hero)->count(Msg_Attach_Front_Node), 1);
    hangBodyOnHero();
    // The pick-up is hidden by a delayed function, so it has to run before the visibility is
    // checked.
    runDelayed();
    EXPECT_FALSE(nodeOf(pickUp)->isVisible()) << "the pick-up hides and stays with its platform";

    // The touch only prepares the ride. This first frame makes it Flying, switches off the hero's
    // collisions and shooting, and sends the three scene broadcasts once each.
    frame();
    EXPECT_EQ(ride()->getState(), HelicopterFlyingComponent::State::Flying);
    EXPECT_TRUE(Entity::getBoolProperty(hero, Key::CollisionsDisabled));
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::PlayerCanShoot));
    for (const std::int32_t id : {Msg_Push_Safe_Area, Msg_Set_Camera_Offset, Msg_Hold_Scenes}) {
        EXPECT_EQ(broadcasts.count(id), 1) << id;
    }
    frame();
    EXPECT_FLOAT_EQ(Entity::getFloatProperty(hero, Key::JumpOffset), 0) << "the first flying frame writes 0";
    float peak = 0;
    // Two frames have already been run above, so the count starts at 2. The limit of 400 ends the
    // loop if the ride never leaves the Flying state.
    int frames = 2;
    while (ride()->getState() == HelicopterFlyingComponent::State::Flying && frames < 400) {
        frame();
        peak = std::max(peak, Entity::getFloatProperty(hero, Key::JumpOffset));
        ++frames;
    }
    // The length of the ride is measured in whole frames, so it may miss 5 seconds by up to two of
    // them.
    EXPECT_NEAR(static_cast<float>(frames) * ReferenceFrame, 5, 2 * ReferenceFrame);
    EXPECT_NEAR(peak, 60, 0.1f);

    // The loop stops as soon as the state is no longer Flying. One more frame is run before the
    // state must be Over and the hero's flags are given back.
    frame();
    EXPECT_EQ(ride()->getState(), HelicopterFlyingComponent::State::Over);
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::CollisionsDisabled));
    EXPECT_TRUE(Entity::getBoolProperty(hero, Key::PlayerCanShoot));
    EXPECT_FALSE(Entity::hasFlagIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::Helicopter));
    // The hero keeps the last ride speed as its jump offset, so it goes on from the ride without a
    // jolt. That speed is close to 0 because the curve has come down by then.
    EXPECT_NEAR(Entity::getFloatProperty(hero, Key::JumpOffset), ride()->getRideSpeed(), 1e-6);
    EXPECT_NEAR(ride()->getRideSpeed(), 0, 1.5f);
    EXPECT_FLOAT_EQ(nodeOf(hero)->getRotation(), 0);
    for (const std::int32_t id : {Msg_Pop_Safe_Area, Msg_Release_Scenes}) {
        EXPECT_EQ(broadcasts.count(id), 1) << id;
    }
    ASSERT_EQ(addedEntities.size(), 1u);
    EXPECT_EQ(Entity::getIntegerProperty(addedEntities[0], Key::Type), EntityType::HelicopterFalling);

    // The reference keeps the sprite alive after the ride component is gone. Without it, asking
    // for the parent below could read a deleted node.
    eng::RefPtr<eng::Sprite> body = ride()->getHelicopterSprite();
    runDelayed();
    EXPECT_EQ(ride(), nullptr) << "the ride removes itself";
    EXPECT_EQ(body->getParent(), nullptr);
}

} // namespace
} // namespace kz2

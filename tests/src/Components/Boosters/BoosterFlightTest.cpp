/*
 * Checks the boosters from the rules for taking one, through their lift and flight, to the bonuses
 * that hand them out. The first tests call the rule and speed functions directly. The others build
 * a booster with wear, which hangs it on the hero and sets its bit in Key::HasPowerUp; then the
 * test calls awake once and performBehavior for each frame. Boosters act on the hero through its
 * properties and report by broadcasts, which the fixture sorts into lists. Bonuses are driven by
 * contact messages, and recipes given by the test count what they build.
 */
#include "Components/Boosters/BoosterBonuses.h"
#include "Components/Boosters/BoosterRoad.h"
#include "Components/Boosters/Jetpack.h"
#include "Components/Boosters/LiftReach.h"
#include "Components/Boosters/PropellerHat.h"
#include "Components/Boosters/Shield.h"
#include "Components/Monsters/Health.h"
#include "Core/CommonPayloads.h"
#include "Core/GenerationMessages.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Resources/SpriteComponent.h"
#include "Utils/Hash.h"
#include "Utils/Random.h"

#include "../ObjectsFixture.h"

namespace kz2 {
namespace {

using testing::ObjectsTest;

TEST(BoosterRoad, OnlyAShieldMayBeWornWhenALiftingBoosterIsTakenAndViceVersa)
{
    struct Case {
        std::int32_t worn;
        bool spell;
        bool lifts;
        bool shields;
    };
    // A lifting booster is allowed over nothing or a shield. A shield is allowed over nothing or
    // over one lifting booster, but not over both together, a magnet or another shield.
    const Case cases[] = {
        {0, false, true, true}, {PowerUpBit::Shield, false, true, false},
        {PowerUpBit::PropellerHat, false, false, true}, {PowerUpBit::Jetpack, false, false, true},
        {PowerUpBit::Jetpack | PowerUpBit::PropellerHat, false, false, false},
        {PowerUpBit::Magnet, false, false, false},
        {0, true, false, true}, // a spell blocks lifts, never the shield
    };
    for (const Case& c : cases) {
        EXPECT_EQ(canTakeLiftingBooster(c.worn, c.spell), c.lifts) << c.worn << c.spell;
        EXPECT_EQ(canTakeShield(c.worn), c.shields) << c.worn;
    }
}

TEST(LiftReach, TheLiftLawsReachTheirSpeeds)
{
    // The speed grows by 0.34 an entry from 18 and is capped at 35: entry 49 is 34.66 and entry 50
    // is 18 + 17 = 35. There is one entry more than the 180 frames, since entry 0 holds the
    // starting speed.
    const std::vector<float> jetpack = jetpackLiftSpeeds(180, 18, 0.34f, 35);
    ASSERT_EQ(jetpack.size(), 181u);
    EXPECT_LT(jetpack[49], 35);
    EXPECT_FLOAT_EQ(jetpack[50], 35);
    EXPECT_FLOAT_EQ(jetpack.back(), 35);
    // Entry 120 is 2 + 120 x 0.09 = 12.8, which holds to entry 175. The last entry is 3.5 lower,
    // as 25 entries of -0.14 make it.
    const std::vector<float> hat = propellerLiftSpeeds(200, 2, 0.09f);
    EXPECT_NEAR(hat[120], 12.8f, 1e-3);
    EXPECT_NEAR(hat[175], 12.8f, 1e-3);
    EXPECT_NEAR(hat.back(), 9.3f, 1e-3);

    // Ten frames at 10 climb 100 and the coast from 10 under gravity 1 adds 55.125; with 80 points
    // of screen the release comes after 8 frames.
    const LiftReach reach = findLiftReach(std::vector<float>(11, 10.0f), 5, 1.0f, 80);
    // The release comes once the climb still ahead fits the screen. After 7 frames 30 + 55.125 =
    // 85.125 points remain, more than 80; after 8 frames 75.125 remain, and 80 have been climbed.
    EXPECT_NEAR(reach.releaseClimb, 80, 1e-3);
    // The 50 is five frames at 10, for the 5 passed in, and the coast is added whole.
    EXPECT_NEAR(reach.lateClimb, 50 + 55.125f, 1e-3);
    // Even after the last frame the coast of 55.125 is more than 30, so the result is the whole
    // climb, 100 + 55.125.
    EXPECT_NEAR(findLiftReach(std::vector<float>(11, 10.0f), 5, 1.0f, 30).releaseClimb, 155.125f, 1e-3)
        << "a flight that never fits the screen releases at its reach";
}

TEST(DetachedFlight, MovesByItsSpeedsTimesTheScaleThenSlowsAndTurns)
{
    // The hat's flight scales by 2 f^2: at 30 frames a second it covers 8 times its speeds a frame.
    for (const float f : {1.0f, 2.0f}) {
        // Read by the checks below, the values are the upward speed and its change, the sideways
        // speed and its change, then the angle and its turn.
        DetachedFlight flight {4.0f, -0.5f, 3.0f, 0.05f, 359.0f, 3.0f};
        eng::RefPtr<eng::Node> node = eng::Node::create();
        flight.step(node.get(), 2 * f * f, f);
        // The step moves by the speeds as they were before it changes them: (6, 8) for f = 1 and
        // (24, 32) for f = 2.
        EXPECT_EQ(node->getPosition(), (eng::Vec2 {3, 4} * (2 * f * f))) << f;
        EXPECT_FLOAT_EQ(flight.speed, 4 - 0.5f * f);
        EXPECT_FLOAT_EQ(flight.sideSpeed, 3 + 0.05f * f);
        // The node shows the angle from before the turn is added, so 359 appears unchanged after
        // the first step.
        EXPECT_FLOAT_EQ(node->getRotation(), 359);
        flight.step(node.get(), 2 * f * f, f);
        // For f = 1 the angle is 362 - 360 = 2, and for f = 2 it is 365 - 360 = 5.
        EXPECT_FLOAT_EQ(node->getRotation(), 359 + 3 * f - 360) << "brought back into a turn";
    }
}

// A hero in the scene and a booster built as its recipes build them: a sprite, a child of the hero.
class BoosterTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        addFrames({"jetpack/jetpack.png", "propellerhat/1/0.png", "propellerhat/1/1.png",
            "propellerhat/1/2.png", "propellerhat/1/3.png", "shield/shield_01.png", "shield/shield_02.png",
            "shield/shield_03.png"});
        fast_rand_init();
        // The flights read gravity and jump speed from these globals, so they are set before any
        // booster wakes and put back to zero in TearDown.
        Globals::GravityOffset = 1.0f;
        Globals::JumpOffset = 20.0f;
        hero = makeEntity({320, 300}, EntityClass::Player, EntityType::Player);
        Globals::setPlayerEntityId(hero);
        Entity::setBoolProperty(hero, Key::PlayerCanJump, true);
        broadcasts.answer = [this](Message& message) {
            // Every integer message other than a camera offset lands in boosterEvents, so starts
            // and ends of boosters appear there in the order they were sent.
            if (const auto* number = message.as<MsgWithInt>()) {
                (message.id == Msg_Set_Camera_Offset ? cameraOffsets : boosterEvents)
                    .push_back(number->value);
            }
            // Both the payload type and the id must match, so other messages with the same payload
            // are left out.
            if (const auto* area = message.as<MsgSafeArea>(); area && message.id == Msg_Add_Safe_Area) {
                safeAreas.push_back(area->distance);
            }
            if (const auto* about = message.as<MsgWithEntity>(); about && message.id == Msg_Detach_Entity) {
                detached.push_back(about->entity);
            }
        };
    }
    void TearDown() override
    {
        Globals::GravityOffset = 0;
        Globals::JumpOffset = 0;
        ObjectsTest::TearDown();
    }
    // Builds the booster, hangs it on the hero and adds its bit to those already worn, but leaves
    // awake to the caller, since awake expects a wearer. The booster field then names the newest
    // one, so a second call turns later checks and messages to that one.
    template<class T> T* wear(std::int32_t type, std::int32_t bit)
    {
        booster = makeEntity({0, 0}, EntityClass::Bonus, type);
        createComponent<SpriteComponent>(booster);
        auto* component = createComponent<T>(booster);
        Entity::addChild(hero, booster);
        Entity::setIntegerProperty(
            hero, Key::HasPowerUp, Entity::getIntegerProperty(hero, Key::HasPowerUp) | bit);
        return component;
    }
    // The hero's upward speed is kept in the JumpOffset property, which the boosters write and a
    // test may preset.
    float heroSpeed() const { return Entity::getFloatProperty(hero, Key::JumpOffset); }
    std::int32_t worn() const { return Entity::getIntegerProperty(hero, Key::HasPowerUp); }

    EntityId hero;
    EntityId booster;
    std::vector<std::int32_t> cameraOffsets;
    std::vector<std::int32_t> boosterEvents;
    std::vector<float> safeAreas;
    std::vector<EntityId> detached;
};

TEST_F(BoosterTest, AJetpackLiftsForThreeSecondsThenCoastsAndHandsTheCameraBackAtItsApex)
{
    auto* jetpack = wear<JetpackComponent>(EntityType::Jetpack, PowerUpBit::Jetpack);
    jetpack->awake();
    EXPECT_TRUE(Entity::getBoolProperty(hero, Key::CollisionsDisabled));
    EXPECT_EQ(cameraOffsets, std::vector<std::int32_t> {200});
    EXPECT_EQ(boosterEvents, std::vector<std::int32_t> {EntityType::Jetpack});
    EXPECT_GT(jetpack->getReleaseHeight(), 0);

    int frames = 0;
    // The limit of 400 frames ends the loop if the state never changes, and the count below then
    // fails instead of hanging.
    while (jetpack->getState() == JetpackComponent::State::Lifting && frames < 400) {
        jetpack->performBehavior();
        ++frames;
        if (frames == 1) {
            // The first frame uses the starting speed itself; the growth of 0.34 shows from the
            // second frame on.
            EXPECT_FLOAT_EQ(heroSpeed(), 18);
        }
        if (frames == 54) {
            EXPECT_TRUE(safeAreas.empty());
        }
    }
    // Three seconds at 60 frames a second.
    EXPECT_EQ(frames, 180);
    EXPECT_FLOAT_EQ(heroSpeed(), 35);
    EXPECT_EQ(safeAreas, std::vector<float> {900});
    // When the lift ends the hero gets back the bit and the right to shoot at once, while
    // collisions stay off and the camera keeps its offset until the jetpack's own apex.
    EXPECT_EQ(worn() & PowerUpBit::Jetpack, 0);
    EXPECT_TRUE(Entity::getBoolProperty(hero, Key::PlayerCanShoot));
    EXPECT_EQ(detached, std::vector<EntityId> {booster});
    EXPECT_EQ(boosterEvents.back(), EntityType::Jetpack);
    EXPECT_EQ(cameraOffsets.size(), 1u) << "the camera waits for the jetpack's own apex";
    EXPECT_TRUE(Entity::getBoolProperty(hero, Key::CollisionsDisabled));

    const float y = nodeOf(booster)->getPositionY();
    jetpack->performBehavior();
    // Once detached, the jetpack climbs by itself, starting from the 35 it had reached.
    EXPECT_FLOAT_EQ(nodeOf(booster)->getPositionY(), y + 35);
    // With a gravity of 1 a speed of 35 runs out after about 35 frames, so 40 leave room for the
    // apex.
    for (int frame = 0; frame < 40 && jetpack->getState() != JetpackComponent::State::Falling; ++frame) {
        jetpack->performBehavior();
    }
    EXPECT_EQ(jetpack->getState(), JetpackComponent::State::Falling);
    EXPECT_EQ(cameraOffsets.back(), 0);
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::CollisionsDisabled));
    EXPECT_NE(Entity::getComponent<VisibilityComponent>(booster), nullptr);
}

TEST_F(BoosterTest, AJetpackLeavesAFasterHeroAloneUntilItCatchesUpAndBurnsByTime)
{
    Entity::setFloatProperty(hero, Key::JumpOffset, 25);
    auto* jetpack = wear<JetpackComponent>(EntityType::Jetpack, PowerUpBit::Jetpack);
    jetpack->awake();
    int caughtUp = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        // The speed is put back to 25 before each frame, so any other value afterwards was written
        // by the jetpack.
        Entity::setFloatProperty(hero, Key::JumpOffset, 25);
        jetpack->performBehavior();
        if (!caughtUp && heroSpeed() != 25) {
            caughtUp = frame;
        }
    }
    // Frame 21 would give 18 + 20 x 0.34 = 24.8, still too slow; frame 22 gives 25.14.
    EXPECT_EQ(caughtUp, 22); // 18 + 21 x 0.34 is the first speed past 25
    EXPECT_NEAR(heroSpeed(), 18 + 29 * 0.34f, 1e-3) << "from then on the jetpack sets the speed";

    setFrame(2); // 30 frames a second burn two reference frames of fuel each
    int frames = 0;
    while (jetpack->getState() == JetpackComponent::State::Lifting && frames < 400) {
        jetpack->performBehavior();
        ++frames;
    }
    // Thirty of the 180 frames of fuel are spent, and the other 150 go two at a time in 75 frames.
    EXPECT_EQ(frames, (180 - 30) / 2);
}

TEST_F(BoosterTest, AHatStrikesEachMonsterOnceAndLetsGoOfEverythingTheFrameItsLiftEnds)
{
    auto* hat = wear<PropellerHatComponent>(EntityType::PropellerHat, PowerUpBit::PropellerHat);
    hat->awake();
    EXPECT_EQ(cameraOffsets, std::vector<std::int32_t> {100});
    std::vector<EntityId> monsters;
    for (int i = 0; i < 2; ++i) {
        monsters.push_back(makeEntity({0, 0}, EntityClass::Monster, EntityType::ClassicBlueToothMonster));
        createComponent<HealthComponent>(monsters.back())->setHealthPoints(1);
    }
    // The booster is entityA and also the receiver, for it is the hat that strikes and not the
    // monster.
    const auto touch = [this](EntityId monster) {
        CollisionEvent event;
        event.entityA = booster;
        event.typeA = EntityType::PropellerHat;
        event.classA = EntityClass::Bonus;
        event.entityB = monster;
        event.classB = EntityClass::Monster;
        MsgOnCollision contact(event, booster);
        sendMessage(booster, contact);
    };
    touch(monsters[0]);
    touch(monsters[0]);
    touch(monsters[1]);
    for (const EntityId monster : monsters) {
        // One strike takes 10000, leaving -9999. A second strike on the monster touched twice
        // would leave -19999.
        EXPECT_EQ(Entity::getComponent<HealthComponent>(monster)->getHealthPoints(), 1 - 10000);
    }

    int frames = 0;
    while (hat->getState() == PropellerHatComponent::State::Lifting && frames < 400) {
        hat->performBehavior();
        ++frames;
        if (frames == 1) {
            EXPECT_FLOAT_EQ(heroSpeed(), 4); // twice the half-scale speed
        }
        if (frames == 120) {
            // The three stretches of the lift change on these frames: 120 is the last that speeds
            // up, 121 holds the speed, and 176 is the first that slows down.
            EXPECT_FLOAT_EQ(hat->getAcceleration(), 0.09f);
        }
        if (frames == 121) {
            EXPECT_FLOAT_EQ(hat->getAcceleration(), 0);
        }
        if (frames == 176) {
            EXPECT_FLOAT_EQ(hat->getAcceleration(), -0.14f);
        }
    }
    EXPECT_EQ(frames, 201);
    // The hero moves at twice the hat's own speed, here 18.6. The wide tolerance allows for a last
    // frame that falls a step off the end of the table.
    EXPECT_NEAR(heroSpeed(), 2 * 9.3f, 0.2f);
    EXPECT_EQ(safeAreas, std::vector<float> {600});
    EXPECT_EQ(cameraOffsets.back(), 0);
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::CollisionsDisabled));
    EXPECT_EQ(worn() & PowerUpBit::PropellerHat, 0);
    // Made only after the lift has ended, so its health shows that the strike ends together with
    // the lift.
    const auto third = makeEntity({0, 0}, EntityClass::Monster);
    createComponent<HealthComponent>(third)->setHealthPoints(1);
    touch(third);
    EXPECT_EQ(Entity::getComponent<HealthComponent>(third)->getHealthPoints(), 1)
        << "a spent hat strikes nothing";
}

TEST_F(BoosterTest, HatVariantsAndPlacesFollowTheSuit)
{
    auto* hat = wear<PropellerHatComponent>(EntityType::PropellerHat, PowerUpBit::PropellerHat);
    // Values outside the two variants are brought to the nearest one: 0 becomes 1 and 7 becomes 2.
    for (const auto& [given, variant] : {std::pair {0, 1}, {1, 1}, {2, 2}, {7, 2}}) {
        hat->setPropellerType(given);
        EXPECT_EQ(hat->getPropellerType(), variant);
    }
    EXPECT_EQ(propellerHatPosition("original", 1), (eng::Vec2 {0, 37}));
    EXPECT_EQ(propellerHatPosition("desert", 2), (eng::Vec2 {0, 33}));
    EXPECT_EQ(propellerHatPosition("sleepy", 1), (eng::Vec2 {0, 46}));

    // Without a chosen suit the current character decides.
    Globals::ActiveCharacterSuit.clear();
    Globals::ActiveCharacter = "desert";
    hat->setPropellerType(1);
    EXPECT_EQ(hat->getThemeSpecificPosition(), (eng::Vec2 {0, 42}));
    // The character is still "desert" here, so the new position shows that a chosen suit goes
    // before it.
    Globals::ActiveCharacterSuit = "rainy";
    EXPECT_EQ(hat->getThemeSpecificPosition(), (eng::Vec2 {0, 54}));
    Globals::ActiveCharacterSuit.clear();
    Globals::ActiveCharacter.clear();
}

TEST_F(BoosterTest, AShieldMakesRoomForOtherBoostersAndDropsOffAfterTenSeconds)
{
    Globals::ActiveCharacter = "original";
    auto* shield = wear<ShieldComponent>(EntityType::Shield, PowerUpBit::Shield);
    shield->awake();
    EXPECT_EQ(shield->getOffset(), (eng::Vec2 {-9.485f, -16.994f}));
    MsgWithInt jetpackStarts(Msg_Booster_Started, EntityType::Jetpack);
    // Sent to the hero and not to the shield, which follows what starts and ends on its wearer and
    // shifts its place to suit.
    sendMessage(hero, jetpackStarts);
    EXPECT_EQ(shield->getOffset(), (eng::Vec2 {-2.466f, -17.064f}));
    MsgWithInt jetpackEnds(Msg_Booster_Ended, EntityType::Jetpack);
    sendMessage(hero, jetpackEnds);
    EXPECT_EQ(shield->getOffset(), (eng::Vec2 {-9.485f, -16.994f}));

    int hidden = 0;
    int frames = 0;
    while (shield->getState() == ShieldComponent::State::Worn && frames < 700) {
        shield->performBehavior();
        ++frames;
        // Counts the frames hidden by blinking near the end, when fewer than 119 frames of time
        // are left.
        if (shield->getTimeLeft() < 119 && !nodeOf(booster)->isVisible()) {
            ++hidden;
        }
    }
    // The shield starts with 600 frames, ten seconds at 60 a second, and drops on the frame after
    // they are used up.
    EXPECT_EQ(frames, 601);
    EXPECT_GT(hidden, 20);
    // Under 70 hidden frames out of nearly 120 means that it blinks and does not simply vanish
    // early.
    EXPECT_LT(hidden, 70);
    EXPECT_EQ(worn() & PowerUpBit::Shield, 0);
    EXPECT_FALSE(nodeOf(booster)->isVisible());
    EXPECT_NE(Entity::getComponent<VisibilityComponent>(booster), nullptr);
}

TEST_F(BoosterTest, ARideDropsTheShieldAndALostHeroFreezesIt)
{
    auto* shield = wear<ShieldComponent>(EntityType::Shield, PowerUpBit::Shield);
    shield->awake();
    Message lost(Msg_Player_Lost);
    sendMessage(hero, lost);
    // A frame runs after the loss, yet the time left stays at 600, because an idle shield does not
    // count down.
    shield->performBehavior();
    EXPECT_EQ(shield->getState(), ShieldComponent::State::Idle);
    EXPECT_FLOAT_EQ(shield->getTimeLeft(), 600);

    // From here booster names the second shield, so the drop message goes to that one and the idle
    // first shield is not involved.
    auto* second = wear<ShieldComponent>(EntityType::Shield, PowerUpBit::Shield);
    second->awake();
    MsgWithInt drop(Msg_Drop_Booster, EntityType::Shield);
    sendMessage(booster, drop);
    EXPECT_EQ(second->getState(), ShieldComponent::State::Dropped);
    EXPECT_EQ(worn() & PowerUpBit::Shield, 0);
}

class BonusTest : public BoosterTest {
protected:
    // Here the hero is entityA and the bonus is the receiver. The bonus type is passed in because
    // the event carries it beside the entity.
    void touchBonus(EntityId bonus, std::int32_t bonusType)
    {
        CollisionEvent event;
        event.entityA = hero;
        event.typeA = EntityType::Player;
        event.entityB = bonus;
        event.typeB = bonusType;
        MsgOnCollision contact(event, bonus);
        sendMessage(bonus, contact);
    }
};

TEST_F(BonusTest, APickUpBuildsItsBoosterOnceAndHandsItToTheScene)
{
    int built = 0;
    std::vector<std::int32_t> added;
    const EntityId bonus = makeEntity({0, 0}, EntityClass::Bonus, EntityType::JetpackBonus);
    auto* pickUp = createComponent<JetpackBonusComponent>(bonus);
    pickUp->setBoosterRecipe([&](EntityId wearer) {
        EXPECT_EQ(wearer, hero);
        ++built;
        return makeEntity({0, 0}, EntityClass::Bonus, EntityType::Jetpack);
    });
    // A refused touch must not use up the bonus: the same one is taken as soon as the spell is
    // gone.
    Entity::setBoolProperty(hero, Key::IsUnderSpell, true);
    touchBonus(bonus, EntityType::JetpackBonus);
    EXPECT_EQ(built, 0);
    Entity::setBoolProperty(hero, Key::IsUnderSpell, false);
    touchBonus(bonus, EntityType::JetpackBonus);
    // The second touch finds the bonus already taken, so nothing more is built, added or removed.
    touchBonus(bonus, EntityType::JetpackBonus);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(broadcasts.count(Msg_Add_Entity_To_Scene), 1);
    EXPECT_EQ(broadcasts.count(Msg_Remove_Entity_From_Scene), 1);
}

TEST_F(BonusTest, AHatBonusPassesItsVariantAndStopsWhenNothingWasBuilt)
{
    const EntityId bonus = makeEntity({0, 0}, EntityClass::Bonus, EntityType::PropellerHatBonus);
    Entity::setIntegerProperty(bonus, Key::PropellerType, 2);
    std::int32_t variant = 0;
    auto* pickUp = createComponent<PropellerHatBonusComponent>(bonus);
    pickUp->setBoosterRecipe([&](EntityId, std::int32_t type) {
        variant = type;
        // An empty id means that no hat was built. The bonus still counts as taken, but there is
        // no entity to add to the scene.
        return EntityId {};
    });
    touchBonus(bonus, EntityType::PropellerHatBonus);
    EXPECT_EQ(variant, 2);
    EXPECT_TRUE(pickUp->isTaken());
    EXPECT_EQ(broadcasts.count(Msg_Add_Entity_To_Scene), 0);
}

TEST_F(BonusTest, AJetpackInFlightCollectsAShieldThatTheHeroCouldTake)
{
    auto* jetpack = wear<JetpackComponent>(EntityType::Jetpack, PowerUpBit::Jetpack);
    jetpack->awake();
    const EntityId bonus = makeEntity({0, 0}, EntityClass::Bonus, EntityType::ShieldBonus);
    int built = 0;
    createComponent<ShieldBonusComponent>(bonus)->setBoosterRecipe([&](EntityId) {
        ++built;
        return EntityId {};
    });
    CollisionEvent event;
    event.entityA = booster;
    event.typeA = EntityType::Jetpack;
    event.entityB = bonus;
    event.typeB = EntityType::ShieldBonus;
    // The contact goes to the jetpack and names the bonus as the other side, so the shield can be
    // built only if the jetpack passes the pick-up on. Sending it twice checks that one bonus
    // still gives one shield.
    MsgOnCollision contact(event, booster);
    sendMessage(booster, contact);
    sendMessage(booster, contact);
    EXPECT_EQ(built, 1);

    const EntityId second = makeEntity({0, 0}, EntityClass::Bonus, EntityType::ShieldBonus);
    createComponent<ShieldBonusComponent>(second)->setBoosterRecipe([&](EntityId) {
        ++built;
        return EntityId {};
    });
    // The recipe builds nothing and so the shield's bit is set by hand, beside the jetpack's,
    // before the hero touches a second bonus directly.
    Entity::setIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::Jetpack | PowerUpBit::Shield);
    touchBonus(second, EntityType::ShieldBonus);
    EXPECT_EQ(built, 1) << "a worn shield takes no second one";
}

} // namespace
} // namespace kz2

#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Monsters/MinerBat.h"
#include "Components/Monsters/MinerCentipede.h"
#include "Components/Monsters/MinerHammer.h"
#include "Components/Monsters/MinerMonsters.h"
#include "Components/Monsters/StompReactions.h"
#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/ScrollableComponent.h"
#include "Core/System.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "EngineExt/NodeHelpers.h"
#include "Recipes/MinerMonsterRecipes.h"
#include "Recipes/MinerRecipes.h"
#include "Render/Sprite.h"
#include "Utils/Curves.h"
#include "Utils/SceneQueries.h"
#include "kz2/ShapeNames.h"

#include "MinerWorld.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kz2 {
namespace {

using MinerCreaturesTest = testing::MinerWorldTest;

// The bat waits 420 to its side and 450 below its place until that is within 50 points of the
// screen's top, flies a curve home in 2 s, hovers until the hero is less than 600 below, swoops
// 200 to 250 towards the hero for 1 s and then dives at the hero, always downwards.
TEST_F(MinerCreaturesTest, TheBatWaitsFliesInOnACurveHoversAndDivesAtTheHero)
{
    const EntityId hero = makeHero({300, -200});
    const EntityId bat = put(createMinerBatMonster(), {500, 1500});
    // Walks of the pools may move components: each look finds it afresh.
    auto flight = [bat] { return Entity::getComponent<MinerBatComponent>(bat); };
    EXPECT_EQ(nodeOf(bat)->getPosition(), (eng::Vec2 {920, 1050})) << "waits off the right edge";
    frames(10);
    EXPECT_EQ(flight()->state, MinerBatState::WaitingOffScreen);

    // The camera climbs 200 points: the game scene scrolls the scrollable entities and the
    // components' own records.
    ScrollingSystem().moveWithOffset(-200);
    System::performMoveWithOffsetForAllComponents(-200);
    EXPECT_EQ(flight()->homePosition, (eng::Vec2 {500, 1300}));
    frame();
    ASSERT_EQ(flight()->state, MinerBatState::FlyingIn);
    float leftmost = nodeOf(bat)->getPositionX();
    for (int i = 0; i < 125; ++i) {
        frame();
        leftmost = std::min(leftmost, nodeOf(bat)->getPositionX());
    }
    EXPECT_EQ(flight()->state, MinerBatState::Hovering);
    EXPECT_NEAR(nodeOf(bat)->getPositionX(), 500, 0.01);
    EXPECT_NEAR(nodeOf(bat)->getPositionY(), 1300, 0.01);
    EXPECT_LT(leftmost, 500 - 50) << "the far control point swings it past its place";
    EXPECT_NEAR(nodeOf(bat)->getRotation(), 0, 0.01) << "level at the end of the fly-in";

    nodeOf(hero)->setPositionY(700); // 600 below: still hovering
    frames(5);
    EXPECT_EQ(flight()->state, MinerBatState::Hovering);
    nodeOf(hero)->setPositionY(701);
    frame();
    ASSERT_EQ(flight()->state, MinerBatState::PreparingDive);
    const eng::Vec2 swoopFrom = nodeOf(bat)->getPosition();
    frames(30);
    EXPECT_FALSE(findFirstNodeWithName("eyes", bat)->isVisible()) << "turned over 0.45 s into the swoop";
    EXPECT_FALSE(findFirstNodeWithName("left-wing", bat)->isVisible());
    frames(35);
    ASSERT_EQ(flight()->state, MinerBatState::Diving);
    EXPECT_NEAR(nodeOf(bat)->getPositionX(), swoopFrom.x - 200, 1) << "200 towards the hero on its left";
    nodeOf(hero)->setPositionX(100);
    float lastY = nodeOf(bat)->getPositionY();
    for (int i = 0; i < 60; ++i) {
        frame();
        EXPECT_LT(nodeOf(bat)->getPositionY(), lastY) << "always heading down";
        lastY = nodeOf(bat)->getPositionY();
    }
    EXPECT_LT(nodeOf(bat)->getPositionX(), swoopFrom.x - 200 - 20) << "steering towards the hero";

    // The pooled scene goes back as it was drawn.
    eng::Node* eyes = findFirstNodeWithName("eyes", bat);
    scene.destroyAllEntities();
    EXPECT_TRUE(eyes->isVisible());
}

TEST_F(MinerCreaturesTest, ABatShotOnItsWayInStopsWhereItIs)
{
    makeHero({300, 0});
    const EntityId bat = put(createMinerBatMonster(), {200, 900});
    frames(30);
    auto flight = [bat] { return Entity::getComponent<MinerBatComponent>(bat); };
    ASSERT_EQ(flight()->state, MinerBatState::FlyingIn);
    MsgWithEntity dead(Msg_Zero_Health, bat);
    sendMessage(bat, dead);
    const eng::Vec2 at = nodeOf(bat)->getPosition();
    frames(30);
    EXPECT_EQ(flight()->state, MinerBatState::Stopped);
    EXPECT_EQ(nodeOf(bat)->getPosition(), at);
}

// With the recipe's bounds a leg to the left starts at 68, walks to -54 and ends at -64, and the end
// of its head's hiding starts the leg back.
TEST_F(MinerCreaturesTest, TheCentipedeWalksItsPairToAndFro)
{
    const EntityId pair = put(createMinerCentipedeOnStaticPlatforms(), {400, 300});
    const EntityId centipede = creatureOn(pair);
    const eng::Node* walker = Entity::getComponent<MinerCentipedeComponent>(centipede)->getCentipedeNode();
    ASSERT_NE(walker, nullptr);
    frames(29);
    EXPECT_EQ(walker->getPositionX(), 0) << "a pause before the first leg";
    frames(2);
    EXPECT_NEAR(walker->getPositionX(), 68, 0.5) << "the first leg goes left, from the pair's right half";
    float leftmost = 68;
    for (int i = 0; i < 240; ++i) {
        frame();
        leftmost = std::min(leftmost, walker->getPositionX());
    }
    EXPECT_NEAR(leftmost, -64, 0.05);
    float rightmost = -64;
    for (int i = 0; i < 240; ++i) {
        frame();
        rightmost = std::max(rightmost, walker->getPositionX());
    }
    EXPECT_NEAR(rightmost, 68, 0.05) << "and back to the right";
    EXPECT_EQ(getEntityRootNode(centipede)->getParent(), getEntityRootNode(pair)) << "riding its pair";
}

// Touching it scares the hero and harms nothing; a landing squashes it flat once and for good.
TEST_F(MinerCreaturesTest, TheCentipedeScaresOnTouchAndALandingCrushesIt)
{
    const EntityId pair = put(createMinerCentipedeOnStaticPlatforms(), {200, 300});
    const EntityId centipede = creatureOn(pair);
    const EntityId hero = makeHero({200, 330});
    Globals::JumpOffset = 20;
    Entity::setFloatProperty(hero, Key::JumpOffset, 12);
    frames(40);
    sendContact(hero, centipede, shapes::playerBodyShape, shapes::minerCentipedeShape, ToiState_None);
    EXPECT_TRUE(Entity::getComponent<MonsterScareComponent>(centipede)->isScaringNow());
    EXPECT_TRUE(shaking(0));
    EXPECT_TRUE(Entity::getBoolProperty(centipede, Key::IsHarmlessOnTouch));

    auto walk = [centipede] { return Entity::getComponent<MinerCentipedeComponent>(centipede); };
    eng::Node* walker = walk()->getCentipedeNode();
    const eng::Vec2 before = walker->getPosition();
    Message stomp(Msg_Stomped);
    sendMessage(centipede, stomp);
    frames(10);
    EXPECT_TRUE(walk()->crushed);
    EXPECT_TRUE(Entity::getBoolProperty(centipede, Key::IsNeutralized));
    EXPECT_EQ(Entity::getIntegerProperty(centipede, Key::HeadBounceShape), 0);
    EXPECT_FALSE(Entity::getBoolProperty(centipede, Key::IsCrushable));
    EXPECT_FLOAT_EQ(walker->getScaleX(), 1.05f);
    EXPECT_FLOAT_EQ(walker->getScaleY(), 0.4f);
    EXPECT_EQ(walker->getPosition(), before + eng::Vec2(0, -7));
    frames(120);
    EXPECT_EQ(walker->getPosition(), before + eng::Vec2(0, -7)) << "it walks no more";
    sendMessage(centipede, stomp);
    EXPECT_EQ(walker->getPosition(), before + eng::Vec2(0, -7)) << "a second landing changes nothing";
}

// Each pass of the drilling loop draws four numbers; the first below one half knocks a rock loose,
// thrown up and to the side from the miner.
TEST_F(MinerCreaturesTest, TheHammerMinerKnocksARockLooseOnAboutEveryOtherPass)
{
    constexpr int Passes = 12;
    constexpr int PassFrames = 20; // the stand-in's loop
    eng::seedRandomEngine(7);
    int expected = 0;
    for (int pass = 0; pass < Passes; ++pass) {
        const float first = eng::randomReal(0.0f, 1.0f);
        eng::randomReal(0.0f, 1.0f);
        eng::randomInt(0, 1);
        eng::randomReal(0.0f, 1.0f);
        if (first * 100 < 50) {
            ++expected;
            eng::randomInt(1, 11); // the rock's look
        }
    }
    ASSERT_GT(expected, 2);
    ASSERT_LT(expected, Passes - 2);

    const EntityId platform = put(createMinerHammerMonsterOnStaticPlatform(), {320, 300});
    const EntityId miner = creatureOn(platform);
    eng::seedRandomEngine(7);
    frames(Passes * PassFrames);
    const std::vector<EntityId> rocks = addedOfType(EntityType::FallingRock);
    EXPECT_EQ(static_cast<int>(rocks.size()), expected);
    ASSERT_FALSE(rocks.empty());
    const auto* physics = Entity::getComponent<PhysicsComponent>(rocks.back());
    frames(1);
    EXPECT_NE(physics->getBody()->GetLinearVelocity().x, 0) << "thrown to a side";
    EXPECT_TRUE(Entity::isValid(miner));
}

// A blast of its own platform silences it, and only when the blast caught it does it come apart:
// no body left, the hat and the jackhammer loose pieces.
TEST_F(MinerCreaturesTest, TheHammerMinerComesApartOnlyInItsOwnPlatformsBlast)
{
    const EntityId platform = put(createMinerHammerMonsterOnStaticPlatform(), {320, 300});
    const EntityId miner = creatureOn(platform);
    const EntityId elsewhere = put(createMinerHammerMonsterOnStaticPlatform(), {120, 600});
    eng::seedRandomEngine(1);
    MsgWithEntity otherBlast(Msg_Explosion, elsewhere);
    Entity::setBoolProperty(miner, Key::IsBlownUp, true);
    sendMessage(miner, otherBlast);
    frames(70);
    EXPECT_NE(Entity::getComponent<PhysicsComponent>(miner), nullptr) << "another platform's blast";

    Entity::setBoolProperty(miner, Key::IsBlownUp, false);
    MsgWithEntity blast(Msg_Explosion, platform);
    sendMessage(miner, blast);
    frames(70);
    EXPECT_NE(Entity::getComponent<PhysicsComponent>(miner), nullptr) << "silenced only";

    Entity::setBoolProperty(miner, Key::IsBlownUp, true);
    added_.clear();
    sendMessage(miner, blast);
    frames(70);
    EXPECT_EQ(Entity::getComponent<PhysicsComponent>(miner), nullptr);
    EXPECT_EQ(findFirstNodeWithName("hammerRoot", miner), nullptr);
    EXPECT_NE(findFirstNodeWithName("dissBody", miner), nullptr);
    EXPECT_EQ(addedOfType(EntityType::ScenePhysicsPiece).size(), 2u) << "the hat and the jackhammer";
}

// A hero 600 points below a timed fuse under a jackhammer miner lights it (a bare one waits until
// 500); the blast leaves the platform as a wreck and the miner, caught in it, comes apart.
TEST_F(MinerCreaturesTest, AMinerOnATimedFuseComesApartInItsBlastAndLeavesAWreck)
{
    addFrames({"platforms/static-platform.png", "platforms/exploding/exploded-platform.png"}, {120, 36});
    addFrames({"platforms/exploding/tntfuse/tnt-smooth.png", "invisible.png"});
    makeHero({300, 300});
    const EntityId bare = put(createMinerTimerFuseExplodingPlatform(), {300, 900});
    const EntityId platform = put(createMinerHammerMonsterOnFuseExplodingPlatform(), {300, 900});
    const EntityId miner = creatureOn(platform);
    for (int i = 0; i < 150 && Entity::getComponent<PhysicsComponent>(miner); ++i) {
        frame();
    }
    EXPECT_EQ(Entity::getComponent<PhysicsComponent>(miner), nullptr) << "nothing left to stomp or shoot";
    frames(70);
    EXPECT_TRUE(Entity::getBoolProperty(miner, Key::IsBlownUp));
    EXPECT_EQ(Entity::getIntegerProperty(platform, Key::Type), EntityType::BrokenPlatform);
    EXPECT_EQ(addedOfType(EntityType::ScenePhysicsPiece).size(), 2u) << "the hat and the jackhammer";
    EXPECT_EQ(Entity::getIntegerProperty(bare, Key::Type), EntityType::ExplodingPlatform) << "never lit";
}

// Footsteps 30 timeline frames apart at 0.95 of its speed shake both cameras, the front one only while
// a scare shakes the world's; after the run ends they shake nothing, and the sounds take turns.
TEST_F(MinerCreaturesTest, TheRockMonstersFootstepsShakeBothCameras)
{
    const EntityId pair = put(createMinerRockMonsterOnStaticPlatforms(), {320, 300});
    const EntityId rock = creatureOn(pair);
    auto steps = [rock] { return Entity::getComponent<MinerRockMonsterShakeComponent>(rock); };
    ASSERT_NE(steps()->getTimeline(), nullptr);
    EXPECT_TRUE(steps()->inGameplay);
    int shakes = 0;
    bool was = false;
    std::int32_t index = steps()->stepSoundIndex;
    for (int i = 0; i < 130; ++i) {
        frame();
        const bool now = shaking(0);
        if (now && !was) {
            ++shakes;
            EXPECT_TRUE(shaking(1)) << "both at once";
            EXPECT_EQ(steps()->stepSoundIndex, (index > 1 ? 0 : index) + 1) << "the next sound";
        }
        index = steps()->stepSoundIndex;
        was = now;
    }
    // Frames 10, 40, 70 and 100 of the stand-in's events over the first two loops.
    EXPECT_EQ(shakes, 4);

    frames(30);
    cameras[0]->stopAllActions();
    cameras[1]->stopAllActions();
    eng::Action* scare = cameras[0]->runAction(eng::DelayTime::create(100));
    scare->setTag(scareShakeActionTag);
    bool frontShook = false;
    for (int i = 0; i < 40; ++i) {
        frame();
        frontShook = frontShook || shaking(1);
        EXPECT_EQ(cameras[0]->getActionByTag(scareShakeActionTag), scare) << "the scare's shake stays alone";
    }
    EXPECT_TRUE(frontShook);

    MsgWithEntity ended(Msg_Fall_To_Menu_Started, rock);
    sendMessage(rock, ended);
    cameras[0]->stopAllActions();
    cameras[1]->stopAllActions();
    for (int i = 0; i < 70; ++i) {
        frame();
        EXPECT_FALSE(shaking(0) || shaking(1));
    }
}

} // namespace
} // namespace kz2

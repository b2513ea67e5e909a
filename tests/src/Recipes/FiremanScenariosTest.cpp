/*
 * Builds burning platforms, fire monsters, the kitten's fuse, crumbling wood, a ladder and smoke,
 * then drives them by played frames, by messages sent directly or by calls on their components.
 * Results are read back from component state, from messages counted on the hero or among the
 * broadcasts, and from the records of which entities joined or left the scene. The message counts
 * run on through a test, so a count that stays at 1 after a second event shows that the event had
 * no further effect.
 */
#include "Components/Monsters/FireMonster.h"
#include "Components/Platforms/BurningPlatform.h"
#include "Components/Platforms/FiremanPlatforms.h"
#include "Components/Platforms/FiremansKitty.h"
#include "Components/Player/FiremanShoot.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/CommonPayloads.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Recipes/FiremanRecipes.h"
#include "Render/Sprite.h"
#include "Timeline/Timeline.h"
#include "kz2/ShapeNames.h"

#include "../Components/ObjectsFixture.h"
#include "../Components/Platforms/HeardMessages.h"
#include "../Components/SceneObjects.h"
#include "FiremanSceneFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace kz2 {
namespace {

using testing::HeardMessagesComponent;
using testing::SceneObjectsTest;

// Written as a unit of time: frames(2 * Seconds) plays 120 frames.
constexpr int Seconds = 60; // frames
// Must match the end of the "startfire" clip in FiremanScenes, which runs from frame 0 to 20; if
// one changes without the other, the ignition test looks at the wrong moment.
constexpr int IgnitionFrames = 20; // the stand-in's "startfire"
constexpr float WaterSpeed = 28.0f; // points a frame

// The fireman's objects from their own recipes in a real physics world over the built shapes, with
// stand-ins for the fireman's scenes; the scene adds and removes what they ask for.
class FiremanScenariosTest : public SceneObjectsTest {
protected:
    // The base fixture comes first because the steps after it use its world, scene and broadcast
    // recorder. The scenes, frames and shapes are in place before a test calls a recipe.
    void SetUp() override
    {
        SceneObjectsTest::SetUp();
        // The fireman's frames are drawn at a later stop: only their absence may be reported.
        keepReports();
        testing::addFiremanScenes();
        addFrames({"platforms/static-platform.png", "platforms/wood-platform.png"}, {120, 36});
        addFrames({"ladder/front-ladder.png"}, {168, 310});
        test::loadBuiltShapes();
        world.makeCurrent();
        broadcasts.answer = [this](Message& message) { followSceneMembership(message); };
        hero = makeEntity({320, 100}, EntityClass::Player, EntityType::Player);
        // Has to be on the hero before a test calls heard(), which dereferences the component
        // without a null check.
        createComponent<HeardMessagesComponent>(hero);
        Globals::setPlayerEntityId(hero);
        addToScene(hero);
    }
    void TearDown() override
    {
        // The fuse's strip is drawn at a later stop too.
        std::erase_if(reports,
            [](const std::string& report) { return report == "res/string-loop.png: no such image"; });
        // Comes after the strip's report has been erased, so the check sees only what is left.
        expectOnlyMissingArt();
        scene.destroyAllEntities();
        setActivePhysicsWorld(nullptr);
        testing::removeFiremanScenes();
        SceneObjectsTest::TearDown();
    }
    // The scene evaluates its entities after the play, so it judges them by where this frame has
    // left them.
    void frame()
    {
        playFrame();
        scene.evaluateActiveEntities();
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }
    // A water shot at `at` on its way up.
    EntityId water(eng::Vec2 at)
    {
        // The trajectory is set before the shot enters the scene, so it moves from its first
        // frame. With no sideways part it rises straight: from y 300 it is at 384 after three
        // frames and at 412 after four.
        const EntityId shot = createFiremanProjectile();
        Entity::getComponent<ConstantTrajectoryProjectileBehaviorComponent>(shot)->setTrajectory(
            {0, WaterSpeed});
        return put(shot, at);
    }
    // Sends the landing message directly, so the hero need not touch the platform and its position
    // plays no part.
    static void land(EntityId platform)
    {
        Message landing(Msg_Jumped_On);
        sendMessage(platform, landing);
    }
    // Looked up at each call instead of being kept, since a pool may move its components when
    // others are created.
    HeardMessagesComponent& heard() const { return *Entity::getComponent<HeardMessagesComponent>(hero); }
    // Reads the type at the time of the call, not at the time the entity joined.
    int joinedOfType(std::int32_t type) const
    {
        int count = 0;
        for (const EntityId id : joined) {
            count += Entity::getIntegerProperty(id, Key::Type) == type ? 1 : 0;
        }
        return count;
    }
    // Null for a platform without a fire, which the monster test uses as the sign that a platform
    // was left alone. Tests that dereference the result must have set the platform alight first.
    static BurningPlatformComponent* fireOf(EntityId platform)
    {
        return Entity::getComponent<BurningPlatformComponent>(platform);
    }

    // Registered as the global player and bearer of the listener, so knock-outs aimed at the
    // player can be counted through heard().
    EntityId hero;
};

// Follows one fire through its end: a landing knocks the hero out, water puts the fire out, and
// neither a second landing nor the platform's destruction brings a further message.
TEST_F(FiremanScenariosTest, AWaterShotPutsABurningPlatformOutAndItKnocksNoOneOutAfter)
{
    const EntityId platform = put(createBurningWoodPlatform(), {320, 400});
    ASSERT_EQ(fireOf(platform)->burnState(), BurningPlatformComponent::BurnState::Burning);
    // Preset so that a speed left from earlier cannot satisfy the comparison after the landing.
    heard().knockOutSpeed = -1;
    land(platform);
    // The knock-out carries the speed the hero falls from.
    EXPECT_EQ(heard().count(Msg_Knock_Out_Player), 1);
    EXPECT_FLOAT_EQ(heard().knockOutSpeed, BurningPlatformComponent::KnockOutFallSpeed);

    // The first shot starts 200 points above the second, about seven frames ahead at 28 points a
    // frame, so it is the one that meets the flames.
    const EntityId first = water({320, 300});
    const EntityId second = water({320, 100});
    // Plays until the state changes instead of assuming a frame for the hit; a result that is not
    // positive means that a full second passed without one.
    const int hitIn = runFramesUntil([this] { frame(); },
        [&] { return fireOf(platform)->burnState() == BurningPlatformComponent::BurnState::PutOut; },
        Seconds);
    ASSERT_GT(hitIn, 0) << "the water never reached the flames";
    // Gives the used shot time to leave the scene and its splash time to join.
    frames(3);
    EXPECT_EQ(broadcasts.count(Msg_Fire_Extinguished), 1);
    EXPECT_EQ(removals[first], 1) << "the shot that put the fire out is used up";
    EXPECT_EQ(removals[second], 0) << "the next one flies on through a platform that no longer burns";
    EXPECT_EQ(joinedOfType(EntityType::FiremanProjectileSplash), 1);

    land(platform);
    EXPECT_EQ(heard().count(Msg_Knock_Out_Player), 1);
    Entity::destroy(platform);
    EXPECT_EQ(broadcasts.count(Msg_Fire_Removed), 0) << "a fire put out is not removed again";
}

TEST_F(FiremanScenariosTest, APlatformThatCatchesFireIsHarmlessUntilItBurnsAndSaysWhenItGoesBurning)
{
    const EntityId platform = put(createBurnableWoodPlatform(), {320, 400});
    // A converted platform passes through ignition first, whereas one from
    // createBurningWoodPlatform burns from the start.
    convertToBurningPlatform(platform);
    land(platform);
    EXPECT_EQ(heard().count(Msg_Knock_Out_Player), 0) << "no knock-out while the flames take";
    EXPECT_EQ(broadcasts.count(Msg_Add_Fire_Sound), 0);
    // The clip takes 20 frames; the two extra ones leave room for its end to be noticed, so the
    // state is read after 22.
    frames(IgnitionFrames + 2);
    EXPECT_EQ(fireOf(platform)->burnState(), BurningPlatformComponent::BurnState::Burning);
    EXPECT_EQ(broadcasts.count(Msg_Add_Fire_Sound), 1);
    land(platform);
    EXPECT_EQ(heard().count(Msg_Knock_Out_Player), 1);
    // Its own art gives way to the burning scene's, which keeps it.
    const auto* sprite = Entity::getComponent<MonoNodeComponent>(platform)->getNode();
    EXPECT_EQ(sprite->getOpacity(), 0);
    // With cascading off, the opacity of 0 hides the platform's own art without fading the burning
    // scene hung under it.
    EXPECT_FALSE(sprite->isCascadeOpacityEnabled());
    // The fire is still burning when its platform leaves, so its removal is broadcast, unlike that
    // of a fire already put out.
    scene.removeEntityFromScene(platform);
    scene.evaluateActiveEntities();
    EXPECT_EQ(broadcasts.count(Msg_Fire_Removed), 1);
}

// The fire's scene is the content's: without it, or without its named nodes, the fire still takes,
// burns and goes out on time, and the slip is reported.
TEST_F(FiremanScenariosTest, WithoutItsSceneAFireStillTakesBurnsAndGoesOut)
{
    testing::useBareBurningScene();
    const EntityId caught = put(createBurnableStaticPlatform(), {200, 400});
    convertToBurningPlatform(caught);
    const EntityId burning = put(createBurningWoodPlatform(), {450, 400});
    // With no "startfire" clip to wait for, two frames are enough to reach Burning.
    frames(2);
    EXPECT_EQ(fireOf(caught)->burnState(), BurningPlatformComponent::BurnState::Burning);
    EXPECT_EQ(broadcasts.count(Msg_Add_Fire_Sound), 1);
    land(burning);
    EXPECT_EQ(heard().count(Msg_Knock_Out_Player), 1);
    // The contact is sent by hand while the shot is still 400 points below, so the result does not
    // depend on the flight or on the physics step.
    sendContact(water({450, 0}), burning, shapes::firemanProjectileShape, shapes::burningPlatformBodyShape);
    EXPECT_EQ(fireOf(burning)->burnState(), BurningPlatformComponent::BurnState::PutOut);
    const bool reported = std::any_of(reports.begin(), reports.end(),
        [](const std::string& report) { return report.find("fireburningplatform") != std::string::npos; });
    EXPECT_TRUE(reported);
    // These reports are expected here and have been checked; they are erased so that TearDown's
    // check does not meet them.
    std::erase_if(reports,
        [](const std::string& report) { return report.find("fireburningplatform") != std::string::npos; });
}

// Both monsters are over the platform: the second is only 10 points off its centre, with 60 points
// of platform to either side, and starts 60 points higher. Whichever comes later must not add a
// second fire, body or sound.
TEST_F(FiremanScenariosTest, TwoFireMonstersOverOnePlatformSetItAlightOnce)
{
    const EntityId platform = put(createBurnableStaticPlatform(), {320, 300});
    put(createFireMonster(), {320, 700});
    put(createFireMonster(), {330, 760});
    frames(2 * Seconds);
    EXPECT_EQ(Entity::getComponents(platform, BurningPlatformComponent::TypeId).size(), 1u);
    EXPECT_EQ(Entity::getComponents(platform, PhysicsComponent::TypeId).size(), 3u)
        << "its two bodies and one of flames";
    EXPECT_FALSE(Entity::getBoolProperty(platform, Key::IsBurnable));
    EXPECT_EQ(broadcasts.count(Msg_Add_Fire_Sound), 1);
}

TEST_F(FiremanScenariosTest, AFireMonsterAboveTheScreenWaitsThenLooksOnceAndDivesToThePlatformItCovers)
{
    // The nearer platform lies off to the side; the farther one is right below the monster.
    const EntityId aside = put(createBurnableStaticPlatform(), {200, 900});
    // A platform 120 wide at x 500 reaches from 440 to 560 and so covers the monster's x. The
    // other one is 400 points higher but ends at x 260.
    const EntityId below = put(createBurnableStaticPlatform(), {500, 500});
    const EntityId monster = put(createFireMonster(), {500, 1100});
    // Pools move their components: the monster's is looked up afresh each time.
    auto scanPending
        = [monster] { return Entity::getComponent<FireMonsterBehaviorComponent>(monster)->isScanPending(); };
    frames(5);
    EXPECT_TRUE(scanPending()) << "above the screen it waits";
    // Moving the monster from y 1100 to 950 brings it into view, which ends the wait and lets its
    // single scan run.
    nodeOf(monster)->setPosition({500, 950});
    frames(2 * Seconds);
    EXPECT_FALSE(scanPending());
    EXPECT_NE(fireOf(below), nullptr);
    EXPECT_EQ(fireOf(aside), nullptr);
    // A platform that comes along later is not looked for.
    const EntityId later = put(createBurnableStaticPlatform(), {500, 300});
    // The new platform lies straight below the monster's column, so its place is no reason for it
    // to be passed over.
    frames(2 * Seconds);
    EXPECT_EQ(fireOf(later), nullptr);
}

// Checks the reach rule on plain numbers, without a scene or fixture.
TEST(FireMonsterReach, APlatformLiesBelowWhenItsTopEdgeMeetsTheDrop)
{
    struct Case {
        eng::Vec2 platform;
        float width;
        bool below;
    };
    const eng::Vec2 monster {300, 800};
    // The limits are tested in pairs and are inclusive. Half of 120 is 60, so a centre at 360 has
    // its edge exactly at the monster's x of 300, while 361 misses by one. Equal height counts and
    // one point above does not. A drop from 800 to -9200 is 10000 points and counts; 10001 does
    // not. A platform of zero width never counts, even straight below.
    for (const Case c : {Case {{300, 400}, 120, true}, Case {{360, 400}, 120, true},
             Case {{361, 400}, 120, false}, Case {{300, 800}, 120, true}, Case {{300, 801}, 120, false},
             Case {{300, -9200}, 120, true}, Case {{300, -9201}, 120, false}, Case {{300, 400}, 0, false}}) {
        EXPECT_EQ(
            platformLiesBelow(monster, c.platform, c.width, FireMonsterBehaviorComponent::ScanDepth), c.below)
            << c.platform.x << ", " << c.platform.y << " width " << c.width;
    }
}

TEST_F(FiremanScenariosTest, TheKittyIsRescuedWhenTheWaterHitsItsFuseFire)
{
    const EntityId platform = put(createFiremansKittyOnStaticPlatform(), {320, 500});
    EntityId kitty;
    EntityId fire;
    for (const EntityId child : Entity::getChildren(platform)) {
        // The conditional picks one of the two variables and the assignment goes into it: a kitten
        // lands in kitty, any other child in fire. The assertions after the loop confirm both.
        const std::int32_t type = Entity::getIntegerProperty(child, Key::Type);
        (type == EntityType::FiremansKitty ? kitty : fire) = child;
    }
    ASSERT_TRUE(Entity::isValid(kitty));
    ASSERT_EQ(Entity::getIntegerProperty(fire, Key::Type), EntityType::FiremansKittyPart);
    // The cast does not check the node's type; a missing node stays null and is caught by the
    // assertion below.
    auto* fuse = static_cast<eng::Sprite*>(findFirstNodeWithName("fuseWireSprite", platform));
    eng::Node* ashes = findFirstNodeWithName("ashes", platform);
    ASSERT_TRUE(fuse && ashes);
    frames(10);
    // Ten frames at 0.1 take 1 point off a fuse that starts at 100.
    EXPECT_NEAR(fuse->getContentSize().height, 99.0f, 1e-3f) << "a tenth of a point a frame";

    // Taken in world space because the fire hangs under the platform's nodes, while the shot is
    // placed in the scene. From 60 points below, the water needs about three frames.
    const eng::Vec2 flame = nodeOf(fire)->convertToWorldSpaceAR({});
    water({flame.x, flame.y - 60});
    const int hitIn = runFramesUntil([this] { frame(); }, [&] { return !ashes->isVisible(); }, Seconds);
    ASSERT_GT(hitIn, 0) << "the water never reached the fire";
    frames(Seconds);
    EXPECT_EQ(joinedOfType(EntityType::FiremanProjectileSplash), 1);
    EXPECT_GE(removals[fire], 1) << "the fire goes";
    const eng::Timeline* cheer = Entity::getComponent<FiremansKittyBehaviorComponent>(kitty)->timeline();
    ASSERT_NE(cheer, nullptr);
    EXPECT_GE(cheer->getCurrentFrame(), 30) << "the kitten cheers";
}

TEST_F(FiremanScenariosTest, TheFuseBurnsSixPointsASecondAtAnyFrameRateAndStaysBurntDown)
{
    const EntityId platform = put(createFiremansKittyOnStaticPlatform(), {320, 500});
    auto* fuse = static_cast<eng::Sprite*>(findFirstNodeWithName("fuseWireSprite", platform));
    // Finds the fire by its component and looks it up again for each step.
    auto fireOfKitty = [&] {
        for (const EntityId child : Entity::getChildren(platform)) {
            if (auto* burning = Entity::getComponent<PlatformFuseFireBehaviorComponent>(child)) {
                return burning;
            }
        }
        // The cast gives this return the same type as the one in the loop, which the lambda's
        // deduced return type requires.
        return static_cast<PlatformFuseFireBehaviorComponent*>(nullptr);
    };
    // Each call now stands for two frames: 30 calls take off 30 * 2 * 0.1 = 6 points, leaving 94.
    setFrame(2.0f);
    for (int i = 0; i < 30; ++i) {
        fireOfKitty()->burnFuse();
    }
    EXPECT_NEAR(fuse->getContentSize().height, 94.0f, 1e-3f);
    setFrame(1.0f);
    // A thousand steps of 0.1 would take off 100 points where only 94 are left, so the height has
    // to stop at the bottom and not go negative.
    for (int i = 0; i < 1000; ++i) {
        fireOfKitty()->burnFuse();
    }
    EXPECT_GE(fuse->getContentSize().height, 0.0f);
    EXPECT_LT(fuse->getContentSize().height, 0.1f);
}

TEST_F(FiremanScenariosTest, TheWoodBouncesOnceThenCrumblesAndTheBackLadderSlidesUpOnce)
{
    const EntityId wood = put(createDisappearingWoodPlatform(), {320, 400});
    createComponent<HeardMessagesComponent>(wood);
    land(wood);
    // The second landing makes the wood vanish; the single message below shows that its collisions
    // are turned off only once.
    land(wood);
    EXPECT_TRUE(Entity::getComponent<DisappearingWoodPlatformComponent>(wood)->hasDisappeared());
    EXPECT_EQ(Entity::getComponent<HeardMessagesComponent>(wood)->count(Msg_Disable_Shape_Collisions), 1);

    const EntityId ladder = put(createFiremansLadderEntity(), {320, 600});
    const ChildList children = Entity::getChildren(ladder);
    ASSERT_EQ(children.size(), 1u);
    const EntityId back = children.front();
    const float before = nodeOf(back)->getPosition().y;
    land(back);
    // Lets the slide run before the next landing. Had the second landing started another slide,
    // the total rise would exceed SlideHeight.
    stepActions(1.0f);
    land(back);
    stepActions(1.0f);
    EXPECT_NEAR(
        nodeOf(back)->getPosition().y - before, FiremansBackLadderBehaviorComponent::SlideHeight, 1e-3f);
    EXPECT_LT(nodeOf(back)->getLocalZOrder(), 0) << "behind the front ladder";
}

TEST_F(FiremanScenariosTest, TheSmokeWallSpansTheScreenFromItsAnimatedEdgeUp)
{
    const EntityId smoke = put(createFiremanSmoke(), {0, 500});
    // The smoke was put at x 0, so the 320 comes from the object itself; only the height given to
    // it is kept.
    EXPECT_FLOAT_EQ(nodeOf(smoke)->getPosition().x, 320) << "centred on the screen";
    const eng::Node* sprite = nodeOf(smoke);
    EXPECT_FLOAT_EQ(sprite->getContentSize().width, 640);
    EXPECT_FLOAT_EQ(sprite->getContentSize().height, 88);
    std::vector<float> bottoms;
    for (const eng::Node* child : sprite->getChildren()) {
        bottoms.push_back(child->getPosition().y);
    }
    // The solid part starts at 44, half the edge's height of 88, and so overlaps its upper half;
    // the fade starts 1000 points above that. The comparison also fixes the order of the children.
    EXPECT_EQ(bottoms, (std::vector<float> {0, 44, 1044})) << "edge, solid smoke, then its fade";
    const auto* visibility = Entity::getComponent<VisibilityComponent>(smoke);
    EXPECT_TRUE(visibility->useAABBRect);
    // Much taller than the node's own 88 points, since the smoke above the edge has to count for
    // visibility too.
    EXPECT_FLOAT_EQ(visibility->getAABBRect().size.height, 2088);
}

} // namespace
} // namespace kz2

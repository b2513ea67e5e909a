#include "Components/Monsters/Health.h"
#include "Components/Monsters/Walkers.h"
#include "Components/Platforms/TeleportLight.h"
#include "Components/Player/JumpModel.h"
#include "Components/Player/LaserShoot.h"
#include "Components/Player/PlayerShootComponent.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/SceneMessages.h"
#include "Core/System.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Effects/TeleportArrival.h"
#include "Effects/ThemeSteps.h"
#include "Factory/BoosterRecipes.h"
#include "Factory/HeroRecipes.h"
#include "Factory/MonsterRecipes.h"
#include "Factory/PlatformRecipes.h"
#include "Recipes/LaserShotRecipes.h"
#include "Recipes/SpaceMonsterRecipes.h"
#include "Recipes/SpacePlatformRecipes.h"
#include "Recipes/TeleporterRecipes.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ResourceLibrary.h"

#include "../Components/ObjectsFixture.h"
#include "../Components/SceneObjects.h"
#include "../Effects/ThemeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

namespace kz2 {
namespace {

using testing::SceneObjectsTest;

constexpr int FlightFrames = 600; // more than any scenario here takes
constexpr float TeleportLine = 480.0f; // half the 960-point screen: the portal comes down to it
constexpr float AboveThePortal = 80.0f; // points from the portal's middle to the arriving hero's
constexpr float SlowedRise = 36.0f; // points a frame below which the world looks for a portal
constexpr float LightSeconds = 9 * 0.04f; // the light column's nine frames
constexpr float StompJump = 22.0f; // points a frame: more than a bounce gives, less than a stomp
constexpr std::int32_t HatBlow = -10000; // health points of a propeller hat's strike
constexpr float LaserSpeed = 32.0f; // points a frame of the space suit's bolt
constexpr float DegreesPerRadian = 57.2957795f;

// Space's objects from their own recipes, around the real hero, in a real physics world, played
// frame by frame through the game's pass table and collision order; the scene adds and removes what
// they ask for.
class SpaceScenariosTest : public SceneObjectsTest {
protected:
    void SetUp() override
    {
        SceneObjectsTest::SetUp();
        // The world's frames, as its package loads them, over the default world's.
        for (const char* sheet : {"res/original.plist", "res/teleporter-objects.plist"}) {
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        resourceHelper::setThemeFolder("space");
        resourceHelper::loadSpriteSheetToCache("space");
        test::loadBuiltShapes();
        world.makeCurrent();
        configureConstantsForJumpPhysics();
        arrival.awake();
        broadcasts.answer = [this](Message& message) {
            if (followSceneMembership(message)) {
                return;
            }
            if (auto* query = message.as<MsgGetSceneEntities>()) {
                query->entities = scene.getActiveEntities();
            } else if (message.id == Msg_Teleport) {
                // The game scene hands every broadcast to its themes.
                arrival.handleMessage(message);
            } else if (const auto* offset = message.as<MsgWithInt>();
                       offset && message.id == Msg_Set_Camera_Offset) {
                cameraOffsets.push_back(offset->value);
            }
        };
    }
    void TearDown() override
    {
        CoreTouch::touches.clear();
        scene.destroyAllEntities();
        setActivePhysicsWorld(nullptr);
        resourceHelper::unloadSpriteSheetFromCache("space");
        resourceHelper::clearThemeFolders();
        SceneObjectsTest::TearDown();
    }

    // One frame as the game scene runs it, with the scroll standing still: the theme hears of the
    // scroll after the entities have moved.
    void frame()
    {
        playFrame();
        scene.evaluateActiveEntities();
        arrival.moveWithOffset();
    }
    int runUntil(const std::function<bool()>& done, int limit = FlightFrames)
    {
        return runFramesUntil([this] { frame(); }, done, limit);
    }

    // The hero coming down from `at` at the start of its fall.
    EntityId fallingHero(eng::Vec2 at)
    {
        hero = createPlayer();
        Globals::setPlayerEntityId(hero);
        put(hero, at);
        Entity::getPreviousTransform(hero)->setPosition(at);
        Entity::setFloatProperty(hero, Key::JumpOffset, 0.0f);
        return hero;
    }
    float heroY() const { return nodeOf(hero)->getPositionY(); }
    bool heroInPlay() const
    {
        return !Entity::getBoolProperty(hero, Key::CollisionsDisabled)
            && Entity::getBoolProperty(hero, Key::PlayerCanMove)
            && Entity::getBoolProperty(hero, Key::PlayerCanShoot);
    }

    // The hero standing still at `at` with the space suit's laser, as the world hands it over.
    void laserHero(eng::Vec2 at)
    {
        hero = makeEntity({}, EntityClass::Player, EntityType::Player);
        createComponent<MonoNodeComponent>(hero)->setNode(eng::Node::create(), false);
        Entity::setIntegerProperty(hero, Key::PlayerCanShoot, 1);
        put(hero, at);
        Globals::setPlayerEntityId(hero);
        createComponent<PlayerShootComponent>(hero)->awake();
        auto* laser = swapInShooter<LaserShootComponent>(hero);
        laser->setProjectileFactoryFunction(createSpaceProjectile);
        laser->setSpeed(LaserSpeed);
    }
    // A tap at `touchX` and the frame that it shoots in.
    void tap(float touchX)
    {
        CoreTouchEvent touch;
        touch.phase = CoreTouchEvent::Began;
        touch.location = {touchX, 500};
        CoreTouch::touches.push_back(touch);
        frame();
    }
    // A monster that stands still at `at`, so that only the shot's line decides the hit.
    EntityId standingMonster(eng::Vec2 at)
    {
        const EntityId monster = put(createClassicBlueMonster(), at);
        Entity::removeComponent<LeftRightWalkAndWobbleMotionBehaviorComponent>(monster);
        return monster;
    }

    // The world's generator lays a platform: the theme is shown it.
    EntityId created(EntityId platform, eng::Vec2 at)
    {
        put(platform, at);
        arrival.onEntityCreated(platform);
        return platform;
    }
    // The hero lands on a pad at (320, 200) in the space world and is shot up; frames until the
    // world waits for a portal.
    int teleportFromAPad()
    {
        MsgTranstionSuit space = test::suitChange("space");
        arrival.handleMessage(space);
        put(createTeleporterFromPlatform(), {320, 200});
        fallingHero({320, 330});
        return runUntil([this] { return arrival.teleportState() == Arrival::AwaitingPortal; });
    }

    using Arrival = TeleportArrival::TeleportState;
    TeleportArrival arrival {"space"};
    std::vector<std::int32_t> cameraOffsets;
    EntityId hero;
};

// The space suit's laser bolt leaves the hero along the touch's line at 32 points a frame and kills a
// monster on that line 400 points up, 10 frames on straight up and 11 on a slant of about 24 degrees;
// a monster off the line lives on, since the bolt flies straight.
TEST_F(SpaceScenariosTest, TheLaserBoltKillsAMonsterOnItsLineAndPassesOneBesideIt)
{
    struct Case {
        float touchX;
        float monsterX;
        bool killed;
    };
    constexpr float Rise = 400.0f; // points from the hero up to the monster
    // Points of the way that the bolt need not fly: it leaves 33 points out, and meets the monster's
    // body with its tip.
    constexpr float BoltReach = 80.0f;
    const float slant = shotAngleForTouch(520.0f) / DegreesPerRadian; // about 24 degrees right
    for (const Case c :
        {Case {320, 320, true}, Case {520, 320 + Rise * std::tan(slant), true}, Case {320, 460, false}}) {
        laserHero({320, 200});
        const EntityId monster = standingMonster({c.monsterX, 200 + Rise});
        const int killsBefore = broadcasts.count(Msg_Monster_Killed);
        tap(c.touchX);
        const int frames = runUntil([&] { return broadcasts.count(Msg_Monster_Killed) > killsBefore; }, 40);
        if (c.killed) {
            const float along = Rise / std::cos(shotAngleForTouch(c.touchX) / DegreesPerRadian);
            EXPECT_NEAR(frames, (along - BoltReach) / LaserSpeed, 1.0f) << c.touchX;
        } else {
            EXPECT_EQ(frames, -1) << c.touchX;
        }
        runUntil([] { return false; }, 60);
        EXPECT_EQ(Entity::isValid(monster), !c.killed) << c.touchX;
        scene.destroyAllEntities();
        frame();
    }
}

// A platform that the world's aliens shoot at also breaks under the hero's own bolt, with a monster
// puff; a plain platform on the same line stops nothing and stays.
TEST_F(SpaceScenariosTest, TheHerosBoltBreaksAPlatformMarkedForTheAliensAndPassesAPlainOne)
{
    laserHero({320, 200});
    const EntityId plain = put(createStaticPlatform(), {320, 400});
    const EntityId marked = put(createSpaceMonsterDestroyablePlatformEntity(), {320, 600});
    tap(320);
    runUntil([&] { return !Entity::isValid(marked); }, 60);
    EXPECT_FALSE(Entity::isValid(marked));
    EXPECT_TRUE(Entity::isValid(plain));
}

// Shot from below by the laser, the saucer blinks at the first hit and flies on as a monster. Two
// bolts that meet it in one physics step bring it down once: it turns into a platform where it
// stopped, without its top, and a monster kill is told once, also when a hat's blow follows. Bolts fly
// past it from then on, and the hero that comes down on it bounces off its platform.
TEST_F(SpaceScenariosTest, TheSaucerTakesTwoHitsAndStaysAsAPlatformThatCarriesTheHero)
{
    laserHero({320, 200});
    const EntityId ufo = put(createUFOPlatform(), {320, 600});
    const auto* health = Entity::getComponent<HealthComponent>(ufo);
    ASSERT_NE(health, nullptr);
    eng::Node* saucer = nodeOf(ufo);
    const std::size_t parts = saucer->getChildrenCount();

    tap(320);
    EXPECT_GT(runUntil([&] { return health->getHealthPoints() < 2; }, 30), 0) << "the first bolt missed";
    EXPECT_EQ(Entity::getIntegerProperty(ufo, Key::Class), EntityClass::Monster);
    EXPECT_EQ(broadcasts.count(Msg_Monster_Killed), 0);
    EXPECT_EQ(saucer->getChildrenCount(), parts);
    const eng::Vec2 flying = saucer->getPosition();
    runUntil([] { return false; }, 10);
    EXPECT_GT(saucer->getPosition().distance(flying), 1.0f) << "it flies on";

    const eng::Vec2 below = saucer->getPosition() - eng::Vec2 {0, 100};
    for (const float side : {-10.0f, 10.0f}) {
        const EntityId bolt = put(createSpaceProjectile(), below + eng::Vec2 {side, 0});
        Entity::getComponent<ConstantTrajectoryProjectileBehaviorComponent>(bolt)->setTrajectory(
            {0, LaserSpeed});
    }
    EXPECT_GT(runUntil([&] { return health->getHealthPoints() < 1; }, 10), 0) << "the bolts missed";
    runUntil([] { return false; }, 10);
    EXPECT_EQ(Entity::getIntegerProperty(ufo, Key::Class), EntityClass::Platform);
    EXPECT_EQ(broadcasts.count(Msg_Monster_Killed), 1) << "it comes down once";
    EXPECT_EQ(saucer->getChildrenCount(), parts - 1) << "its top is gone";
    const eng::Vec2 downed = saucer->getPosition();
    // A propeller hat that struck it in the same pass deals its blow after the bolts.
    MsgChangeHealth blow(HatBlow);
    sendMessage(ufo, blow);
    frame();
    EXPECT_EQ(broadcasts.count(Msg_Monster_Killed), 1) << "a later blow brought it down again";
    EXPECT_EQ(saucer->getChildrenCount(), parts - 1);

    const std::size_t added = joined.size();
    tap(320);
    ASSERT_EQ(joined.size(), added + 1);
    const EntityId past = joined.back();
    runUntil([&] { return !Entity::isValid(past) || nodeOf(past)->getPositionY() > downed.y + 100.0f; }, 30);
    EXPECT_TRUE(Entity::isValid(past)) << "a downed saucer is no target";
    EXPECT_EQ(broadcasts.count(Msg_Monster_Killed), 1);
    EXPECT_EQ(saucer->getPosition(), downed) << "it stays where it stopped";

    fallingHero(downed + eng::Vec2 {0, 150});
    float lowest = heroY();
    const int bounced = runUntil([&] {
        lowest = std::min(lowest, heroY());
        return Entity::getFloatProperty(hero, Key::JumpOffset) > 15.0f;
    });
    EXPECT_GT(bounced, 0) << "the hero never bounced";
    EXPECT_GT(lowest, downed.y + 40.0f) << "the hero fell through the downed saucer";
    EXPECT_TRUE(Entity::isValid(ufo));
}

// The hero bounces on a destroyable platform; an eater below glides up onto it in 0.4 s and eats it
// 18 of its clip's frames into its meal. The hero, coming down where the platform was, meets the
// eater there and stomps it, 100 points over the platform's middle; coming down again it falls
// through: nothing of the platform is left.
TEST_F(SpaceScenariosTest, APlatformEatenUnderTheHeroLeavesItTheEaterToStompAndThenNothing)
{
    constexpr eng::Vec2 Platform {320, 400};
    const EntityId meal = put(createSpaceMonsterDestroyablePlatformEntity(), Platform);
    fallingHero(Platform + eng::Vec2 {0, 70});
    const EntityId eater = put(createSpacePlatformEatingMonsterEntity(), {160, 200});

    const int glided = runUntil([&] { return nodeOf(eater)->getPositionY() > Platform.y + 6.0f; });
    EXPECT_NEAR(glided, 0.4f * 60.0f, 3.0f);
    EXPECT_NEAR(nodeOf(eater)->getPositionY(), Platform.y + 6.35f, 0.1f) << "it sits on the platform";
    EXPECT_LT(heroY(), 900.0f);
    EXPECT_GT(heroY(), Platform.y + 100.0f) << "the hero is bouncing on it";

    const int eaten = runUntil([&] { return !Entity::isValid(meal); });
    EXPECT_NEAR(eaten, 18, 3);
    // A stomp throws the hero higher than a bounce, from over the eater's head.
    const int stomped = runUntil([&] { return Entity::getFloatProperty(hero, Key::JumpOffset) > StompJump; });
    ASSERT_GT(stomped, 0) << "the hero never came down on the eater";
    EXPECT_NEAR(heroY(), Platform.y + 100.0f, 10.0f);
    const float eaterRest = nodeOf(eater)->getPositionY();
    runUntil([] { return false; }, 30);
    EXPECT_LT(nodeOf(eater)->getPositionY(), eaterRest - 100.0f) << "the stomped eater falls away";

    float lowest = heroY();
    runUntil([&] {
        lowest = std::min(lowest, heroY());
        return lowest < Platform.y - 200.0f;
    });
    EXPECT_LT(lowest, Platform.y - 200.0f) << "the hero stood on something where the platform was";
}

// The hero comes down on a pad and hangs under the light with its collisions off, then shoots up at
// 100 points a frame. Once its rise slows the world passes over a platform that carries a booster and
// one that a monster may shoot or eat, and turns the next plain one, above the screen's middle, into
// the portal; the hero's rise is kept going
// until the portal has scrolled down to the middle. Then the hero stands 80 points over it under the
// light, and gets its collisions and control back with a bounce of 18, which brings it down onto the
// portal again and off it.
TEST_F(SpaceScenariosTest, APadShootsTheHeroUpAndThePortalSetsItDownInPlay)
{
    put(createStaticPlatform(), {320, 200});
    const int frames = teleportFromAPad();
    ASSERT_GT(frames, 0) << "the world never waited for a portal";
    EXPECT_EQ(broadcasts.count(Msg_Push_Safe_Area), 1);
    EXPECT_EQ(cameraOffsets, std::vector<std::int32_t> {100});
    EXPECT_FALSE(heroInPlay()) << "on its way up it passes through everything";
    EXPECT_LT(Entity::getFloatProperty(hero, Key::JumpOffset), SlowedRise);

    // Neither a platform that carries a booster nor one that a space monster will take away.
    const EntityId booster = created(createShieldBonusOnStaticPlatform(), {320, 800});
    EXPECT_EQ(Entity::getIntegerProperty(booster, Key::Type), EntityType::StaticPlatform);
    const EntityId prey = created(createSpaceMonsterDestroyablePlatformEntity(), {440, 820});
    EXPECT_EQ(Entity::getIntegerProperty(prey, Key::Type), EntityType::StaticPlatform);
    EXPECT_EQ(arrival.teleportState(), Arrival::AwaitingPortal);
    const EntityId portal = created(createStaticPlatform(), {200, 900});
    EXPECT_EQ(arrival.portalId(), portal);
    EXPECT_EQ(Entity::getIntegerProperty(portal, Key::Type), EntityType::TelePortalPlatform);

    // Above the middle the hero keeps rising, however slow it got.
    Entity::setFloatProperty(hero, Key::JumpOffset, 5.0f);
    created(createStaticPlatform(), {440, 1000});
    EXPECT_EQ(arrival.teleportState(), Arrival::PortalPlaced);
    EXPECT_FLOAT_EQ(Entity::getFloatProperty(hero, Key::JumpOffset), teleport::ArrivalJump);

    nodeOf(portal)->setPosition({200, TeleportLine - 80.0f}); // scrolled below the middle
    created(createStaticPlatform(), {440, 1100});
    EXPECT_EQ(arrival.teleportState(), Arrival::None);
    EXPECT_EQ(broadcasts.count(Msg_Pop_Safe_Area), 1);
    EXPECT_EQ(cameraOffsets, (std::vector<std::int32_t> {100, 0}));
    EXPECT_NEAR(nodeOf(hero)->getPositionX(), 200.0f, 0.01f);
    EXPECT_NEAR(heroY(), TeleportLine - 80.0f + AboveThePortal, 0.01f);
    EXPECT_FALSE(heroInPlay()) << "under the light";

    const int lit = runUntil([this] { return heroInPlay(); });
    EXPECT_NEAR(lit, LightSeconds * 60.0f, 3.0f);
    EXPECT_FLOAT_EQ(Entity::getFloatProperty(hero, Key::JumpOffset), teleport::ArrivalJump);
    float lowest = heroY();
    bool rose = false;
    runUntil([&] {
        lowest = std::min(lowest, heroY());
        rose = rose || Entity::getFloatProperty(hero, Key::JumpOffset) > teleport::ArrivalJump;
        return false;
    });
    EXPECT_GT(lowest, TeleportLine - 80.0f + 30.0f) << "it came down through the portal";
    EXPECT_TRUE(rose) << "it bounced off the portal";
}

// The portal scrolls off the screen and goes before it reaches the middle: the world turns the next
// plain platform into the portal, and the hero arrives there, back in play.
TEST_F(SpaceScenariosTest, APortalThatScrolledAwayIsReplacedAndTheHeroStillArrives)
{
    put(createStaticPlatform(), {320, 200});
    ASSERT_GT(teleportFromAPad(), 0);
    const EntityId lost = created(createStaticPlatform(), {200, 900});
    ASSERT_EQ(arrival.portalId(), lost);
    scene.removeEntityFromScene(lost);
    frame();
    ASSERT_FALSE(Entity::isValid(lost));

    created(createStaticPlatform(), {440, 1000});
    EXPECT_EQ(arrival.teleportState(), Arrival::AwaitingPortal);
    const EntityId portal = created(createStaticPlatform(), {440, 300});
    EXPECT_EQ(arrival.portalId(), portal);
    created(createStaticPlatform(), {200, 1100});
    EXPECT_EQ(arrival.teleportState(), Arrival::None);
    EXPECT_NEAR(nodeOf(hero)->getPositionX(), 440.0f, 0.01f);
    EXPECT_NEAR(heroY(), 300.0f + AboveThePortal, 0.01f);
    EXPECT_GT(runUntil([this] { return heroInPlay(); }), 0) << "the hero was left out of play";
    EXPECT_EQ(broadcasts.count(Msg_Push_Safe_Area), 1);
    EXPECT_EQ(broadcasts.count(Msg_Pop_Safe_Area), 1);
}

// A pad that fires while the space world is not in has no world to bring the hero down: the hero
// rises at once with its collisions and control, and nothing holds the world back.
TEST_F(SpaceScenariosTest, APadOutsideItsWorldGivesTheHeroBackAtOnce)
{
    put(createStaticPlatform(), {320, 200});
    put(createTeleporterFromPlatform(), {320, 200});
    fallingHero({320, 330});
    const int launched = runUntil([this] { return Entity::getFloatProperty(hero, Key::JumpOffset) > 50.0f; });
    ASSERT_GT(launched, 0) << "the pad never fired";
    EXPECT_TRUE(heroInPlay());
    EXPECT_EQ(arrival.teleportState(), Arrival::None);
    EXPECT_EQ(broadcasts.count(Msg_Push_Safe_Area), 0);
    EXPECT_TRUE(cameraOffsets.empty());
}

} // namespace
} // namespace kz2

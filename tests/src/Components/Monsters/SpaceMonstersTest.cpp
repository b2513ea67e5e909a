#include "Components/Monsters/Health.h"
#include "Components/Monsters/PlatformMonsters.h"
#include "Components/Monsters/SpaceMeteor.h"
#include "Components/Platforms/EightCurveMovement.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/MonsterRecipes.h"
#include "Factory/PlatformRecipes.h"
#include "Recipes/SpaceMonsterRecipes.h"
#include "Recipes/SpaceObjectRecipes.h"
#include "Recipes/SpacePlatformRecipes.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/SceneFileCache.h"
#include "kz2/ShapeNames.h"

#include "../SpaceObjectsFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace kz2 {
namespace {

using testing::SpaceObjectsTest;

constexpr int Patience = 300; // frames: more than any aim, glide or bite here takes
constexpr float Eps = 1e-3f;

class SpaceMonstersTest : public SpaceObjectsTest {
protected:
    void SetUp() override
    {
        SpaceObjectsTest::SetUp();
        for (const char* sheet : {"res/original.plist", "res/space-objects.plist"}) {
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        addFrames({"platform-destroyer/gun-laser.png"}, {12, 44});
    }
    // Frames until `done`; how many it took, or -1.
    int runUntil(const std::function<bool()>& done, int limit = Patience)
    {
        for (int i = 1; i <= limit; ++i) {
            frame();
            if (done()) {
                return i;
            }
        }
        return -1;
    }
    std::vector<EntityId> addedOfType(std::int32_t type) const
    {
        std::vector<EntityId> found;
        for (std::size_t i = 0; i < added.size(); ++i) {
            if (addedTypes[i] == type) {
                found.push_back(added[i]);
            }
        }
        return found;
    }
    std::vector<EntityId> shots() const
    {
        return addedOfType(EntityType::SpacePlatformDestroyingMonsterProjectile);
    }
    // The alien's gun as its aim reads it: its anchor in the world.
    static eng::Vec2 gunOf(EntityId alien)
    {
        const eng::Node* gun = findFirstNodeWithName("gun", alien);
        return gun ? gun->convertToWorldSpace(gun->getAnchorPointInPoints()) : eng::Vec2 {};
    }
    static float gunRotation(EntityId alien)
    {
        const eng::Node* gun = findFirstNodeWithName("gun", alien);
        return gun ? gun->getRotation() : NAN;
    }
    static eng::Vec2 trajectoryOf(EntityId shot)
    {
        const auto* flight = Entity::getComponent<ConstantTrajectoryProjectileBehaviorComponent>(shot);
        return flight ? flight->getTrajectory() : eng::Vec2 {};
    }
    EntityId destroyablePlatform(eng::Vec2 at)
    {
        return put(createSpaceMonsterDestroyablePlatformEntity(), at);
    }
};

// The aim off the vertical in degrees, negative to the right; a target above is aimed at as its
// mirror image below. A target level with the gun is a quarter turn off, never an undefined angle.
TEST(PlatformMonsterAim, AnglesOffTheVerticalForEveryTarget)
{
    struct Case {
        eng::Vec2 target;
        float degrees;
    };
    const Case cases[] = {
        {{100, -100}, -45},
        {{-100, -100}, 45},
        {{100, 100}, -45},
        {{0, -100}, 0},
        {{100, 0}, -90},
        {{-100, 0}, 90},
        {{0, 0}, 0},
        {{30, -30 * std::sqrt(3.0f)}, -30},
    };
    for (const Case& c : cases) {
        const float angle = platformMonsterAimAngle({0, 0}, c.target);
        EXPECT_NEAR(angle, c.degrees, Eps) << c.target.x << "," << c.target.y;
    }
    const eng::Vec2 right = turnedBy({0, -14}, 90);
    EXPECT_NEAR(right.x, 14, Eps);
    EXPECT_NEAR(right.y, 0, Eps);
}

// Idle, turn the gun to the platform, fire: the laser leaves 33 points down the gun's line at 14
// points a frame, passes through a monster on its way and breaks the platform. With no platform left
// the alien only idles.
TEST_F(SpaceMonstersTest, AlienShootsADestroyablePlatformThroughAMonster)
{
    const EntityId alien = put(createSpacePlatformDestroyingMonsterEntity(), {320, 500});
    const eng::Vec2 gun = gunOf(alien);
    const EntityId target = destroyablePlatform({gun.x + 200, gun.y - 200});
    const EntityId monster = put(createClassicBlueMonster(), {gun.x + 100, gun.y - 100});
    ASSERT_GT(runUntil([&] { return !shots().empty(); }), 60) << "it idles 0.75 s and turns 0.4 s first";
    EXPECT_NEAR(gunRotation(alien), -45, Eps);
    const EntityId shot = shots().front();
    const eng::Vec2 muzzle = nodeOf(shot)->getPosition() - gun;
    EXPECT_NEAR(muzzle.x, 33 * std::sqrt(0.5f), 0.05f);
    EXPECT_NEAR(muzzle.y, -33 * std::sqrt(0.5f), 0.05f);
    EXPECT_NEAR(trajectoryOf(shot).x, 14 * std::sqrt(0.5f), Eps);
    EXPECT_NEAR(trajectoryOf(shot).y, -14 * std::sqrt(0.5f), Eps);
    ASSERT_GT(runUntil([&] { return timesRemoved(target) > 0; }), 0);
    EXPECT_FALSE(Entity::getBoolProperty(monster, Key::IsNeutralized)) << "the laser passes monsters";
    frames(Patience);
    EXPECT_EQ(shots().size(), 1u);
    EXPECT_EQ(timesRemoved(target), 1);
}

// A platform above the gun is shot at its mirror image below, so it stays; the alien never aims at
// it twice, and turns to the next platform as soon as there is one.
TEST_F(SpaceMonstersTest, AlienNeverShootsAtTheSamePlatformTwice)
{
    const EntityId alien = put(createSpacePlatformDestroyingMonsterEntity(), {320, 400});
    const eng::Vec2 gun = gunOf(alien);
    const EntityId above = destroyablePlatform({gun.x + 150, gun.y + 150});
    ASSERT_GT(runUntil([&] { return !shots().empty(); }), 0);
    EXPECT_NEAR(gunRotation(alien), -45, Eps);
    EXPECT_GT(trajectoryOf(shots().front()).x, 0);
    EXPECT_LT(trajectoryOf(shots().front()).y, 0) << "shot downward, away from the platform";
    frames(Patience);
    EXPECT_EQ(shots().size(), 1u);
    EXPECT_EQ(timesRemoved(above), 0);

    const EntityId below = destroyablePlatform({gun.x - 200, gun.y - 200});
    ASSERT_GT(runUntil([&] { return timesRemoved(below) > 0; }), 0);
    EXPECT_EQ(shots().size(), 2u);
    EXPECT_NEAR(gunRotation(alien), 45, Eps);
    EXPECT_EQ(timesRemoved(above), 0);
}

// A platform level with the gun: a quarter turn and a shot straight sideways, no undefined angle.
TEST_F(SpaceMonstersTest, AlienAimsAtAPlatformLevelWithItsGun)
{
    const EntityId alien = put(createSpacePlatformDestroyingMonsterEntity(), {200, 400});
    const eng::Vec2 gun = gunOf(alien);
    destroyablePlatform({gun.x + 250, gun.y});
    ASSERT_GT(runUntil([&] { return !shots().empty(); }), 0);
    EXPECT_NEAR(gunRotation(alien), -90, Eps);
    const EntityId shot = shots().front();
    EXPECT_NEAR(trajectoryOf(shot).x, 14, Eps);
    EXPECT_NEAR(trajectoryOf(shot).y, 0, Eps);
    EXPECT_FALSE(std::isnan(nodeOf(shot)->getPositionX()));
    EXPECT_FALSE(std::isnan(nodeOf(shot)->getRotation()));
}

// The eater glides to the nearest destroyable platform above it from its own scene and below the top
// margin, eats it on its clip's event, and goes on to the next; the others it leaves alone.
TEST_F(SpaceMonstersTest, EaterEatsTheNearestPlatformsAboveItOneAfterTheOther)
{
    constexpr std::int32_t Own = 7;
    const auto platform = [&](eng::Vec2 at, std::int32_t sceneId) {
        const EntityId id = createSpaceMonsterDestroyablePlatformEntity();
        Entity::setIntegerProperty(id, Key::OriginSceneId, sceneId);
        return put(id, at);
    };
    const EntityId first = platform({400, 500}, Own);
    const EntityId second = platform({250, 700}, Own);
    const EntityId inMargin = platform({220, 930}, Own); // above 95 % of the 960-point screen
    const EntityId otherScene = platform({210, 300}, Own + 1);
    const EntityId below = platform({200, 150}, Own);
    const EntityId eater = createSpacePlatformEatingMonsterEntity();
    Entity::setIntegerProperty(eater, Key::OriginSceneId, Own);
    put(eater, {200, 200});

    ASSERT_GT(runUntil([&] { return timesRemoved(first) > 0; }), 0);
    EXPECT_NEAR(nodeOf(eater)->getPositionX(), 400, Eps);
    EXPECT_NEAR(nodeOf(eater)->getPositionY(), 506.35f, Eps);
    ASSERT_GT(runUntil([&] { return timesRemoved(second) > 0; }), 0);
    EXPECT_NEAR(nodeOf(eater)->getPositionX(), 250, Eps);
    frames(Patience);
    EXPECT_EQ(removed, (std::vector<EntityId> {first, second}));
    for (const EntityId kept : {inMargin, otherScene, below}) {
        EXPECT_EQ(timesRemoved(kept), 0);
    }
}

// The saucer blinks at its first hit and flies on; at the second it is a plain platform where it
// stopped: silent, without its top, its stomp body off and its platform solid. A further change of
// health in the same pass (a shot and a hat) does nothing more.
TEST_F(SpaceMonstersTest, SaucerHasTwoLivesAndComesDownOnce)
{
    addFrames({"ufo-platform/damage.png"}, {152, 32});
    addFrames({"ufo-platform/middle.png"}, {104, 60});
    addFrames({"ufo-platform/top.png"}, {68, 76});
    const EntityId ufo = put(createUFOPlatform(), {300, 500});
    eng::Node* root = nodeOf(ufo);
    ASSERT_EQ(root->getChildrenCount(), 4u);
    eng::RefPtr<eng::Node> platform(root->getChildren()[1]);
    eng::RefPtr<eng::Node> top(root->getChildren()[3]);
    const auto hit = [ufo] {
        MsgChangeHealth damage(-1);
        sendMessage(ufo, damage);
    };

    hit();
    EXPECT_EQ(Entity::getIntegerProperty(ufo, Key::Class), EntityClass::Monster);
    EXPECT_EQ(Entity::getComponent<HealthComponent>(ufo)->getHealthPoints(), 1);
    EXPECT_GT(platform->getNumberOfRunningActions(), 0u) << "it blinks";
    const eng::Vec2 flying = root->getPosition();
    frames(10);
    EXPECT_NE(root->getPosition(), flying) << "and flies on";

    hit();
    hit();
    EXPECT_EQ(Entity::getIntegerProperty(ufo, Key::Class), EntityClass::Platform);
    EXPECT_EQ(top->getParent(), nullptr);
    EXPECT_TRUE(passesThrough(ufo, shapes::ufoSaucerCollision));
    EXPECT_FALSE(passesThrough(ufo, shapes::platformTopShape));
    EXPECT_FALSE(passesThrough(ufo, shapes::platformShape));
    EXPECT_EQ(broadcasts.count(Msg_Monster_Killed), 1);
    EXPECT_EQ(addedOfType(EntityType::MonsterPuff).size(), 1u);
    const eng::Vec2 stopped = root->getPosition();
    frames(10);
    EXPECT_EQ(root->getPosition(), stopped);
    EXPECT_EQ(timesRemoved(ufo), 0) << "it stays as a platform";
}

class SpaceMeteorTest : public SpaceMonstersTest {
protected:
    void SetUp() override
    {
        SpaceMonstersTest::SetUp();
        addFrames({"meteor/1.png", "meteor/2.png", "meteor/3.png"}, {80, 120});
        addFrames({"meteor/crack-1.png", "meteor/crack-2.png"}, {44, 24});
        addFrames({"meteor/explode-1.png", "meteor/explode-2.png", "meteor/explode-3.png",
                      "meteor/explode-4.png", "meteor/explode-5.png"},
            {120, 120});
        addFrames({"crumbling-platform/crumbling-platform.png", "crumbling-platform/rock1.png",
                      "crumbling-platform/rock2.png", "crumbling-platform/rock3.png",
                      "crumbling-platform/rock4.png"},
            {120, 36});
    }
    // A meteor falling straight onto whatever stands below `at`.
    EntityId meteorAt(eng::Vec2 at)
    {
        const EntityId meteor = put(createSpaceMeteorEntity(), {});
        nodeOf(meteor)->setPosition(at);
        Entity::getComponent<ConstantTrajectoryProjectileBehaviorComponent>(meteor)->setTrajectory({0, -10});
        return meteor;
    }
    static bool exploded(EntityId meteor)
    {
        return Entity::getComponent<SpaceMeteorComponent>(meteor)->exploded;
    }
};

// It enters beside the screen high up and heads down to the far side at 10 points a frame, 30 to 45
// degrees off the vertical.
TEST_F(SpaceMeteorTest, MeteorEntersHighFromASideTowardsTheOther)
{
    for (int i = 0; i < 8; ++i) {
        const EntityId meteor = put(createSpaceMeteorEntity(), {});
        const eng::Vec2 start = nodeOf(meteor)->getPosition();
        const eng::Vec2 path
            = Entity::getComponent<ConstantTrajectoryProjectileBehaviorComponent>(meteor)->getTrajectory();
        EXPECT_TRUE(start.x == -50 || start.x == 690) << start.x;
        EXPECT_GE(start.y, 0.6f * 960);
        EXPECT_LT(start.y, 960);
        EXPECT_NEAR(std::hypot(path.x, path.y), 10, Eps);
        EXPECT_EQ(path.x > 0, start.x < 0) << "towards the far side";
        const float slant = std::atan2(std::fabs(path.x), -path.y) * 180 / 3.14159265f;
        EXPECT_GE(slant, 30 - Eps);
        EXPECT_LE(slant, 45 + Eps);
    }
}

// On the first whole platform it meets it explodes once: a crack where it struck, both cameras shaken,
// gone 0.2 s later. It flies through a broken platform and past monsters.
TEST_F(SpaceMeteorTest, MeteorExplodesOnTheFirstWholePlatformCrackingItAndShaking)
{
    const EntityId rock = put(createSpaceCrumblingPlatformEntity(), {300, 700});
    const EntityId monster = put(createClassicBlueMonster(), {300, 600});
    const EntityId platform = put(createStaticPlatform(), {300, 400});
    eng::Node* platformNode = nodeOf(platform);
    const std::size_t before = platformNode->getChildrenCount();
    const EntityId meteor = meteorAt({300, 780});
    ASSERT_GT(runUntil([&] { return exploded(meteor); }), 0);
    EXPECT_LT(nodeOf(meteor)->getPositionY(), 430) << "not on the rock above";
    EXPECT_EQ(timesRemoved(rock), 1) << "which it broke on its way";
    EXPECT_FALSE(Entity::getBoolProperty(monster, Key::IsNeutralized));
    ASSERT_EQ(platformNode->getChildrenCount(), before + 1);
    const eng::Node* crack = platformNode->getChildren().back();
    EXPECT_NEAR(crack->getPositionX(), 60, Eps);
    EXPECT_NEAR(crack->getPositionY(), 18, Eps);
    for (const auto& camera : cameras) {
        EXPECT_NE(camera->getActionByTag(scareShakeActionTag), nullptr);
    }
    EXPECT_EQ(Entity::getComponent<ConstantTrajectoryProjectileBehaviorComponent>(meteor)->getTrajectory(),
        (eng::Vec2 {0, 0}));
    const int gone = runUntil([&] { return timesRemoved(meteor) > 0; });
    EXPECT_GT(gone, 0);
    EXPECT_LE(gone, 15);
    EXPECT_EQ(platformNode->getChildrenCount(), before + 1) << "one crack";
}

// While it explodes its sprite has left the meteor, and a body that followed it would sit at the
// world's origin: a rock platform standing there stays whole.
TEST_F(SpaceMeteorTest, ExplodingMeteorTouchesNothingAtTheWorldsOrigin)
{
    const EntityId atOrigin = put(createSpaceCrumblingPlatformEntity(), {0, 10});
    put(createStaticPlatform(), {300, 400});
    const EntityId meteor = meteorAt({300, 480});
    ASSERT_GT(runUntil([&] { return exploded(meteor); }), 0);
    EXPECT_TRUE(passesThrough(meteor, shapes::meteorCollision));
    runUntil([&] { return timesRemoved(meteor) > 0; });
    EXPECT_EQ(timesRemoved(atOrigin), 0);
}

// A scene without the node a creature needs, and a saucer without its frames: each is reported, and the
// creature plays on. The alien only idles without its gun; the cyclops' body follows the whole creature;
// the saucer still comes down at its second hit.
TEST_F(SpaceMonstersTest, CreaturesWithoutTheirNamedPartsAreReportedAndPlayOn)
{
    keepReports();
    auto& scenes = SceneFileCache::getInstance();
    // The real scenes before and after: later tests of the process load them again.
    struct Forget {
        static void scenes()
        {
            for (const char* name : {"spaceplatformdestroyingmonster", "thrustercyclops"}) {
                SceneFileCache::getInstance().removeCached(name);
                SceneFileCache::getInstance().remove(name);
            }
        }
        Forget() { scenes(); }
        ~Forget() { scenes(); }
    } forget;
    scenes.addSceneNodeWithFileContent("spaceplatformdestroyingmonster",
        R"({"format": "kz2-scene", "version": 1, "root": {"type": "node", "id": "gunless-alien"},
        "timeline": {"duration": 30, "clips": [{"name": "idle", "start": 0, "end": 30}]}})");
    scenes.addSceneNodeWithFileContent("thrustercyclops",
        R"({"format": "kz2-scene", "version": 1, "root": {"type": "node", "id": "bare-cyclops"}})");
    const EntityId alien = put(createSpacePlatformDestroyingMonsterEntity(), {320, 500});
    destroyablePlatform({500, 300});
    const EntityId cyclops = put(createSpaceThrustersFlyingCyclopMonster(), {200, 700});
    for (const char* part : {"damage", "middle", "top"}) {
        eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName(
            fmt::format("original/ufo-platform/{}.png", part));
    }
    const EntityId ufo = put(createUFOPlatform(), {300, 200});
    frames(Patience);
    EXPECT_TRUE(shots().empty());
    EXPECT_TRUE(Entity::isValid(alien));
    const auto* body = Entity::getComponent<PhysicsComponent>(cyclops);
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->getBody(), nullptr);
    for (int hit = 0; hit < 2; ++hit) {
        MsgChangeHealth damage(-1);
        sendMessage(ufo, damage);
    }
    EXPECT_EQ(Entity::getIntegerProperty(ufo, Key::Class), EntityClass::Platform);
    const auto reported = [&](const char* text) {
        return std::any_of(reports.begin(), reports.end(),
            [text](const std::string& report) { return report.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(reported("spaceplatformdestroyingmonster.scene: no node \"gun\""));
    EXPECT_TRUE(reported("thrustercyclops.scene: no node \"flyingcyclops\""));
    EXPECT_TRUE(reported("ufo-platform/top.png"));
}

} // namespace
} // namespace kz2

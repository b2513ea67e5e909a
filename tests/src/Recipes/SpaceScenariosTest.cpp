#include "Components/Monsters/Walkers.h"
#include "Components/Player/JumpModel.h"
#include "Components/Player/LaserShoot.h"
#include "Components/Player/PlayerShootComponent.h"
#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/SceneMessages.h"
#include "Core/System.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Effects/ThemeSteps.h"
#include "Factory/BoosterRecipes.h"
#include "Factory/HeroRecipes.h"
#include "Factory/MonsterRecipes.h"
#include "Factory/PlatformRecipes.h"
#include "Recipes/LaserShotRecipes.h"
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
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/original.plist");
        resourceHelper::setThemeFolder("space");
        resourceHelper::loadSpriteSheetToCache("space");
        test::loadBuiltShapes();
        world.makeCurrent();
        configureConstantsForJumpPhysics();
        broadcasts.answer = [this](Message& message) {
            const auto* entity = message.as<MsgWithEntity>();
            if (entity && message.id == Msg_Add_Entity_To_Scene) {
                show(entity->entity);
                scene.addEntityToScene(entity->entity);
            } else if (entity && message.id == Msg_Remove_Entity_From_Scene) {
                scene.removeEntityFromScene(entity->entity);
            } else if (auto* query = message.as<MsgGetSceneEntities>()) {
                query->entities = scene.getActiveEntities();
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

    // One frame as the game scene runs it, with the scroll standing still.
    void frame()
    {
        stepScene();
        stepActions(testing::ReferenceFrame);
        CoreTouch::touches.clear();
        scene.evaluateActiveEntities();
    }
    int runUntil(const std::function<bool()>& done, int limit = FlightFrames)
    {
        for (int i = 1; i <= limit; ++i) {
            frame();
            if (done()) {
                return i;
            }
        }
        return -1;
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
} // namespace
} // namespace kz2

#include "Audio/AudioEngine.h"
#include "Components/Monsters/Walkers.h"
#include "Components/Player/ParabolaShoot.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/ComponentPool.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/SceneMessages.h"
#include "Core/System.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Factory/MonsterRecipes.h"
#include "Recipes/LumberRecipes.h"
#include "Scene/Scheduler.h"

#include "../Components/ObjectsFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string_view>
#include <thread>
#include <vector>

namespace kz2 {
namespace {

using testing::ObjectsTest;

constexpr int FlightFrames = 240; // more than any throw here stays in the air
constexpr float StoneAgeFloor = 11.5f; // the slowest upward throw of the stone-age suit
constexpr float NormalJump = 20.57f; // points a frame at the start of a bounce
constexpr auto SoundsSettle = std::chrono::seconds(3); // of wall time, for short sounds to end

// The stone age's objects from their own recipes in a real physics world, played frame by frame
// through the game's pass table and collision order; the scene adds and removes what they ask for.
class StoneageScenariosTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        // The frames and editor scenes are the world's art; these scenarios watch the play.
        keepReports();
        test::loadBuiltShapes();
        world.makeCurrent();
        broadcasts.answer = [this](Message& message) {
            const auto* entity = message.as<MsgWithEntity>();
            if (entity && message.id == Msg_Add_Entity_To_Scene) {
                show(entity->entity);
                scene.addEntityToScene(entity->entity);
                joined.push_back(entity->entity);
            } else if (entity && message.id == Msg_Remove_Entity_From_Scene) {
                scene.removeEntityFromScene(entity->entity);
            }
        };
    }
    void TearDown() override
    {
        for (const std::string& report : reports) {
            EXPECT_TRUE(isMissingArt(report)) << report;
        }
        CoreTouch::touches.clear();
        if (AudioManager* audio = AudioManager::getInstance()) {
            audio->stopAllEffects();
        }
        scene.destroyAllEntities();
        setActivePhysicsWorld(nullptr);
        ObjectsTest::TearDown();
    }
    static bool isMissingArt(std::string_view text)
    {
        return text.find("no such sprite frame") != std::string_view::npos
            || text.find("no such scene file") != std::string_view::npos;
    }

    // The entity's node and those of its children on the stage, where the layers would hold them.
    void show(EntityId id)
    {
        if (eng::Node* node = nodeOf(id); node && !node->getParent()) {
            stage()->addChild(node);
        }
        for (const EntityId child : Entity::getChildren(id)) {
            show(child);
        }
    }
    EntityId put(EntityId id, eng::Vec2 at)
    {
        nodeOf(id)->setPosition(at);
        show(id);
        addToScene(id);
        return id;
    }

    // One frame as the game scene runs it, with the scroll standing still.
    void frame()
    {
        scene.evaluateActiveEntities();
        Entity::preserveTransform();
        CollisionSystem::preserveTransforms();
        System::performComponentBehaviors();
        world.evaluateCollisions(events);
        orderCollisionEvents(events);
        for (const CollisionEvent& event : events) {
            MsgOnCollision toA(event, event.entityA);
            sendMessage(event.entityA, toA);
            MsgOnCollision toB(event, event.entityB);
            sendMessage(event.entityB, toB);
        }
        events.clear();
        stepActions(testing::ReferenceFrame);
        eng::Director::getInstance()->getScheduler()->update(testing::ReferenceFrame);
        CoreTouch::touches.clear();
        scene.evaluateActiveEntities();
    }
    // Frames until `done`, at most `limit`; how many it took, or -1.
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

    // The hero standing still at `at` in the stone-age suit's throwing shape.
    void throwingHero(eng::Vec2 at)
    {
        hero = makeEntity({}, EntityClass::Player, EntityType::Player);
        createComponent<MonoNodeComponent>(hero)->setNode(eng::Node::create(), false);
        Entity::setIntegerProperty(hero, Key::PlayerCanShoot, 1);
        Entity::setFloatProperty(hero, Key::JumpOffset, NormalJump);
        put(hero, at);
        Globals::setPlayerEntityId(hero);
        auto* shooter = createComponent<ParabolaShootComponent>(hero);
        shooter->setMinVerticalSpeed(StoneAgeFloor);
        shooter->setProjectileFactoryFunction(createAxeProjectile);
        shooter->awake();
    }
    // A tap at `touchX` and the frame that it throws in: the axe it threw.
    EntityId throwAxe(float touchX)
    {
        CoreTouchEvent touch;
        touch.phase = CoreTouchEvent::Began;
        touch.location = {touchX, 500};
        CoreTouch::touches.push_back(touch);
        const std::size_t before = joined.size();
        frame();
        return joined.size() > before ? joined.back() : EntityId {};
    }

    static eng::Vec2 worldOf(EntityId id) { return nodeOf(id)->convertToWorldSpaceAR({}); }
    static std::size_t timers() { return eng::Director::getInstance()->getScheduler()->callbackCount(); }
    // The sounds still playing once the short ones have had their time.
    static std::size_t settledSounds(std::size_t resting)
    {
        const auto until = std::chrono::steady_clock::now() + SoundsSettle;
        while (eng::AudioEngine::playingCount() > resting && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return eng::AudioEngine::playingCount();
    }
    // Sounds played on the dummy device, so that what stays playing can be counted.
    static void hearSounds()
    {
        AudioManager* audio = AudioManager::getInstance();
        (audio ? audio : AudioManager::createInstance())->muted = false;
    }
    static void TearDownTestSuite() { eng::AudioEngine::end(); }

    CollisionSystem world;
    std::vector<CollisionEvent> events;
    std::vector<EntityId> joined; // what came into the scene by message, in order
    EntityId hero;
};

// Thrown from the hero at (200, 200) by a touch at 400, the axe leaves 20 points above it upward at
// the suit's floor speed of 11.5 and sideways at 1.25, four points a frame each, and loses 0.34 of
// its upward speed a frame down to a fall of 6: it passes (250, 620) on its way up, tops out near
// 1021 and comes back down through (500, 620) about 59 frames after the throw, where a monster
// stands that a straight shot toward the touch would pass far to its left. It kills the monster, and
// nothing of the throw or the kill stays.
TEST_F(StoneageScenariosTest, AxeArcsDownOntoAMonsterBesideTheWayKillsItAndLeavesNothingBehind)
{
    hearSounds();
    throwingHero({200, 200});
    const EntityId monster = put(createClassicBlueMonster(), {500, 620});
    // It stands still, so that only the axe's arc decides the hit.
    Entity::removeComponent<LeftRightWalkAndWobbleMotionBehaviorComponent>(monster);
    frame();
    const std::size_t entities = Entity::liveCount();
    const std::size_t callbacks = timers();
    const std::size_t sounds = eng::AudioEngine::playingCount();

    const EntityId axe = throwAxe(400.0f);
    ASSERT_TRUE(Entity::isValid(axe));
    // Each frame it goes 5 points sideways and 1.36 points less far up than the frame before, until it
    // falls 24 points a frame.
    eng::Vec2 last = worldOf(axe);
    eng::Vec2 step {5.0f, 46.0f};
    float highest = last.y;
    const int frames = runUntil([&] {
        if (!Entity::isValid(axe)) {
            return true;
        }
        const eng::Vec2 now = worldOf(axe);
        step.y = std::max(step.y - 1.36f, -24.0f);
        EXPECT_NEAR(now.x - last.x, step.x, 0.01f);
        EXPECT_NEAR(now.y - last.y, step.y, 0.01f);
        highest = std::max(highest, now.y);
        last = now;
        return false;
    });
    ASSERT_GT(frames, 0) << "the axe flew on; it was last at " << last.x << ", " << last.y;
    EXPECT_NEAR(frames, 58, 3) << "on its way down";
    EXPECT_LT(step.y, 0.0f) << "falling";
    EXPECT_NEAR(highest, 1021.0f, 4.0f) << "over its apex";
    EXPECT_NEAR(last.x, 500.0f, 30.0f);
    EXPECT_EQ(broadcasts.count(Msg_Monster_Killed), 1);
    EXPECT_GT(runUntil([&] { return !Entity::isValid(monster); }), 0) << "the monster is gone";

    // The puff plays out; then only the monster and its axe are gone.
    runUntil([] { return false; }, 120);
    EXPECT_EQ(Entity::liveCount(), entities - 1);
    EXPECT_EQ(timers(), callbacks) << "stray timers";
    EXPECT_LE(settledSounds(sounds), sounds) << "stray sounds";
}

} // namespace
} // namespace kz2

#include "Audio/AudioEngine.h"
#include "Components/Monsters/StoneageCreatures.h"
#include "Components/Monsters/Walkers.h"
#include "Components/Player/HeroShapes.h"
#include "Components/Player/ParabolaShoot.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/SceneMessages.h"
#include "Core/System.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Factory/MonsterRecipes.h"
#include "Factory/PlatformRecipes.h"
#include "Recipes/LumberRecipes.h"
#include "Recipes/StoneageRecipes.h"
#include "Scene/Scheduler.h"

#include "../Components/ObjectsFixture.h"
#include "../Components/Platforms/HeardMessages.h"
#include "../Components/SceneObjects.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace kz2 {
namespace {

using testing::HeardMessagesComponent;
using testing::SceneObjectsTest;

constexpr int FlightFrames = 240; // more than any throw here stays in the air
constexpr float StoneAgeFloor = 11.5f; // the slowest upward throw of the stone-age suit
constexpr float NormalJump = 20.57f; // points a frame at the start of a bounce
constexpr auto SoundsSettle = std::chrono::seconds(3); // of wall time, for short sounds to end
constexpr float PointsPerMetre = 32.0f;
constexpr float WalkFrames = 200; // more than a triceratops takes to walk its way
constexpr float SlabTop = 12.0f; // points from a static platform's middle up to its slab's top

// The stone age's objects from their own recipes in a real physics world, played frame by frame
// through the game's pass table and collision order; the scene adds and removes what they ask for.
class StoneageScenariosTest : public SceneObjectsTest {
protected:
    void SetUp() override
    {
        SceneObjectsTest::SetUp();
        // The world's frames, so that each creature stands where its platform's art puts it.
        for (const char* sheet : {"res/original.plist", "res/stoneage.plist", "res/stoneage-objects.plist"}) {
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        test::loadBuiltShapes();
        world.makeCurrent();
        broadcasts.answer = [this](Message& message) {
            if (followSceneMembership(message)) {
                return;
            }
            if (auto* query = message.as<MsgGetNode>(); query && message.id == Msg_Get_Shake_Node) {
                ++shakeQueries;
                query->node = query->index >= 0 && query->index < 2 ? cameras[query->index].get() : nullptr;
            }
        };
    }
    void TearDown() override
    {
        CoreTouch::touches.clear();
        if (AudioManager* audio = AudioManager::getInstance()) {
            audio->stopAllEffects();
        }
        scene.destroyAllEntities();
        setActivePhysicsWorld(nullptr);
        SceneObjectsTest::TearDown();
    }

    // One frame as the game scene runs it, with the scroll standing still.
    void frame()
    {
        stepScene();
        stepActions(testing::ReferenceFrame);
        eng::Director::getInstance()->getScheduler()->update(testing::ReferenceFrame);
        CoreTouch::touches.clear();
        scene.evaluateActiveEntities();
    }
    // Frames until `done`, at most `limit`; how many it took, or -1.
    int runUntil(const std::function<bool()>& done, int limit = FlightFrames)
    {
        return runFramesUntil([this] { frame(); }, done, limit);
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

    // The hero standing on a static platform at `at` with its body over the built hero shape; it
    // hears what is sent to it.
    EntityId heroOnAPlatform(eng::Vec2 at)
    {
        put(createStaticPlatform(), at);
        hero = makeEntity({}, EntityClass::Player, EntityType::Player);
        createComponent<MonoNodeComponent>(hero)->setNode(eng::Node::create(), false);
        createComponent<PhysicsComponent>(hero)->configureForCollisions(
            heroShapes::PlayerBody, CollisionType::Dynamic, false, false, false);
        createComponent<HeardMessagesComponent>(hero);
        put(hero, at + eng::Vec2 {0, HeroAbovePlatform});
        Globals::setPlayerEntityId(hero);
        return hero;
    }
    int knockOuts() const
    {
        return Entity::getComponent<HeardMessagesComponent>(hero)->count(Msg_Knock_Out_Player);
    }
    static b2Body* wheelBody(EntityId wheel)
    {
        const auto* own = Entity::getComponent<StoneWheelComponent>(wheel);
        const auto* body = own ? ComponentAllocator<PhysicsComponent>::get(own->physicsComponent) : nullptr;
        return body ? body->getBody() : nullptr;
    }
    // The two cameras that the game scene shakes, on the stage.
    void shakeableCameras()
    {
        for (eng::RefPtr<eng::Node>& camera : cameras) {
            camera = eng::Node::create();
            stage()->addChild(camera.get());
        }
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

    static constexpr float HeroAbovePlatform = 60.0f; // points from the platform's middle to the hero's

    std::array<eng::RefPtr<eng::Node>, 2> cameras;
    int shakeQueries = 0;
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

// A wheel let go over a hero standing on a platform falls through it, touching it on the way. Let go
// from just above its resting place on the slab, it touches the hero at a walk and stays; let go from
// 40 points higher it meets the hero at about 12 metres a second, still too slow; from 90 points at
// about 18, and from 250 at about 29, faster than the 15 that knocks the hero out.
TEST_F(StoneageScenariosTest, AWheelKnocksOutAHeroItFallsOnFastButNotOneItRollsAgainst)
{
    struct Case {
        float drop; // points above the wheel's resting place on the slab
        bool knocksOut;
    };
    for (const Case c : {Case {2, false}, Case {40, false}, Case {90, true}, Case {250, true}}) {
        heroOnAPlatform({320, 200});
        const float resting = 200.0f + SlabTop + 34.0f;
        const EntityId wheel = put(createStoneWheel(), {320, resting + c.drop});
        float fastest = 0.0f;
        bool touched = false;
        runUntil(
            [&] {
                const auto* own = Entity::getComponent<StoneWheelComponent>(wheel);
                touched = touched || std::ranges::count(own->contacts, hero) > 0;
                fastest = std::max(fastest, -wheelBody(wheel)->GetLinearVelocity().y);
                return false;
            },
            90);
        EXPECT_TRUE(touched) << c.drop;
        EXPECT_NEAR(worldOf(wheel).y, resting, 3.0f) << c.drop << ": it came to rest on the slab";
        EXPECT_EQ(knockOuts() > 0, c.knocksOut) << c.drop << ": fastest " << fastest << " m/s";
        EXPECT_NEAR(fastest, std::sqrt(2.0f * 60.0f * c.drop / PointsPerMetre), 2.0f) << c.drop;
        scene.destroyAllEntities();
        frame();
    }
}

// A triceratops walks once toward the screen's middle along its platform and shoulders the wheel
// that lies in its way: the wheel spins away from it, rolls off the platform's end and falls.
TEST_F(StoneageScenariosTest, ATriceratopsPushesAWheelOffItsPlatformAwayFromItself)
{
    struct Case {
        float platformX;
        float side; // +1: the triceratops walks right, the wheel lies right of it
    };
    for (const Case c : {Case {160, 1}, Case {480, -1}}) {
        const EntityId platform = put(createTriceratopOnPlatform(), {c.platformX, 300});
        const EntityId wheel = put(createStoneWheel(), {c.platformX + 30.0f * c.side, 300 + SlabTop + 36.0f});
        float spin = 0.0f;
        const int frames = runUntil(
            [&] {
                const b2Body* body = wheelBody(wheel);
                spin = std::fabs(body->GetAngularVelocity()) > std::fabs(spin) ? body->GetAngularVelocity()
                                                                               : spin;
                return worldOf(wheel).y < 200.0f;
            },
            WalkFrames * 2);
        EXPECT_GT(frames, 0) << c.platformX << ": the wheel stayed on the platform";
        EXPECT_LT(spin * c.side, 0.0f) << c.platformX << ": clockwise rolls right";
        EXPECT_GT((worldOf(wheel).x - c.platformX) * c.side, 58.0f)
            << c.platformX << ": off the platform's end";
        EXPECT_TRUE(Entity::isValid(platform));
        scene.destroyAllEntities();
        frame();
    }
}

// A T-rex on its ledge stamps each leg in turn, once every 48 of its timeline's frames at 0.95 of
// the game's pace, and each stomp shakes both cameras; a free-standing one stamps as well but shakes
// nothing.
TEST_F(StoneageScenariosTest, ATRexOnItsLedgeShakesTheScreenAtEachStompAndAFreeStandingOneDoesNot)
{
    struct Case {
        EntityId (*recipe)();
        bool shakes;
    };
    for (const Case c : {Case {createTRexOnStaticPlatform, true}, Case {createStaticTRex, false}}) {
        shakeableCameras();
        shakeQueries = 0;
        put(c.recipe(), {320, 400});
        int shaken = 0;
        bool wasShaking = false;
        runUntil(
            [&] {
                const bool shaking = cameras[0]->getNumberOfRunningActionsByTag(scareShakeActionTag) > 0
                    && cameras[1]->getNumberOfRunningActionsByTag(scareShakeActionTag) > 0;
                shaken += shaking && !wasShaking ? 1 : 0;
                wasShaking = shaking;
                return false;
            },
            190);
        // 190 frames at 0.95 cover 180 of the timeline's frames: stomps at 24, 72, 120 and 168.
        EXPECT_EQ(shaken, c.shakes ? 4 : 0) << c.shakes;
        EXPECT_EQ(shakeQueries, c.shakes ? 8 : 0) << c.shakes;
        for (const eng::RefPtr<eng::Node>& camera : cameras) {
            EXPECT_NEAR(camera->getPositionX(), 0.0f, 0.5f) << "every shake comes back";
            EXPECT_NEAR(camera->getPositionY(), 0.0f, 0.5f) << "every shake comes back";
        }
        scene.destroyAllEntities();
        frame();
    }
}

} // namespace
} // namespace kz2

/*
 * Gives the hero tests a small world that they step by hand. The fixture loads collision shapes
 * once per suite, and for each test it fills the sprite and texture caches, fixes the clock at 60
 * frames a second and installs its own collision system, notification centre and scene as the
 * current ones. A test adds the hero and other bodies, then calls frame() to move time on and
 * deliver contacts. Much of this state is global, so TearDown has to undo what SetUp installed, or
 * it would leak into the next test.
 */
#pragma once

#include "../../Core/Physics/PhysicsTestShapes.h"
#include "Actions/ActionManager.h"
#include "Components/Player/HeroShapes.h"
#include "Components/Player/JumpModel.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Physics/PhysicsShapeCache.h"
#include "Core/Scene.h"
#include "Core/System.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/HeroRecipes.h"
#include "Platform/AudioManager.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Render/Texture2D.h"
#include "Render/TextureCache.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Scene/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace kz2::testing {

inline constexpr float ReferenceFrame = 1.0f / 60.0f; // seconds
// The default art that the hero opens: its suit, the suit change, the knock-out stars and the trail.
inline const std::vector<std::string> HeroFrames {"original/left.png", "original/left-odskok.png",
    "original/puca.png", "original/puca-odskok.png", "original/njuska.png", "original/stars-01.png",
    "original/stars-02.png", "original/stars-03.png", "original/transition/change-suit-trans-01.png",
    "original/transition/change-suit-trans-02.png", "original/transition/change-suit-trans-03.png",
    "original/transition/change-suit-trans-04.png", "original/transition/change-suit-trans-05.png",
    "original/transition/change-suit-trans-06.png", "original/falling/fall_0001.png",
    "original/falling/fall_0002.png", "original/falling/fall_0003.png"};
inline constexpr const char* TrailImage = "res/trails/tria.png";

// These hash the same strings that name the two monster shapes in SetUpTestSuite; addBody takes
// the hash, so a renamed shape must change in both places.
inline const std::uint64_t TestMonsterHead = sdbm("testMonsterHead");
inline const std::uint64_t TestMonsterBody = sdbm("testMonsterBody");

// A scene that only holds entities; the tests run its frame themselves.
class HeroScene : public Scene {
public:
    // The update and load hooks below are empty, so entities advance only when a test calls
    // frame().
    HeroScene() { setSceneNode(eng::Node::create()); }
    void update() override { }
    void load() override { }
    void unload() override { }
    bool isLoaded() override { return true; }
};

// Hears every broadcast.
class HeroBroadcasts : public MessageHandler {
public:
    // Keeps just the id of each message, in order of arrival; a message's contents can't be
    // checked afterwards.
    void handleMessage(Message& message) override { ids.push_back(message.id); }
    std::size_t count(std::int32_t id) const
    {
        return static_cast<std::size_t>(std::count(ids.begin(), ids.end(), id));
    }
    std::vector<std::int32_t> ids;
};

// The hero in a stepped world: its bodies over our hero shapes (thin feet 54 points below its
// centre, the band just above them), a platform top and a monster, at the
// design size and the reference frame rate; reports fail the test.
class HeroWorld : public ::testing::Test {
protected:
    // Runs once for each suite built on this fixture, and the shapes pointer is shared by them
    // all, so each suite fills it here and empties it in TearDownTestSuite.
    static void SetUpTestSuite()
    {
        // The two hex numbers of a fixture are its collision bits and the bits it accepts, and a
        // pair touches only if both sides accept each other. So the feet meet platform tops and
        // monster heads, the band above them meets platform tops only, and the hero's body box
        // meets the monster's body but not its head.
        shapes = std::make_unique<ShapeFile>("hero",
            eng::ValueMap {
                {"playerFeetShape",
                    body(
                        {polygonFixture({{{-13, -56}, {13, -56}, {13, -52}, {-13, -52}}}, 0x2, 0x8 | 0x10)})},
                {"playerSecondShape",
                    body({polygonFixture({{{-17, -50}, {17, -50}, {17, -44}, {-17, -44}}}, 0x2, 0x8)})},
                {"playerBodyShape", body({boxFixture(30, 30, 0x1, 0x10)})},
                {"platformTopShape", body({boxFixture(58, 3, 0x8, 0x2)})},
                {"testMonsterHead", body({boxFixture(30, 4, 0x10, 0x2)})},
                {"testMonsterBody", body({boxFixture(30, 20, 0x10, 0x1)})},
            });
        physics::PhysicsShapeCache::getInstance().addShapesWithFile(shapes->path());
    }
    static void TearDownTestSuite()
    {
        physics::PhysicsShapeCache::getInstance().reset();
        shapes.reset();
    }
    void SetUp() override
    {
        auto* director = eng::Director::getInstance();
        director->setDesignResolutionSize({640, 960});
        director->setFrameSize({640, 960});
        // Sets the jump speeds and gravity that the tests read from Globals, so it has to come
        // before a hero is created.
        configureConstantsForJumpPhysics();
        for (const std::string& name : HeroFrames) {
            // The frames have a size but no texture: enough for lookups by name, with no image
            // files to load.
            eng::SpriteFrameCache::getInstance()->addSpriteFrame(
                eng::SpriteFrame::createWithTexture(nullptr, {0, 0, 124, 120}), name);
        }
        // Four by four pixels of four bytes each, 64 bytes in all, stand in for the trail image
        // under its real name.
        const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
        eng::TextureCache::getInstance()->addTexture(
            eng::Texture2D::createWithPixels(white.data(), 4, 4, false), TrailImage);
        setFrameRate(60.0f);
        CoreAccel::accelX = 0.0;
        CoreTouch::touches.clear();
        // The world, the centre and the scene become current before a test can create entities, so
        // that components find them from the start. The broadcast handler joins here too and
        // therefore hears what hero creation sends.
        world.makeCurrent();
        setGlobalNotificationCenter(&centre);
        centre.registerHandler(&broadcasts);
        Globals::setActiveScene(&scene);
        reports = std::make_unique<ReportLog>();
        // Sounds are heard elsewhere; here they would only report the files that tests lack.
        if (AudioManager* audio = AudioManager::getInstance()) {
            // Remembers the earlier setting while muting, so TearDown can put it back for tests
            // outside this fixture.
            wasMuted = std::exchange(audio->muted, true);
        }
    }
    void TearDown() override
    {
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty list. The check comes before the clean-up below, which therefore can't fail a test
        // through its own reports.
        EXPECT_TRUE(reports->lines.empty()) << reports->lines.front();
        reports.reset();
        if (AudioManager* audio = AudioManager::getInstance()) {
            audio->muted = wasMuted;
        }
        // Entities go while the scene, the centre and the collision world are still current, since
        // their components may use them on the way out.
        scene.destroyAllEntities();
        Entity::clear();
        Globals::setActiveScene(nullptr);
        Globals::setPlayerEntityId(EntityId::invalid());
        centre.unregisterHandler(&broadcasts);
        setGlobalNotificationCenter(nullptr);
        CoreTime::reset();
        CoreTouch::touches.clear();
        CoreAccel::accelX = 0.0;
        for (const std::string& name : HeroFrames) {
            eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName(name);
        }
        eng::TextureCache::getInstance()->removeTextureForKey(TrailImage);
    }

    // Every frame of the clock lasts 1/fps seconds from now on.
    static void setFrameRate(float fps)
    {
        CoreTime::reset();
        // Feeds the same length as many times as the clock averages over, so no older frame is
        // left in the average. At 30 frames a second each entry is 1/30 s.
        for (int i = 0; i < CoreTime::AveragedFrames; ++i) {
            CoreTime::update(1.0f / fps);
        }
    }

    EntityId addHero(eng::Vec2 at)
    {
        // The hero is placed before it joins the scene, so it doesn't start at the origin and jump
        // from there. Leave to shoot is granted last, so it holds whatever joining the scene did.
        hero = createPlayer();
        Globals::setPlayerEntityId(hero);
        node(hero).setPosition(at);
        add(hero);
        Entity::setBoolProperty(hero, Key::PlayerCanShoot, true);
        return hero;
    }
    // Type, class and position are set before the physics component exists and before the entity
    // joins the scene, so both start from final values.
    EntityId addBody(std::uint64_t shape, eng::Vec2 at, std::int32_t type, std::int32_t entityClass)
    {
        const EntityId id = Entity::create();
        Entity::setIntegerProperty(id, Key::Type, type);
        Entity::setIntegerProperty(id, Key::Class, entityClass);
        node(id).setPosition(at);
        auto* physics = createComponent<PhysicsComponent>(id);
        physics->configureForCollisions(shape, CollisionType::Kinematic, false, false, false);
        add(id);
        return id;
    }
    void add(EntityId id)
    {
        scene.addEntityToScene(id);
        // Makes the new entity active at once; frame() does not do this itself.
        scene.evaluateActiveEntities();
    }

    // One frame as the game scene runs it: snapshot, behaviours, physics and the contacts delivered
    // to both sides.
    void frame()
    {
        // Passing the current length back in keeps the frame rate chosen by setFrameRate.
        CoreTime::update(CoreTime::deltaTime);
        // Both snapshots must come before the behaviours move anything, as they hold the positions
        // from which this frame's motion starts.
        Entity::preserveTransform();
        CollisionSystem::preserveTransforms();
        System::performComponentBehaviors();
        // The list holds one frame's contacts only; a test that needs older ones must copy them.
        events.clear();
        world.evaluateCollisions(events, CoreTime::deltaTime);
        orderCollisionEvents(events);
        // Each contact is sent twice, first to side A and then to side B, and each message names
        // its receiver.
        for (const CollisionEvent& event : events) {
            MsgOnCollision toA(event, event.entityA);
            sendMessage(event.entityA, toA);
            MsgOnCollision toB(event, event.entityB);
            sendMessage(event.entityB, toB);
        }
    }

    static eng::Node& node(EntityId id) { return *Entity::getTransform(id)->getNode(); }

    // Puts the node into a running engine scene, where actions play as the frames step them.
    void stage(eng::Node& child)
    {
        // The scene is made on first use and shared by later calls. One turn of the main loop lets
        // the director switch to it before children are added.
        if (!_stage) {
            auto* director = eng::Director::getInstance();
            _stage = eng::Scene::create();
            director->runWithScene(_stage.get());
            director->mainLoop(ReferenceFrame);
        }
        _stage->addChild(&child);
    }
    // Actions advance only through this call, as frame() leaves them alone.
    static void stepActions() { eng::Director::getInstance()->getActionManager()->update(ReferenceFrame); }
    float jumpOffset() const { return Entity::getFloatProperty(hero, Key::JumpOffset); }

    static inline std::unique_ptr<ShapeFile> shapes;
    CollisionSystem world;
    NotificationCenter centre;
    HeroBroadcasts broadcasts;
    HeroScene scene;
    EntityId hero;
    std::vector<CollisionEvent> events;
    std::unique_ptr<ReportLog> reports;
    bool wasMuted = false;

private:
    eng::RefPtr<eng::Scene> _stage;
};

} // namespace kz2::testing

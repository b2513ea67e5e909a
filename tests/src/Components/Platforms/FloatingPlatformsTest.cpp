/*
 * Drives platforms with Box2D bodies, and helpers that place an entity, through their messages and
 * per-frame calls. One platform floats without gravity and is pushed, another drops when its
 * balloon goes. The shapes are loaded once for the suite, while each test has its own collision
 * world and tuning table. Velocities are read straight after a call, without stepping the world,
 * so a push has to show at once.
 */
#include "Components/Platforms/EntityPlacement.h"
#include "Components/Platforms/LandingEffects.h"
#include "Components/Platforms/PlatformRoped.h"
#include "Components/Platforms/ZeroGravityPlatform.h"

#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/TuningHook.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "kz2/ShapeNames.h"

#include "../../Core/Physics/PhysicsTestShapes.h"
#include "../ObjectsFixture.h"

#include <map>
#include <string>

namespace kz2 {
namespace {

using testing::ObjectsTest;

// Platforms whose bodies float or fall: a physics world, their shapes and a tuning table.
class FloatingPlatformsTest : public ObjectsTest {
protected:
    static void SetUpTestSuite()
    {
        using testing::body;
        using testing::boxFixture;
        shapeFile = std::make_unique<testing::ShapeFile>("floating",
            eng::ValueMap {{"spacePlatformBodyShape", body({boxFixture(58, 15)})},
                {"platformTopShape", body({boxFixture(58, 3)})},
                {"fallingPlatformShape", body({boxFixture(58, 15)})}});
        physics::PhysicsShapeCache::getInstance().addShapesWithFile(shapeFile->path());
    }
    static void TearDownTestSuite()
    {
        physics::PhysicsShapeCache::getInstance().reset();
        shapeFile.reset();
    }
    // Kept for the whole suite and released only after the shape cache has been reset.
    static inline std::unique_ptr<testing::ShapeFile> shapeFile;

    void SetUp() override
    {
        ObjectsTest::SetUp();
        // A Box2D body is created by a world, so one must be current before a test configures its
        // first PhysicsComponent.
        world.makeCurrent();
        // An unknown key reads as 0, so a test can switch a push off by erasing its entry. The
        // reader holds this fixture's address, which is why TearDown has to unset it.
        TuningHook::setReader([this](std::string_view key) {
            const auto found = tuning.find(std::string(key));
            return found == tuning.end() ? 0.0f : found->second;
        });
        hero = makeEntity({300, 500}, EntityClass::Player, EntityType::Player);
        Globals::setPlayerEntityId(hero);
    }
    void TearDown() override
    {
        TuningHook::setReader(nullptr);
        ObjectsTest::TearDown();
    }
    EntityId floatingAt(eng::Vec2 at)
    {
        const EntityId platform = makeEntity(at, EntityClass::Platform, EntityType::StaticPlatform);
        createComponent<PhysicsComponent>(platform)->configureForCollisions(
            shapes::platformTopShape, CollisionType::Static, false, false, false);
        auto* floating = createComponent<PhysicsComponent>(platform);
        floating->configureForCollisions(
            shapes::spacePlatformBodyShape, CollisionType::Dynamic, false, true, false);
        // Gravity would otherwise pull the dynamic body down as soon as the world is stepped; the
        // pushes alone are meant to move it.
        floating->getBody()->SetGravityScale(0);
        createComponent<ZeroGravityPlatformBehaviorComponent>(platform);
        addToScene(platform);
        return platform;
    }
    static b2Body& floatingBody(EntityId platform)
    {
        // The entity has two physics components of one type, a static top and the floating body,
        // and the shape hash tells them apart. If neither matches, the exception ends the test.
        for (Component* component : Entity::getComponents(platform, PhysicsComponent::TypeId)) {
            auto* physics = static_cast<PhysicsComponent*>(component);
            if (physics->getShapeHash() == shapes::spacePlatformBodyShape) {
                return *physics->getBody();
            }
        }
        throw std::logic_error("no floating body");
    }
    static void update(EntityId platform)
    {
        Entity::getComponent<ZeroGravityPlatformBehaviorComponent>(platform)->updateSceneVisibility();
    }

    CollisionSystem world;
    std::map<std::string, float> tuning {{"spaceStartImpulseX", 3}, {"spaceStartImpulseY", 3},
        {"spacePushDownImpulseCoeff", 0.5f}, {"spacePushDownLinearDamping", 2}};
    EntityId hero;
};

TEST_F(FloatingPlatformsTest, AFloatingPlatformIsPushedOnceWhenItComesIntoView)
{
    const EntityId platform = floatingAt({300, 960});
    // The limit itself is out of view: at height 960 nothing happens, one point lower the push
    // comes.
    update(platform);
    EXPECT_FALSE(Entity::getComponent<ZeroGravityPlatformBehaviorComponent>(platform)->startImpulseGiven());

    nodeOf(platform)->setPosition({300, 959});
    update(platform);
    const b2Vec2 drift = floatingBody(platform).GetLinearVelocity();
    EXPECT_GT(drift.Length(), 0);
    // Out of view and back: no second push.
    floatingBody(platform).SetLinearVelocity({0, 0});
    nodeOf(platform)->setPosition({300, 2000});
    update(platform);
    nodeOf(platform)->setPosition({300, 400});
    update(platform);
    EXPECT_EQ(floatingBody(platform).GetLinearVelocity().Length(), 0);
}

TEST_F(FloatingPlatformsTest, ABounceDampsThePlatformAndPushesItDownTheHerosWay)
{
    // Both start impulses now read 0, so the velocity checked after the landing comes from the
    // landing alone.
    tuning.erase("spaceStartImpulseX");
    tuning.erase("spaceStartImpulseY");
    const EntityId platform = floatingAt({300, 400});
    update(platform);
    EXPECT_EQ(floatingBody(platform).GetLinearVelocity().Length(), 0) << "no start push without tuning";

    Entity::setIntegerProperty(hero, Key::MovingDirection, -1);
    Entity::setFloatProperty(hero, Key::JumpOffset, 20);
    Message landing(Msg_Jumped_On);
    sendMessage(platform, landing);
    const b2Vec2 pushed = floatingBody(platform).GetLinearVelocity();
    EXPECT_LT(pushed.y, 0);
    EXPECT_LE(pushed.x, 0);
    EXPECT_FLOAT_EQ(floatingBody(platform).GetLinearDamping(), 2);

    // A hero without a direction pushes straight down.
    Entity::setIntegerProperty(hero, Key::MovingDirection, 0);
    // Clearing the velocity keeps the earlier push out of the reading. Unlike the start push, this
    // one is given again on a further landing.
    floatingBody(platform).SetLinearVelocity({0, 0});
    sendMessage(platform, landing);
    EXPECT_EQ(floatingBody(platform).GetLinearVelocity().x, 0);
    EXPECT_LT(floatingBody(platform).GetLinearVelocity().y, 0);
}

TEST_F(FloatingPlatformsTest, ATiedPlatformDropsOnceHalfASecondAfterItsBalloonGoes)
{
    const EntityId platform = makeEntity({300, 400}, EntityClass::Platform, EntityType::StaticPlatform);
    createComponent<PhysicsComponent>(platform)->configureForCollisions(
        shapes::platformTopShape, CollisionType::Static, false, false, false);
    createComponent<PlatformWiggleComponent>(platform);
    const EntityId balloon = makeEntity({300, 600});
    const EntityId string = makeEntity({300, 500});
    auto* roped = createComponent<PlatformRopedComponent>(platform);
    roped->_tiedEntity = balloon;
    roped->_ropeEntity = string;
    stage()->addChild(nodeOf(platform));
    addToScene(platform);
    std::vector<EntityId> removed;
    // The drop announces the string's removal by broadcast. Collecting these messages shows which
    // entity goes and how often.
    broadcasts.answer = [&](Message& message) {
        if (const auto* gone = message.as<MsgWithEntity>();
            gone && message.id == Msg_Remove_Entity_From_Scene) {
            removed.push_back(gone->entity);
        }
    };

    MsgWithEntity other(Msg_Remove_Entity_From_Scene, string);
    sendMessage(platform, other);
    MsgWithEntity balloonGone(Msg_Remove_Entity_From_Scene, balloon);
    sendMessage(platform, balloonGone);
    // 0.3 of the 0.5 seconds pass. A wait begun by the second report would end at 0.3 + 0.5 = 0.8,
    // within the next step as well, and a second drop would then list the string twice.
    stepActions(0.3f);
    // The balloon is reported gone again while the first drop waits.
    sendMessage(platform, balloonGone);
    EXPECT_FALSE(Entity::getComponent<PlatformRopedComponent>(platform)->hasDropped());
    stepActions(0.5f);

    ASSERT_TRUE(Entity::getComponent<PlatformRopedComponent>(platform)->hasDropped());
    EXPECT_EQ(removed, std::vector<EntityId> {string});
    const auto bodies = Entity::getComponents(platform, PhysicsComponent::TypeId);
    // The drop replaces the static top by a falling body, so one physics component is left. It
    // also switches the sway off.
    ASSERT_EQ(bodies.size(), 1u);
    const auto* falling = static_cast<PhysicsComponent*>(bodies.front());
    EXPECT_EQ(falling->getShapeHash(), shapes::fallingPlatformShape);
    EXPECT_FLOAT_EQ(falling->getBody()->GetGravityScale(), 4);
    EXPECT_FALSE(Entity::getComponent<PlatformWiggleComponent>(platform)->_wiggleEnabled);
}

TEST_F(FloatingPlatformsTest, AFollowerKeepsItsOffsetUntilStoppedAndPlacersActOnce)
{
    const EntityId host = makeEntity({200, 300});
    const EntityId follower = makeEntity({0, 0});
    auto* mirror = createComponent<MirrorPositionBehaviorComponent>(follower);
    // Offset and host are set before the entity joins the scene, because it takes its place on
    // entry, before a frame is run: 200 + 10 and 300 + 98.
    mirror->mirrorOffset = {10, 98};
    mirror->setEntityToMirror(host);
    addToScene(follower);
    EXPECT_EQ(nodeOf(follower)->getPosition(), (eng::Vec2 {210, 398}));

    nodeOf(host)->setPosition({250, 320});
    mirror = Entity::getComponent<MirrorPositionBehaviorComponent>(follower);
    // An inactive follower holds its last place while the host moves on. Once active it catches up
    // in one call: 250 + 10 and 320 + 98.
    mirror->setActive(false);
    mirror->performBehavior();
    EXPECT_EQ(nodeOf(follower)->getPosition(), (eng::Vec2 {210, 398}));
    mirror->setActive(true);
    mirror->performBehavior();
    EXPECT_EQ(nodeOf(follower)->getPosition(), (eng::Vec2 {260, 418}));
    // The host is given as an entity id. Once that entity is destroyed, the follower stays where
    // it last stood.
    Entity::destroy(host);
    mirror->performBehavior();
    EXPECT_EQ(nodeOf(follower)->getPosition(), (eng::Vec2 {260, 418}));

    const EntityId centred = makeEntity({10, 300});
    // Despite the name it is x that changes, from 10 to 320; the height stays 300.
    createComponent<SetEntityPositionCentredVerticallyAtAwakeComponent>(centred);
    addToScene(centred);
    EXPECT_EQ(nodeOf(centred)->getPosition(), (eng::Vec2 {320, 300}));
}

} // namespace
} // namespace kz2

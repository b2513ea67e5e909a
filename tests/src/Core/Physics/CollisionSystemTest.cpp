/*
 * Runs CollisionSystem on real physics bodies and checks the events it reports, the messages made
 * from them and the way nodes and bodies follow each other. The shapes come from one temporary
 * file loaded for the whole suite, while the system and its world are new for each test. A test
 * makes entities, moves their nodes and calls frame(), which leaves its events in a member for the
 * assertions and for deliver(). Ordinary contacts carry a contact state; those of precise bodies
 * carry a time-of-impact state instead. The system must be current before components are
 * configured, since their bodies go into the active world.
 */
#include "Core/Physics/CollisionSystem.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/MonoNodeComponent.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Physics/PhysicsShapeCache.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "PhysicsTestShapes.h"
#include "Scene/Node.h"

#include <gtest/gtest.h>

#include <set>

namespace kz2 {
namespace {

using testing::body;
using testing::boxFixture;
using testing::polygonFixture;

constexpr float FrameTime = 1.0f / 60.0f; // seconds
// Each category has its own bit, so a fixture's mask can admit one and shut out another.
constexpr std::uint16_t BlockCategory = 0x1;
constexpr std::uint16_t PlatformCategory = 0x2;
constexpr std::uint16_t FeetCategory = 0x4;
// These hashes must be made from the same names as the keys of the shape file below, or the lookup
// finds no shape.
const std::uint64_t Block = sdbm("testBlock");
const std::uint64_t Platform = sdbm("testPlatform");
const std::uint64_t Feet = sdbm("testFeet");
const std::uint64_t BlindFeet = sdbm("testBlindFeet");
const std::uint64_t Wedge = sdbm("testWedge");

class CollisionRecorder : public ComponentType<CollisionRecorder, "CollisionRecorder"> {
public:
    void handleMessage(Message& message) override
    {
        // Messages of another kind give null here and are ignored. The message is copied because
        // deliver() builds it on the stack.
        if (const auto* collision = message.as<MsgOnCollision>()) {
            seen.push_back(*collision);
        }
    }
    std::vector<MsgOnCollision> seen;
};

class CollisionSystemTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Sizes are half extents in points: the block is 32 by 32, the platform 128 by 4 and the
        // feet 16 by 8. The blind feet differ from the feet only in their mask, which admits the
        // block's category.
        shapes = std::make_unique<testing::ShapeFile>("collisions",
            eng::ValueMap {
                {"testBlock", body({boxFixture(16, 16, BlockCategory)})},
                {"testPlatform", body({boxFixture(64, 2, PlatformCategory)})},
                {"testFeet", body({boxFixture(8, 4, FeetCategory)})},
                {"testBlindFeet", body({boxFixture(8, 4, FeetCategory, BlockCategory)})},
                {"testWedge", body({polygonFixture({{{0, 0}, {30, 0}, {0, 10}}})})},
            });
        physics::PhysicsShapeCache::getInstance().addShapesWithFile(shapes->path());
    }
    static void TearDownTestSuite()
    {
        // The cache is a singleton, so these shapes would otherwise stay loaded for the suites
        // that follow.
        physics::PhysicsShapeCache::getInstance().reset();
        shapes.reset();
    }
    // Runs before a test body makes components, so that their bodies are created in this fixture's
    // world.
    void SetUp() override { system.makeCurrent(); }
    // Runs while the system member still exists, so components are cleared before their world is
    // destroyed. The step count is static and must be put back for the next test.
    void TearDown() override
    {
        Entity::clear();
        CollisionSystem::_numSteps = 1;
    }

    // Components move when their pool is walked, so tests keep entity ids, as the game does.
    struct Made {
        EntityId entity;
        // Looks the component up on each call. A pointer taken before a frame must not be used
        // after it.
        PhysicsComponent* physics() const { return Entity::getComponent<PhysicsComponent>(entity); }
    };

    Made make(std::uint64_t shape, std::int32_t type, eng::Vec2 at, bool precise = false, bool driven = false,
        std::int32_t entityClass = 0)
    {
        const EntityId entity = Entity::create();
        // This places the node only. The body takes over the position when a frame copies
        // transforms.
        Entity::getTransform(entity)->getNode()->setPosition(at);
        // The class decides which side of an event comes first once the events are ordered.
        Entity::setIntegerProperty(entity, Key::Class, entityClass);
        // Needed for recorder(), which dereferences the lookup without a check.
        createComponent<CollisionRecorder>(entity);
        auto* physics = createComponent<PhysicsComponent>(entity);
        physics->configureForCollisions(shape, type, precise, driven, false);
        return {entity};
    }

    static CollisionRecorder& recorder(EntityId entity)
    {
        return *Entity::getComponent<CollisionRecorder>(entity);
    }
    static eng::Node& node(EntityId entity) { return *Entity::getTransform(entity)->getNode(); }

    std::vector<CollisionEvent> frame()
    {
        events.clear();
        // Recorded before evaluation, so that a precise body's sweep has a starting place. A test
        // that moves a node and wants the older start calls evaluateCollisions directly.
        CollisionSystem::preserveTransforms();
        system.evaluateCollisions(events, FrameTime);
        // The caller gets a copy for counting; the member keeps the events for inspection and for
        // deliver().
        return events;
    }

    // What the game scene does with a frame's events.
    void deliver()
    {
        // Sorts the member in place and may swap the sides of an event, so events[0] can name its
        // entities the other way round after this call.
        orderCollisionEvents(events);
        for (const CollisionEvent& event : events) {
            // One event becomes two messages, each built from the view of the entity that receives
            // it.
            MsgOnCollision toA(event, event.entityA);
            sendMessage(event.entityA, toA);
            MsgOnCollision toB(event, event.entityB);
            sendMessage(event.entityB, toB);
        }
    }

    static inline std::unique_ptr<testing::ShapeFile> shapes;
    CollisionSystem system;
    std::vector<CollisionEvent> events;
};

TEST_F(CollisionSystemTest, ReportsATouchToBothEntitiesFirstAsBegunThenAsReported)
{
    // The block reaches down to y = 84 and the platform's top is at 92, so they overlap by 8
    // points. Neither is driven, so they stay overlapped over both frames.
    const Made block = make(Block, CollisionType::Dynamic, {100, 100}, false, false, 5);
    const Made platform = make(Platform, CollisionType::Static, {100, 90}, false, false, 3);

    ASSERT_EQ(frame().size(), 1u);
    EXPECT_EQ(events[0].contactState, ContactState_Begun);
    EXPECT_EQ(events[0].toiState, ToiState_None);
    deliver();
    // The lower class goes first, and each side knows which shape is its own.
    EXPECT_EQ(events[0].entityA, platform.entity);
    EXPECT_EQ(events[0].classA, 3);
    ASSERT_EQ(recorder(block.entity).seen.size(), 1u);
    ASSERT_EQ(recorder(platform.entity).seen.size(), 1u);
    EXPECT_EQ(recorder(block.entity).seen[0].other, platform.entity);
    EXPECT_EQ(recorder(block.entity).seen[0].ownShape, Block);
    EXPECT_EQ(recorder(platform.entity).seen[0].otherShape, Block);

    // Nothing has moved, so the same touch is now an old one. A touch is begun once and reported
    // from then on.
    ASSERT_EQ(frame().size(), 1u);
    EXPECT_EQ(events[0].contactState, ContactState_Reported);

    // Moving the node apart ends the touch.
    node(block.entity).setPosition({400, 400});
    EXPECT_TRUE(frame().empty());
}

TEST_F(CollisionSystemTest, TouchQuestionsAskEitherSide)
{
    const Made plain = make(Block, CollisionType::Dynamic, {100, 100});
    const Made other = make(Platform, CollisionType::Static, {100, 90});
    // At x = 300 and x = 500 these blocks are clear of the platform, which ends at x = 164, so the
    // world holds a single touching pair.
    const Made precise = make(Block, CollisionType::Dynamic, {300, 100}, true);
    const Made driven = make(Block, CollisionType::Dynamic, {500, 100}, false, true);
    // These references serve only the questions before frame(). Afterwards the components are
    // looked up again, as they may have moved.
    PhysicsComponent& a = *plain.physics();
    PhysicsComponent& b = *other.physics();
    EXPECT_FALSE(hasPreciseContact(a, b));
    EXPECT_TRUE(hasPreciseContact(b, *precise.physics()));
    EXPECT_FALSE(IsPhysicsContact(a, b));
    EXPECT_TRUE(IsPhysicsContact(*driven.physics(), b));
    EXPECT_FALSE(hasSensorContact(a, b));

    ASSERT_EQ(frame().size(), 1u);
    const b2Contact* contact = system.getWorld().GetContactList();
    ASSERT_NE(contact, nullptr);
    EXPECT_FALSE(hasSensorContact(*contact));
    // No step follows this change, so the same contact must answer from the present state of its
    // fixtures.
    other.physics()->setSensor(true);
    EXPECT_TRUE(hasSensorContact(*other.physics(), *plain.physics()));
    EXPECT_TRUE(hasSensorContact(*contact)) << "the fixtures follow the component";
}

TEST_F(CollisionSystemTest, PassThroughFixturesAreNeitherReportedNorSolved)
{
    // The block is driven, so a solved contact would push it up out of the platform. That makes
    // its unchanged height a real proof.
    const Made block = make(Block, CollisionType::Dynamic, {100, 100}, false, true);
    make(Platform, CollisionType::Static, {100, 90});
    Message disable(Msg_Disable_Collisions);
    sendMessage(block.entity, disable);
    ASSERT_TRUE(isPassThrough(block.physics()->getBody()->GetFixtureList()));
    EXPECT_TRUE(frame().empty());
    EXPECT_TRUE(frame().empty());
    // The overlap was not pushed apart.
    EXPECT_FLOAT_EQ(node(block.entity).getPosition().y, 100.0f);

    Message enable(Msg_Enable_Collisions);
    sendMessage(block.entity, enable);
    // The pair has overlapped for two frames already, yet the touch counts as begun: frames spent
    // passing through do not start one.
    ASSERT_EQ(frame().size(), 1u);
    EXPECT_EQ(events[0].contactState, ContactState_Begun);
}

TEST_F(CollisionSystemTest, ShapeMessagesSwitchOnlyTheirOwnShape)
{
    const Made block = make(Block, CollisionType::Dynamic, {100, 100});
    b2Fixture* fixture = block.physics()->getBody()->GetFixtureList();
    // A message without a shape and one naming a foreign shape must both leave the fixture alone.
    Message bare(Msg_Disable_Shape_Collisions);
    sendMessage(block.entity, bare);
    MsgWithShape other(Msg_Disable_Shape_Collisions, Platform);
    sendMessage(block.entity, other);
    EXPECT_FALSE(isPassThrough(fixture));
    MsgWithShape own(Msg_Disable_Shape_Collisions, Block);
    sendMessage(block.entity, own);
    EXPECT_TRUE(isPassThrough(fixture));

    // Switching back keeps the fixture's other flag bits and its sensor flag.
    constexpr std::uint16_t OtherBit = 0x1;
    // The bit is added to the present flags, so the pass-through bit is still set and enabling
    // collisions has something to clear. Plain assignment would wipe it out here.
    setFixtureFlags(fixture, static_cast<std::uint16_t>(getFixtureFlags(fixture) | OtherBit));
    block.physics()->setSensor(true);
    block.physics()->setCollisionsEnabled(true);
    EXPECT_EQ(getFixtureFlags(fixture), OtherBit);
    EXPECT_TRUE(fixture->IsSensor());
}

TEST_F(CollisionSystemTest, APreciseBodyIsFoundByTimeOfImpactAcrossAThinPlatform)
{
    const Made feet = make(Feet, CollisionType::Dynamic, {100, 200}, true);
    const Made platform = make(Platform, CollisionType::Static, {100, 100});
    // The body is made at the world's origin, below the platform; its first placement is no move.
    ASSERT_TRUE(frame().empty());
    // The second frame records its start with the body already at y = 200. After one frame alone
    // the recorded start would still be the origin.
    ASSERT_TRUE(frame().empty());

    // Within one frame the feet pass the platform: no overlap at either end.
    node(feet.entity).setPosition({100, 0});
    events.clear();
    // Called without frame(), which would record transforms again after the move. The feet's lower
    // edge goes from 196 towards -4 and meets the platform's top at 102, after 94 of 200 points,
    // so the impact lies near 0.47.
    system.evaluateCollisions(events, FrameTime);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].entityA, feet.entity);
    EXPECT_EQ(events[0].entityB, platform.entity);
    EXPECT_EQ(events[0].toiState, ToiState_Touching);
    EXPECT_GT(events[0].toiTime, 0.0f);
    EXPECT_LT(events[0].toiTime, 1.0f);
    // The bodies overlap at neither end of the move, so the ordinary pass has nothing to add.
    EXPECT_EQ(events[0].contactState, ContactState_None);
}

TEST_F(CollisionSystemTest, APreciseOverlapComesOnlyFromThePrecisePassAndObeysTheFilter)
{
    // Kinematic feet are not pushed out of the static bodies while the world steps.
    make(Feet, CollisionType::Kinematic, {100, 100}, true);
    // Its mask is 0x1: the platform's 0x2 and the feet's 0x4 both give zero against it, and the
    // block's 0x1 does not. One refusing side is enough to keep a pair apart.
    make(BlindFeet, CollisionType::Kinematic, {100, 100}, true);
    make(Platform, CollisionType::Static, {100, 100});
    make(Block, CollisionType::Static, {100, 100});
    frame();
    // The feet's categories leave the two feet apart; the blind feet's mask sees only the block. The
    // block's and platform's own contacts with the feet are not reported by the ordinary pass.
    std::multiset<std::pair<std::uint64_t, std::uint64_t>> pairs;
    for (const CollisionEvent& event : events) {
        // The precise body stands on side A. A multiset ignores the order of events but still
        // fails if a pair is reported twice.
        pairs.emplace(event.shapeA, event.shapeB);
        EXPECT_EQ(event.toiState, ToiState_Overlapped);
        EXPECT_EQ(event.contactState, ContactState_None);
    }
    const std::multiset<std::pair<std::uint64_t, std::uint64_t>> expected {
        {Feet, Platform}, {Feet, Block}, {BlindFeet, Block}};
    EXPECT_EQ(pairs, expected);
}

TEST_F(CollisionSystemTest, BodiesWithoutAComponentTakePartInNeitherPass)
{
    make(Feet, CollisionType::Dynamic, {100, 100}, true);
    make(Block, CollisionType::Dynamic, {300, 100});
    // Bodies made straight from a definition have no component behind them. The default type is
    // static, and positions are in metres, hence the division.
    b2BodyDef tip;
    tip.position.Set(100.0f / PointsPerMetre, 100.0f / PointsPerMetre);
    box2d::createBody(tip, Platform, false);
    tip.position.Set(300.0f / PointsPerMetre, 100.0f / PointsPerMetre);
    box2d::createBody(tip, Platform, false);
    EXPECT_TRUE(frame().empty());
    // Shows that the world did find overlapping pairs, so the empty result comes from leaving them
    // out and not from bodies that missed each other.
    EXPECT_GT(system.getWorld().GetContactCount(), 0);
}

TEST_F(CollisionSystemTest, SimulatedBodiesMoveTheirNodesInTheirParentsSpace)
{
    // Two steps share the frame time. Half a second at 2 m/s is 1 metre or 32 points, so x goes
    // from 100 to 132; giving each step the full time would end at 164.
    CollisionSystem::_numSteps = 2;
    const Made ball = make(Block, CollisionType::Dynamic, {100, 100}, false, true);
    ball.physics()->getBody()->SetLinearVelocity({2.0f, 0.0f}); // m/s
    events.clear();
    system.evaluateCollisions(events, 0.5f);
    EXPECT_NEAR(node(ball.entity).getPosition().x, 132.0f, 0.01f);

    const auto parent = eng::RefPtr<eng::Node>(eng::Node::create());
    parent->setPosition({1000, 0});
    const auto own = eng::RefPtr<eng::Node>(eng::Node::create());
    parent->addChild(own.get());
    own->setPosition({-900, 100}); // world (100, 100)
    // The body is at x = 132 by now but must start again from the new node's world position, 100.
    // It ends at 132, which is 132 - 1000 = -868 in the parent's space.
    ball.physics()->setNode(own.get());
    system.evaluateCollisions(events, 0.5f);
    EXPECT_NEAR(own->getPosition().x, -868.0f, 0.01f);
    EXPECT_NEAR(own->getPosition().y, 100.0f, 0.01f);
}

TEST_F(CollisionSystemTest, TheCustomActionBindsTheBodyToTheEntitysNodeComponent)
{
    const Made block = make(Block, CollisionType::Static, {0, 0});
    // The entity has no MonoNodeComponent yet, so there is no node to bind and the body's node
    // stays null.
    block.physics()->evaluateCustomAction();
    EXPECT_EQ(block.physics()->getNode(), nullptr);
    const auto held = eng::RefPtr<eng::Node>(eng::Node::create());
    createComponent<MonoNodeComponent>(block.entity)->setNode(held.get(), false);
    // Must follow setNode, which puts a first node at the origin. At 32 points per metre, 64
    // points become the 2 metres expected below.
    held->setPosition({64, 32});
    block.physics()->evaluateCustomAction();
    EXPECT_EQ(block.physics()->getNode(), held.get());
    CollisionSystem::entityTransformToBodyTransform();
    EXPECT_FLOAT_EQ(block.physics()->getBody()->GetPosition().x, 2.0f);
}

TEST_F(CollisionSystemTest, AMirroredAncestorMirrorsPolygonsOnceAndBack)
{
    const auto parent = eng::RefPtr<eng::Node>(eng::Node::create());
    const auto own = eng::RefPtr<eng::Node>(eng::Node::create());
    parent->addChild(own.get());
    const Made wedge = make(Wedge, CollisionType::Kinematic, {0, 0});
    const Made driven = make(Wedge, CollisionType::Dynamic, {0, 0}, false, true);
    wedge.physics()->setNode(own.get());
    driven.physics()->setNode(own.get());
    // Reads the vertices in the body's own space, so the result depends on the shape and not on
    // where the body stands. The cast holds because the wedge is a single polygon.
    const auto maxX = [](const PhysicsComponent& physics) {
        const auto& polygon
            = static_cast<const b2PolygonShape&>(*physics.getBody()->GetFixtureList()->GetShape());
        // Starts below any vertex, so a polygon lying wholly at negative x would still be measured
        // correctly.
        float most = -FLT_MAX;
        for (int i = 0; i < polygon.m_count; ++i) {
            most = std::max(most, polygon.m_vertices[i].x);
        }
        return most;
    };
    parent->setScaleX(-1.0f);
    CollisionSystem::entityTransformToBodyTransform();
    // The second call must change nothing: mirroring again on each update would turn the polygon
    // back.
    CollisionSystem::entityTransformToBodyTransform();
    EXPECT_TRUE(wedge.physics()->isMirrored());
    // The wedge spans x from 0 to 30 points. Mirrored it spans -30 to 0, so its largest x is 0,
    // while the driven body keeps 30 / 32 = 0.9375 metres.
    EXPECT_NEAR(maxX(*wedge.physics()), 0.0f, 1e-5f);
    EXPECT_NEAR(maxX(*driven.physics()), 30.0f / PointsPerMetre, 1e-5f);
    parent->setScaleX(1.0f);
    CollisionSystem::entityTransformToBodyTransform();
    EXPECT_FALSE(wedge.physics()->isMirrored());
    EXPECT_NEAR(maxX(*wedge.physics()), 30.0f / PointsPerMetre, 1e-5f);
}

TEST(CollisionEventOrder, PutsTheLowerClassFirstThenSortsByClassesAndOrders)
{
    const auto event
        = [](std::int64_t classA, std::int32_t orderA, std::int64_t classB, std::int32_t orderB) {
              CollisionEvent made;
              made.classA = classA;
              made.orderA = orderA;
              made.shapeA = static_cast<std::uint64_t>(classA);
              made.classB = classB;
              made.orderB = orderB;
              return made;
          };
    // The first event is turned round: class 2 with order 5 becomes side A and class 9 side B.
    // Class B is compared before order A, so (2, 4) with order 3 comes ahead of (2, 9) with order
    // 1.
    std::vector<CollisionEvent> events {
        event(9, 1, 2, 5), event(2, 3, 4, 0), event(2, 1, 9, 0), event(-1, 0, 3, 0)};
    orderCollisionEvents(events);
    // Classes compare unsigned, so -1 is the highest.
    const std::vector<std::tuple<std::int64_t, std::int64_t, std::int32_t>> expected {
        {2, 4, 3}, {2, 9, 1}, {2, 9, 5}, {3, -1, 0}};
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(std::tuple(events[i].classA, events[i].classB, events[i].orderA), expected[i]) << i;
    }
    EXPECT_EQ(events[2].shapeA, 0u); // the shape went along with its side
}

TEST_F(CollisionSystemTest, MaskCategoryAndBodyKindFollowTheComponent)
{
    auto* loose = createComponent<PhysicsComponent>(Entity::create());
    // There is no configured body yet, so the request does not stick.
    loose->setSensor(true);
    EXPECT_FALSE(loose->isSensor());
    loose->configureForCollisions(Block, 7, false, false, false);
    EXPECT_EQ(loose->getBody()->GetType(), b2_staticBody);
    EXPECT_EQ(loose->getCollisionOrder(), 2);

    b2Fixture* fixture = loose->getBody()->GetFixtureList();
    const b2Filter before = fixture->GetFilterData();
    // Clearing bit 0x40 of a full mask leaves 0xFFBF, and adding it again must restore the exact
    // starting mask.
    loose->removeCollisionsMask(0x40);
    EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF & ~0x40);
    loose->addCollisionsMask(0x40);
    EXPECT_EQ(fixture->GetFilterData().maskBits, before.maskBits);
    // The category is replaced, not added to, and the rest of the filter must survive the change.
    loose->setCollisionsCategory(0x8);
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x8);
    EXPECT_EQ(fixture->GetFilterData().groupIndex, before.groupIndex);
}

// Uses no fixture, because the system has to be destroyed in the middle of the test while the
// entity lives on.
TEST(PhysicsWorld, DestroyingTheActiveSystemMakesTheDefaultWorldActiveAndFreesItsBodiesOnce)
{
    EntityId entity;
    {
        CollisionSystem system;
        system.makeCurrent();
        EXPECT_EQ(getActivePhysicsWorld(), &system.getWorld());
        entity = Entity::create();
        createComponent<PhysicsComponent>(entity)->configureForCollisions(
            Block, CollisionType::Static, false, false, false);
    }
    b2World* world = getActivePhysicsWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->GetGravity().y, -10.0f);
    // The component must have lost its pointer when the world went, or clearing the entities would
    // destroy the body a second time.
    EXPECT_EQ(Entity::getComponent<PhysicsComponent>(entity)->getBody(), nullptr);
    Entity::clear(); // the component's body went with its world
}

} // namespace
} // namespace kz2

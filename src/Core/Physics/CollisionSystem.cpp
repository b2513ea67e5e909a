/*
 * Steps a Box2D world and turns the frame's touching fixtures into CollisionEvent records.
 * evaluateCollisions() copies node placements to bodies, steps, writes physics-driven bodies back
 * to their nodes, then gathers events in two ways: from the world's contact list, and by sweeping
 * precise components from their saved placement to the present one. The ContactListener runs
 * during the step and keeps a state per contact, which tells a new touch from one already
 * reported. Nodes are placed in points and degrees, bodies in metres and radians, so each crossing
 * converts.
 */
#include "Core/Physics/CollisionSystem.h"

#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/FixedVector.h"
#include "Core/Globals.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Scene/Node.h"

#include <box2d/b2_time_of_impact.h>

#include <algorithm>
#include <cfloat>
#include <iterator>
#include <tuple>

namespace kz2 {
namespace {

constexpr double Pi = 3.141592653589793;
constexpr double DegreesPerHalfTurn = 180.0;
const b2Vec2 Gravity {0.0f, -10.0f}; // m/s^2
constexpr int VelocityIterations = 6;
constexpr int PositionIterations = 2;
constexpr std::size_t FixturesInPlace = 16;

using FixtureList = fixed_vector<b2Fixture*, FixturesInPlace>;

// Not owned. Null until a world is set; a system that goes away while it is active puts the
// fallback world here.
b2World* activeWorld = nullptr;

using Components = ComponentAllocator<PhysicsComponent>;

// Visits every fixture whose proxy overlaps the box.
class QueryCallbackProxy final : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* fixture) override
    {
        found.push_back(fixture);
        // True tells Box2D to go on with the query; false would end it at the first fixture.
        return true;
    }
    FixtureList found;
};

struct Placement {
    eng::Vec2 worldPosition; // of the node's anchor point, in points
    float scaleX = 1.0f; // product over the node and its ancestors
    float rotation = 0.0f; // sum over the node and its ancestors, degrees
};

Placement placementOf(const eng::Node& node)
{
    Placement placement;
    placement.worldPosition = node.convertToWorldSpace(node.getAnchorPointInPoints());
    for (const eng::Node* at = &node; at; at = at->getParent()) {
        // Two flips cancel out: a node scaled -1 under a parent scaled -1 yields 1 and counts as
        // not mirrored.
        placement.scaleX *= at->getScaleX();
        placement.rotation += at->getRotation();
    }
    return placement;
}

// Mirrors every polygon of the body in x; reversing the order keeps the winding counter-clockwise.
void mirrorPolygons(b2Body& body)
{
    for (b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (fixture->GetType() != b2Shape::e_polygon) {
            continue;
        }
        auto* polygon = static_cast<b2PolygonShape*>(fixture->GetShape());
        b2Vec2 mirrored[b2_maxPolygonVertices];
        const std::int32_t count = polygon->m_count;
        for (std::int32_t i = 0; i < count; ++i) {
            // The triangle (0,0), (1,0), (0,1) becomes (0,1), (-1,0), (0,0), which is still
            // counter-clockwise. Without the reversal the mirrored points would run clockwise.
            const b2Vec2& vertex = polygon->m_vertices[count - 1 - i];
            mirrored[i].Set(-vertex.x, vertex.y);
        }
        // Set() also rebuilds the normals and the centroid, which writing m_vertices directly
        // would leave stale.
        polygon->Set(mirrored, count);
    }
}

void fillSide(const PhysicsComponent& component, EntityId& entity, std::int64_t& entityClass,
    std::int64_t& type, std::uint64_t& shape, std::int32_t& order)
{
    entity = component.getEntityId();
    entityClass = Entity::getIntegerProperty(entity, Key::Class);
    type = Entity::getIntegerProperty(entity, Key::Type);
    shape = component.getShapeHash();
    order = component.getCollisionOrder();
}

void fillSideA(CollisionEvent& event, const PhysicsComponent& component)
{
    fillSide(component, event.entityA, event.classA, event.typeA, event.shapeA, event.orderA);
}

void fillSideB(CollisionEvent& event, const PhysicsComponent& component)
{
    fillSide(component, event.entityB, event.classB, event.typeB, event.shapeB, event.orderB);
}

// Applies Box2D's usual filter rule by hand, because an AABB query reports fixtures without
// filtering them. A shared non-zero group decides alone: 2 and 2 collide, -2 and -2 do not,
// whatever the masks. Otherwise both sides must accept each other: category 2 with mask 4 against
// category 4 with mask 1 fails, since 2 & 1 is 0.
bool filtersCollide(const b2Filter& own, const b2Filter& other)
{
    if (own.groupIndex != 0 && own.groupIndex == other.groupIndex) {
        return own.groupIndex > 0;
    }
    return (own.categoryBits & other.maskBits) != 0 && (own.maskBits & other.categoryBits) != 0;
}

std::int32_t toiStateOf(b2TOIOutput::State state)
{
    switch (state) {
    case b2TOIOutput::e_overlapped:
        return ToiState_Overlapped;
    case b2TOIOutput::e_touching:
        return ToiState_Touching;
    case b2TOIOutput::e_separated:
        return ToiState_Separated;
    // Without a usable result the pair counts as no hit, and the sweep test drops it.
    case b2TOIOutput::e_unknown:
    case b2TOIOutput::e_failed:
        break;
    }
    return ToiState_None;
}

// The fixture's motion over the frame: from its component's saved placement to its node's.
b2Sweep sweepOf(const b2Fixture& fixture, const PhysicsComponent& component)
{
    const b2Body& body = *fixture.GetBody();
    // The body's own placement serves as the end of the motion when the component has no node.
    b2Vec2 position = body.GetPosition();
    float angle = body.GetAngle();
    if (const eng::Node* node = component.getEffectiveNode()) {
        const Placement placement = placementOf(*node);
        position.Set(placement.worldPosition.x / PointsPerMetre, placement.worldPosition.y / PointsPerMetre);
        angle = static_cast<float>(nodeRotationToBodyAngle(placement.rotation));
        if (component.isMirrored()) {
            angle = -angle;
        }
    }
    const b2Transform& previous = component.getPreviousTransform();
    b2Sweep sweep;
    sweep.localCenter = body.GetLocalCenter();
    // b2Sweep describes the path of the centre of mass, not of the body's origin, so the local
    // centre is rotated and added at both ends.
    sweep.c0 = previous.p + b2Mul(previous.q, sweep.localCenter);
    sweep.c = position + b2Mul(b2Rot(angle), sweep.localCenter);
    sweep.a0 = previous.q.GetAngle();
    sweep.a = angle;
    sweep.alpha0 = 0.0f;
    return sweep;
}

} // namespace

double nodeRotationToBodyAngle(double degrees)
{
    return -degrees * Pi / DegreesPerHalfTurn;
}

double bodyAngleToNodeRotation(double radians)
{
    return -radians * DegreesPerHalfTurn / Pi;
}

b2World* setActivePhysicsWorld(b2World* world)
{
    if (!world) {
        // Built the first time a null world is passed and kept until the program ends, so the
        // returned pointer is never null.
        static b2World defaultPhysicsWorld(Gravity);
        world = &defaultPhysicsWorld;
    }
    activeWorld = world;
    return activeWorld;
}

b2World* getActivePhysicsWorld()
{
    return activeWorld;
}

// Keeps a world that is already active; passing null to setActivePhysicsWorld() instead would
// replace it with the fallback.
b2World* setActivePhysicsWorldIfNone()
{
    return activeWorld ? activeWorld : setActivePhysicsWorld(nullptr);
}

// Exchanges just the fields that belong to one side. Sensor flag, contact state, restitution and
// impact result describe the pair and stay as they are.
void CollisionEvent::swapSides()
{
    std::swap(entityA, entityB);
    std::swap(classA, classB);
    std::swap(typeA, typeB);
    std::swap(shapeA, shapeB);
    std::swap(orderA, orderB);
}

MsgOnCollision::MsgOnCollision(const CollisionEvent& collision, EntityId receiver)
    : Payload(Msg_Collision)
    , event(collision)
{
    // A receiver that is not entityA is taken to be entityB, so it has to be one of the two.
    const bool isA = receiver == collision.entityA;
    other = isA ? collision.entityB : collision.entityA;
    otherShape = isA ? collision.shapeB : collision.shapeA;
    ownShape = isA ? collision.shapeA : collision.shapeB;
}

// Brings the events into a repeatable order: the lower class goes to side A, then the events are
// sorted by both classes and both collision orders. Classes 5 and 2 become 2 and 5; equal classes
// keep their sides. The unsigned casts place a negative class after the others.
void orderCollisionEvents(std::vector<CollisionEvent>& events)
{
    const auto key = [](const CollisionEvent& event) {
        return std::tuple(static_cast<std::uint64_t>(event.classA), static_cast<std::uint64_t>(event.classB),
            event.orderA, event.orderB);
    };
    // Sides are settled before sorting, because the sort key reads them.
    for (CollisionEvent& event : events) {
        if (static_cast<std::uint64_t>(event.classB) < static_cast<std::uint64_t>(event.classA)) {
            event.swapSides();
        }
    }
    // An insertion sort: stable as a merge sort is, but in place, and a frame holds few events.
    const auto less = [&key](const CollisionEvent& a, const CollisionEvent& b) { return key(a) < key(b); };
    for (auto next = events.begin(); next != events.end(); ++next) {
        // Everything before next is sorted already. upper_bound finds the place behind equal keys,
        // which keeps the sort stable, and rotate shifts the event there: 1, 3, 3, 2 turns into 1,
        // 2, 3, 3.
        std::rotate(std::upper_bound(events.begin(), next, *next, less), next, std::next(next));
    }
}

void ContactListener::BeginContact(b2Contact* contact)
{
    _states[contact] = ContactState_Begun;
}

void ContactListener::EndContact(b2Contact* contact)
{
    // The contact may be freed right after this; its address can come back for another one.
    _states.erase(contact);
}

bool hasPreciseContact(const PhysicsComponent& a, const PhysicsComponent& b)
{
    return a.isPrecise() || b.isPrecise();
}

bool hasSensorContact(const PhysicsComponent& a, const PhysicsComponent& b)
{
    return a.isSensor() || b.isSensor();
}

bool hasSensorContact(const b2Contact& contact)
{
    return contact.GetFixtureA()->IsSensor() || contact.GetFixtureB()->IsSensor();
}

bool IsPhysicsContact(const PhysicsComponent& a, const PhysicsComponent& b)
{
    return a.isPhysicsDriven() || b.isPhysicsDriven();
}

// Lets bodies move through each other when either fixture is pass-through. Box2D enables a contact
// again whenever it updates it, so this has to be repeated at each call. It is not called for
// sensor contacts, so collectContactEvents() tests isPassThrough() itself.
void ContactListener::PreSolve(b2Contact* contact, const b2Manifold* /*oldManifold*/)
{
    if (isPassThrough(contact->GetFixtureA()) || isPassThrough(contact->GetFixtureB())) {
        contact->SetEnabled(false);
    }
}

// A contact without an entry reads as ended, since EndContact() removes the entry.
std::int32_t ContactListener::getContactState(const b2Contact* contact) const
{
    const auto found = _states.find(contact);
    return found == _states.end() ? ContactState_Ended : found->second;
}

void ContactListener::setContactState(const b2Contact* contact, std::int32_t state)
{
    // Updates existing entries but adds none, so no state is left behind for a contact that has
    // already ended.
    if (auto found = _states.find(contact); found != _states.end()) {
        found->second = state;
    }
}

CollisionSystem::CollisionSystem()
    : _world(Gravity)
{
    _world.SetContactListener(&_listener);
}

CollisionSystem::~CollisionSystem()
{
    // The world is destroyed with this object, so the global pointer must move to the fallback
    // first.
    if (activeWorld == &_world) {
        setActivePhysicsWorld(nullptr);
    }
    // Components that outlive the world must not reach into it.
    for (PhysicsComponent& component : Components::getInstances()) {
        if (component.getBody() && component.getBody()->GetWorld() == &_world) {
            component.forgetBody();
        }
    }
}

void CollisionSystem::makeCurrent()
{
    setActivePhysicsWorld(&_world);
}

// Saves where each sweep starts. evaluateCollisions() does not call it, so the caller has to run
// it while the placements are still the ones to sweep from.
void CollisionSystem::preserveTransforms()
{
    for (PhysicsComponent& component : Components::getInstances()) {
        component.preserveTransform();
    }
}

void CollisionSystem::entityTransformToBodyTransform()
{
    for (PhysicsComponent& component : Components::getInstances()) {
        b2Body* body = component.getBody();
        const eng::Node* node = component.getEffectiveNode();
        if (!body || !node) {
            continue;
        }
        const Placement placement = placementOf(*node);
        const bool flipped = placement.scaleX < 0.0f;
        // Shapes are mirrored just when the sign of the scale changes, because mirroring them
        // again each frame would undo it. Physics-driven bodies keep their shapes.
        if (!component.isPhysicsDriven() && flipped != component.isMirrored()) {
            mirrorPolygons(*body);
            component.setMirrored(!component.isMirrored());
        }
        // With a mirrored node at 30 degrees the body is given -30, which is about 0.524 radians;
        // a component that keeps its rotation stays at 30 and gets about -0.524.
        const double rotation
            = flipped && !component.keepsRotationWhenMirrored() ? -placement.rotation : placement.rotation;
        const b2Vec2 position {
            placement.worldPosition.x / PointsPerMetre, placement.worldPosition.y / PointsPerMetre};
        // Physics-driven bodies are placed too, so a node moved by game code takes its body along
        // before the step.
        body->SetTransform(position, static_cast<float>(nodeRotationToBodyAngle(rotation)));
        component.settleFirstPlacement();
    }
}

void CollisionSystem::bodyTransformToEntityTransform()
{
    for (PhysicsComponent& component : Components::getInstances()) {
        const b2Body* body = component.getBody();
        if (!body || !component.isPhysicsDriven()) {
            continue;
        }
        const eng::Vec2 position {
            body->GetPosition().x * PointsPerMetre, body->GetPosition().y * PointsPerMetre};
        const auto rotation = static_cast<float>(bodyAngleToNodeRotation(body->GetAngle()));
        eng::Node* own = component.getNode();
        // A node with a parent needs the position in that parent's space. The effective node used
        // otherwise takes the world position unchanged.
        if (own && own->getParent()) {
            own->setPosition(own->getParent()->convertToNodeSpace(position));
            own->setRotation(rotation);
        } else if (eng::Node* node = component.getEffectiveNode()) {
            node->setPosition(position);
            node->setRotation(rotation);
        }
    }
}

void CollisionSystem::evaluateCollisions(std::vector<CollisionEvent>& events, float deltaTime)
{
    entityTransformToBodyTransform();
    for (int step = 0; step < _numSteps; ++step) {
        // The frame is split evenly: two steps over 1/60 s take 1/120 s each. Events are gathered
        // after the last one, so a touch that begins and ends between steps is not reported.
        _world.Step(deltaTime / static_cast<float>(_numSteps), VelocityIterations, PositionIterations);
    }
    // Must come before the events are gathered, because the sweeps read their end placement from
    // the nodes.
    bodyTransformToEntityTransform();
    collectContactEvents(events);
    evaluateBulletTimeCollisions(events);
}

void CollisionSystem::evaluateCollisions(std::vector<CollisionEvent>& events)
{
    evaluateCollisions(events, CoreTime::deltaTime);
}

void CollisionSystem::collectContactEvents(std::vector<CollisionEvent>& events)
{
    // The list also holds pairs whose bounding boxes merely overlap, hence the IsTouching() test
    // below.
    for (b2Contact* contact = _world.GetContactList(); contact; contact = contact->GetNext()) {
        b2Fixture* fixtureA = contact->GetFixtureA();
        b2Fixture* fixtureB = contact->GetFixtureB();
        const PhysicsComponent* a = getPhysicsComponent(fixtureA->GetBody());
        const PhysicsComponent* b = getPhysicsComponent(fixtureB->GetBody());
        // Bodies without a component (rope tips) take no part in the game's collisions.
        if (!a || !b || a->isPrecise() || b->isPrecise() || !contact->IsEnabled() || isPassThrough(fixtureA)
            || isPassThrough(fixtureB) || !contact->IsTouching()) {
            // Precise components are left to evaluateBulletTimeCollisions(); taking them here as
            // well would report the same touch twice.
            continue;
        }
        CollisionEvent event;
        fillSideA(event, *a);
        fillSideB(event, *b);
        event.sensor = fixtureA->IsSensor() || fixtureB->IsSensor() || a->isSensor() || b->isSensor();
        event.contactState = _listener.getContactState(contact);
        event.restitution = contact->GetRestitution();
        events.push_back(event);
        // Changed after the state was copied into the event: the first event of a contact carries
        // ContactState_Begun, and those of later frames carry ContactState_Reported until the
        // contact ends.
        _listener.setContactState(contact, ContactState_Reported);
    }
}

// Finds hits that a fast component could jump over between two frames. A broad query over the
// whole path picks candidates, and a time-of-impact test then confirms each fixture pair. One pair
// of entities can yield several events, and two precise components can each report the other.
void CollisionSystem::evaluateBulletTimeCollisions(std::vector<CollisionEvent>& events)
{
    for (PhysicsComponent& component : Components::getInstances()) {
        b2Body* body = component.getBody();
        if (!body || !component.isPrecise() || body->GetWorld() != &_world) {
            continue;
        }
        b2AABB box;
        // An inside-out box, so that the first Combine() takes over the child's bounds unchanged.
        box.lowerBound.Set(FLT_MAX, FLT_MAX);
        box.upperBound.Set(-FLT_MAX, -FLT_MAX);
        FixtureList own;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            for (std::int32_t child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
                b2AABB childBox;
                fixture->GetShape()->ComputeAABB(&childBox, body->GetTransform(), child);
                box.Combine(childBox);
            }
            own.push_back(fixture);
        }
        if (own.empty()) {
            continue;
        }
        // Leads from the present position back to the saved one. Moving from x = 1 to x = 4 gives
        // -3: a box from 3.5 to 4.5 is shifted to 0.5 to 1.5, and the combined box spans 0.5 to
        // 4.5. Rotation is not part of this estimate.
        const b2Vec2 shift = component.getPreviousTransform().p - body->GetPosition();
        b2AABB swept = box;
        swept.lowerBound += shift;
        swept.upperBound += shift;
        swept.Combine(box);

        QueryCallbackProxy query;
        _world.QueryAABB(&query, swept);
        for (b2Fixture* found : query.found) {
            // The swept box contains the component's own fixtures, so the query returns them as
            // well.
            if (std::find(own.begin(), own.end(), found) != own.end()) {
                continue;
            }
            const PhysicsComponent* other = getPhysicsComponent(found->GetBody());
            if (!other) {
                continue;
            }
            for (b2Fixture* mine : own) {
                if (!filtersCollide(mine->GetFilterData(), found->GetFilterData()) || isPassThrough(mine)
                    || isPassThrough(found)) {
                    continue;
                }
                CollisionEvent event;
                bulletTimeBeforeCollision(mine, found, event);
                // Pairs that stayed apart, or whose test gave no result, produce no event.
                if (event.toiState != ToiState_Overlapped && event.toiState != ToiState_Touching) {
                    continue;
                }
                fillSideA(event, component);
                fillSideB(event, *other);
                event.sensor = mine->IsSensor() || found->IsSensor();
                // No Box2D contact stands behind this event, so there is no contact state or
                // restitution to take over.
                event.contactState = ContactState_None;
                event.restitution = 0.0f;
                events.push_back(event);
            }
        }
    }
}

// Writes just toiState and toiTime; the caller fills in the sides once it knows the pair hit. Both
// fixtures are treated as moving, each along its own sweep.
void CollisionSystem::bulletTimeBeforeCollision(b2Fixture* own, b2Fixture* other, CollisionEvent& event) const
{
    const PhysicsComponent* ownComponent = getPhysicsComponent(own->GetBody());
    const PhysicsComponent* otherComponent = getPhysicsComponent(other->GetBody());
    if (!ownComponent || !otherComponent) {
        event.toiState = ToiState_None;
        event.toiTime = 0.0f;
        return;
    }
    b2TOIInput input;
    input.proxyA.Set(own->GetShape(), 0);
    input.proxyB.Set(other->GetShape(), 0);
    input.sweepA = sweepOf(*own, *ownComponent);
    input.sweepB = sweepOf(*other, *otherComponent);
    // Time runs from 0 at the saved placements to 1 at the present ones, so a toiTime of 0.25
    // means a quarter of the way through the motion.
    input.tMax = 1.0f;
    b2TOIOutput output;
    b2TimeOfImpact(&output, &input);
    event.toiTime = output.t;
    event.toiState = toiStateOf(output.state);
}

} // namespace kz2

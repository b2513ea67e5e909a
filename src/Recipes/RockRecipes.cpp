/*
 * Makes two kinds of dynamic rock bodies. A falling rock picks its picture and shape at random and
 * may get a push, while a coal rock takes over an existing node and becomes a child of the given
 * parent. Both pass their new body through tumbling, which sets gravity, drag and free rotation.
 */
#include "Recipes/RockRecipes.h"

#include "Base/Random.h"
#include "Core/Entity.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/Recipe.h"
#include "Scene/Node.h"
#include "Utils/Hash.h"

#include <box2d/box2d.h>
#include <fmt/format.h>

namespace kz2 {
namespace {

constexpr int RockLooks = 11;
constexpr float RockVisibilityOffset = 17.0f; // points
constexpr float FallingRockGravityScale = 6.0f;
constexpr float FallingRockDamping = 2.0f;
constexpr float CoalGravityScale = 7.0f;
constexpr float CoalDamping = 3.0f;
constexpr float PointsPerMetre = 32.0f;

// A tumbling body that the physics step moves and that drags through the air.
b2Body* tumbling(PhysicsComponent* physics, float gravityScale, float damping)
{
    // A component without a body gives null, so a caller must check the result before using it.
    b2Body* body = physics->getBody();
    if (body) {
        body->SetGravityScale(gravityScale);
        body->SetFixedRotation(false);
        body->SetLinearDamping(damping);
    }
    return body;
}

} // namespace

EntityId createFallingRock(eng::Vec2 velocity)
{
    Recipe rock(EntityType::FallingRock, EntityClass::SceneObject, EntityLayer::BackOverlay);
    // One draw names both the picture and the outline, so they match: look 7 uses rocks/rock-7.png
    // and the hash of "rock-7-collision".
    const int look = eng::randomInt(1, RockLooks);
    rock.scrollable();
    rock.themedSprite(fmt::format("rocks/rock-{}.png", look).c_str());
    rock.visibility(RockVisibilityOffset);
    PhysicsComponent* physics
        = rock.body(sdbm(fmt::format("rock-{}-collision", look)), CollisionType::Dynamic, false, true);
    b2Body* body = tumbling(physics, FallingRockGravityScale, FallingRockDamping);
    if (body && body->GetType() == b2_dynamicBody && velocity.length() > 0.0f) {
        body->SetAwake(true);
        // Box2D works in metres: (64, -32) becomes (2, -1). Acting on the centre of mass, the
        // impulse adds no spin.
        body->ApplyLinearImpulseToCenter({velocity.x / PointsPerMetre, velocity.y / PointsPerMetre}, true);
    }
    return rock.id();
}

EntityId createCoalRock(eng::Node* node, EntityId parent)
{
    Recipe coal(EntityType::CoalRock, EntityClass::SceneObject, EntityLayer::Platforms);
    if (node) {
        // Taking the node moves it; the lump stays where its scene drew it.
        const eng::Vec2 at = node->getPosition();
        coal.attach<MonoNodeComponent>()->setNode(node, false);
        node->setPosition(at);
    }
    coal.visibility(RockVisibilityOffset);
    // A node named "coal-3" asks for the hash of "coal-3-collision", so renaming a node changes
    // which shape is sought.
    const std::string shape = fmt::format("{}-collision", node ? node->getName() : std::string());
    tumbling(coal.body(sdbm(shape), CollisionType::Dynamic, false, true), CoalGravityScale, CoalDamping);
    Entity::addChild(parent, coal.id());
    return coal.id();
}

} // namespace kz2

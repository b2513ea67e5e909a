/*
 * Throws a falling basketball back up when it meets the hero's helmet shape. handleMessage filters
 * the collision, finds the ball's body and both nodes, and leaves the new velocity to
 * helmetBounceVelocity, which works from its arguments alone. Nothing is stored between messages:
 * a ball already sent upward fails the test for downward motion, so a repeated contact does
 * nothing.
 */
#include "Components/Player/BasketballHelmet.h"

#include "Base/Random.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/Entity.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "kz2/ShapeNames.h"

#include <box2d/box2d.h>

#include <cmath>

namespace kz2 {
namespace {

constexpr float QuarterTurn = 1.57079633f; // radians: straight up
constexpr float UpwardShare = 0.5f; // of the way from the contact direction to straight up
constexpr float BounceSpeed = 30.0f; // metres per second at the least
constexpr float BounceSpread = 6.0f; // metres per second more at the most

bool isBall(EntityId entity)
{
    const std::int32_t type = Entity::getIntegerProperty(entity, Key::Type);
    return type == EntityType::BasketballProjectile || type == EntityType::BasketballAIBall;
}

eng::Vec2 worldPosition(const eng::Node* node)
{
    const eng::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

} // namespace

// A ball level with the head on its right has contact 0, so direction is (0 - pi/2) * 0.5 + pi/2 =
// pi/4; with a draw of 0.5 the speed is 33 and the velocity about (23.3, 23.3).
eng::Vec2 helmetBounceVelocity(eng::Vec2 head, eng::Vec2 ball, float speedDraw)
{
    const float contact = std::atan2(ball.y - head.y, ball.x - head.x);
    const float direction = (contact - QuarterTurn) * UpwardShare + QuarterTurn;
    const float speed = BounceSpeed + BounceSpread * speedDraw;
    return {speed * std::cos(direction), speed * std::sin(direction)};
}

void BasketballHelmetComponent::handleMessage(Message& message)
{
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (!collision || collision->ownShape != shapes::playerHelmetShape || !isBall(collision->other)) {
        return;
    }
    auto* physics = Entity::getComponent<PhysicsComponent>(collision->other);
    b2Body* body = physics ? physics->getBody() : nullptr;
    const eng::Node* head = entityNode(_owner);
    const eng::Node* ball = entityNode(collision->other);
    // A rising ball has already bounced, or is on its way up through the hero.
    if (!body || !head || !ball || body->GetLinearVelocity().y >= 0.0f) {
        return;
    }
    const float speedDraw = eng::randomReal(0.0f, 1.0f);
    const eng::Vec2 velocity = helmetBounceVelocity(worldPosition(head), ball->getPosition(), speedDraw);
    if (body->GetType() != b2_staticBody) {
        body->SetLinearVelocity({velocity.x, velocity.y});
        body->SetAwake(true);
        const float speed = std::hypot(velocity.x, velocity.y);
        // Maps the draw onto a spin between -speed and +speed: at speed 30 a draw of 0.25 gives 15
        // - 30 = -15.
        body->SetAngularVelocity(2.0f * speed * eng::randomReal(0.0f, 1.0f) - speed);
    }
    // The bounds match the four entries of ballBounceAudio, so a change to that array's size needs
    // a change here.
    playSoundNamed(ballBounceAudio[static_cast<std::size_t>(eng::randomInt(0, 3))]);
}

} // namespace kz2

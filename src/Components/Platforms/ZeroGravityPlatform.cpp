/*
 * Makes a space platform drift by applying impulses to its Box2D bodies. awake() picks a random
 * direction and loads the tuning values, updateSceneVisibility() spends them on a single start
 * push, and landings reported by message push the platform down again. Both kinds of push go
 * through the same shape filter and the same dynamic-body test. awake() has to precede the
 * visibility check, which compares against the screen height stored there.
 */
#include "Components/Platforms/ZeroGravityPlatform.h"

#include "Base/Random.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/TuningHook.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Scene/Director.h"
#include "kz2/ShapeNames.h"

#include <cmath>
#include <numbers>

namespace kz2 {
namespace {

constexpr float TurnsOfDraw = 2; // a draw from [0, 2) turns the start direction by that many half turns
constexpr float SidewaysDraw = 2; // the landing's sideways push, at most, per unit of the hero's direction

// Calls `act` with each weightless body of the platform; `dynamicOnly` skips bodies that do not move.
template<class Act> void forEachFloatingBody(EntityId platform, Act act)
{
    // Components without a body, or with another shape, are passed over. The test for a dynamic
    // body is made in push(), so `act` also receives bodies that do not move.
    for (Component* component : Entity::getComponents(platform, PhysicsComponent::TypeId)) {
        auto* physics = static_cast<PhysicsComponent*>(component);
        b2Body* body = physics ? physics->getBody() : nullptr;
        if (body && physics->getShapeHash() == shapes::spacePlatformBodyShape) {
            act(*body);
        }
    }
}

void push(b2Body& body, eng::Vec2 impulse)
{
    if (body.GetType() == b2_dynamicBody) {
        // The last argument wakes a sleeping body, which would otherwise not respond to the
        // impulse.
        body.ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
    }
}

} // namespace

void ZeroGravityPlatformBehaviorComponent::awake()
{
    const auto turn
        = static_cast<float>(static_cast<double>(eng::randomReal(0, TurnsOfDraw)) * std::numbers::pi);
    const eng::Vec2 d = _impulseDirection;
    // A plain rotation, which keeps the vector's length at 1. A draw of 0.5 gives a quarter turn,
    // and (1, 0) becomes (0, 1).
    _impulseDirection
        = {d.x * std::cos(turn) - d.y * std::sin(turn), d.x * std::sin(turn) + d.y * std::cos(turn)};
    _visibleHeight = eng::Director::getInstance()->getVisibleSize().height;
    // The tuning values replace the defaults given in the class.
    _startImpulseX = TuningHook::valueForKey("spaceStartImpulseX");
    _startImpulseY = TuningHook::valueForKey("spaceStartImpulseY");
    _pushDownImpulseCoeff = TuningHook::valueForKey("spacePushDownImpulseCoeff");
    _pushDownLinearDamping = TuningHook::valueForKey("spacePushDownLinearDamping");
}

void ZeroGravityPlatformBehaviorComponent::updateSceneVisibility()
{
    const eng::Node* node = entityNode(_owner);
    if (_startImpulseGiven || !node || !(node->getPosition().y < _visibleHeight)) {
        return;
    }
    // The axes are scaled separately, so the push is not equally strong in all directions: with
    // scales 3 and 1.5, direction (0.6, 0.8) gives (1.8, 1.2).
    const eng::Vec2 impulse {_impulseDirection.x * _startImpulseX, _impulseDirection.y * _startImpulseY};
    forEachFloatingBody(_owner, [impulse](b2Body& body) { push(body, impulse); });
    // Set even if no body matched, so the push is not tried again later.
    _startImpulseGiven = true;
}

void ZeroGravityPlatformBehaviorComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Jumped_On) {
        pushDown();
    }
}

void ZeroGravityPlatformBehaviorComponent::pushDown()
{
    const EntityId hero = Globals::getPlayerEntityId();
    const auto direction = static_cast<float>(Entity::getIntegerProperty(hero, Key::MovingDirection));
    const float jump = Entity::getFloatProperty(hero, Key::JumpOffset);
    // A coefficient of 0.5 and a jump value of 10 give a downward impulse of 5. The sideways part
    // is drawn anew for each body and vanishes when the hero's direction is 0. The damping stays
    // on the body after the landing, as nothing in this class resets it.
    forEachFloatingBody(_owner, [this, direction, jump](b2Body& body) {
        body.SetLinearDamping(_pushDownLinearDamping);
        const float sideways = eng::randomReal(0, SidewaysDraw);
        push(body, {direction * sideways, -_pushDownImpulseCoeff * jump});
    });
}

} // namespace kz2

#pragma once

#include "Core/Component.h"
#include "Math/Geometry.h"

namespace eng {
class Node;
}

namespace kz2 {

class MonoNodeComponent;

// Finds the entity's node component and keeps its id: a falling object moves that component's node
// and stops when the component is gone. Null id (and false) when the entity has none.
bool findNodeComponent(EntityId entity, ComponentId& out);
MonoNodeComponent* resolveNodeComponent(const ComponentId& id);
// The node that the kept node component holds; null once it is gone.
eng::Node* nodeOfComponent(const ComponentId& id);

// Drops an entity out of the world: constant vertical acceleration with an optional start speed, a
// sideways drift and a steady spin, after an optional delay. Started by `makeFall`, a knock-down or,
// when enabled, a landing.
class FallBehaviorComponent
    : public ComponentType<FallBehaviorComponent, "FallBehaviorComponent", BehaviorComponent> {
public:
    void configure(float verticalAcceleration, float horizontalAcceleration, float spin);
    void setInitSpeed(eng::Vec2 speed);
    void setInitRotation(float degrees) { _rotation = degrees; }
    void setFallDelay(float seconds) { _fallDelay = seconds; }
    void setJumpContactEnabled(bool enabled) { _jumpContactEnabled = enabled; }
    void makeFall();
    bool isFalling() const { return _falling; }

    void handleMessage(Message& message) override;
    void performBehavior();

private:
    // A landing on the right half keeps the spin and turns the drift; elsewhere the spin turns.
    void chooseTiltSide();

    bool _falling = false;
    bool _jumpContactEnabled = false;
    float _verticalAcceleration = -0.5f; // points per reference frame squared, negative down
    float _speedY = 0.0f; // points per reference frame
    float _horizontalAcceleration = 0.0f; // points per reference frame squared
    float _speedX = 0.0f; // points per reference frame
    float _rotation = 0.0f; // degrees
    float _spin = 1.0f; // degrees per reference frame
    float _fallDelay = 0.0f; // seconds
    ComponentId _nodeComponent;
};

} // namespace kz2

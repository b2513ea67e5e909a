/*
 * Turns a growing phase into points of a unit figure-eight and adds the scaled step between two
 * successive points to the node's position. The size is set before awake, which settles the phase,
 * rescales the size and records the first point. Each move measures its step from the recorded
 * point and then replaces it.
 */
#include "Components/Platforms/EightCurveMovement.h"

#include "Base/Random.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Scene/Node.h"
#include "Utils/SceneQueries.h"

#include <cmath>

namespace kz2 {
namespace {

constexpr float RandomPhaseLimit = 0.6366197723675814f; // radians: the start phase is drawn below 2/pi
constexpr float BernoulliHeightScale = 1.4142135f; // makes the lemniscate's y span the given height
constexpr float HalfWidth = 0.5f; // x spans [-1, 1], so half the width scales it

} // namespace

eng::Vec2 EightCurveMovementComponent::curvePoint(CurveType type, float t)
{
    switch (type) {
    case CurveType::Bernoulli: {
        const float c = 2.0f / (3.0f - std::cos(2.0f * t));
        return {c * std::cos(t), c * std::sin(2.0f * t) / 2.0f};
    }
    case CurveType::GeronoCosine:
        return {std::cos(t), std::sin(2.0f * t) / 2.0f};
    case CurveType::Gerono:
    default:
        return {std::sin(t), std::sin(t) * std::cos(t)};
    }
}

void EightCurveMovementComponent::setCurveDimensions(float width, float height)
{
    _width = width;
    _height = height;
}

void EightCurveMovementComponent::setWidthParameter(float width)
{
    _width = width;
    _height = width / 2.0f;
}

void EightCurveMovementComponent::setStartTimeSynchronously(float step)
{
    const std::int32_t type = Entity::getIntegerProperty(_owner, Key::Type);
    // Three entities found with a step of 0.5 start this one at 1.5 radians.
    _time = static_cast<float>(findAllEntitiesOfType(type).size()) * step;
}

void EightCurveMovementComponent::startMovement(float time)
{
    _time = time;
    // Matches the phase, so the next move begins with a step of zero instead of a jump.
    _lastPoint = generateCurvePoint(time);
    _stopped = false;
}

void EightCurveMovementComponent::awake()
{
    if (_time == 0.0f) {
        _time = static_cast<float>(
            std::uniform_real_distribution<double>(0.0, RandomPhaseLimit)(eng::randomEngine()));
    }
    // Scaled in place, so awake may run only once per component: a width of 100 becomes 50, the
    // reach to either side.
    _width *= HalfWidth;
    if (_curveType == CurveType::Bernoulli) {
        // Bernoulli's y peaks at about 0.354 where the other curves reach 0.5; 0.354 * 1.414 is
        // 0.5, so a height of 50 gives 25 up and 25 down on each curve.
        _height *= BernoulliHeightScale;
    }
    _lastPoint = generateCurvePoint(_time);
    _stopped = false;
}

void EightCurveMovementComponent::move()
{
    if (_stopped) {
        return;
    }
    const eng::Vec2 point = generateCurvePoint(_time);
    const eng::Vec2 delta {(point.x - _lastPoint.x) * _width, (point.y - _lastPoint.y) * _height};
    _lastPoint = point;
    _time += _speed * CoreTime::fpsFactor;
    if (eng::Node* node = entityNode(_owner)) {
        node->setPosition(node->getPosition() + delta);
    }
}

void EightCurveMovementComponent::staticMove()
{
    if (_staticMoving) {
        move();
    }
}

} // namespace kz2

/*
 * Turns the hero's height into a scroll offset for each frame by means of a damped spring. The
 * per-frame method gathers the hero's state and the shared properties, and a free function does
 * the arithmetic on them alone. Initialisation has to come first, since it sets the player and
 * resets the spring. A message can swap the shared threshold for a fixed one.
 */
#include "Game/DampedCamera.h"

#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Scene/Director.h"
#include "Scene/Node.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr float TopBandHeight = 300.0f; // points below the top of the view where the scroll speeds up
constexpr float FollowGain = 1.0f; // displacement per point of the hero's excess height

float visibleHeight()
{
    return eng::Director::getInstance()->getVisibleSize().height;
}

} // namespace

// Updates the velocity first and moves with the new value. From displacement -100 at rest, with
// stiffness 10 and a time step of 0.1, the acceleration is 1000, the velocity 100 and the new
// displacement -90, so the result is -10 before the speed-up.
float stepCameraSpring(CameraSpring& spring, const CameraInput& input)
{
    const float before = spring.displacement;
    const float acceleration = -spring.damping * spring.velocity - spring.stiffness * before;
    spring.velocity += acceleration * input.deltaTime;
    const float after = before + spring.velocity * input.deltaTime;
    spring.displacement = after;

    float factor = 1.0f;
    // The spring is stretched only while the hero rises above the threshold; otherwise it settles
    // back towards zero.
    if (!input.falling && input.jumpOffset > 0.0f && input.heroY > input.threshold) {
        // The new target takes effect from the next frame; this frame scrolls what the spring moved.
        spring.displacement = -(FollowGain * (input.heroY - input.threshold));
        const float bandStart = input.visibleHeight - TopBandHeight;
        // In a view 960 high the band starts at 660: a hero at 810 gives t = 0.5 and a factor of
        // 1.25, and at 960 or above the scroll doubles.
        const float t = std::clamp((input.heroY - bandStart) / TopBandHeight, 0.0f, 1.0f);
        factor = 1.0f + t * t;
    }
    return -(after - before) * factor;
}

void DampedCameraBehaviorController::init(EntityId player)
{
    _spring = CameraSpring {0.0f, 0.0f, DefaultStiffness, DefaultDamping};
    _player = player;
    // Shared so that other code can tune the stiffness; performBehavior reads it back on each
    // call.
    Globals::_properties[Key::CameraK].setFloat(DefaultStiffness);
    // A tutorial run that ended before its keeper let go must not hold the next run's camera.
    Globals::_properties[Key::Threshold].setFloat(Globals::ScrollingThreshold);
}

void DampedCameraBehaviorController::handleMessage(Message& message)
{
    if (message.id != Msg_Set_Camera_Offset) {
        return;
    }
    const auto* offset = message.as<MsgWithInt>();
    const std::int32_t points = offset ? offset->value : 0;
    // Zero points, or a payload of another type, unlocks the camera. While locked, the threshold
    // is a snapshot: 600 with 100 points gives 500, and later changes to the shared value have no
    // effect.
    _locked = points != 0;
    _lockedThreshold = Entity::readFloat(Globals::_properties, Key::Threshold) - static_cast<float>(points);
}

float standardScrollOffset(float heroY, bool falling, float threshold)
{
    // A hero at 650 with a threshold of 600 gives -50; a falling hero gives 0.
    return heroY >= threshold && !falling ? -(heroY - threshold) : 0.0f;
}

float DampedCameraBehaviorController::performStandardScrolling() const
{
    const Transform* transform = Entity::getTransform(_player);
    if (transform == nullptr || transform->getNode() == nullptr) {
        return 0.0f;
    }
    // Uses the constant threshold, so neither the shared property nor a lock affects this mode.
    return standardScrollOffset(transform->getNode()->getPositionY(),
        Entity::getBoolProperty(_player, Key::PlayerIsFalling), Globals::ScrollingThreshold);
}

float DampedCameraBehaviorController::performBehavior()
{
    CameraInput input;
    if (const Transform* transform = Entity::getTransform(_player); transform && transform->getNode()) {
        input.heroY = transform->getNode()->getPositionY();
    }
    input.jumpOffset = Entity::getFloatProperty(_player, Key::JumpOffset);
    input.falling = Entity::getBoolProperty(_player, Key::PlayerIsFalling);
    input.threshold = _locked ? _lockedThreshold : Entity::readFloat(Globals::_properties, Key::Threshold);
    input.visibleHeight = visibleHeight();
    input.deltaTime = CoreTime::averageDeltaTime;
    _spring.stiffness = Entity::readFloat(Globals::_properties, Key::CameraK);
    return stepCameraSpring(_spring, input);
}

} // namespace kz2

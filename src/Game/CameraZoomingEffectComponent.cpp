/*
 * Runs a scale pulse and a drop-and-return shake on one node, which is requested from the scene by
 * message on waking. Without that node both effects do nothing. Each effect has its own tag, so
 * the two can overlap, while a new run of one replaces the run before.
 */
#include "Game/CameraZoomingEffectComponent.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/IntervalActions.h"
#include "Core/CommonPayloads.h"
#include "Core/NotificationCenter.h"
#include "Scene/Node.h"

namespace kz2 {
namespace {

constexpr std::int32_t WorldCamera = 0; // the shake node index of the world's camera
constexpr float PulseScale = 0.96f;
constexpr float PulseSeconds = 1.75f; // each way
constexpr float PulsePeriod = 0.25f;
constexpr eng::Vec2 ShakeDrop {0.0f, -20.0f}; // points
constexpr float ShakePeriod = 0.1f;

} // namespace

void CameraZoomingEffectComponent::awake()
{
    MsgGetNode query(Msg_Get_Shake_Node, WorldCamera);
    sendMessage(query);
    target = query.node;
}

void CameraZoomingEffectComponent::startCameraPulse()
{
    if (!target) {
        return;
    }
    target->stopAllActionsByTag(zoomingTag);
    // The easing wraps the whole sequence of 3.5 seconds, not each half. Both scales are absolute,
    // so even a pulse that replaces an unfinished one ends at 1.
    eng::Action* pulse = eng::EaseElasticOut::create(
        eng::Sequence::create(
            {eng::ScaleTo::create(PulseSeconds, PulseScale), eng::ScaleTo::create(PulseSeconds, 1.0f)}),
        PulsePeriod);
    pulse->setTag(zoomingTag);
    target->runAction(pulse);
}

void CameraZoomingEffectComponent::startCameraShake(float seconds)
{
    if (!target) {
        return;
    }
    target->stopAllActionsByTag(shakingTag);
    // The two moves cancel out, and the shake lasts twice `seconds`: 0.5 gives one second in all.
    eng::Action* shake = eng::EaseElasticOut::create(
        eng::Sequence::create(
            {eng::MoveBy::create(seconds, ShakeDrop), eng::MoveBy::create(seconds, -ShakeDrop)}),
        ShakePeriod);
    shake->setTag(shakingTag);
    target->runAction(shake);
}

} // namespace kz2

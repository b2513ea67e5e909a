/*
 * Turns a creature's stomp events into camera shakes and alternating footstep sounds. A frame
 * event with one of the two stomp names shakes both cameras if allowed, then plays the sound whose
 * turn it is. The message handler switches the creature on and off and can end its shaking. The
 * sound index and the shake flag belong to the caller and carry over between calls.
 */
#include "Components/Monsters/FootstepShake.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/CommonPayloads.h"
#include "Core/Component.h"
#include "Core/Message.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Scene/Node.h"

#include <cstdlib>

namespace kz2 {
namespace {

constexpr std::int32_t ShakenCameras = 2; // the world's camera and the interface's
constexpr float ShakeSeconds = 0.15f; // each way
constexpr float ShakeElasticPeriod = 0.1f;
constexpr float ShakeLeast = 12.0f; // points
constexpr float ShakeSpread = 6.0f;

// One coordinate of a footstep's shake: 12 to 18 points either way.
float shakeCoordinate()
{
    // NOLINTNEXTLINE(cert-msc30-c,cert-msc50-cpp): the sign has its own source, apart from the run's draws
    const bool positive = std::rand() % 2 == 1;
    const float magnitude = ShakeSpread * eng::randomReal(0.0f, 1.0f);
    // With a draw of 0.5 the magnitude is 3, giving 15 or -15. The negative side runs from -18 up
    // to -12.
    return positive ? ShakeLeast + magnitude : -(ShakeLeast + ShakeSpread) + magnitude;
}

} // namespace

void shakeCamerasForFootstep()
{
    for (std::int32_t camera = 0; camera < ShakenCameras; ++camera) {
        shakeCameraForFootstep(camera);
    }
}

void shakeCameraForFootstep(std::int32_t cameraIndex)
{
    MsgGetNode query(Msg_Get_Shake_Node, cameraIndex);
    sendMessage(query);
    eng::Node* shaken = query.node;
    // A shake still running on this node is left to finish, so quick steps do not pile up.
    if (!shaken || shaken->getActionByTag(scareShakeActionTag)) {
        return;
    }
    const eng::Vec2 offset {shakeCoordinate(), shakeCoordinate()};
    eng::FiniteTimeAction* there = eng::MoveBy::create(ShakeSeconds, offset);
    eng::FiniteTimeAction* back = eng::MoveBy::create(ShakeSeconds, -offset);
    // Both orders add up to no movement, so the camera ends where it began. Camera 0 starts along
    // its offset, the other against its own.
    eng::ActionInterval* swing
        = cameraIndex == 0 ? eng::Sequence::create({there, back}) : eng::Sequence::create({back, there});
    eng::Action* action = shaken->runAction(eng::EaseElasticOut::create(swing, ShakeElasticPeriod));
    action->setTag(scareShakeActionTag);
}

void stampOnFrameEvent(std::string_view eventName, bool shakes, bool audible, std::int32_t& soundIndex,
    const std::array<const char*, 2>& sounds)
{
    if (eventName != LeftStomp && eventName != RightStomp) {
        return;
    }
    if (shakes) {
        shakeCamerasForFootstep();
    }
    // The index runs 0, 1, then 2 wraps to 0. It must not come in negative.
    if (soundIndex > 1) {
        soundIndex = 0;
    }
    if (audible) {
        playSoundNamed(sounds[static_cast<std::size_t>(soundIndex)]);
    }
    // Silent stomps advance the index too, so the sounds keep alternating with the steps.
    ++soundIndex;
}

void stampOnMessage(Component& creature, const Message& message, bool& shakes)
{
    switch (message.id) {
    case Msg_Entity_Hidden:
        creature.setActive(false);
        break;
    case Msg_Entity_Shown:
        creature.setActive(true);
        break;
    case Msg_Fall_To_Menu_Started:
        // Nothing here sets the flag again, so shaking stays off until the caller restores it.
        shakes = false;
        break;
    default:
        break;
    }
}

} // namespace kz2

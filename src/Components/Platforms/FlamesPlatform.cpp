/*
 * Launches a platform upward on its first landing and lets its speed run down. handleMessage
 * starts the flight, performBehavior moves the node and lowers the speed each frame, and burnOut
 * ends it. The state goes from Waiting to Flying to BurntOut and not back, so later landings only
 * play a sound.
 */
#include "Components/Platforms/FlamesPlatform.h"

#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "Resources/SpriteComponent.h"
#include "Resources/ThemedFrames.h"

namespace kz2 {
namespace {

constexpr float LaunchSpeed = 10.0f; // points a reference frame
// From 10 points a frame, losing 0.1 each frame, the flight lasts about 100 reference frames.
constexpr float SpeedDecay = -0.1f; // points a reference frame, each reference frame
constexpr float FlameFrameSeconds = 0.1f;
// Three frames of 0.1 s, 10000 times over, make 3000 s: far longer than the flight, so burnOut has
// to stop the loops.
constexpr unsigned FlameLoops = 10000;
constexpr const char* FlamesFrames = "platforms/flames/{}.png";
constexpr const char* JetFrames = "platforms/flames/F-{}.png";

} // namespace

void FlamesPlatformBehaviorComponent::awake()
{
    const auto* sprite = Entity::getComponent<SpriteComponent>(_owner);
    const eng::Node* node = sprite ? sprite->getNode() : nullptr;
    if (!node || node->getChildren().empty()) {
        return;
    }
    // With a single child both members hold the same node, which launch shows and burnOut hides.
    _jetNode = node->getChildren().front();
    _jetNode->setVisible(false);
    _flamesNode = node->getChildren().back();
}

void FlamesPlatformBehaviorComponent::destruct()
{
    _flamesNode = nullptr;
    _jetNode = nullptr;
}

void FlamesPlatformBehaviorComponent::handleMessage(Message& message)
{
    if (message.id != Msg_Jumped_On) {
        return;
    }
    if (_state == State::Waiting) {
        launch();
    }
    playSoundNamed(flamesPlatformAudio[flamesBounceSoundIndex]);
    // The index is static, so the platforms share the turn: 0, 1, 2, then 0 again.
    flamesBounceSoundIndex = (flamesBounceSoundIndex + 1) % flamesPlatformAudio.size();
}

void FlamesPlatformBehaviorComponent::launch()
{
    _verticalSpeed = LaunchSpeed;
    _state = State::Flying;
    runFrameLoop(
        _flamesNode.get(), themedFrameSeries(FlamesFrames, {1, 2, 3}), FlameFrameSeconds, FlameLoops);
    runFrameLoop(_jetNode.get(), themedFrameSeries(JetFrames, {1, 2, 3}), FlameFrameSeconds, FlameLoops);
    if (_jetNode) {
        _jetNode->setVisible(true);
    }
    playSoundFile(LaunchSound);
}

void FlamesPlatformBehaviorComponent::performBehavior()
{
    if (_state != State::Flying) {
        return;
    }
    if (_verticalSpeed <= 0) {
        burnOut();
        return;
    }
    const float f = CoreTime::fpsFactor;
    const float change = SpeedDecay * f;
    if (eng::Node* node = entityNode(_owner)) {
        node->setPositionY(node->getPositionY() + uniformlyAcceleratedStep(_verticalSpeed, SpeedDecay, f));
    }
    // Lowered even when the entity has no node, so the flight still ends.
    _verticalSpeed += change;
}

void FlamesPlatformBehaviorComponent::burnOut()
{
    for (eng::Node* flame : {_flamesNode.get(), _jetNode.get()}) {
        if (flame) {
            flame->stopAllActions();
        }
    }
    if (_jetNode) {
        _jetNode->setVisible(false);
    }
    _state = State::BurntOut;
}

} // namespace kz2

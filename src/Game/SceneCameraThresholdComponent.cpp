#include "Game/SceneCameraThresholdComponent.h"

#include "Actions/IntervalActions.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Game/DampedCamera.h"
#include "Scene/Director.h"

#include <algorithm>

namespace kz2 {
namespace {

void setGlobalFloat(std::uint32_t key, float value)
{
    Globals::_properties[key].setFloat(value);
}

// The tween writes only globals, so it runs on a scene layer and outlives the keeper's entity.
void rampGlobal(std::uint32_t key, float seconds, float from, float to)
{
    eng::Node* layer = getSceneLayerNode(SceneLayerIndex::Background);
    if (layer == nullptr) {
        setGlobalFloat(key, to);
        return;
    }
    layer->runAction(
        eng::ActionFloat::create(seconds, from, to, [key](float value) { setGlobalFloat(key, value); }));
}

} // namespace

void SceneCameraThresholdComponent::awake()
{
    const float visibleHeight = eng::Director::getInstance()->getVisibleSize().height;
    _raisedThreshold = std::max(visibleHeight, triggerHeight);
    setGlobalFloat(Key::Threshold, _raisedThreshold);
}

void SceneCameraThresholdComponent::performDistanceCheck()
{
    if (_done) {
        return;
    }
    const Transform* hero = Entity::getTransform(Globals::getPlayerEntityId());
    if (hero == nullptr || hero->getNode() == nullptr || hero->getNode()->getPositionY() < triggerHeight) {
        return;
    }
    _done = true;
    rampGlobal(Key::Threshold, HeightRampSeconds, _raisedThreshold, Globals::ScrollingThreshold);
}

void SceneCameraThresholdComponent::handleMessage(Message& message)
{
    if (message.id != Msg_Jumped_On || _done) {
        return;
    }
    _done = true;
    setGlobalFloat(Key::Threshold, Globals::ScrollingThreshold);
    // A soft spring first, so that the view glides up to the hero instead of jumping.
    rampGlobal(
        Key::CameraK, StiffnessRampSeconds, SoftStiffness, DampedCameraBehaviorController::DefaultStiffness);
}

} // namespace kz2

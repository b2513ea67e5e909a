/*
 * Runs the cave creatures and the boulder that shares their scenes. In awake each creature finds
 * its named node, notes where it was placed, and starts its own timeline there; destruct gives the
 * node back through handBack, so the order of noting the place before moving anything matters. The
 * T-rex then works from timeline callbacks, the triceratops from one action sequence that brackets
 * its walking sound, and the turtle from clip-end sounds. The wheel has no timeline and acts only
 * on messages, mainly collisions.
 */
#include "Components/Monsters/StoneageCreatures.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Monsters/FootstepShake.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Platforms/TouchingContacts.h"
#include "Components/Player/PlayerMessages.h"
#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Node.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdlib>

namespace kz2 {
namespace {

constexpr const char* BeginWalkClip = "beginwalk";
constexpr const char* WalkClip = "animation0";
constexpr const char* EndWalkClip = "endwalk";
constexpr const char* IdleClip = "idle";
constexpr float WakeShiftX = 65.0f; // points; less by the step the walk faces
constexpr float WakeFacingShift = 20.0f;
constexpr float WakeShiftY = 30.0f;

constexpr const char* WakeIdleClip = "wakeidle";
constexpr const char* SleepIdleClip = "sleepidle";

// The creature's own copy of its timeline, running on its named node; null without either.
eng::RefPtr<eng::Timeline> runTimeline(const char* sceneName, eng::Node* node)
{
    eng::RefPtr<eng::Timeline> timeline(SceneFileCache::getInstance().createTimeline(sceneName));
    if (timeline && node) {
        node->runAction(timeline.get());
    }
    return timeline;
}

// The pooled instance goes back as it was drawn: no actions, facing right, where it was placed.
void handBack(eng::RefPtr<eng::Node>& node, eng::RefPtr<eng::Timeline>& timeline, eng::Vec2 placedAt)
{
    if (node) {
        // Stopping the actions also takes the timeline and any unfinished walk off the node, so
        // the next creature to use the pooled instance does not inherit them.
        node->stopAllActions();
        node->setScaleX(1.0f);
        node->setPosition(placedAt);
    }
    node = nullptr;
    timeline = nullptr;
}

void moveBy(eng::Node* node, eng::Vec2 offset)
{
    node->setPosition(node->getPosition() + offset);
}

} // namespace

void TRexShakeComponent::awake()
{
    node = findFirstNodeWithName(SceneName, _owner);
    if (node) {
        placedAt = node->getPosition();
    }
    eng::Node* own = entityNode(_owner);
    if (shakesScreen && own) {
        moveBy(own, WakeOffset);
    }
    stompSoundIndex = eng::randomInt(0, 1);
    timeline = runTimeline(SceneName, node.get());
    if (timeline) {
        timeline->setFrameEventCallFunc(componentCallback(*this, &TRexShakeComponent::onFrameEvent));
        timeline->setLastFrameCallFunc(componentCallback(*this, &TRexShakeComponent::onLastFrame));
        timeline->setTimeSpeed(TimeSpeed);
        timeline->gotoFrameAndPlay(0, true);
    }
}

void TRexShakeComponent::destruct()
{
    // Both callbacks are bound to this component, so they are cleared first; a timeline still
    // referenced elsewhere then has nothing to call here.
    if (timeline) {
        timeline->clearFrameEventCallFunc();
        timeline->clearLastFrameCallFunc();
    }
    handBack(node, timeline, placedAt);
}

void TRexShakeComponent::handleMessage(Message& message)
{
    stampOnMessage(*this, message, shakesScreen);
}

void TRexShakeComponent::onFrameEvent(const eng::FrameEvent& event, eng::Node* /*node*/)
{
    stampOnFrameEvent(event.name, shakesScreen, isActive(), stompSoundIndex, trexAudio);
}

void TRexShakeComponent::onLastFrame()
{
    // Draws again for the next pass of the loop; 0 and 1 are the two valid indexes of trexAudio.
    stompSoundIndex = eng::randomInt(0, 1);
}

void TriceratopWalkComponent::awake()
{
    node = findFirstNodeWithName(NodeName, _owner);
    if (!node) {
        return;
    }
    placedAt = node->getPosition();
    timeline = runTimeline(SceneName, node.get());
    const float halfWidth = eng::Director::getInstance()->getVisibleSize().width * 0.5f;
    // The side is read before the node is shifted. With a visible width of 640, a node at x 200
    // gets 1 and walks right, and one at 400 gets -1 and walks left; exactly 320 counts as left of
    // the middle.
    const float direction = node->convertToWorldSpaceAR({0, 0}).x <= halfWidth ? 1.0f : -1.0f;
    node->setScaleX(direction);
    // Facing right the shift is 65 - 20 = 45 points, facing left 65 + 20 = 85.
    moveBy(node.get(), {WakeShiftX - WakeFacingShift * direction, WakeShiftY});
    // Each clip starts at once, so the walk's loop and its move run together between the two ends.
    auto clip = [id = getComponentId()](const char* name, bool loop) {
        // Captures the id instead of this and looks the component up when the step runs, so a
        // component that is gone by then is skipped. The name may be kept as a bare pointer
        // because the clip names are string literals.
        return eng::CallFunc::create([id, name, loop] {
            if (auto* live = ComponentAllocator<TriceratopWalkComponent>::get(id)) {
                live->play(name, loop);
            }
        });
    };
    // The move is the only step that takes time, so endWalk runs about 2.5 s after beginWalk, with
    // the node 55 points further on.
    node->runAction(eng::Sequence::create({clip(BeginWalkClip, false),
        eng::CallFunc::create(componentCallback(*this, &TriceratopWalkComponent::beginWalk)),
        eng::Spawn::create(
            {clip(WalkClip, true), eng::MoveBy::create(WalkSeconds, {WalkDistance * direction, 0.0f})}),
        clip(EndWalkClip, false), clip(IdleClip, true),
        eng::CallFunc::create(componentCallback(*this, &TriceratopWalkComponent::endWalk))}));
}

void TriceratopWalkComponent::destruct()
{
    // Cleared along with the sound, since startWalkingSound refuses to play when no walk is on.
    isWalking = false;
    stopWalkingSound();
    handBack(node, timeline, placedAt);
}

void TriceratopWalkComponent::handleMessage(Message& message)
{
    AudioManager* audio = AudioManager::getInstance();
    switch (message.id) {
    // Hiding mutes the loop instead of stopping it, so showing the creature again only has to
    // restore the volume. The active flag covers a loop that starts while hidden:
    // startWalkingSound then gives it volume 0.
    case Msg_Entity_Hidden:
        if (audio && walkSoundId != AudioManager::INVALID_SOUND_ID) {
            audio->setEffectVolume(walkSoundId, 0.0f);
        }
        setActive(false);
        break;
    case Msg_Entity_Shown:
        if (audio && walkSoundId != AudioManager::INVALID_SOUND_ID) {
            audio->setEffectVolume(walkSoundId, walkVolume);
        }
        setActive(true);
        break;
    case Msg_Sound_Off:
        stopWalkingSound();
        break;
    // Brings the loop back only in mid-walk; before beginWalk or after endWalk the isWalking check
    // turns it into nothing.
    case Msg_Sound_On:
        startWalkingSound();
        break;
    default:
        break;
    }
}

void TriceratopWalkComponent::startWalkingSound()
{
    AudioManager* audio = AudioManager::getInstance();
    // A valid id means a loop is already playing, and a second one would overwrite the id needed
    // to stop the first.
    if (!audio || walkSoundId != AudioManager::INVALID_SOUND_ID || !isWalking) {
        return;
    }
    walkSoundId = audio->playEffect(WalkLoop, true);
    if (walkSoundId != AudioManager::INVALID_SOUND_ID) {
        audio->setEffectVolume(walkSoundId, isActive() ? walkVolume : 0.0f);
    }
}

void TriceratopWalkComponent::stopWalkingSound()
{
    stopSound(walkSoundId);
}

void TriceratopWalkComponent::play(const char* clip, bool loop) const
{
    if (timeline) {
        timeline->play(clip, loop);
    }
}

void TriceratopWalkComponent::beginWalk()
{
    // Must be set before the call below, which returns at once while it is false.
    isWalking = true;
    startWalkingSound();
}

void TriceratopWalkComponent::endWalk()
{
    isWalking = false;
    stopWalkingSound();
}

void TurtleWakeComponent::awake()
{
    node = findFirstNodeWithName(SceneName, _owner);
    if (node) {
        placedAt = node->getPosition();
    }
    if (eng::Node* own = entityNode(_owner)) {
        moveBy(own, WakeOffset);
    }
    timeline = runTimeline(SceneName, node.get());
    if (timeline) {
        // These lambdas capture nothing, so unlike the T-rex's callbacks they need no clearing in
        // destruct.
        timeline->setAnimationEndCallFunc(WakeIdleClip, [] { playSoundFile(DownSound); });
        timeline->setAnimationEndCallFunc(SleepIdleClip, [] { playSoundFile(UpSound); });
        timeline->gotoFrameAndPlay(0, true);
    }
}

void TurtleWakeComponent::destruct()
{
    handBack(node, timeline, placedAt);
}

void StoneWheelComponent::handleMessage(Message& message)
{
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (!collision) {
        if (message.id == Msg_Entity_Hidden || message.id == Msg_Entity_Shown) {
            setActive(message.id == Msg_Entity_Shown);
        }
        return;
    }
    if (!collision->event.touching || physicsComponent.getter == nullptr) {
        return;
    }
    auto* wheel = static_cast<PhysicsComponent*>(physicsComponent.resolve());
    keepTouching(_owner, contacts);
    const EntityId first = collision->event.entityA;
    // A new contact is listed even while the wheel is inactive, only without the sound, so a touch
    // begun while hidden does not grind later when the wheel is shown.
    if (collision->event.contactState == ContactState_Begun
        && std::find(contacts.begin(), contacts.end(), first) == contacts.end()) {
        contacts.push_back(first);
        if (isActive()) {
            playSoundFile(TouchSound);
        }
    }
    b2Body* body = wheel ? wheel->getBody() : nullptr;
    if (!body) {
        return;
    }
    const auto otherType = Entity::getIntegerProperty(collision->other, Key::Type);
    // Upward is positive, so a faster fall is a smaller number: -16 knocks the hero out, while -15
    // or a slow roll does not.
    if (otherType == EntityType::Player && body->GetLinearVelocity().y < KnockOutFallSpeed) {
        MsgKnockOutPlayer knockOut;
        sendMessage(collision->other, knockOut);
    } else if (otherType == EntityType::Triceratop) {
        const eng::Node* pusher = entityNode(collision->other);
        const eng::Node* own = entityNode(_owner);
        // Box2D turns counter-clockwise for positive impulses. A triceratops at x 100 touching a
        // wheel at 180 gives -5, a clockwise spin that rolls the wheel right, away from it. If
        // either node is absent the spin is positive. This is not limited to the start of a
        // contact, so the spin builds up with each touching message.
        const bool pushedFromLeft
            = pusher && own && pusher->convertToWorldSpaceAR({0, 0}).x < own->convertToWorldSpaceAR({0, 0}).x;
        body->ApplyAngularImpulse(pushedFromLeft ? -PushSpin : PushSpin, true);
    }
}

} // namespace kz2

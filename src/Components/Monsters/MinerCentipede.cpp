/*
 * Drives the centipede with two things running on one node: a timeline that plays the head and
 * walk clips, and an eased sequence that moves the node between the bounds. Each leg's sequence
 * starts the show and hide clips, and the end of a hide clip starts the opposite leg, so the walk
 * keeps itself going through the callbacks set in awake. Stopping the node's actions ends clips
 * and walk together, which is how a stomp or a death halts it. The bounds must be set before
 * awake, because the first leg copies them there.
 */
#include "Components/Monsters/MinerCentipede.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Node.h"

#include <box2d/box2d.h>

namespace kz2 {
namespace {

constexpr const char* LeftShowClip = "leftheadshow";
constexpr const char* LeftWalkClip = "leftwalk";
constexpr const char* LeftHideClip = "leftheadhide";
constexpr const char* RightShowClip = "rightheadshow";
constexpr const char* RightWalkClip = "rightwalk";
constexpr const char* RightHideClip = "rightheadhide";
constexpr float SquashSeconds = 0.05f;
constexpr float SquashWidth = 1.05f; // scale
constexpr float SquashHeight = 0.4f;
constexpr float SquashDrop = 7.0f; // points
constexpr float PointsPerMetre = 32.0f;
constexpr float BodyPlacementScale = 2.0f; // the body's first place is twice the centipede's own

} // namespace

void MinerCentipedeComponent::awake()
{
    centipedeNode = findFirstNodeWithName(NodeName, _owner);
    if (centipedeNode) {
        timeline = SceneFileCache::getInstance().createTimeline(SceneName);
    }
    // With a node but no timeline the centipede walks one leg and then stays put, as no hide clip
    // ends to start another.
    if (timeline) {
        centipedeNode->runAction(timeline.get());
        // The callbacks hold the component's id, not its address, and look it up when they fire;
        // if the look-up finds nothing they do nothing.
        auto then = [id = getComponentId()](void (MinerCentipedeComponent::*next)()) {
            return [id, next] {
                if (auto* live = ComponentAllocator<MinerCentipedeComponent>::get(id)) {
                    (live->*next)();
                }
            };
        };
        auto loop = [id = getComponentId()](const char* clip) {
            return [id, clip] {
                if (auto* live = ComponentAllocator<MinerCentipedeComponent>::get(id)) {
                    live->play(clip, true);
                }
            };
        };
        timeline->setAnimationEndCallFunc(LeftHideClip, then(&MinerCentipedeComponent::walkRight));
        timeline->setAnimationEndCallFunc(LeftShowClip, loop(LeftWalkClip));
        timeline->setAnimationEndCallFunc(RightHideClip, then(&MinerCentipedeComponent::walkLeft));
        timeline->setAnimationEndCallFunc(RightShowClip, loop(RightWalkClip));
    }
    const eng::Node* own = entityNode(_owner);
    // The first leg heads for the middle of the screen: left from the right half, otherwise right.
    // Without a node it goes right.
    if (own
        && own->convertToWorldSpaceAR({0, 0}).x
            > eng::Director::getInstance()->getVisibleSize().width * 0.5f) {
        walkLeft();
    } else {
        walkRight();
    }
    placeBody();
}

void MinerCentipedeComponent::placeBody()
{
    auto* physics = Entity::getComponent<PhysicsComponent>(_owner);
    const eng::Node* own = entityNode(_owner);
    b2Body* body = physics ? physics->getBody() : nullptr;
    if (!body || !own) {
        return;
    }
    // An owner at (160, 80) in world points puts the body at 160 * 2 / 32 = 10 and 80 * 2 / 32 = 5
    // metres.
    const eng::Vec2 at = own->convertToWorldSpaceAR({0, 0}) * (BodyPlacementScale / PointsPerMetre);
    body->SetTransform({at.x, at.y}, 0.0f);
    physics->preserveTransform();
}

void MinerCentipedeComponent::destruct()
{
    if (centipedeNode) {
        centipedeNode->stopAllActions();
        // Undoes the walk's offset, the squash's drop and its scale before the node is let go.
        centipedeNode->setPosition({0, 0});
        centipedeNode->setScale(1.0f);
    }
    centipedeNode = nullptr;
    timeline = nullptr;
}

void MinerCentipedeComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Stomped) {
        // Squash lowers the node from wherever it is, so a second stomp let through would sink it
        // another 7 points.
        if (!crushed) {
            squash();
        }
    } else if (message.id == Msg_Zero_Health) {
        const auto* dead = message.as<MsgWithEntity>();
        if (dead && dead->entity == _owner && centipedeNode) {
            centipedeNode->stopAllActions();
        }
    }
}

void MinerCentipedeComponent::squash()
{
    setBoolProperty(Key::IsNeutralized, true);
    if (centipedeNode) {
        // Must come before the ScaleTo is started, or it would cancel the flattening along with
        // the walk.
        centipedeNode->stopAllActions();
        centipedeNode->runAction(eng::ScaleTo::create(SquashSeconds, SquashWidth, SquashHeight));
        centipedeNode->setPositionY(centipedeNode->getPositionY() - SquashDrop);
    }
    crushed = true;
    Entity::setIntegerProperty(_owner, Key::HeadBounceShape, 0);
    setBoolProperty(Key::IsCrushable, false);
    playSoundFile(SquashSound);
}

void MinerCentipedeComponent::walkLeft()
{
    walk(rightBound, leftBound, -1.0f, LeftShowClip, LeftHideClip);
}

void MinerCentipedeComponent::walkRight()
{
    walk(leftBound, rightBound, 1.0f, RightShowClip, RightHideClip);
}

// One leg: a pause, then from one end with the head coming out, nearly to the other end, and the last
// few points with the head going in; the whole leg eased as one. The hide clip's end starts the next.
void MinerCentipedeComponent::walk(
    float from, float to, float direction, const char* showClip, const char* hideClip)
{
    if (!centipedeNode) {
        return;
    }
    const ComponentId id = getComponentId();
    auto begin = eng::CallFunc::create([id, from, showClip] {
        if (auto* live = ComponentAllocator<MinerCentipedeComponent>::get(id); live && live->centipedeNode) {
            live->centipedeNode->setPosition({from, 0});
            live->play(showClip, false);
        }
    });
    auto hide = eng::CallFunc::create([id, hideClip] {
        if (auto* live = ComponentAllocator<MinerCentipedeComponent>::get(id)) {
            live->play(hideClip, false);
        }
    });
    // With bounds -50 and 50, the left leg goes from 50 to -40, then on to -50 while the head
    // hides. The easing spans all 3.33 seconds, so on the usual cubic curve the hide clip starts
    // about 2.36 seconds in, not at 3, and the last ten points take nearly a second.
    eng::ActionInterval* leg
        = eng::Sequence::create({begin, eng::MoveTo::create(WalkSeconds, {to - HideStep * direction, 0}),
            hide, eng::MoveTo::create(HideSeconds, {to, 0})});
    centipedeNode->runAction(
        eng::Sequence::create({eng::DelayTime::create(PauseSeconds), eng::EaseCubicInOut::create(leg)}));
}

void MinerCentipedeComponent::play(const char* clip, bool loop) const
{
    if (timeline) {
        timeline->play(clip, loop);
    }
}

} // namespace kz2

/*
 * Plays editor timelines on entity nodes: looping, replaying along with a motion, looping with
 * random interludes, or a set number of times before removal. In `awake` a component finds its
 * node and timeline, and from then on callbacks from the timeline or delayed actions on the node
 * start the next play. The looping kinds use the timeline the node already runs, while the
 * play-once kind runs a clone beside it. Callbacks can come late, so the play methods check that
 * the timeline is still held.
 */
#include "Game/AnimationComponents.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Base/Report.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"

#include <set>

namespace kz2 {
namespace {

constexpr float LoopStartSpread = 1.0f; // seconds of random delay before a whole-timeline loop
constexpr float ReplayStartSpread = 0.25f; // seconds of random delay before the first replay

eng::Node* entityNode(EntityId entity)
{
    Transform* transform = Entity::getTransform(entity);
    return transform ? transform->getNode() : nullptr;
}

// The timeline the node runs, else a new one from the scene file run on it; reported once per
// scene when neither exists, so the object shows without its animation.
eng::Timeline* timelineFor(eng::Node* node, const std::string& timelineFileName, bool clone)
{
    // The cast is unchecked, so no action other than a timeline may carry this tag on the node.
    eng::Timeline* running = static_cast<eng::Timeline*>(node->getActionByTag(timelineActionTag));
    if (running && !clone) {
        return running;
    }
    eng::Timeline* timeline
        = running ? running->clone() : SceneFileCache::getInstance().createTimeline(timelineFileName);
    if (!timeline) {
        static std::set<std::string> reported;
        if (reported.insert(timelineFileName).second) {
            eng::reportf("skeno/{}.scene: no timeline to animate", timelineFileName);
        }
        return nullptr;
    }
    // A timeline made for a node that ran none takes the tag, so that later calls find it instead
    // of starting a second one.
    if (!running) {
        timeline->setTag(timelineActionTag);
    }
    node->runAction(timeline);
    return timeline;
}

void reportMissingAnimation(const eng::Timeline& timeline, const std::string& animationName)
{
    static std::set<std::string> reported;
    const std::string key = timeline.getSource() + "/" + animationName;
    if (reported.insert(key).second) {
        eng::reportf("{}: no animation \"{}\"", timeline.getSource(), animationName);
    }
}

} // namespace

bool PlayLoopAnimationComponent::bindTimeline()
{
    // A node given through setRootNode takes precedence over the entity's own.
    if (!_rootNode) {
        _rootNode = entityNode(_owner);
    }
    if (!_rootNode) {
        return false;
    }
    _timeline = timelineFor(_rootNode.get(), timelineFileName, false);
    if (!_timeline) {
        return false;
    }
    // The factor multiplies the speed the timeline has: 0.5 on a timeline at speed 2 gives 1. The
    // timeline may be shared, so each further bind scales it again.
    _timeline->setTimeSpeed(_timeline->getTimeSpeed() * timeSpeedFactor);
    return true;
}

void PlayLoopAnimationComponent::playWholeLooping()
{
    if (_timeline) {
        _timeline->pause();
        _timeline->gotoFrameAndPlay(0, true);
    }
}

void PlayLoopAnimationComponent::awake()
{
    // When the named animation cannot be played, the whole timeline is looped instead, after the
    // random delay.
    if (!bindTimeline() || _timeline->play(animationName, true)) {
        return;
    }
    _rootNode->runAction(
        eng::Sequence::create({eng::DelayTime::create(eng::randomReal(0.0f, LoopStartSpread)),
            eng::CallFunc::create(componentCallback(*this, &PlayLoopAnimationComponent::playWholeLooping))}));
}

void PlayLoopAnimationComponent::stopAnimation()
{
    if (_timeline) {
        _timeline->pause();
    }
}

// Lets go of the references without stopping the timeline, which runs on the node and may serve
// others.
void PlayLoopAnimationComponent::destruct()
{
    _timeline = nullptr;
    _rootNode = nullptr;
}

void PlayLoopAnimationWithActionComponent::awake()
{
    if (!bindTimeline()) {
        return;
    }
    // The last frame calls playAnimation, which starts the next play, so the replay keeps itself
    // going.
    _timeline->setLastFrameCallFunc(
        componentCallback(*this, &PlayLoopAnimationWithActionComponent::playAnimation));
    // Taken before the first play, because playAnimation puts the node back here when no motion is
    // in use.
    _startPosition = _rootNode->getPosition();
    _rootNode->runAction(
        eng::Sequence::create({eng::DelayTime::create(eng::randomReal(0.0f, ReplayStartSpread)),
            eng::CallFunc::create(
                componentCallback(*this, &PlayLoopAnimationWithActionComponent::playAnimation))}));
}

void PlayLoopAnimationWithActionComponent::playAnimation()
{
    if (!_timeline) {
        return;
    }
    if (!_timeline->play(animationName, false)) {
        _timeline->gotoFrameAndPlay(0, false);
    }
    if (_startAction && _useAction) {
        _startAction();
    } else if (_rootNode) {
        _rootNode->setPosition(_startPosition);
    }
}

void PlayLoopAnimationWithActionComponent::destruct()
{
    // The motion started by the action runs on this node and has to end with the component.
    // Without an action there is none to stop, and the node's other actions are left alone.
    if (_startAction && _rootNode) {
        _rootNode->stopAllActions();
    }
    // The base class drops the timeline, so the callback has to be cleared before it is called.
    if (_timeline) {
        _timeline->clearLastFrameCallFunc();
    }
    PlayLoopAnimationComponent::destruct();
}

void PlayRandomLoopAnimationComponent::awake()
{
    if (!bindTimeline()) {
        return;
    }
    // Closes the circle: the end of the second animation leads back to playRandomAnimation, which
    // resumes the loop and sets the next delay.
    _timeline->setAnimationEndCallFunc(randomAnimationName,
        componentCallback(*this, &PlayRandomLoopAnimationComponent::playRandomAnimation));
    playRandomAnimation();
}

void PlayRandomLoopAnimationComponent::playRandomAnimation()
{
    if (!_timeline) {
        return;
    }
    if (!_timeline->play(animationName, true)) {
        _timeline->gotoFrameAndPlay(0, true);
    }
    // The defaults of 3 and 1 give a wait of 2 to 4 seconds. The spread should stay within the
    // base, or the delay could turn negative.
    const float delay = baseDelay + eng::randomReal(-delaySpread, delaySpread);
    _rootNode->runAction(eng::Sequence::create({eng::DelayTime::create(delay),
        eng::CallFunc::create(componentCallback(*this, &PlayRandomLoopAnimationComponent::playRandomOnce))}));
}

// If the timeline lacks the second animation, nothing is interrupted and no further delay is set:
// the first animation simply goes on looping.
void PlayRandomLoopAnimationComponent::playRandomOnce()
{
    if (_timeline && _timeline->hasAnimationInfo(randomAnimationName)) {
        _timeline->pause();
        _timeline->play(randomAnimationName, false);
    }
}

void PlayOnceAnimationComponent::awake()
{
    _rootNode = entityNode(_owner);
    if (!_rootNode) {
        return;
    }
    // Asks for a clone, so that the speed and callbacks set here do not disturb a timeline the
    // node already runs.
    _timeline = timelineFor(_rootNode.get(), timelineFileName, true);
    if (!_timeline) {
        return;
    }
    _timeline->setTimeSpeed(_timeline->getTimeSpeed() * timeSpeedFactor);
    playAnimation();
}

void PlayOnceAnimationComponent::playAnimation()
{
    if (!_timeline) {
        return;
    }
    auto ended = componentCallback(*this, &PlayOnceAnimationComponent::animationEnded);
    // Counted down before the play, so animationEnded sees the plays still to come: from 2, the
    // first end finds 1 and plays again, and the second finds 0 and asks for removal.
    --remainingPlays;
    if (_timeline->hasAnimationInfo(animationName)) {
        _timeline->setAnimationEndCallFunc(animationName, ended);
        _timeline->play(animationName, false);
        return;
    }
    // Without its animation the effect plays whole and still goes away, rather than linger.
    reportMissingAnimation(*_timeline, animationName);
    _timeline->setLastFrameCallFunc(ended);
    _timeline->gotoFrameAndPlay(0, false);
}

// Both kinds of play end here, the named animation through its end callback and the whole timeline
// through its last frame. The callbacks are cleared before the removal is sent so that it is not
// asked for twice.
void PlayOnceAnimationComponent::animationEnded()
{
    if (remainingPlays >= 1) {
        playAnimation();
        return;
    }
    if (_timeline) {
        _timeline->setAnimationEndCallFunc(animationName, nullptr);
        _timeline->clearLastFrameCallFunc();
    }
    MsgWithEntity removal(Msg_Remove_Entity_From_Scene, _owner);
    sendMessage(removal);
}

// The callbacks go first, then the timeline is stopped on the node, which may outlive this
// component and would otherwise go on running it.
void PlayOnceAnimationComponent::destruct()
{
    if (_timeline) {
        _timeline->setAnimationEndCallFunc(animationName, nullptr);
        _timeline->clearLastFrameCallFunc();
        if (_rootNode) {
            _rootNode->stopAction(_timeline.get());
        }
    }
    _timeline = nullptr;
    _rootNode = nullptr;
}

} // namespace kz2

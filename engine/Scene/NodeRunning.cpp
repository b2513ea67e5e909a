/*
 * Carries a node through entering, exiting and cleanup, and passes its actions, timers and
 * listeners to the director's shared managers under the node's own address. The two halves meet in
 * `_running`: actions and timers started while it is false are handed over as paused, and
 * `onEnter` releases them through `resume`. The scheduler holds the node by plain pointer, so its
 * entries have to be gone before the node is destroyed.
 */
#include "Scene/Node.h"

#include "Actions/ActionManager.h"
#include "Input/EventDispatcher.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"

namespace eng {
namespace {

// A copy runs: the callback may replace or clear itself.
void runLifeCallback(const std::function<void()>& callback)
{
    if (callback) {
        auto copy = callback;
        copy();
    }
}

Scheduler& scheduler()
{
    return *Director::getInstance()->getScheduler();
}
ActionManager& actions()
{
    return *Director::getInstance()->getActionManager();
}
EventDispatcher& dispatcher()
{
    return *Director::getInstance()->getEventDispatcher();
}

// Walks copies of both lists: a child's call may add or remove children.
void forEachChild(const std::vector<Node*>& children, const std::vector<Node*>& inner, void (Node::*call)())
{
    for (const auto* list : {&children, &inner}) {
        auto copy = *list;
        for (Node* child : copy) {
            (child->*call)();
        }
    }
}

} // namespace

void Node::onEnter()
{
    // Runs while `_running` is still false, so a timer scheduled here waits for the `resume`
    // below. Children added here are already in the list when the walk copies it.
    runLifeCallback(_onEnterCallback);
    _running = true;
    forEachChild(_children, _protectedChildren, &Node::onEnter);
    resume();
}

void Node::onEnterTransitionDidFinish()
{
    runLifeCallback(_onEnterTransitionDidFinishCallback);
    forEachChild(_children, _protectedChildren, &Node::onEnterTransitionDidFinish);
}

void Node::onExitTransitionDidStart()
{
    runLifeCallback(_onExitTransitionDidStartCallback);
    forEachChild(_children, _protectedChildren, &Node::onExitTransitionDidStart);
}

void Node::onExit()
{
    runLifeCallback(_onExitCallback);
    pause();
    _running = false;
    forEachChild(_children, _protectedChildren, &Node::onExit);
}

void Node::cleanup()
{
    stopAllActions();
    // Also drops the scheduler's pause mark for this node; a timer scheduled later on a stopped
    // node sets it again through `!_running`.
    unscheduleAllCallbacks();
    unscheduleUpdate();
    forEachChild(_children, _protectedChildren, &Node::cleanup);
}

Action* Node::runAction(Action* action)
{
    if (action) {
        actions().addAction(action, this, !_running);
    }
    return action;
}

void Node::stopAllActions()
{
    actions().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    actions().removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    actions().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag)
{
    actions().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    return actions().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const
{
    return actions().numberOfRunningActionsInTarget(this);
}

std::size_t Node::getNumberOfRunningActionsByTag(int tag) const
{
    return actions().numberOfRunningActionsByTag(this, tag);
}

// The scheduler keeps paused targets in a set, not a count, so one `resume` undoes several pauses.
// Children are not touched, and a paused timer gathers no time.
void Node::pause()
{
    actions().pauseTarget(this);
    scheduler().pauseTarget(this);
    dispatcher().pauseEventListenersForTarget(this);
}

void Node::resume()
{
    actions().resumeTarget(this);
    scheduler().resumeTarget(this);
    dispatcher().resumeEventListenersForTarget(this);
}

// Scheduling again replaces the earlier entry and queues behind others of equal priority.
void Node::scheduleUpdate(int priority)
{
    scheduler().scheduleUpdate(
        this, priority, [this](float dt) { update(dt); }, !_running);
}

void Node::unscheduleUpdate()
{
    scheduler().unscheduleUpdate(this);
}

// A key already in use takes the new callback and interval but keeps its elapsed time, repeat and
// delay. With interval 0.5, a frame of 1.25 on a started timer with nothing elapsed fires twice
// and carries 0.25 over.
void Node::schedule(
    std::function<void(float)> callback, std::string_view key, float interval, unsigned repeat, float delay)
{
    scheduler().schedule(this, key, std::move(callback), interval, repeat, delay, !_running);
}

void Node::unschedule(std::string_view key)
{
    scheduler().unschedule(this, key);
}

bool Node::isScheduled(std::string_view key) const
{
    return scheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks()
{
    scheduler().unscheduleAllForTarget(this);
}

} // namespace eng

#pragma once

#include "Base/Ref.h"
#include "Scene/Node.h"

namespace eng {

// Something that changes a node over time. Run through `Node::runAction`; the action manager
// retains it while it runs.
class Action : public Ref {
public:
    virtual Action* clone() const = 0;
    virtual Action* reverse() const { return nullptr; }

    virtual void startWithTarget(Node* target);
    // Runs on completion and on early removal; composite actions pass it to their inner actions.
    virtual void stop();
    // Advances by a frame's time.
    virtual void step(float dt) = 0;
    // Applies progress t (0 to 1, easings may go beyond).
    virtual void update(float /*t*/) { }
    virtual bool isDone() const { return true; }

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _originalTarget = nullptr;
    Node* _target = nullptr;
    int _tag = InvalidTag;
};

// An action with a duration.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    float _duration = 0;
};

// Progress of an interval: elapsed / duration clamped to [0, 1], and 1 for durations of 0 or less.
float intervalProgress(float elapsed, float duration);

// Steps through its duration: the first step consumes no time, then update(elapsed / duration)
// clamped to [0, 1]; done when the elapsed time reaches the duration. Zero and negative durations
// finish at the first step.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

    float getElapsed() const { return _elapsed; }
    // Subclasses may write the elapsed time.
    void setElapsed(float elapsed) { _elapsed = elapsed; }

protected:
    float _elapsed = 0;
    bool _firstTick = true;
};

// Happens in one step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _done; }
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

private:
    bool _done = false;
};

} // namespace eng

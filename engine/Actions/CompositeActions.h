#pragma once

#include "Actions/Action.h"

#include <initializer_list>
#include <vector>

namespace eng {

// Runs its actions one after another. They are kept in one flat list (a sequence of hundreds
// neither nests nor recurses), and every action between the last update and this one is finished
// in order, so each call fires exactly once however long the frame. Eased progress may go below
// 0, beyond 1 or backwards: the running action then receives it as is; finished ones stay
// finished.
class Sequence : public ActionInterval {
public:
    // Null items are skipped; no items at all give null.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

    std::size_t size() const { return _actions.size(); }

protected:
    // Whether this run is still the one that started the call: a callback may stop the sequence
    // or start it again.
    bool sameRun(unsigned run) const { return run == _run && _target; }
    bool finishUpTo(std::size_t index, unsigned run);

    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<float> _starts; // seconds from the sequence's start to each action's start
    std::size_t _current = 0; // the action that receives updates
    bool _currentStarted = false;
    unsigned _run = 0;
};

// Runs its actions side by side; it lasts as long as the longest. Shorter actions finish (with a
// last update at 1) when their own time is up.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

protected:
    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<bool> _finished;
    unsigned _run = 0;
};

// Runs an action `times` times; every round that a long frame skips is still finished in order.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;
    FiniteTimeAction* getInnerAction() const { return _inner.get(); }

protected:
    RefPtr<FiniteTimeAction> _inner;
    unsigned _times = 1;
    unsigned _round = 0;
    bool _innerStarted = false;
    unsigned _run = 0;
};

// (Named apart from the timers' RepeatForever count.) Restarts its action whenever it ends, carrying the time
// left over into the next round. Never done.
class RepeatForeverAction : public ActionInterval {
public:
    static RepeatForeverAction* create(ActionInterval* action);
    bool init(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    RepeatForeverAction* clone() const override;
    RepeatForeverAction* reverse() const override;
    ActionInterval* getInnerAction() const { return _inner.get(); }

protected:
    RefPtr<ActionInterval> _inner;
    unsigned _run = 0;
};

// Steps an action at a multiple of the frame time.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    bool init(ActionInterval* action, float speed);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override { _inner->step(dt * _speed); }
    bool isDone() const override { return _inner->isDone(); }
    Speed* clone() const override;
    Speed* reverse() const override;

    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    ActionInterval* getInnerAction() const { return _inner.get(); }

protected:
    RefPtr<ActionInterval> _inner;
    float _speed = 1;
};

} // namespace eng

#pragma once

#include "Actions/Action.h"

#include <functional>

namespace eng {

// Calls a function once. The function may stop this action, start others, or remove or release
// the node; game callbacks carry ids, not pointers to objects that can move.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);

    void update(float t) override;
    CallFunc* clone() const override { return create(_function); }
    CallFunc* reverse() const override { return clone(); }

protected:
    std::function<void()> _function;
};

// Calls a function with the node that runs it.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    bool init(std::function<void(Node*)> function);

    void update(float t) override;
    CallFuncN* clone() const override { return create(_function); }
    CallFuncN* reverse() const override { return clone(); }

protected:
    std::function<void(Node*)> _function;
};

class Show : public ActionInstant {
public:
    static Show* create() { return createAutoreleased<Show>(); }
    bool init() { return true; }
    void update(float t) override;
    Show* clone() const override { return create(); }
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create() { return createAutoreleased<Hide>(); }
    bool init() { return true; }
    void update(float t) override;
    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override { return Show::create(); }
};

// Removes the node from its parent with clean-up, which also stops this action.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create() { return createAutoreleased<RemoveSelf>(); }
    bool init() { return true; }
    void update(float t) override;
    RemoveSelf* clone() const override { return create(); }
    RemoveSelf* reverse() const override { return clone(); }
};

} // namespace eng

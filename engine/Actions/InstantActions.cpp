/*
 * Carries out single steps on a node: calling a stored function, switching visibility or removing
 * the node from its parent. The work happens in update, which ignores its progress value, and
 * steps that need the node do nothing while _target is null.
 */
#include "Actions/InstantActions.h"

namespace eng {

CallFunc* CallFunc::create(std::function<void()> function)
{
    return createAutoreleased<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function)
{
    _function = std::move(function);
    return true;
}

void CallFunc::update(float /*t*/)
{
    // Calling an empty std::function throws, so an action without a function does nothing instead.
    if (_function) {
        // A copy: the call may release this action, and with it the function being run.
        auto function = _function;
        function();
    }
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function)
{
    return createAutoreleased<CallFuncN>(std::move(function));
}

bool CallFuncN::init(std::function<void(Node*)> function)
{
    _function = std::move(function);
    return true;
}

void CallFuncN::update(float /*t*/)
{
    if (_function && _target) {
        auto function = _function;
        function(_target);
    }
}

void Show::update(float /*t*/)
{
    if (_target) {
        _target->setVisible(true);
    }
}

// Gives the opposite step; it does not remember what the visibility was before.
ActionInstant* Show::reverse() const
{
    return Hide::create();
}

void Hide::update(float /*t*/)
{
    if (_target) {
        _target->setVisible(false);
    }
}

void RemoveSelf::update(float /*t*/)
{
    if (_target) {
        _target->removeFromParentAndCleanup(true);
    }
}

} // namespace eng

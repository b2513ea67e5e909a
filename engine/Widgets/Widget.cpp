/*
 * Turns the dispatcher's touches into highlight, look and listener calls, and manages a widget's
 * size, focus and cloning. A touch is accepted only if the widget and its ancestors are visible
 * and enabled and some camera shows the point on it; that camera then serves the hit tests of
 * later moves. Touch phases also go to the nearest intercepting ancestor, which may drop the
 * highlight, and the highlight left at the end decides between a click and a cancel. Focus is one
 * pointer shared by all widgets.
 */
#include "Widgets/Widget.h"

#include "Base/Ref.h"
#include "Widgets/CameraPick.h"
#include "Widgets/TouchListening.h"

#include "Input/EventDispatcher.h"
#include "Input/EventListener.h"
#include "Input/Touch.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"

#include <vector>

namespace eng::ui {
namespace {

// Does not own the widget; the destructor clears it so that it cannot dangle.
Widget* focusedWidget = nullptr;

EventDispatcher& dispatcher()
{
    return *Director::getInstance()->getEventDispatcher();
}

} // namespace

LayoutParameter* LayoutParameter::create(Type type)
{
    return createWith<LayoutParameter>([type](LayoutParameter& p) { return p.initWithType(type); });
}

LayoutParameter* LayoutParameter::clone() const
{
    auto* copy = create(_type);
    copy->_margin = _margin;
    copy->_gravity = _gravity;
    return copy;
}

Widget* Widget::create()
{
    return createAutoreleased<Widget>();
}

bool Widget::init()
{
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

Widget::~Widget()
{
    if (focusedWidget == this) {
        focusedWidget = nullptr;
    }
    // The listener's handlers hold a bare pointer to this widget, so the listener has to go first.
    removeTouchListener();
}

void Widget::setTouchEnabled(bool enabled)
{
    if (enabled == _touchEnabled) {
        return;
    }
    _touchEnabled = enabled;
    if (!enabled) {
        removeTouchListener();
        return;
    }
    _touchListener = listenToTouches(this, _swallowTouches);
}

void Widget::removeTouchListener()
{
    if (_touchListener) {
        dispatcher().removeEventListener(_touchListener.get());
        _touchListener = nullptr;
    }
}

void Widget::setSwallowTouches(bool swallow)
{
    _swallowTouches = swallow;
    if (_touchListener) {
        _touchListener->setSwallowTouches(swallow);
    }
}

bool Widget::isScreenPointInRect(Vec2 screenPoint, const Camera* camera, const AffineTransform& worldToNode,
    const Rect& rect, Vec2* nodePoint)
{
    // Undoes the camera's view, then the node's own placement. Without a camera, screen and world
    // coordinates are taken as equal.
    AffineTransform screenToWorld
        = camera ? camera->getViewTransform().inverse() : AffineTransform::identity();
    Vec2 local = worldToNode.apply(screenToWorld.apply(screenPoint));
    if (nodePoint) {
        *nodePoint = local;
    }
    return rect.contains(local);
}

bool Widget::hitTest(Vec2 screenPoint, const Camera* camera, Vec2* nodePoint) const
{
    Rect rect({0, 0}, getContentSize());
    return isScreenPointInRect(screenPoint, camera, getWorldToNodeTransform(), rect, nodePoint);
}

bool Widget::isClippingParentContainsPoint(Vec2 screenPoint) const
{
    for (Node* node = getParent(); node; node = node->getParent()) {
        auto* widget = dynamic_cast<Widget*>(node);
        if (widget && widget->clipsTouches() && !widget->hitTest(screenPoint, getHitCamera(), nullptr)) {
            return false;
        }
    }
    return true;
}

bool Widget::hitsThroughAnyCamera(Vec2 screenPoint)
{
    std::vector<const Camera*> cameras = camerasShowing(*this);
    if (cameras.empty()) {
        // Not on stage: screen and world agree, as under the default camera at rest.
        cameras.push_back(nullptr);
    }
    for (const Camera* camera : cameras) {
        if (hitTest(screenPoint, camera, nullptr)) {
            // Set before the clipping check, which tests the ancestors through this same camera.
            // If an ancestor clips the point away, the next camera gets its turn.
            _hitCamera = const_cast<Camera*>(camera);
            if (isClippingParentContainsPoint(screenPoint)) {
                return true;
            }
        }
    }
    _hitCamera = nullptr;
    return false;
}

const Camera* Widget::getHitCamera() const
{
    return static_cast<const Camera*>(_hitCamera.get());
}

void Widget::onExit()
{
    setHighlighted(false);
    _hitCamera = nullptr;
    Node::onExit();
}

bool Widget::isAncestorsVisible() const
{
    // Starts at the widget itself, so its own flags count too. Plain nodes need only be visible;
    // widgets must also be enabled.
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
        auto* widget = dynamic_cast<const Widget*>(node);
        if (widget && !widget->isEnabled()) {
            return false;
        }
    }
    return true;
}

void Widget::propagateTouch(TouchEventType event, Touch* touch)
{
    if (!_propagateTouchEvents) {
        return;
    }
    // Stops at the nearest interceptor: with one scroll view inside another, a button's touch goes
    // to the inner one only.
    for (Node* node = getParent(); node; node = node->getParent()) {
        if (auto* interceptor = dynamic_cast<TouchInterceptor*>(node)) {
            interceptor->interceptTouchEvent(event, this, touch);
            return;
        }
    }
}

bool Widget::onTouchBegan(Touch* touch, Event* /*event*/)
{
    // A listener called further down may drop the last other reference to this widget; this one
    // keeps the members valid until the handler returns.
    RefPtr<Widget> keep(this);
    _touchBeganPosition = touch->getLocation();
    if (!isAncestorsVisible() || !hitsThroughAnyCamera(_touchBeganPosition)) {
        return false;
    }
    setHighlighted(true);
    propagateTouch(TouchEventType::Began, touch);
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event* /*event*/)
{
    RefPtr<Widget> keep(this);
    _touchMovePosition = touch->getLocation();
    // The highlight follows the finger: it goes when the finger slides off and returns when it
    // slides back. It is set before the interceptor hears the move, so that a scrolling parent can
    // take it away again.
    setHighlighted(hitTest(_touchMovePosition, getHitCamera(), nullptr));
    propagateTouch(TouchEventType::Moved, touch);
    moveEvent();
}

void Widget::onTouchEnded(Touch* touch, Event* /*event*/)
{
    RefPtr<Widget> keep(this);
    _touchEndPosition = touch->getLocation();
    propagateTouch(TouchEventType::Ended, touch);
    // Read after the interceptor has had its say and before the highlight is cleared, which would
    // turn every release into a cancel. Press a button, slide off and let go: the highlight is
    // already false, so the touch listener gets `Canceled` and no click follows.
    bool released = _highlighted;
    setHighlighted(false);
    if (released) {
        releaseUpEvent();
    } else {
        cancelUpEvent();
    }
}

void Widget::onTouchCancelled(Touch* touch, Event* /*event*/)
{
    RefPtr<Widget> keep(this);
    propagateTouch(TouchEventType::Canceled, touch);
    setHighlighted(false);
    cancelUpEvent();
}

void Widget::pushDownEvent()
{
    if (_touchCallback) {
        _touchCallback(this, TouchEventType::Began);
    }
}

void Widget::moveEvent()
{
    if (_touchCallback) {
        _touchCallback(this, TouchEventType::Moved);
    }
}

void Widget::releaseUpEvent()
{
    // A listener may replace the other listener, or release this widget: hold both.
    RefPtr<Widget> keep(this);
    ClickCallback click = _clickCallback;
    if (_touchCallback) {
        TouchCallback touched = _touchCallback;
        touched(this, TouchEventType::Ended);
    }
    if (click) {
        click(this);
    }
}

void Widget::cancelUpEvent()
{
    if (_touchCallback) {
        TouchCallback touched = _touchCallback;
        touched(this, TouchEventType::Canceled);
    }
}

void Widget::setEnabled(bool enabled)
{
    // Sets both states, whereas `setBright` alone changes the look and leaves the widget
    // touchable.
    _enabled = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright)
{
    _bright = bright;
    if (_bright) {
        // Forgets the old style so that `setBrightStyle` does not return early: a widget dimmed
        // while its style was `Normal` would otherwise keep its disabled look.
        _brightStyle = BrightStyle::None;
        setBrightStyle(BrightStyle::Normal);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setBrightStyle(BrightStyle style)
{
    if (_brightStyle == style) {
        return;
    }
    _brightStyle = style;
    if (style == BrightStyle::Normal) {
        onPressStateChangedToNormal();
    } else if (style == BrightStyle::Highlight) {
        onPressStateChangedToPressed();
    }
}

void Widget::setHighlighted(bool highlighted)
{
    if (highlighted == _highlighted) {
        return;
    }
    _highlighted = highlighted;
    // A dimmed widget still tracks the highlight, which decides clicks, but keeps showing its
    // disabled look.
    if (_bright) {
        setBrightStyle(highlighted ? BrightStyle::Highlight : BrightStyle::Normal);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::ignoreContentAdaptWithSize(bool ignore)
{
    _ignoreSize = ignore;
    // Calls the base version because the widget's own would overwrite `_customSize`. With a given
    // size of 200 by 50 and an image of 64 by 64, ignoring gives 64 by 64, and switching it off
    // brings back 200 by 50.
    Node::setContentSize(ignore ? getVirtualRendererSize() : _customSize);
    onSizeChanged();
}

void Widget::setContentSize(Size size)
{
    _customSize = size;
    Node::setContentSize(_ignoreSize ? getVirtualRendererSize() : size);
    onSizeChanged();
}

void Widget::adaptToRendererSize()
{
    if (_ignoreSize) {
        Node::setContentSize(getVirtualRendererSize());
    } else {
        Node::setContentSize(_customSize);
    }
    onSizeChanged();
}

void Widget::setFocused(bool focused)
{
    // Taking focus leaves the previous holder's own flag alone; `dispatchFocusEvent` clears that
    // one through `losing`. Losing focus resets the shared pointer only if it still names this
    // widget, so a late call cannot take focus from another.
    _focused = focused;
    if (focused) {
        focusedWidget = this;
    } else if (focusedWidget == this) {
        focusedWidget = nullptr;
    }
}

Widget* Widget::findNextFocusedWidget(FocusDirection /*direction*/, Widget* current)
{
    return current ? current : this;
}

void Widget::dispatchFocusEvent(Widget* losing, Widget* getting)
{
    if (losing == getting) {
        return;
    }
    if (losing) {
        losing->setFocused(false);
    }
    if (getting) {
        getting->setFocused(true);
    }
    // The listener that runs is the one on this widget, whichever widgets lose and gain the focus.
    if (onFocusChanged) {
        onFocusChanged(losing, getting);
    }
}

Widget* Widget::getCurrentFocusedWidget()
{
    return focusedWidget;
}

Widget* Widget::clone() const
{
    // Virtual, so that the copy is of the subclass's own kind; a null instance ends the cloning of
    // this branch.
    Widget* copy = createCloneInstance();
    if (!copy) {
        return nullptr;
    }
    copy->copyProperties(this);
    copy->copyClonedWidgetChildren(this);
    return copy;
}

Widget* Widget::createCloneInstance() const
{
    return create();
}

void Widget::copyClonedWidgetChildren(const Widget* model)
{
    for (Node* child : model->getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            if (Widget* copy = widget->clone()) {
                addChild(copy, widget->getLocalZOrder(), widget->getTag());
            }
        }
    }
}

void Widget::copyProperties(const Widget* model)
{
    setName(model->getName());
    setTag(model->getTag());
    setVisible(model->isVisible());
    setAnchorPoint(model->getAnchorPoint());
    setPosition(model->getPosition());
    setRotation(model->getRotation());
    setScale(model->getScaleX(), model->getScaleY());
    setSkewX(model->getSkewX());
    setSkewY(model->getSkewY());
    setLocalZOrder(model->getLocalZOrder());
    setGlobalZOrder(model->getGlobalZOrder());
    if (model->hasOwnCameraMask()) {
        setCameraMask(model->getCameraMask(), false);
    }
    setCascadeOpacityEnabled(model->isCascadeOpacityEnabled());
    setCascadeColorEnabled(model->isCascadeColorEnabled());
    setColor(model->getColor());
    setOpacity(model->getOpacity());
    // Written directly and before `setContentSize`, which reads it to choose between the given
    // size and the image's. The given size is passed on, not the current content size, so the copy
    // can still return to it.
    _ignoreSize = model->_ignoreSize;
    setContentSize(model->_customSize);
    setEnabled(model->isEnabled());
    // Follows `setEnabled`, which overwrites the bright state: an enabled but dimmed model gives
    // an enabled but dimmed copy.
    setBright(model->isBright());
    setSwallowTouches(model->isSwallowTouches());
    setTouchEnabled(model->isTouchEnabled());
    _propagateTouchEvents = model->_propagateTouchEvents;
    _focusEnabled = model->_focusEnabled;
    _touchCallback = model->_touchCallback;
    _clickCallback = model->_clickCallback;
    onFocusChanged = model->onFocusChanged;
    if (model->_layoutParameter) {
        // A separate object, so that a new margin on the copy does not change the model's.
        _layoutParameter = model->_layoutParameter->clone();
    }
    // Last, because subclasses build on the values above: a scroll view fits its container to the
    // content size.
    copySpecialProperties(model);
}

} // namespace eng::ui

/*
 * Scrolls content by moving an inner layout, which holds the children, within limits set by its
 * size and the view's. Touches come either on the view itself or from a child through
 * `interceptTouchEvent`; both ways lead to `handlePress`, `handleMove` and `handleRelease`. A
 * release may start a fling or a bounce back, which `update` advances just as it does scrolls
 * asked for by code. All these moves pass through `moveInnerContainer`, which marks the cached
 * out-of-bounds amount stale, refreshes the bars and tells the listener.
 */
#include "Widgets/WidgetScrollView.h"

#include "Base/Ref.h"
#include "Input/Touch.h"
#include "Render/DrawNode.h"
#include "Scene/Scene.h"
#include "Widgets/CameraPick.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {
namespace {

constexpr float BounceBackSeconds = 0.3f;
constexpr int InnerContainerZ = 1;
constexpr int ScrollBarZ = 1000; // over the content

} // namespace

ScrollView* ScrollView::create()
{
    return createAutoreleased<ScrollView>();
}

bool ScrollView::init()
{
    if (!Layout::init()) {
        return false;
    }
    _inner = Layout::create();
    _inner->setAnchorPoint({0, 0});
    // `addChild` forwards to the container, so the container itself and the bars have to be added
    // as protected children.
    addProtectedChild(_inner.get(), InnerContainerZ);
    setClippingEnabled(true);
    setTouchEnabled(true);
    setDirection(Direction::Vertical);
    scheduleUpdate();
    return true;
}

void ScrollView::addChild(Node* child, int localZOrder, int tag)
{
    _inner->addChild(child, localZOrder, tag);
}

void ScrollView::removeChild(Node* child, bool cleanup)
{
    _inner->removeChild(child, cleanup);
}

void ScrollView::removeAllChildren(bool cleanup)
{
    _inner->removeAllChildren(cleanup);
}

void ScrollView::setDirection(Direction direction)
{
    _direction = direction;
    bool vertical = direction == Direction::Vertical || direction == Direction::Both;
    bool horizontal = direction == Direction::Horizontal || direction == Direction::Both;
    // Makes a missing bar, removes an unwanted one and leaves the rest alone, so
    // `setScrollBarEnabled` can run this again with an unchanged direction.
    auto keepBar = [this](RefPtr<ScrollViewBar>& bar, bool wanted, bool isVertical) {
        if (wanted && _scrollBarEnabled && !bar) {
            bar = ScrollViewBar::create(isVertical);
            addProtectedChild(bar.get(), ScrollBarZ);
        } else if ((!wanted || !_scrollBarEnabled) && bar) {
            removeProtectedChild(bar.get());
            bar = nullptr;
        }
    };
    keepBar(_verticalBar, vertical, true);
    keepBar(_horizontalBar, horizontal, false);
}

void ScrollView::setInnerContainerSize(Size size)
{
    Size view = getContentSize();
    Size old = _inner->getContentSize();
    // The container is never smaller than the view, so content that is too short to scroll still
    // fills it.
    size = {std::max(size.width, view.width), std::max(size.height, view.height)};
    _inner->setContentSize(size);
    // Growing adds below: the content at the top stays in place.
    Vec2 position = _inner->getPosition();
    // Since y points up, the container's top edge is at its y plus its height. Growing from 300 to
    // 500 at y -100 gives y -300, and the top edge stays at 200.
    position.y -= size.height - old.height;
    // Clamps to the limits of the new size, and also ends a running auto scroll.
    jumpTo(position);
}

Size ScrollView::getInnerContainerSize() const
{
    return _inner->getContentSize();
}

void ScrollView::setInnerContainerPosition(Vec2 position)
{
    // Takes the position as given: unlike `jumpTo`, this neither clamps it nor stops an auto
    // scroll.
    moveInnerContainer(position - _inner->getPosition());
}

Vec2 ScrollView::getInnerContainerPosition() const
{
    return _inner->getPosition();
}

void ScrollView::onSizeChanged()
{
    Layout::onSizeChanged();
    // Null until `init` has made the container.
    if (_inner) {
        setInnerContainerSize(_inner->getContentSize());
    }
}

scroll::OffsetRange ScrollView::containerLimits() const
{
    return scroll::containerOffsetRange(getContentSize(), _inner->getContentSize(), 1);
}

Vec2 ScrollView::axisOnly(Vec2 delta) const
{
    switch (_direction) {
    case Direction::Vertical:
        return {0, delta.y};
    case Direction::Horizontal:
        return {delta.x, 0};
    case Direction::Both:
        return delta;
    case Direction::None:
        break;
    }
    return {};
}

void ScrollView::moveInnerContainer(Vec2 delta)
{
    // A move of nothing sends no `ContainerMoved`.
    if (delta == Vec2 {}) {
        return;
    }
    _inner->setPosition(_inner->getPosition() + delta);
    _outOfBoundaryAmountDirty = true;
    updateScrollBars();
    dispatchEvent(EventType::ContainerMoved);
}

Vec2 ScrollView::getHowMuchOutOfBoundary(Vec2 addition)
{
    // Only the amount for the present position is cached; one with an `addition` is a what-if and
    // is worked out each time. `startBounceBack` uses the result as the displacement that brings
    // the container back.
    bool plain = addition == Vec2 {};
    if (plain && !_outOfBoundaryAmountDirty) {
        return _outOfBoundaryAmount;
    }
    Vec2 amount = scroll::outOfBounds(_inner->getPosition() + addition, containerLimits());
    if (plain) {
        _outOfBoundaryAmount = amount;
        _outOfBoundaryAmountDirty = false;
    }
    return amount;
}

void ScrollView::dispatchEvent(EventType type)
{
    if (_eventCallback) {
        // Runs a copy, because the listener may replace itself while it is running.
        EventCallback callback = _eventCallback;
        callback(this, type);
    }
}

void ScrollView::setScrollBarEnabled(bool enabled)
{
    _scrollBarEnabled = enabled;
    setDirection(_direction);
}

void ScrollView::setScrollBarOpacity(std::uint8_t opacity)
{
    // Reaches only the bars that exist now; a bar made later by `setDirection` does not get this
    // value.
    for (ScrollViewBar* bar : {_verticalBar.get(), _horizontalBar.get()}) {
        if (bar) {
            bar->setOpacity(opacity);
        }
    }
}

void ScrollView::setScrollBarWidth(float width)
{
    for (ScrollViewBar* bar : {_verticalBar.get(), _horizontalBar.get()}) {
        if (bar) {
            bar->setWidth(width);
        }
    }
}

void ScrollView::setScrollBarPositionFromCornerForVertical(Vec2 offset)
{
    if (_verticalBar) {
        _verticalBar->setPositionFromCorner(offset);
        updateScrollBars();
    }
}

void ScrollView::updateScrollBars()
{
    Size view = getContentSize();
    Size inner = _inner->getContentSize();
    Vec2 position = _inner->getPosition();
    if (_verticalBar && inner.height > 0) {
        // With a view 200 high and a container 500 high, y -300 hides nothing above, and y 0 hides
        // 300. The bar is then told a length of 0.4 and a start of 0.6, which together reach the
        // end of its track.
        float hiddenAbove = inner.height - view.height + position.y;
        _verticalBar->onScrolled(view, view.height / inner.height, hiddenAbove / inner.height);
    }
    if (_horizontalBar && inner.width > 0) {
        _horizontalBar->onScrolled(view, view.width / inner.width, -position.x / inner.width);
    }
}

void ScrollView::jumpTo(Vec2 position)
{
    stopAutoScroll();
    moveInnerContainer(scroll::clampOffset(position, containerLimits()) - _inner->getPosition());
}

void ScrollView::scrollTo(Vec2 position, float seconds, bool attenuated)
{
    if (seconds <= 0) {
        jumpTo(position);
        return;
    }
    startAutoScroll(
        scroll::clampOffset(position, containerLimits()) - _inner->getPosition(), seconds, attenuated);
}

Vec2 ScrollView::edgeOffset(Edge edge)
{
    // Targets depend on the content's size: lay it out first.
    doLayout();
    Vec2 now = _inner->getPosition();
    scroll::OffsetRange limits = containerLimits();
    switch (edge) {
    case Edge::Top:
        // The container hangs lowest when its top is in view, so the top is the smallest y and the
        // bottom is 0. The other axis keeps its present offset.
        return {now.x, limits.min.y};
    case Edge::Bottom:
        return {now.x, 0};
    case Edge::Left:
        return {0, now.y};
    case Edge::Right:
        return {limits.min.x, now.y};
    }
    return now;
}

Vec2 ScrollView::percentOffset(bool vertical, float percent)
{
    doLayout();
    Size view = getContentSize();
    Size inner = _inner->getContentSize();
    Vec2 now = _inner->getPosition();
    if (vertical) {
        return {now.x, scroll::verticalOffsetForPercent(percent, view.height, inner.height)};
    }
    return {scroll::horizontalOffsetForPercent(percent, view.width, inner.width), now.y};
}

void ScrollView::jumpToTop()
{
    jumpTo(edgeOffset(Edge::Top));
}

void ScrollView::scrollToBottom(float seconds, bool attenuated)
{
    scrollTo(edgeOffset(Edge::Bottom), seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated)
{
    scrollTo(percentOffset(true, percent), seconds, attenuated);
}

void ScrollView::startAutoScroll(Vec2 displacement, float seconds, bool attenuated, bool fling)
{
    _autoScrolling = true;
    _autoScrollIsFling = fling;
    _autoScrollAttenuated = attenuated;
    // The displacement counts from here, so a scroll that replaces another starts wherever that
    // one had got to.
    _autoScrollStart = _inner->getPosition();
    _autoScrollDisplacement = displacement;
    _autoScrollSeconds = seconds;
    _autoScrollElapsed = 0;
}

void ScrollView::stopAutoScroll()
{
    if (_autoScrolling) {
        // Cleared before the listener hears of it, so a listener that calls `jumpTo` does not
        // cause a second end event.
        _autoScrolling = false;
        dispatchEvent(EventType::AutoscrollEnded);
    }
}

void ScrollView::update(float dt)
{
    // The view's own time, used to tell how old touch moves are. It has to advance even when no
    // auto scroll runs, so it comes before the early return.
    _clock += dt;
    for (ScrollViewBar* bar : {_verticalBar.get(), _horizontalBar.get()}) {
        if (bar) {
            bar->update(dt);
        }
    }
    if (!_autoScrolling) {
        return;
    }
    _autoScrollElapsed += dt;
    // A scroll without a duration counts as finished, which also avoids dividing by zero. After
    // 0.15 of 0.3 seconds t is 0.5, and it never passes 1.
    float t = _autoScrollSeconds > 0 ? std::min(1.0f, _autoScrollElapsed / _autoScrollSeconds) : 1.0f;
    float progress = _autoScrollIsFling ? scroll::flingProgress(_autoScrollElapsed, _autoScrollSeconds)
        : _autoScrollAttenuated         ? scroll::easeOutQuint(t)
                                        : t;
    // Worked out from the start each time instead of adding up steps, so uneven frames do not
    // build up an error and a progress of 1 lands on the full displacement.
    Vec2 target = _autoScrollStart + _autoScrollDisplacement * progress;
    bool leftLimits = false;
    // Only a fling can run past the limits unplanned: `scrollTo` clamps its target beforehand, and
    // a bounce back starts outside them, so checking it here would cut it off at its first step.
    if (_autoScrollIsFling) {
        Vec2 clamped = scroll::clampOffset(target, containerLimits());
        leftLimits = clamped != target;
        // Without bounce the container stops at the edge. With it, the overshoot of this step
        // stays and becomes the distance to bounce back.
        if (leftLimits && !_bounceEnabled) {
            target = clamped;
        }
    }
    moveInnerContainer(target - _inner->getPosition());
    dispatchEvent(EventType::Scrolling);
    if (t >= 1 || leftLimits) {
        bool bounce = leftLimits && _bounceEnabled;
        _autoScrolling = false;
        dispatchEvent(EventType::AutoscrollEnded);
        // Started after the end event, so that event belongs to the fling. `_scrolling` stays set
        // during the bounce, and `ScrollingEnded` follows when the bounce is done.
        if (bounce) {
            startBounceBack();
        } else if (_scrolling) {
            _scrolling = false;
            dispatchEvent(EventType::ScrollingEnded);
        }
    }
}

void ScrollView::startBounceBack()
{
    Vec2 out = getHowMuchOutOfBoundary();
    if (out == Vec2 {}) {
        return;
    }
    startAutoScroll(out, BounceBackSeconds, true);
}

Vec2 ScrollView::touchMoveInView(const Touch& touch) const
{
    auto* camera = static_cast<const Camera*>(_pressCamera.get());
    AffineTransform screenToWorld
        = camera ? camera->getViewTransform().inverse() : AffineTransform::identity();
    AffineTransform toView = getWorldToNodeTransform() * screenToWorld;
    // Both points are converted before subtracting, so shifts cancel out and only scale and
    // rotation matter: in a view drawn at twice its size, a finger move of 10 scrolls by 5.
    return toView.apply(touch.getLocation()) - toView.apply(touch.getPreviousLocation());
}

void ScrollView::scrollChildren(Vec2 delta)
{
    Vec2 from = _inner->getPosition();
    Vec2 to = scroll::dragStep(from, delta, containerLimits(), _bounceEnabled);
    moveInnerContainer(to - from);
}

void ScrollView::recordTouchMove(Vec2 delta)
{
    // Stores the movement with the time since the previous one. The clock advances only in
    // `update`, so further moves within the same frame carry zero seconds.
    _moves.push_back({delta, _clock - _lastMoveTime});
    _lastMoveTime = _clock;
    if (_moves.size() > scroll::MoveSamplesKept) {
        // Drops the oldest sample, so the speed at release comes from the end of the drag and not
        // from its whole length.
        _moves.erase(_moves.begin());
    }
}

void ScrollView::handlePress(Touch* touch, const Camera* camera)
{
    // A touch catches a moving container and holds it where it is.
    stopAutoScroll();
    _pressed = true;
    // Lets `onTouchBegan` recognise a touch that already arrived through a child.
    _pressTouch = touch;
    _scrolling = false;
    Vec2 screenPoint = touch->getLocation();
    _pressPoint = screenPoint;
    _pressCamera = const_cast<Camera*>(camera);
    _moves.clear();
    // The first sample is timed from the press.
    _lastMoveTime = _clock;
}

void ScrollView::handleMove(Vec2 delta)
{
    // Filtered before anything else, so a purely sideways drag on a vertical view sends no
    // `ScrollingBegan`.
    delta = axisOnly(delta);
    if (delta == Vec2 {}) {
        return;
    }
    if (!_scrolling) {
        _scrolling = true;
        dispatchEvent(EventType::ScrollingBegan);
    }
    scrollChildren(delta);
    recordTouchMove(delta);
    dispatchEvent(EventType::Scrolling);
}

void ScrollView::onExit()
{
    // A press cut short by leaving the stage hears no end: drop it.
    _pressed = false;
    _pressTouch = nullptr;
    _pressCamera = nullptr;
    stopAutoScroll();
    Layout::onExit();
}

void ScrollView::handleRelease()
{
    // The press may already be gone, for example dropped by `onExit`.
    if (!_pressed) {
        return;
    }
    _pressed = false;
    _pressTouch = nullptr;
    // Bouncing back comes before inertia: a container already outside its limits is not flung
    // further.
    if (_bounceEnabled && getHowMuchOutOfBoundary() != Vec2 {}) {
        startBounceBack();
        return;
    }
    // A finger that rests before lifting leaves only old samples, so the content stays where it
    // was put.
    bool recent = _clock - _lastMoveTime <= scroll::MoveSampleMaxAge;
    if (_inertiaEnabled && recent && !_moves.empty()) {
        scroll::Fling fling = scroll::flingFor(axisOnly(scroll::flingVelocity(_moves)));
        if (fling.seconds > 0) {
            startAutoScroll(fling.displacement, fling.seconds, true, true);
            return;
        }
    }
    // Reached when neither a bounce nor a fling took over; after those, `update` sends the end
    // event.
    if (_scrolling) {
        _scrolling = false;
        dispatchEvent(EventType::ScrollingEnded);
    }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event)
{
    // A press on a child reached this view already, through the child. Any other press is new,
    // even when an old one never ended (its child left the stage mid-press).
    if (_pressed && touch == _pressTouch.get()) {
        return false;
    }
    if (!Layout::onTouchBegan(touch, event)) {
        return false;
    }
    // Has to follow the base handler, which finds the hit camera.
    handlePress(touch, getHitCamera());
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event)
{
    Layout::onTouchMoved(touch, event);
    handleMove(touchMoveInView(*touch));
}

void ScrollView::onTouchEnded(Touch* touch, Event* event)
{
    Layout::onTouchEnded(touch, event);
    handleRelease();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event)
{
    Layout::onTouchCancelled(touch, event);
    handleRelease();
}

void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch)
{
    switch (event) {
    case TouchEventType::Began:
        _childPressMoved = false;
        // The child's camera is taken because the hit test ran on the child and not on this view.
        handlePress(touch, sender->getHitCamera());
        break;
    case TouchEventType::Moved:
        // Measured from the press point, so small jitters leave the child's press a click. Once
        // passed, the threshold stays passed, even if the finger returns.
        if (!_childPressMoved && touch->getLocation().distance(_pressPoint) > ChildFocusCancelPoints) {
            _childPressMoved = true;
        }
        // Repeated on every move, because the child's own handler highlights it again while the
        // finger is over it. With the highlight gone, its release becomes a cancel and not a
        // click.
        if (_childPressMoved) {
            // The press became a scroll: the child lets it go.
            sender->setHighlighted(false);
            handleMove(touchMoveInView(*touch));
        }
        break;
    case TouchEventType::Ended:
    case TouchEventType::Canceled:
        handleRelease();
        break;
    }
}

Widget* ScrollView::createCloneInstance() const
{
    return create();
}

void ScrollView::copySpecialProperties(const Widget* model)
{
    Layout::copySpecialProperties(model);
    auto* view = dynamic_cast<const ScrollView*>(model);
    if (!view) {
        return;
    }
    setDirection(view->_direction);
    // Comes before the position, since setting the size moves and clamps the container.
    setInnerContainerSize(view->getInnerContainerSize());
    setInnerContainerPosition(view->getInnerContainerPosition());
    _bounceEnabled = view->_bounceEnabled;
    _inertiaEnabled = view->_inertiaEnabled;
    setScrollBarEnabled(view->_scrollBarEnabled);
    // Set last, so that the listener does not hear the moves made while the copy is being set up.
    _eventCallback = view->_eventCallback;
}

void ScrollView::copyClonedWidgetChildren(const Widget* model)
{
    auto* view = dynamic_cast<const ScrollView*>(model);
    if (!view) {
        Layout::copyClonedWidgetChildren(model);
        return;
    }
    // The content sits in the model's container, not directly under the model; `addChild` puts the
    // copies into this view's container.
    for (Node* child : view->_inner->getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            if (Widget* copy = widget->clone()) {
                addChild(copy, widget->getLocalZOrder(), widget->getTag());
            }
        }
    }
}

} // namespace eng::ui

/*
 * Scrolls and zooms a container node under a fixed view, where the container's position is the
 * content offset. One finger drags and two pinch; lifting a finger that has dragged starts a glide
 * that slows frame by frame and ends by bringing the container back within its limits. Direct
 * moves go through setContentOffset, which clamps for a view that does not bounce and tells the
 * delegate, while animated ones run as an action on the container beside a scheduled report. The
 * view's own size is kept apart from the content size, which belongs to the container.
 */
#include "Widgets/ScrollView.h"

#include "Base/Ref.h"
#include "Widgets/CameraPick.h"
#include "Widgets/ScissorClip.h"
#include "Widgets/TouchListening.h"

#include "Input/EventDispatcher.h"
#include "Input/EventListener.h"
#include "Input/Touch.h"
#include "Render/Renderer.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace eng {
namespace {

constexpr float BounceSeconds = 0.15f; // an animated offset of `setContentOffset`
constexpr int MaxTouches = 2;
constexpr float ScreenDotsPerInch = 160.0f;

EventDispatcher& dispatcher()
{
    return *Director::getInstance()->getEventDispatcher();
}

float easeOutCubic(float t)
{
    float u = t - 1;
    return u * u * u + 1;
}

// Moves its target by the change of an eased path each step, so that other moves add up, and
// calls back when done.
class ContainerMove : public ActionInterval {
public:
    static ContainerMove* make(float seconds, Vec2 to, std::function<void()> finished)
    {
        return createWith<ContainerMove>(
            [&](ContainerMove& move) { return move.initWithMove(seconds, to, std::move(finished)); });
    }
    bool initWithMove(float seconds, Vec2 to, std::function<void()> finished)
    {
        _to = to;
        _finished = std::move(finished);
        return initWithDuration(seconds);
    }
    ContainerMove* clone() const override { return make(getDuration(), _to, _finished); }
    void startWithTarget(Node* target) override
    {
        ActionInterval::startWithTarget(target);
        _from = target->getPosition();
        _placed = _from;
    }
    void update(float t) override
    {
        Vec2 along = Vec2::lerp(_from, _to, easeOutCubic(t));
        // Only the change since the last step is added. On a path from 0 to -100, a move of 10
        // made by other code meanwhile leaves the target at -90 instead of being overwritten.
        getTarget()->setPosition(getTarget()->getPosition() + (along - _placed));
        _placed = along;
        if (t >= 1 && _finished) {
            // Moved to a local first, since the callback may reach code that starts another scroll
            // and releases this action while the function still runs.
            auto finished = std::move(_finished);
            finished();
        }
    }

private:
    Vec2 _from;
    Vec2 _to;
    Vec2 _placed;
    std::function<void()> _finished;
};

} // namespace

ScrollView* ScrollView::create()
{
    return createAutoreleased<ScrollView>();
}

ScrollView* ScrollView::create(Size viewSize, Node* container)
{
    return createWith<ScrollView>(
        [&](ScrollView& view) { return view.initWithViewSize(viewSize, container); });
}

bool ScrollView::init()
{
    constexpr Size DefaultViewSize {200, 200};
    return initWithViewSize(DefaultViewSize, nullptr);
}

bool ScrollView::initWithViewSize(Size viewSize, Node* container)
{
    _container = container ? container : Node::create();
    // With the anchor at the lower left corner and respected, the container's position can serve
    // directly as the content offset.
    _container->setIgnoreAnchorPointForPosition(false);
    _container->setAnchorPoint({0, 0});
    _container->setPosition(0, 0);
    setViewSize(viewSize);
    setTouchEnabled(true);
    Node::addChild(_container.get());
    return true;
}

ScrollView::~ScrollView()
{
    // The container may outlive the view: its move must not call back into it.
    if (_animatedScrollAction && _container) {
        _container->stopAction(_animatedScrollAction.get());
    }
    if (_touchListener) {
        dispatcher().removeEventListener(_touchListener.get());
    }
}

void ScrollView::setContentOffset(Vec2 offset, bool animated)
{
    if (animated) {
        setContentOffsetInDuration(offset, BounceSeconds);
        return;
    }
    // Only this direct path clamps, and only without bounce: a view of 200 over content of 500
    // then holds the offset within -300 to 0. An animated or bounceable offset is taken as given.
    if (!_bounceable) {
        offset = scroll::clampOffset(offset, {minContainerOffset(), maxContainerOffset()});
    }
    _container->setPosition(offset);
    reportScroll();
}

Vec2 ScrollView::getContentOffset() const
{
    return _container->getPosition();
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds)
{
    // Moves add up, so a running one must end before the next starts.
    stopAnimatedContentOffset();
    auto* move = ContainerMove::make(seconds, offset, [this] { stoppedAnimatedScroll(_container.get()); });
    _animatedScrollAction = move;
    _container->runAction(move);
    schedule([this](float dt) { performedAnimatedScroll(dt); }, AnimatedScrollKey);
}

void ScrollView::stopAnimatedContentOffset()
{
    if (_animatedScrollAction) {
        RefPtr<Action> action = std::move(_animatedScrollAction);
        // The member is empty before the delegate hears of the stop, so a delegate that starts a
        // new scroll finds no old action. The local reference keeps the action alive meanwhile.
        _animatedScrollAction = nullptr;
        _container->stopAction(action.get());
        unschedule(AnimatedScrollKey);
        reportScroll();
    }
}

void ScrollView::performedAnimatedScroll(float /*dt*/)
{
    // A drag reports its own steps through setContentOffset, so the reports per frame end here.
    if (_dragging) {
        unschedule(AnimatedScrollKey);
        return;
    }
    reportScroll();
}

void ScrollView::stoppedAnimatedScroll(Node* /*node*/)
{
    unschedule(AnimatedScrollKey);
    reportScroll();
}

void ScrollView::reportScroll()
{
    if (_delegate) {
        _delegate->scrollViewDidScroll(this);
    }
}

void ScrollView::setZoomScale(float scale)
{
    // The minimum scale must not exceed the maximum, as std::clamp requires. An unchanged scale
    // returns early without telling the delegate.
    scale = std::clamp(scale, _minScale, _maxScale);
    if (_container->getScale() == scale) {
        return;
    }
    // Zoom about the middle of the view: the point there stays under it.
    Vec2 middle(_viewSize.width / 2, _viewSize.height / 2);
    Vec2 world = convertToWorldSpace(middle);
    Vec2 inContainer = _container->convertToNodeSpace(world);
    _container->setScale(scale);
    // Scaling from 1 to 2 at offset 0 in a view of 200 sends the middle point from 100 to 200, so
    // the shift is -100.
    Vec2 shift = world - _container->convertToWorldSpace(inContainer);
    if (_delegate) {
        // The delegate is called with the new scale set but before the shift is applied.
        _delegate->scrollViewDidZoom(this);
    }
    updateInset();
    setContentOffset(_container->getPosition() + shift);
}

float ScrollView::getZoomScale() const
{
    return _container->getScale();
}

Vec2 ScrollView::minContainerOffset() const
{
    Size content = _container->getContentSize();
    // Content of 300 at zoom 2 in a view of 200 gives -400. Content smaller than the view gives a
    // positive value, above the maximum of 0.
    return {_viewSize.width - content.width * _container->getScaleX(),
        _viewSize.height - content.height * _container->getScaleY()};
}

Vec2 ScrollView::maxContainerOffset() const
{
    return {0, 0};
}

void ScrollView::setViewSize(Size size)
{
    _viewSize = size;
    // The base version is named because this class's setContentSize resizes the container.
    Node::setContentSize(size);
    updateInset();
}

void ScrollView::setContainer(Node* container)
{
    if (!container) {
        return;
    }
    // Keeps the new container alive if it is the current one, or a descendant of it, and the
    // removal drops the last other reference.
    RefPtr<Node> keep(container);
    if (_container) {
        removeChild(_container.get(), true);
    }
    _container = container;
    _container->setIgnoreAnchorPointForPosition(false);
    _container->setAnchorPoint({0, 0});
    // The new container keeps the position it came with; nothing moves it to the origin here.
    Node::addChild(_container.get());
    updateInset();
}

void ScrollView::setContentSize(Size size)
{
    // Until there is a container, the size falls back to the node's own, and getContentSize reads
    // it the same way.
    if (!_container) {
        Node::setContentSize(size);
        return;
    }
    _container->setContentSize(size);
    updateInset();
}

Size ScrollView::getContentSize() const
{
    return _container ? _container->getContentSize() : Node::getContentSize();
}

void ScrollView::updateInset()
{
    if (!_container) {
        return;
    }
    // The insets depend on view size, content size and zoom, so each setter of those must end up
    // here. A view of 200 over content of 500 has limits -300 and 0, and insets -340 and 40.
    scroll::OffsetRange insets
        = scroll::bounceInsets({minContainerOffset(), maxContainerOffset()}, _viewSize);
    _minInset = insets.min;
    _maxInset = insets.max;
}

void ScrollView::addChild(Node* child, int localZOrder, int tag)
{
    // The container itself must become a direct child; other nodes go inside it and so scroll with
    // it.
    if (_container && child != _container.get()) {
        _container->addChild(child, localZOrder, tag);
    } else {
        Node::addChild(child, localZOrder, tag);
    }
}

void ScrollView::setTouchEnabled(bool enabled)
{
    if (enabled == isTouchEnabled()) {
        return;
    }
    if (!enabled) {
        // Touches in progress will not report their end once the listener is gone, so their state
        // is dropped with it.
        dispatcher().removeEventListener(_touchListener.get());
        _touchListener = nullptr;
        _dragging = false;
        _touchMoved = false;
        _touches.clear();
        return;
    }
    _touchListener = listenToTouches(this, _swallowTouches);
}

void ScrollView::setSwallowTouches(bool swallow)
{
    _swallowTouches = swallow;
    if (_touchListener) {
        _touchListener->setSwallowTouches(swallow);
    }
}

float ScrollView::pointsToInches(float points)
{
    auto* director = Director::getInstance();
    Size frame = director->getFrameSize();
    Size design = director->getWinSize();
    float pixelsPerPoint = 1;
    if (design.width > 0 && design.height > 0 && frame.width > 0 && frame.height > 0) {
        // The two axes are averaged: a 400 by 300 design in an 800 by 600 frame has 2 pixels per
        // point, so 40 points make 80 / 160 = 0.5 inch.
        pixelsPerPoint = (frame.width / design.width + frame.height / design.height) / 2;
    }
    return points * pixelsPerPoint / ScreenDotsPerInch;
}

Vec2 ScrollView::touchInWorld(const Touch* touch) const
{
    return screenToWorld(touch->getLocation(), static_cast<const Camera*>(_touchCamera.get()));
}

Rect ScrollView::getViewRect() const
{
    // Uses the view size, because getContentSize answers for the container.
    return getNodeToWorldTransform().applyToRect(Rect({0, 0}, _viewSize));
}

bool ScrollView::hasVisibleParents() const
{
    for (const Node* node = getParent(); node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

bool ScrollView::onTouchBegan(Touch* touch, Event* /*event*/)
{
    if (!isVisible() || !hasVisibleParents()) {
        return false;
    }
    // A third finger is refused, and so is a second one once a drag is under way, so a scroll
    // cannot turn into a pinch.
    if (_touches.size() >= MaxTouches || _touchMoved) {
        return false;
    }
    if (_touches.empty()) {
        // The camera that shows the view under the finger serves the whole touch sequence.
        _touchCamera = nullptr;
        for (const Camera* camera : camerasShowing(*this)) {
            if (getViewRect().contains(screenToWorld(touch->getLocation(), camera))) {
                _touchCamera = const_cast<Camera*>(camera);
                break;
            }
        }
        // In a scene, some camera must show the view under the finger. Outside a scene the touch
        // goes on without a camera.
        if (!_touchCamera && getScene()) {
            return false;
        }
    }
    if (!getViewRect().contains(touchInWorld(touch))) {
        return false;
    }
    if (std::find(_touches.begin(), _touches.end(), touch) == _touches.end()) {
        _touches.push_back(touch);
    }
    if (_touches.size() == 1) {
        _touchPoint = convertToNodeSpace(touchInWorld(touch));
        _touchMoved = false;
        // Also ends a glide still running: deaccelerateScrolling unschedules itself when it sees
        // the flag.
        _dragging = true;
        _scrollDistance = {};
        _touchLength = 0;
    } else {
        Vec2 a = convertToNodeSpace(touchInWorld(_touches[0]));
        Vec2 b = convertToNodeSpace(touchInWorld(_touches[1]));
        _touchPoint = (a + b) / 2;
        _touchLength = _container->convertToNodeSpace(touchInWorld(_touches[0]))
                           .distance(_container->convertToNodeSpace(touchInWorld(_touches[1])));
        // Moves now go to the pinch branch. When one finger lifts, the flag stays off, so the
        // remaining finger alone does not scroll.
        _dragging = false;
    }
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* /*event*/)
{
    if (!isVisible() || std::find(_touches.begin(), _touches.end(), touch) == _touches.end()) {
        return;
    }
    if (_touches.size() == 1 && _dragging) {
        // Measured in the view's space, which stays put while the container moves under the
        // finger.
        Vec2 now = convertToNodeSpace(touchInWorld(touch));
        Vec2 move = now - _touchPoint;
        float distance = _direction == Direction::Horizontal ? move.x
            : _direction == Direction::Vertical              ? move.y
                                                             : move.length();
        if (!_touchMoved && std::fabs(pointsToInches(distance)) < MoveInches) {
            return;
        }
        if (!_touchMoved) {
            // The threshold is dead travel: the container starts from here.
            move = {};
        }
        // Follows the finger even outside the view, so the container does not jump when the finger
        // comes back in.
        _touchPoint = now;
        _touchMoved = true;
        if (getViewRect().contains(touchInWorld(touch))) {
            if (_direction == Direction::Vertical) {
                move.x = 0;
            } else if (_direction == Direction::Horizontal) {
                move.y = 0;
            }
            // The last step inside the view becomes the first step of the glide after release.
            _scrollDistance = move;
            setContentOffset(_container->getPosition() + move);
        }
    } else if (_touches.size() == 2 && !_dragging) {
        float length = _container->convertToNodeSpace(touchInWorld(_touches[0]))
                           .distance(_container->convertToNodeSpace(touchInWorld(_touches[1])));
        if (_touchLength > 0) {
            // Lengths are in container space and shrink as the scale grows, so the zoom does not
            // build up. Fingers spread from 100 to 150 at scale 1 give 1.5; held there, they
            // measure 100 and the scale stays at 1.5.
            setZoomScale(getZoomScale() * length / _touchLength);
        }
    }
}

void ScrollView::onTouchEnded(Touch* touch, Event* /*event*/)
{
    if (!isVisible()) {
        return;
    }
    auto found = std::find(_touches.begin(), _touches.end(), touch);
    if (found != _touches.end()) {
        // Checked before the touch is erased: only the last finger of a real drag starts a glide,
        // not a tap or a pinch.
        if (_touches.size() == 1 && _touchMoved) {
            schedule([this](float dt) { deaccelerateScrolling(dt); }, DeaccelerateKey);
        }
        _touches.erase(found);
    }
    if (_touches.empty()) {
        _dragging = false;
        _touchMoved = false;
    }
}

void ScrollView::onTouchCancelled(Touch* touch, Event* /*event*/)
{
    if (!isVisible()) {
        return;
    }
    auto found = std::find(_touches.begin(), _touches.end(), touch);
    // Unlike a normal end, a cancelled touch starts no glide.
    if (found != _touches.end()) {
        _touches.erase(found);
    }
    if (_touches.empty()) {
        _dragging = false;
        _touchMoved = false;
    }
}

void ScrollView::deaccelerateScrolling(float /*dt*/)
{
    if (_dragging) {
        unschedule(DeaccelerateKey);
        return;
    }
    scroll::OffsetRange insets {_minInset, _maxInset};
    // Without bounce the glide must stop at the true limits, as setContentOffset would hold the
    // container there anyway.
    if (!_bounceable) {
        insets = {minContainerOffset(), maxContainerOffset()};
    }
    scroll::GlideStep step = scroll::glide(_container->getPosition(), _scrollDistance, insets);
    _scrollDistance = step.distance;
    setContentOffset(step.position);
    if (step.finished) {
        unschedule(DeaccelerateKey);
        // A bounceable glide may stop beyond the limits, at -340 where the limit is -300, and this
        // eases it back.
        relocateContainer(true);
    }
}

void ScrollView::relocateContainer(bool animated)
{
    Vec2 old = _container->getPosition();
    Vec2 wanted = old;
    Vec2 low = minContainerOffset();
    Vec2 high = maxContainerOffset();
    // An axis that does not scroll keeps its position, even outside the limits.
    if (_direction != Direction::Vertical) {
        wanted.x = scroll::clampToRange(old.x, low.x, high.x);
    }
    if (_direction != Direction::Horizontal) {
        wanted.y = scroll::clampToRange(old.y, low.y, high.y);
    }
    if (wanted != old) {
        setContentOffset(wanted, animated);
    }
}

void ScrollView::visit(Renderer& renderer)
{
    if (!isVisible()) {
        return;
    }
    if (!_clippingToBounds) {
        Node::visit(renderer);
        return;
    }
    // The clip box is in world space and covers the view, not the larger content that Node::visit
    // draws.
    drawClippedToBox(renderer, getViewRect(), [&] { Node::visit(renderer); });
}

} // namespace eng

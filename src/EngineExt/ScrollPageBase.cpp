/*
 * Moves a scroll view's container in whole pages, by eased moves and by a glide that runs every
 * frame after a release. `_scrollDistance` is the speed they share: the glide adds it to the
 * offset and decays it, and the easing moves take their duration from it. Moves started here are
 * held in `_animatedScrollAction`, report through `performedAnimatedScrollAction` at each step and
 * end in `stoppedAnimatedScroll`. Glide and page-tween steps are placed by `setContentOffset`,
 * which clamps, wraps and reports. `initPaged` has to run first, since it reads the tuning values
 * that the glide depends on.
 */
#include "EngineExt/ScrollPageBase.h"

#include "Core/Globals.h"
#include "Core/TuningHook.h"
#include "EngineExt/GameActions.h"
#include "EngineExt/PathActions.h"

#include "Actions/ActionEase.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kz2 {
namespace {

constexpr float BounceSpeedLimit = 20.0f; // points a frame
constexpr float BounceSpeedLeast = 2.0f; // points a frame
constexpr float BounceOvershootShare = 0.5f; // of a page width, at the speed below
constexpr float BounceOvershootSpeed = 50.0f; // points a frame
constexpr float NoTapLimit = std::numeric_limits<float>::infinity();

} // namespace

ScrollPageBase::~ScrollPageBase()
{
    // The page moves call back into the view: none may outlive it on a container that lives on.
    if (_container) {
        _container->stopAllActions();
    }
}

bool ScrollPageBase::initPaged(eng::Size viewSize, eng::Node* container)
{
    if (!initWithViewSize(viewSize, container)) {
        return false;
    }
    maxOverscroll = minOverscroll = viewSize.width;
    initValues();
    return true;
}

bool ScrollPageBase::initPaged()
{
    if (!ScrollView::init()) {
        return false;
    }
    initValues();
    return true;
}

void ScrollPageBase::initValues()
{
    _deaccelRate = TuningHook::valueForKey("scrollDeaccelRate");
    _accelDistLimit = TuningHook::valueForKey("scrollAccelDistLimit");
    _moveDistanceSteady = TuningHook::valueForKey("scrollMoveDistanceSteady");
    _onePageMoveThreshold = TuningHook::valueForKey("scrollOnePageMoveThreshold");
    _onePageMoveSpeed = TuningHook::valueForKey("scrollOnePageMoveSpeed");
    _speedToActivateActions = TuningHook::valueForKey("scrollSpeedToActivateActions");
    _stopSpeed = StopSpeed;
    _moveThresholdInches = MoveThresholdInches;
    _outOfBoundsDragFactor = OutOfBoundsDragFactor;
    _midMoveSpeed = (_accelDistLimit + _onePageMoveSpeed) / 2;
}

eng::Vec2 ScrollPageBase::withLength(eng::Vec2 v, float length)
{
    // A zero vector has no direction to stretch and comes back unchanged, which also avoids a
    // division by zero; (3, 4) at length 10 becomes (6, 8).
    float now = v.length();
    return now > 0 ? v * (length / now) : v;
}

float ScrollPageBase::passFactor() const
{
    return CoreTime::averageFpsFactor;
}

float ScrollPageBase::tapDeltaLimit() const
{
    return NoTapLimit;
}

int ScrollPageBase::getCurrentPage() const
{
    if (!pagingEnabled) {
        return NoPage;
    }
    eng::Vec2 offset = getContentOffset();
    if (_axis == Axis::Y) {
        // `pageAtOffset` counts up toward negative offsets, but a column's offset grows with its
        // page, so the sign is turned: with pages 200 high, an offset of 400 is page 2.
        return _direction == Direction::Vertical ? -paging::pageAtOffset(offset.y, pageSize.height) : NoPage;
    }
    return _direction == Direction::Horizontal ? paging::pageAtOffset(offset.x, pageSize.width) : NoPage;
}

bool ScrollPageBase::slotMoveRunning() const
{
    return _animatedScrollAction && !_animatedScrollAction->isDone();
}

bool ScrollPageBase::isAnimatedActionActive() const
{
    return isScheduled(PagePassKey) || slotMoveRunning();
}

eng::scroll::OffsetRange ScrollPageBase::offsetLimits() const
{
    return {minContainerOffset(), maxContainerOffset()};
}

eng::scroll::OffsetRange ScrollPageBase::glideLimits() const
{
    if (_bounceable || loopEnabled) {
        return {_minInset, _maxInset};
    }
    return offsetLimits();
}

void ScrollPageBase::setContentOffset(eng::Vec2 offset, bool animated)
{
    if (animated) {
        ScrollView::setContentOffset(offset, true);
        return;
    }
    if (!_bounceable) {
        offset = eng::scroll::clampOffset(offset, offsetLimits());
    }
    // Wrapping comes after the clamp, and the switch is told only once the container stands at its
    // new place, so the delegate reads the wrapped offset.
    bool switched = wrapOffset(offset);
    _container->setPosition(offset);
    if (switched) {
        tellSwitchedLoop();
    }
    reportScroll();
}

void ScrollPageBase::stopPreviousAnimatedAction()
{
    stopAnimatedContentOffset();
}

void ScrollPageBase::runOffsetMoves(
    eng::Vec2 overshoot, float overshootSeconds, eng::Vec2 offset, float seconds)
{
    stopRunningMoves();
    auto step = [this] { performedAnimatedScrollAction(); };
    auto* finish = eng::CallFuncN::create([this](eng::Node* node) { stoppedAnimatedScroll(node); });
    auto* main = eng::EaseCubicOut::create(MoveToWithCallback::create(seconds, offset, step));
    SequenceMod* moves = nullptr;
    if (overshootSeconds > 0) {
        auto* out = eng::EaseCubicOut::create(MoveToWithCallback::create(overshootSeconds, overshoot, step));
        moves = SequenceMod::create({out, main, finish});
    } else {
        moves = SequenceMod::create({main, finish});
    }
    // A move that the prologue above started stays with the engine and runs to its end.
    _animatedScrollAction = moves;
    _container->runAction(moves);
    // The about-to-stop test compares each step with the one before, so the first step needs the
    // starting offset.
    _lastAnimatedOffset = getContentOffset();
}

void ScrollPageBase::setContentOffsetInDuration(eng::Vec2 offset, float seconds)
{
    runOffsetMoves({}, 0, offset, seconds);
}

void ScrollPageBase::setContentOffsetInEasing(eng::Vec2 offset)
{
    float distance = getContentOffset().distance(offset);
    float speed = std::abs(along(_scrollDistance));
    runOffsetMoves({}, 0, offset, paging::easedSettleSeconds(speed, distance));
}

void ScrollPageBase::setContentOffsetInEasingBounced(eng::Vec2 offset)
{
    float speed = paging::bounceSpeed(along(_scrollDistance), BounceSpeedLimit, BounceSpeedLeast);
    (_axis == Axis::X ? _scrollDistance.x : _scrollDistance.y) = speed;
    // The overshoot keeps the sign of the speed and grows with it: a page width of 500 and a speed
    // of -8 give 500 * 0.5 * -8 / 50 = -40 points.
    float overshoot = pageSize.width * BounceOvershootShare * speed / BounceOvershootSpeed;
    eng::Vec2 now = getContentOffset();
    eng::Vec2 past = now + (_axis == Axis::X ? eng::Vec2 {overshoot, 0} : eng::Vec2 {0, overshoot});
    float v = std::abs(speed);
    // The second leg is timed from the overshot point, not from the present one: from -100 with an
    // overshoot of -40 to a target of -300 it covers 160 points.
    float seconds = paging::easedSettleSeconds(v, along(now) + overshoot - along(offset));
    if (std::abs(overshoot) > paging::OffsetEpsilon) {
        runOffsetMoves(past, paging::easedSettleSeconds(v, overshoot), offset, seconds);
    } else {
        runOffsetMoves({}, 0, offset, seconds);
    }
}

void ScrollPageBase::performedAnimatedScrollAction()
{
    eng::Vec2 offset = getContentOffset();
    // Told on every step this short, so the delegate can hear it several times in one move. With a
    // limit of 4, a step of 3 points counts and one of 6 does not.
    if (offset.distance(_lastAnimatedOffset) <= aboutToStopDistance() && pageDelegate) {
        pageDelegate->scrollViewAboutToStop(this);
    }
    _lastAnimatedOffset = offset;
    reportScroll();
}

void ScrollPageBase::stoppedAnimatedScroll(eng::Node* /*node*/)
{
    // A drag has taken over the container and its speed, so the end of the older move must neither
    // report a stop nor clear that speed.
    if (_dragging) {
        return;
    }
    unschedule(AnimatedScrollKey);
    reportScroll();
    tellStopped();
    // Cleared last, so the delegate can still read the final speed while it is told.
    _scrollDistance = {};
}

void ScrollPageBase::performedAnimatedScroll(float /*dt*/)
{
    if (_dragging) {
        unschedule(AnimatedScrollKey);
        return;
    }
    reportScroll();
}

void ScrollPageBase::tellStopped()
{
    if (pageDelegate) {
        pageDelegate->scrollViewDidStop(this);
    }
}

void ScrollPageBase::tellTouchEnded(int touched, eng::Vec2 point, int page)
{
    if (pageDelegate) {
        pageDelegate->scrollTouchEnded(this, touched, point, page);
    }
}

void ScrollPageBase::tellSwitchedLoop()
{
    if (pageDelegate) {
        pageDelegate->scrollSwitchedLoop(this);
    }
}

void ScrollPageBase::movePageAlongX(int page, float speed, bool andBack)
{
    stopPreviousAnimatedAction();
    // Refuses zero, negative and NaN speeds; whatever ran before has been stopped by then all the
    // same.
    if (!(speed > 0)) {
        return;
    }
    // This can shift the container by a loop, so the start has to be read after it.
    page = wrapPageMove(page);
    float start = getContentOffset().x;
    float target = -pageSize.width * static_cast<float>(page);
    float seconds = paging::pageMoveSeconds(std::abs(start - target), pageSize.width, speed);
    runPageTween(start, target, seconds, true, andBack);
}

void ScrollPageBase::runPageTween(float start, float target, float seconds, bool easeInOut, bool andBack)
{
    auto place = [this](float value) {
        eng::Vec2 offset = getContentOffset();
        (_axis == Axis::X ? offset.x : offset.y) = value;
        // Placing through `setContentOffset` lets every step be clamped, wrapped at a loop end and
        // reported, and leaves the other axis as it is.
        setContentOffset(offset);
        performedAnimatedScrollAction();
    };
    auto ease = [easeInOut](eng::ActionInterval* tween) -> eng::FiniteTimeAction* {
        if (easeInOut) {
            return eng::EaseCubicInOut::create(tween);
        }
        return eng::EaseCubicOut::create(tween);
    };
    auto* finish = eng::CallFuncN::create([this](eng::Node* node) { stoppedAnimatedScroll(node); });
    eng::FiniteTimeAction* there = ease(eng::ActionFloat::create(seconds, start, target, place));
    eng::Sequence* moves = nullptr;
    if (andBack) {
        // The way back takes as long as the way out, so the whole move lasts twice `seconds`; the
        // finishing callback runs once, after both.
        eng::FiniteTimeAction* back = ease(eng::ActionFloat::create(seconds, target, start, place));
        moves = eng::Sequence::create({there, back, finish});
    } else {
        moves = eng::Sequence::create({there, finish});
    }
    _animatedScrollAction = moves;
    _container->runAction(moves);
}

int ScrollPageBase::getProjectedIndex(eng::Vec2 speed) const
{
    if (!pagingEnabled) {
        return NoPage;
    }
    float steady = _scrollState == Flung ? FlungSteadySpeed : _moveDistanceSteady;
    return paging::projectedPage(speed.x + getContentOffset().x, pageSize.width, _scrollDistance.x, steady);
}

int ScrollPageBase::checkPositionForPage()
{
    if (!pagingEnabled || _direction != Direction::Horizontal || !(pageSize.width > 0)) {
        return NoPage;
    }
    eng::Vec2 offset = getContentOffset();
    int page = paging::pageAtOffset(snapTargetX(offset.x), pageSize.width);
    float target = -pageSize.width * static_cast<float>(page);
    float distance = std::abs(target - offset.x);
    // Off the page an animated move runs and its end reports the stop; on it no move will run, so
    // the stop is told right here. With pages 300 wide, an offset of -430 settles over 130 points
    // onto page 1 at -300.
    if (distance > paging::OffsetEpsilon) {
        _scrollState = Settling;
        setContentOffsetInDuration({target, offset.y}, paging::snapSettleSeconds(distance, pageSize.width));
    } else {
        _container->setPosition(target, offset.y);
        tellStopped();
    }
    return page;
}

void ScrollPageBase::relocatePageContainer()
{
    eng::Vec2 position = getContentOffset();
    eng::Vec2 wanted = position;
    bool alongX = scrollsAlongX();
    bool alongY = scrollsAlongY();
    if (pagingEnabled) {
        if (alongX && pageSize.width > 0) {
            // `std::round` takes the nearest page and sends halves away from zero: with pages 300
            // wide, -430 goes to -300 and -450 to -600.
            wanted.x = pageSize.width * std::round(position.x / pageSize.width);
        } else if (_direction == Direction::Vertical && pageSize.height > 0) {
            wanted.y = pageSize.height * std::round(position.y / pageSize.height);
        }
    }
    // Only without a loop do the content's ends bound the target. The clamp follows the rounding
    // and so has the last word, even when a limit lies off a page boundary.
    if (!loopEnabled) {
        eng::scroll::OffsetRange limits = offsetLimits();
        if (alongX) {
            wanted.x = eng::scroll::clampToRange(wanted.x, limits.min.x, limits.max.x);
        }
        if (alongY) {
            wanted.y = eng::scroll::clampToRange(wanted.y, limits.min.y, limits.max.y);
        }
    }
    if (wanted != position) {
        setContentOffsetInEasing(wanted);
    }
}

void ScrollPageBase::repeatLastMovement()
{
    // With no recorded moves the average below would divide by zero. Moves of 4, 6 and 8 points
    // add one more of 6.
    if (_moveHistory.empty()) {
        return;
    }
    eng::Vec2 sum;
    for (eng::Vec2 move : _moveHistory) {
        sum = sum + move;
    }
    setContentOffset(getContentOffset() + sum / static_cast<float>(_moveHistory.size()));
}

void ScrollPageBase::setBouncePaused(bool paused)
{
    _bouncePaused = paused;
    if (paused) {
        _savedScrollDistance = _scrollDistance;
        _scrollDistance = {};
    } else {
        _scrollDistance = _savedScrollDistance;
        _savedScrollDistance = {};
    }
}

void ScrollPageBase::startPageScrollingDeacceleration()
{
    schedule([this](float dt) { deacceleratePageScrolling(dt); }, PagePassKey);
}

void ScrollPageBase::finishGlide()
{
    unschedule(PagePassKey);
    // The relocation may still need the glide's speed to time its eased move, and that move can
    // outlast the Idle state set below.
    relocatePageContainer();
    if (pageDelegate) {
        pageDelegate->scrollViewDidDecelerated(this);
    }
    _scrollState = Idle;
}

void ScrollPageBase::decayGlide(eng::Vec2 /*next*/, const eng::scroll::OffsetRange& /*limits*/)
{
    // At a rate of 0.98 and a factor of 1, a speed of 10 drops to 9.8, and after 35 such steps it
    // is below a stop speed of 5. A factor of 2 takes off twice as much, leaving 9.6.
    _scrollDistance = _scrollDistance - _scrollDistance * ((1 - _deaccelRate) * passFactor());
}

// Takes one glide step with the speed from before this frame's decay, then decides whether the
// glide is over. The pass stays scheduled until a drag takes over or `finishGlide` removes it.
void ScrollPageBase::deacceleratePageScrolling(float /*dt*/)
{
    if (_dragging) {
        unschedule(PagePassKey);
        _scrollState = Idle;
        return;
    }
    // A move in the slot and the glide would both place the container, so the move is stopped and
    // the glide skips this frame.
    if (_animatedScrollAction) {
        stopAnimatedContentOffset();
        return;
    }
    eng::scroll::OffsetRange limits = glideLimits();
    eng::Vec2 next = getContentOffset() + _scrollDistance * passFactor();
    if (loopEnabled && pageCount > 0) {
        // Across a loop end the content jumps by one loop, and the far limit goes with it.
        float page = _axis == Axis::X ? pageSize.width : pageSize.height;
        float loop = page * static_cast<float>(pageCount);
        float& value = _axis == Axis::X ? next.x : next.y;
        float& low = _axis == Axis::X ? limits.min.x : limits.min.y;
        float& high = _axis == Axis::X ? limits.max.x : limits.max.y;
        eng::Vec2 shift = _axis == Axis::X ? eng::Vec2 {loop, 0} : eng::Vec2 {0, loop};
        bool wrapped = false;
        // The switch comes half a page before the end. With a loop of 500, pages of 100 and limits
        // of -500 and 0, an offset of -460 becomes 40 and the high limit rises to 500; against the
        // old limit of 0, 40 would count as having reached the end.
        if (value < low + page / 2) {
            _container->setPosition(_container->getPosition() + shift);
            value += loop;
            high += loop;
            wrapped = true;
        } else if (value > high - page / 2) {
            _container->setPosition(_container->getPosition() - shift);
            value -= loop;
            low -= loop;
            wrapped = true;
        }
        if (wrapped && reportsGlideWrap()) {
            tellSwitchedLoop();
        }
    }
    decayGlide(next, limits);
    setContentOffset(next);
    // A paused glide has a speed of zero, which the test below would take for slow and so end the
    // pass.
    if (_bouncePaused) {
        return;
    }
    bool alongX = scrollsAlongX();
    bool alongY = scrollsAlongY();
    bool overscrolled
        = _bounceable && (next.x >= limits.max.x + maxOverscroll || next.x <= limits.min.x - minOverscroll);
    bool slow = std::abs(_scrollDistance.x) <= _stopSpeed && std::abs(_scrollDistance.y) <= _stopSpeed;
    bool atLimit = (alongY && (next.y >= limits.max.y || next.y <= limits.min.y))
        || (alongX && (next.x >= limits.max.x || next.x <= limits.min.x));
    if (overscrolled || slow || atLimit) {
        finishGlide();
    }
}

void ScrollPageBase::visit(eng::Renderer& renderer)
{
    if (!isVisible()) {
        return;
    }
    // Pages out of view along x are not drawn; the column's pages share one x, so all of them are.
    float zoom = getZoomScale();
    eng::Vec2 offset = getContentOffset();
    // The visible strip is turned into the container's own units: an offset of -600, a zoom of 2
    // and a view 320 wide give 300 to 460.
    float left = -offset.x / zoom;
    float right = left + _viewSize.width / zoom;
    for (eng::Node* page : _container->getChildren()) {
        eng::Rect box = page->getBoundingBox();
        // Visibility is decided anew at each visit, so a page hidden by other code shows again
        // once it is in view. A page that just touches the edge counts as in view.
        page->setVisible(box.maxX() >= left && box.minX() <= right);
    }
    ScrollView::visit(renderer);
}

} // namespace kz2

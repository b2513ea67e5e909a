/*
 * Turns touches into scrolling for the paged views. A touch first stops a running move and looks
 * for the page under it; its moves are then averaged into a speed, which a scheduled pass applies
 * to the content frame by frame. The end of the touch picks, by that speed, between a glide, a
 * settle onto a neighbour and a slow stop. The steps share _touches, _dragging, _touchMoved and
 * _scrollState, and the pass outlives the release by one run before it removes itself.
 */
#include "EngineExt/ScrollPageBase.h"

#include "Input/Touch.h"

#include <algorithm>
#include <cmath>

// The touch side of the paged views: where a touch lands, how its moves are shaped and averaged,
// the drag pass that follows them, and what a release or an owner's end of the touch starts.

namespace kz2 {
namespace {

constexpr std::size_t MoveHistoryLength = 5; // drag moves averaged into the scroll speed
constexpr float DragDecay = 0.35f; // share of the drag speed lost each frame after a move
constexpr float ModerateReleaseSlack = 0.01f; // points a frame above the one-page speed

bool outside(float value, float low, float high)
{
    return value < low || value > high;
}

} // namespace

// Runs once a frame while a drag lasts, so the content keeps moving smoothly between touch events.
// When the view doesn't follow drags, the speed is dropped and the content stays put.
void ScrollPageBase::deaccelerateScrollDragging(float /*dt*/)
{
    if (_dragging && !followsDrag()) {
        _dragVelocity = {};
        return;
    }
    // First run after the release: the pass unschedules itself and normally applies the remaining
    // speed once more. In the Settling state an eased move already owns the position, so that last
    // push is left out and the state returns to Idle.
    if (!_dragging) {
        unschedule(DragPassKey);
        if (_scrollState == Settling) {
            _scrollState = Idle;
            _dragVelocity = {};
            return;
        }
    }
    float factor = passFactor();
    setContentOffset(getContentOffset() + _dragVelocity * factor);
    if (reportsDragsFromPass() && pageDelegate) {
        pageDelegate->scrollItemDragged(this, touchedPage, windowPoint(), _touchPoint - _touchStartPoint);
    }
    // Without new moves the drag fades instead of stopping dead: at factor 1 a speed of 10 becomes
    // 6.5, then about 4.2.
    _dragVelocity = _dragVelocity - _dragVelocity * (DragDecay * factor);
    if (!_dragging) {
        _dragVelocity = {};
    }
}

// Claims the touch when the engine's scroll view accepts it or when it lands on a page. A hidden
// view still passes the touch to the engine but neither stops a move, tests pages nor tells the
// delegate.
bool ScrollPageBase::onTouchBegan(eng::Touch* touch, eng::Event* event)
{
    if (!inputEnabled) {
        return false;
    }
    touchedPage = NoPage;
    bool shown = isVisible() && hasVisibleParents();
    // Has to be read before the stop below, which ends the very move it asks about.
    bool moveStopped = shown && slotMoveRunning();
    if (shown) {
        stopPreviousAnimatedAction();
    }
    bool accepted = ScrollView::onTouchBegan(touch, event);
    eng::Vec2 world = touchInWorld(touch);
    if (shown && hitTestsPages()) {
        eng::Vec2 inContainer = _container->convertToNodeSpace(world);
        float bottom = _container->getPosition().y;
        if (inContainer.y > bottom && inContainer.y < bottom + touchAreaSize.height) {
            const auto& pages = _container->getChildren();
            for (std::size_t i = 0; i < pages.size(); ++i) {
                eng::Vec2 centre = pages[i]->getPosition();
                // A child's position is the centre of its page: at x 150 with width 100 the box
                // covers 100 to 200. The child's index is reported as the page number, so children
                // must stay in page order.
                eng::Rect box(centre.x - pageSize.width / 2, centre.y - pageSize.height / 2, pageSize.width,
                    pageSize.height);
                if (box.contains(inContainer)) {
                    touchedPage = static_cast<int>(i);
                    break;
                }
            }
        }
    }
    if (shown && pageDelegate) {
        pageDelegate->scrollItemTouched(this, touchedPage, convertToNodeSpace(world));
    }
    _touchStartPoint = _touchPoint;
    // Moves of an earlier drag must not count in the average of this one.
    _moveHistory.clear();
    bool claimed = accepted || touchedPage != NoPage;
    if (moveStopped && !claimed) {
        // No end of this touch will come to snap the view: a move stopped by a touch elsewhere
        // would leave it between two pages.
        checkPositionForPage();
    }
    return claimed;
}

void ScrollPageBase::onTouchMoved(eng::Touch* touch, eng::Event* event)
{
    if (!isVisible() || !inputEnabled) {
        return;
    }
    // The pass removes itself after a release, so a new drag has to schedule it again; the key
    // keeps a second one from being added.
    if (!isScheduled(DragPassKey)) {
        schedule([this](float dt) { deaccelerateScrollDragging(dt); }, DragPassKey);
    }
    // A finger that is no longer tracked, for instance after the owner ended the touch, scrolls
    // nothing. Marking it as moved keeps its end from being reported as a tap on a page.
    if (std::find(_touches.begin(), _touches.end(), touch) == _touches.end()) {
        if (_touches.empty()) {
            _touchMoved = true;
        }
        return;
    }
    if (_touches.size() == 2 && !_dragging) {
        ScrollView::onTouchMoved(touch, event); // the engine zooms
        return;
    }
    if (_touches.size() != 1 || !_dragging) {
        return;
    }
    eng::Vec2 now = convertToNodeSpace(touchInWorld(touch));
    eng::Vec2 move = now - _touchPoint;
    eng::scroll::OffsetRange limits = offsetLimits();
    eng::Vec2 at = _container->getPosition();
    float distance = 0;
    // Past an end the content follows the finger by _outOfBoundsDragFactor of its travel. An axis
    // is tested when the direction lets it scroll.
    if (_direction != Direction::Vertical && outside(at.x, limits.min.x, limits.max.x)) {
        move.x *= _outOfBoundsDragFactor;
    }
    if (_direction != Direction::Horizontal && outside(at.y, limits.min.y, limits.max.y)) {
        move.y *= _outOfBoundsDragFactor;
    }
    distance = _direction == Direction::Horizontal ? move.x
        : _direction == Direction::Vertical        ? move.y
                                                   : move.length();
    if (!_touchMoved) {
        // _touchPoint stays where it was on this return, so slow travel adds up over several
        // events until it crosses the threshold.
        if (std::abs(pointsToInches(distance)) < _moveThresholdInches) {
            return;
        }
        move = {}; // the threshold is dead travel
    }
    _touchPoint = now;
    _touchMoved = true;
    (_axis == Axis::X ? move.y : move.x) = 0;
    paging::MoveShaping shaping {_accelDistLimit, _onePageMoveSpeed, _onePageMoveThreshold, _midMoveSpeed};
    move = withLength(move, paging::shapedMoveLength(move.length(), shaping));
    _moveHistory.push_back(move);
    // Keeps the newest five moves. Lengths 4, 6, 8, 10 and 12 average 8; a further 14 pushes out
    // the 4 and the average becomes 10.
    if (_moveHistory.size() > MoveHistoryLength) {
        _moveHistory.erase(_moveHistory.begin());
    }
    eng::Vec2 sum;
    for (eng::Vec2 entry : _moveHistory) {
        sum = sum + entry;
    }
    // Both take the average but part ways afterwards: the pass wears down _dragVelocity, while
    // _scrollDistance keeps the measured speed for the release.
    _scrollDistance = _dragVelocity = sum / static_cast<float>(_moveHistory.size());
    onDragMeasured();
}

// Sorts a release by speed: above the one-page speed it flings, below the stop speed it heads for
// the projected page, and in between it settles on a neighbour. Returns the page chosen, or NoPage
// for a fling.
int ScrollPageBase::releaseHorizontally()
{
    int page = NoPage;
    eng::scroll::OffsetRange limits = glideLimits();
    float speed = _scrollDistance.length();
    if (speed > _onePageMoveSpeed + ModerateReleaseSlack) {
        if (speed > _accelDistLimit) {
            _scrollDistance = withLength(_scrollDistance, _accelDistLimit);
        }
        _scrollState = Flung;
        startPageScrollingDeacceleration();
    } else if (speed < _stopSpeed) {
        // The projection may point past an end, so the page reported is held between 0 and
        // pageCount - 1.
        page = std::max(0, std::min(getProjectedIndex(_scrollDistance), pageCount - 1));
        _scrollState = Released;
        startPageScrollingDeacceleration();
    } else {
        float width = pageSize.width;
        float x = getContentOffset().x;
        // Offsets run negative as pages go up. With width 100 and x at -230 the nearest page lies
        // at -200; moving left, the target becomes -300, which is page 3. From -270 the nearest is
        // already -300 and stays the target.
        float target = width * std::round(x / width);
        if (x > target && std::abs(x - target) < width / 2 && _scrollDistance.x > 0) {
            target += width;
        } else if (x < target && _scrollDistance.x < 0 && std::abs(x - target) < width / 2) {
            target -= width;
        }
        // A direct settle needs a target at least one page width inside both glide limits. Closer
        // to the ends the deceleration takes over.
        if (limits.min.x + width <= target && target <= limits.max.x - width) {
            // This state tells the drag pass to drop its last push, which would otherwise disturb
            // the eased move started below.
            _scrollState = Settling;
            page = static_cast<int>(-target / width);
            setContentOffsetInEasing({target, getContentOffset().y});
            if (pageDelegate) {
                pageDelegate->scrollViewDidDecelerated(this);
            }
        } else {
            page = paging::pageAtOffset(x, width);
            _scrollState = Released;
            startPageScrollingDeacceleration();
        }
    }
    return page;
}

void ScrollPageBase::onTouchEnded(eng::Touch* touch, eng::Event* /*event*/)
{
    if (!isVisible() || !inputEnabled) {
        return;
    }
    int page = NoPage;
    auto found = std::find(_touches.begin(), _touches.end(), touch);
    if (found != _touches.end()) {
        // The release is worked out while the touch is still in the list, since only the last
        // finger of a moved drag may start one.
        if (_touches.size() == 1 && _touchMoved && pageSize.width > 0) {
            page = releaseHorizontally();
        }
        _touches.erase(found);
    }
    // No drag took place, but the touch may have stopped a move halfway, so the view snaps to a
    // page. A long last delta still turns the tap into a move, and no touched page is reported.
    if (!_touchMoved) {
        page = checkPositionForPage();
        if (touch->getDelta().length() > tapDeltaLimit()) {
            _touchMoved = true;
        }
    }
    // Other fingers are still down: the owner hears of this one without a touched page, and the
    // drag flags stay as they are for the rest.
    if (!_touches.empty()) {
        tellTouchEnded(NoPage, windowPoint(), page);
        touchedPage = NoPage;
        return;
    }
    // Reported before the flags are cleared, because _touchMoved decides whether this was a tap on
    // touchedPage or the end of a drag.
    tellTouchEnded(_touchMoved ? NoPage : touchedPage, windowPoint(), page);
    touchedPage = NoPage;
    _dragging = false;
    _touchMoved = false;
}

void ScrollPageBase::onTouchCancelled(eng::Touch* touch, eng::Event* event)
{
    if (!inputEnabled) {
        return;
    }
    ScrollView::onTouchCancelled(touch, event);
    touchedPage = NoPage;
    tellTouchEnded(NoPage, _touchPoint, NoPage);
}

void ScrollPageBase::endTouch(bool notify)
{
    endTouchWithMoveSpeed(_scrollDistance, notify);
}

// Lets the owner end the touch in place of the finger. Does nothing without a tracked touch. A
// moved drag starts decelerating with the x part of `speed`, held within _accelDistLimit either
// way; a touch that hasn't moved starts no glide.
void ScrollPageBase::endTouchWithMoveSpeed(eng::Vec2 speed, bool notify)
{
    if (_touches.empty()) {
        return;
    }
    if (_touchMoved) {
        _scrollState = Released;
        startPageScrollingDeacceleration();
        _scrollDistance.x = std::clamp(speed.x, -_accelDistLimit, _accelDistLimit);
    }
    if (notify && inputEnabled) {
        tellTouchEnded(_touchMoved ? NoPage : touchedPage, windowPoint(), NoPage);
    }
    _touches.clear();
    touchedPage = NoPage;
    _dragging = false;
    _touchMoved = false;
}

} // namespace kz2

/*
 * Scrolls a looping column whose offset runs from 0 to one loop length and grows with the page
 * number. Placements through the base class's `setContentOffset` come back to `wrapOffset` here,
 * which returns them to the loop. Page moves in the base class's slot and one custom action in
 * `_customAction` share the container: starting a page move stops both, and with paging on a
 * stopped one leaves the column on a page or on its way to one. The touch endings report to the
 * delegate and then clear the touch state.
 */
#include "EngineExt/ScrollPageLoopVerticalView.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Ref.h"
#include "Input/Touch.h"

#include <algorithm>
#include <cmath>

namespace kz2 {
namespace {

constexpr float SettleSpeed = 800.0f; // points a second: back onto the page when a move is cut short
constexpr float SteepDragRatio = 20.0f; // a drag must be this many times taller than wide to move the column
constexpr float TapDeltaLimit = 1.0f; // points: a tap whose last move is longer counts as moved
constexpr float ArrivedDistance = 0.001f; // points: a page move that starts this close does nothing

} // namespace

ScrollPageLoopVerticalView::ScrollPageLoopVerticalView()
    : ScrollPageBase(Axis::Y)
{
}

ScrollPageLoopVerticalView::~ScrollPageLoopVerticalView()
{
    stopCustomAnimatedAction();
}

ScrollPageLoopVerticalView* ScrollPageLoopVerticalView::create(eng::Size viewSize, eng::Node* container)
{
    return eng::createWith<ScrollPageLoopVerticalView>(
        [&](ScrollPageLoopVerticalView& view) { return view.initPaged(viewSize, container); });
}

ScrollPageLoopVerticalView* ScrollPageLoopVerticalView::create()
{
    return eng::createWith<ScrollPageLoopVerticalView>(
        [](ScrollPageLoopVerticalView& view) { return view.initPaged(); });
}

bool ScrollPageLoopVerticalView::wrapOffset(eng::Vec2& offset)
{
    if (_direction != Direction::Vertical || !loopEnabled) {
        return false;
    }
    float loop = loopLength();
    // At most one loop is added or taken per call, and both ends are left alone: with a loop of
    // 1000, 1030 becomes 30 and -20 becomes 980, while 0 and 1000 stay.
    if (offset.y > loop) {
        offset.y -= loop;
        return true;
    }
    if (offset.y < 0) {
        offset.y += loop;
        return true;
    }
    return false;
}

bool ScrollPageLoopVerticalView::followsDrag() const
{
    // Travel counts from where the touch began, not from the last move: 40 points up allow 2
    // points sideways but not 3.
    eng::Vec2 travel = _touchPoint - _touchStartPoint;
    return std::abs(travel.y) >= SteepDragRatio * std::abs(travel.x);
}

float ScrollPageLoopVerticalView::tapDeltaLimit() const
{
    return TapDeltaLimit;
}

void ScrollPageLoopVerticalView::onDragMeasured()
{
    if (pageDelegate) {
        pageDelegate->scrollItemDragged(this, touchedPage, windowPoint(), _touchPoint - _touchStartPoint);
    }
}

void ScrollPageLoopVerticalView::stopPreviousAnimatedAction()
{
    if (!_animatedScrollAction) {
        return;
    }
    stopAnimatedContentOffset();
    int page = getCurrentPage();
    if (page != NoPage) {
        // Cut short, the column may stand between pages, so it is sent on to the page on show. The
        // call leads back into this method, so the slot has to be empty by then or the two would
        // recurse without end.
        moveToPageWithThresholdedSpeed(page, SettleSpeed, false);
    }
}

void ScrollPageLoopVerticalView::stopRunningMoves()
{
    stopPreviousAnimatedAction();
    stopCustomAnimatedAction();
}

void ScrollPageLoopVerticalView::moveToPageWithThresholdedSpeed(int page, float speed, bool easeInOut)
{
    stopRunningMoves();
    if (!(speed > 0)) {
        return;
    }
    float start = getContentOffset().y;
    float target = pageSize.height * static_cast<float>(page);
    _touchStartPoint.y += target - start;
    relocatePageContainerWithOffset({0, target - start});
    float distance = std::abs(start - target);
    // No tween is started in this case, so no finishing callback runs and the delegate is told of
    // no stop.
    if (distance < ArrivedDistance) {
        return;
    }
    float seconds = paging::pageMoveSeconds(distance, pageSize.height, speed);
    // Steps past a loop end wrap as they are placed, so the tween may aim outside the loop.
    runPageTween(start, target, seconds, easeInOut, false);
}

void ScrollPageLoopVerticalView::relocatePageContainerWithOffset(eng::Vec2 offset)
{
    eng::Vec2 aim = getContentOffset() + offset;
    float loop = loopLength();
    if (_direction == Direction::Vertical && loopEnabled && (aim.y > loop || aim.y < 0)) {
        aim.y += aim.y > loop ? -loop : loop;
        setContentOffset(aim - offset);
        tellSwitchedLoop();
        return;
    }
    setContentOffset(aim - offset);
}

void ScrollPageLoopVerticalView::runCustomAnimatedAction(
    eng::ActionInterval* action, float delay, bool repeat)
{
    // An action that is still running wins and the new one is dropped. One that has finished may
    // still be held; the call below clears it and puts the column on its page.
    if (action == nullptr || isCustomAnimatedActionActive()) {
        return;
    }
    stopCustomAnimatedAction();
    eng::Action* running = action;
    if (repeat) {
        // The check runs on both sides of the delay, so a glide or page move that is under way
        // after the action or after the wait ends the repetition. `delay` has no effect without
        // `repeat`.
        auto between = [this](eng::Node*) { repeatCustomAnimationAction(); };
        running
            = eng::RepeatForeverAction::create(eng::Sequence::create({action, eng::CallFuncN::create(between),
                eng::DelayTime::create(delay), eng::CallFuncN::create(between)}));
    }
    _customAction = running;
    _container->runAction(running);
    _lastAnimatedOffset = getContentOffset();
}

void ScrollPageLoopVerticalView::repeatCustomAnimationAction()
{
    if (!inputEnabled || isScheduled(PagePassKey) || slotMoveRunning()) {
        stopCustomAnimatedAction();
    }
}

void ScrollPageLoopVerticalView::stopCustomAnimatedAction()
{
    if (!_customAction) {
        return;
    }
    // The slot is emptied first, and the local reference keeps the action alive through
    // `stopAction`, even when the call comes from the action's own callback.
    eng::RefPtr<eng::Action> action = std::move(_customAction);
    _customAction = nullptr;
    _container->stopAction(action.get());
    int page = getCurrentPage();
    if (page != NoPage) {
        // Sets the position directly, so this correction is neither wrapped nor reported as a
        // scroll.
        _container->setPosition(0, pageSize.height * static_cast<float>(page));
    }
}

bool ScrollPageLoopVerticalView::isCustomAnimatedActionActive() const
{
    return _customAction && !_customAction->isDone();
}

void ScrollPageLoopVerticalView::onTouchEnded(eng::Touch* touch, eng::Event* /*event*/)
{
    if (isVisible() && inputEnabled) {
        auto found = std::find(_touches.begin(), _touches.end(), touch);
        bool others = false;
        if (found != _touches.end()) {
            bool flung = std::abs(_scrollDistance.y) > std::abs(_scrollDistance.x * SteepDragRatio);
            if (_touches.size() == 1 && _touchMoved && !isScheduled(PagePassKey) && !slotMoveRunning()
                && flung) {
                tellTouchEnded(NoPage, windowPoint(), NoPage);
                touchedPage = NoPage;
            }
            _touches.erase(found);
            others = !_touches.empty();
        }
        int page = NoPage;
        if (!_touchMoved) {
            page = checkPositionForPage();
            // A last move longer than the limit turns the tap into a moved touch, and the report
            // below then carries NoPage in place of the touched page.
            if (touch->getDelta().length() > TapDeltaLimit) {
                _touchMoved = true;
            }
        }
        tellTouchEnded(others || _touchMoved ? NoPage : touchedPage, windowPoint(), page);
        touchedPage = NoPage;
    }
    // Runs for a hidden or disabled view too, and drops every touch, not just the one that ended.
    _dragging = false;
    _touchMoved = false;
    _touches.clear();
}

// The common end for the three calls below: Keep uses the drag's own speed, WithSpeed the
// caller's, and Cancel none. The speed is only stored; no glide is started here. Without a tracked
// touch, nothing but the two flags is reset.
void ScrollPageLoopVerticalView::finishTouch(TouchEnd how, eng::Vec2 speed, bool notify)
{
    if (!_touches.empty()) {
        if (how == TouchEnd::Cancel) {
            _scrollDistance = {};
        } else if (_touchMoved) {
            _scrollState = Released;
            float wanted = how == TouchEnd::WithSpeed ? speed.y : _scrollDistance.y;
            // `std::clamp` requires ordered bounds, so the limit must not be negative; at 30, a
            // speed of 45 becomes 30 and -45 becomes -30. The x part is kept.
            _scrollDistance.y = std::clamp(wanted, -_accelDistLimit, _accelDistLimit);
        }
        if (notify && inputEnabled) {
            tellTouchEnded(_touchMoved ? NoPage : touchedPage, windowPoint(), NoPage);
        }
        _touches.clear();
        touchedPage = NoPage;
    }
    _dragging = false;
    _touchMoved = false;
}

void ScrollPageLoopVerticalView::endTouch(bool notify)
{
    finishTouch(TouchEnd::Keep, {}, notify);
}

void ScrollPageLoopVerticalView::endTouchWithMoveSpeed(eng::Vec2 speed, bool notify)
{
    finishTouch(TouchEnd::WithSpeed, speed, notify);
}

void ScrollPageLoopVerticalView::cancelTouch(bool notify)
{
    finishTouch(TouchEnd::Cancel, {}, notify);
}

} // namespace kz2

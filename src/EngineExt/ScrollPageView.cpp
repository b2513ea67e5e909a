/*
 * Brings a row of pages with two real ends to rest. While a glide runs, decayGlide predicts where
 * it would stop and, once it is slow or bound past an end, brakes it towards a page.
 * relocatePageContainer does the final snap, choosing between an eased move and a bounce back.
 * Both work on the base class's _scrollDistance, the signed travel per frame, and on offsets that
 * fall as page numbers rise.
 */
#include "EngineExt/ScrollPageView.h"

#include "Base/Ref.h"
#include "Core/Globals.h"

#include <cmath>

namespace kz2 {
namespace {

constexpr float TapDeltaLimit = 2.0f; // points: a tap whose last move is longer counts as moved
constexpr float BrakeSpeedFactor = 3.0f; // of the stop speed: below it a glide always brakes
constexpr float EndNudgeSpeed
    = 10.0f; // points a frame: a slow container outside the ends comes back this fast

} // namespace

ScrollPageView::ScrollPageView()
    : ScrollPageBase(Axis::X)
{
    // Without looping the ends count: relocatePageContainer clamps its target to the offset
    // limits.
    loopEnabled = false;
}

ScrollPageView* ScrollPageView::create(eng::Size viewSize, eng::Node* container)
{
    return eng::createWith<ScrollPageView>(
        [&](ScrollPageView& view) { return view.initPaged(viewSize, container); });
}

ScrollPageView* ScrollPageView::create()
{
    return eng::createWith<ScrollPageView>([](ScrollPageView& view) { return view.initPaged(); });
}

float ScrollPageView::tapDeltaLimit() const
{
    return TapDeltaLimit;
}

float ScrollPageView::aboutToStopDistance() const
{
    return _speedToActivateActions * CoreTime::averageFpsFactor;
}

// Keeps a snap one page width inside the glide limits: with limits of -500 and 100 and width 100,
// targets stay between -400 and 0.
float ScrollPageView::snapTargetX(float x) const
{
    eng::scroll::OffsetRange limits = glideLimits();
    return eng::scroll::clampToRange(x, limits.min.x + pageSize.width, limits.max.x - pageSize.width);
}

void ScrollPageView::decayGlide(eng::Vec2 next, const eng::scroll::OffsetRange& limits)
{
    float u = _scrollDistance.x;
    float loss = 1 - _deaccelRate;
    float rest = paging::glideRest(next.x, u, loss);
    // A fast glide that would rest between the ends keeps the base decay; one that would rest
    // beyond them brakes at once, however fast it is.
    bool pastEnd = rest < limits.min.x || rest > limits.max.x;
    if (_direction != Direction::Horizontal || !(pageSize.width > 0)
        || !(pastEnd || std::abs(u) <= BrakeSpeedFactor * _stopSpeed)) {
        ScrollPageBase::decayGlide(next, limits);
        return;
    }
    // Brake so that the glide stops on the page nearest its rest, or just past an end page.
    float width = pageSize.width;
    float target = eng::scroll::clampToRange(width * std::round(rest / width), limits.min.x, limits.max.x);
    float distance = target - next.x;
    // At the outer limit the stop is pulled back to EndOvershoot past the end page. With width 100
    // and a lower limit of -500, the end page lies at -400 and the glide aims for -460.
    if (u < 0 && target == limits.min.x) {
        distance += width - EndOvershoot;
    } else if (u > 0 && target == limits.max.x) {
        distance += EndOvershoot - width;
    }
    // A step longer than the distance left would jump over the target, so the speed is cut to that
    // distance.
    if (_scrollDistance.length() > std::abs(distance)) {
        _scrollDistance = withLength(_scrollDistance, std::abs(distance));
    }
    float k = paging::brakingLoss(_scrollDistance.x, distance, u * loss);
    _scrollDistance.x -= k * CoreTime::averageFpsFactor;
}

void ScrollPageView::relocatePageContainer()
{
    eng::scroll::OffsetRange limits = offsetLimits();
    eng::Vec2 position = getContentOffset();
    eng::Vec2 wanted = position;
    bool plainSettle = true;
    bool alongX = scrollsAlongX();
    bool alongY = scrollsAlongY();
    if (pagingEnabled && alongX && pageSize.width > 0) {
        // The two have opposite signs: at offset -200 `nearest` is -2 and the projected page is 2,
        // hence the negation in the test below.
        int nearest = static_cast<int>(std::round(position.x / pageSize.width));
        int projected = getProjectedIndex({});
        wanted.x = pageSize.width * static_cast<float>(-projected);
        if (projected == -nearest && wanted.x != position.x && _scrollState != Flung) {
            if (_scrollDistance.length() < _stopSpeed) {
                bool outsideEnds = !loopEnabled && _direction == Direction::Horizontal
                    && (wanted.x < limits.min.x || wanted.x > limits.max.x);
                // The gap supplies the direction, and the next line replaces the length. At -230
                // with the page at -200 the gap is 30, so the container is nudged to the right at
                // the stop speed, or at EndNudgeSpeed outside the ends.
                _scrollDistance.x = wanted.x - position.x;
                _scrollDistance = withLength(_scrollDistance, outsideEnds ? EndNudgeSpeed : _stopSpeed);
            }
            plainSettle = false;
        }
    }
    if (pagingEnabled && alongY && pageSize.height > 0) {
        wanted.y = pageSize.height * std::round(position.y / pageSize.height);
    }
    // Clamping comes after the rounding to pages, which can itself pick a place beyond an end.
    if (!loopEnabled) {
        if (alongX) {
            wanted.x = eng::scroll::clampToRange(wanted.x, limits.min.x, limits.max.x);
        }
        if (alongY) {
            wanted.y = eng::scroll::clampToRange(wanted.y, limits.min.y, limits.max.y);
        }
    }
    if (_bounceable && plainSettle && alongX && wanted.x != position.x) {
        // A bounce needs content past the limit and still moving outwards. The early return keeps
        // the plain easing from starting on top of it.
        bool fromBelow = wanted.x == limits.min.x && _scrollDistance.x < 0 && position.x < wanted.x;
        bool fromAbove = wanted.x == limits.max.x && _scrollDistance.x > 0 && position.x > wanted.x;
        if (fromBelow || fromAbove) {
            setContentOffsetInEasingBounced(wanted);
            return;
        }
    }
    if (wanted != position) {
        setContentOffsetInEasing(wanted);
    }
}

} // namespace kz2

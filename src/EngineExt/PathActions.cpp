/*
 * Moves nodes along curves and lines as timed actions. An action is initialized with its shape,
 * takes its bearings from the node when started, and then places the node on each update from the
 * progress value it is given. Some actions keep state between updates, such as the distance walked
 * or the last curve point, so their updates build on one another and expect progress to run
 * forward. Updates without a target are skipped where the action does its own placing.
 */
#include "EngineExt/PathActions.h"

#include "Utils/Curves.h"

#include <cmath>
#include <numbers>

namespace kz2 {
namespace {

constexpr float WalkResolution = 0.002f; // points of curve per parameter step, times the path length
constexpr float MinimumChord = 1e-6f; // points; shorter chords are treated as a point at rest
constexpr float MinimumPathLength = 1e-4f; // points; shorter paths are jumped along by parameter
constexpr float DesignWidth = 640; // points
constexpr float CatchUpStep = 0.0001f; // phase per catch-up sample
constexpr float CatchUpDecay = 0.995f; // share of the catch-up kept each update
constexpr float LimaconPhaseShift = std::numbers::pi_v<float> / 6; // radians

} // namespace

// The path is measured from the origin because the control points are offsets from the node's
// start.
float bezierPathLength(const eng::BezierConfig& config)
{
    return bezierLength({}, config.controlPoint1, config.controlPoint2, config.endPosition);
}

BezierByUniform* BezierByUniform::create(float speed, const eng::BezierConfig& config, eng::Vec2 offset)
{
    return eng::createAutoreleased<BezierByUniform>(speed, config, offset);
}

bool BezierByUniform::initWithParams(float speed, const eng::BezierConfig& config, eng::Vec2 offset)
{
    // Rejects zero, negative and NaN speeds before the division below. The duration follows from
    // the length: 300 points at speed 150 last 2 seconds.
    if (!(speed > 0)) {
        return false;
    }
    _speed = speed;
    _offset = offset;
    _totalLength = bezierPathLength(config);
    _curveParameter = 0;
    _travelledLength = 0;
    return BezierBy::init(_totalLength / speed, config);
}

void BezierByUniform::startWithTarget(eng::Node* target)
{
    BezierBy::startWithTarget(target);
    _previousPosition = target->getPosition();
    // The offset is taken out here because each placement adds it back; the first update at
    // progress 0 therefore leaves the node where it stands.
    _startPosition = _previousPosition - _offset;
}

// Resumes from the parameter and length reached by the previous call, so the curve is walked once
// over the whole action. It cannot go back: a smaller wanted length returns the point already
// reached.
eng::Vec2 BezierByUniform::walkTo(float wantedLength)
{
    eng::Vec2 point = eng::bezierPoint(_config, _curveParameter);
    if (_travelledLength >= wantedLength || _curveParameter >= 1) {
        return point;
    }
    // Dividing by the length makes a step cover about 0.002 points on average, whatever the size
    // of the path. A path of 200 points gets a step of 0.00001, about 100,000 steps in all. The
    // length must not be zero, which the caller ensures.
    float step = WalkResolution / _totalLength;
    eng::Vec2 last = point;
    while (_travelledLength < wantedLength && _curveParameter < 1) {
        last = point;
        point = eng::bezierPoint(_config, _curveParameter);
        _travelledLength += point.distance(last);
        _curveParameter += step;
    }
    // Step back to the last computed point and over to where the wanted length ends between it and
    // the one before. A chord of no length (a path that comes to rest) has nothing to split.
    _curveParameter -= step;
    float chord = point.distance(last);
    float overshoot = _travelledLength - wantedLength;
    // For example, a walk to 10 that ends at 10.0015 after a chord of 0.002 has overshot by
    // 0.0015, so the point goes back three quarters of the chord.
    float fraction = chord > MinimumChord ? overshoot / chord : 0;
    _curveParameter -= fraction * step;
    _travelledLength = wantedLength;
    return point + (last - point) * fraction;
}

void BezierByUniform::update(float t)
{
    if (!_target) {
        return;
    }
    _startPosition += _target->getPosition() - _previousPosition;
    eng::Vec2 point;
    // The end is evaluated directly, which lands exactly on the curve's last point without summing
    // up small steps. Very short paths come this way too, since the walk divides by the length.
    // Progress above 1 is held at 1.
    if (t >= 1 || _totalLength < MinimumPathLength) {
        point = eng::bezierPoint(_config, std::fmin(t, 1.0f));
    } else {
        point = walkTo(_totalLength * t);
    }
    _target->setPosition(_startPosition + point + _offset);
    _previousPosition = _startPosition;
}

MoveByCustom* MoveByCustom::create(float duration, eng::Vec2 delta, eng::Vec2 extraOffset)
{
    return eng::createAutoreleased<MoveByCustom>(duration, delta, extraOffset);
}

bool MoveByCustom::initWithParams(float duration, eng::Vec2 delta, eng::Vec2 extraOffset)
{
    _extraOffset = extraOffset;
    return MoveBy::init(duration, delta);
}

void MoveByCustom::startWithTarget(eng::Node* target)
{
    MoveBy::startWithTarget(target);
    _previousPosition = target->getPosition();
    // With the node at (100, 50) and an extra offset of (0, 8), the start is stored as (100, 42),
    // and adding the offset on placement gives (100, 50) again.
    _startPosition = _previousPosition - _extraOffset;
}

void MoveByCustom::update(float t)
{
    if (!_target) {
        return;
    }
    absorbOutsideMoves();
    _target->setPosition(_startPosition + _positionDelta * t + _extraOffset);
    _previousPosition = _startPosition;
}

BezierToCustom* BezierToCustom::create(float duration, const eng::BezierConfig& config)
{
    return eng::createAutoreleased<BezierToCustom>(duration, config);
}

void BezierToCustom::update(float t)
{
    if (_target) {
        float x = _target->getPosition().x;
        // The edges themselves do not wrap: 640 and 0 stay, 650 becomes 10 and -5 becomes 635. One
        // update shifts by a single width at most.
        float shift = x > DesignWidth ? -DesignWidth : (x < 0 ? DesignWidth : 0);
        if (shift != 0) {
            eng::Vec2 move {shift, 0};
            _target->setPosition(_target->getPosition() + move);
            // The start and the previous position move by the same amount as the node, so the
            // distances between them are unchanged and the path continues on the other side. This
            // has to happen before the base update reads them.
            _startPosition += move;
            _previousPosition += move;
        }
    }
    BezierBy::update(t);
}

MoveToWithCallback* MoveToWithCallback::create(
    float duration, eng::Vec2 endPosition, std::function<void()> callback)
{
    return eng::createAutoreleased<MoveToWithCallback>(duration, endPosition, std::move(callback));
}

bool MoveToWithCallback::initWithParams(float duration, eng::Vec2 endPosition, std::function<void()> callback)
{
    _callback = std::move(callback);
    return MoveTo::init(duration, endPosition);
}

void MoveToWithCallback::startWithTarget(eng::Node* target)
{
    MoveTo::startWithTarget(target);
    _elapsed = 0;
    // Clearing the flag after the base start lets the first step's time count instead of being
    // dropped.
    _firstTick = false;
}

void MoveToWithCallback::update(float t)
{
    MoveBy::update(t);
    if (_callback) {
        // The callback may stop this action; keep it alive until the call returns.
        eng::RefPtr<MoveToWithCallback> self(this);
        // A copy is called so that the function stays alive even if the member is replaced during
        // the call. The node already stands at its new place by then.
        auto callback = _callback;
        callback();
    }
}

LimaconMove* LimaconMove::create(float duration, float a, float b)
{
    return eng::createAutoreleased<LimaconMove>(duration, a, b);
}

bool LimaconMove::initWithParams(float duration, float a, float b)
{
    _scale = {a, b};
    _phase = 0;
    return initWithDuration(duration);
}

eng::Vec2 LimaconMove::getPositionOnCurve(float phase) const
{
    // The shift puts phase 0 at the curve's crossing point: the angle is -30 degrees, its sine
    // -0.5 and the radius 0, so the loop starts at the origin. Phase 1/3 gives 90 degrees and
    // radius 3, the top at (0, 3b); phase 2/3 is back at the origin, and the small inner loop
    // fills the last third.
    float theta = 2 * std::numbers::pi_v<float> * phase - LimaconPhaseShift;
    float r = 1 + 2 * std::sin(theta);
    return {_scale.x * r * std::cos(theta), _scale.y * r * std::sin(theta)};
}

void LimaconMove::startWithTarget(eng::Node* target)
{
    ActionInterval::startWithTarget(target);
    _lastPosition = target->getPosition();
    _lastCurvePoint = {};
    _phaseCatchUp = 0;
    float wanted = _initialMovement.length();
    if (wanted > 0) {
        float sum = 0;
        // The bound on the phase ends the search even when the scale is zero and the sum never
        // grows.
        while (_phaseCatchUp < 1 && sum < wanted) {
            _phaseCatchUp += CatchUpStep;
            sum += getPositionOnCurve(_phaseCatchUp).length();
        }
        // Rounding can push the quotient slightly past 1, where acos would give NaN, hence the
        // clamp. Without initial movement this block is skipped, which also avoids dividing by
        // zero.
        _curveAngle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, _initialMovement.x / wanted)));
    }
}

void LimaconMove::update(float t)
{
    if (!_target) {
        return;
    }
    // The catch-up lets the phase run ahead of time by a shrinking amount: 0.01 adds 0.00995 on
    // the first update and about 0.0099 on the next.
    if (_phaseCatchUp > 0) {
        _phaseCatchUp *= CatchUpDecay;
        _phase += _phaseCatchUp;
    }
    // Once time overtakes the phase, the phase follows time alone and the catch-up stays off until
    // the action is started again.
    if (_phase < t) {
        _phase = t;
        _phaseCatchUp = 0;
    }
    eng::Vec2 point = getPositionOnCurve(_phase);
    eng::Vec2 step = point - _lastCurvePoint;
    float turn = std::atan2(step.y, step.x) + _curveAngle;
    // Adding a full turn keeps the angle positive, since atan2 goes down to -180 degrees and the
    // curve angle is never negative.
    _target->setRotation(turn * 180 / std::numbers::pi_v<float> + 360);
    float c = std::cos(_curveAngle);
    float s = std::sin(_curveAngle);
    eng::Vec2 rotated {step.x * c - step.y * s, step.x * s + step.y * c};
    // Only the rotated step is added to the node's present position, so movement from other
    // sources is kept. With a curve angle of 90 degrees, a step of (2, 0) becomes (0, 2).
    eng::Vec2 position = _target->getPosition() + rotated;
    _target->setPosition(position);
    _lastCurvePoint = point;
    // Overwrites the movement set before the start with the latest one, which a later start would
    // then use as its entry speed.
    _initialMovement = position - _lastPosition;
    _lastPosition = position;
}

// Only the duration and the scale carry over; the initial movement has to be set again on the
// copy.
LimaconMove* LimaconMove::clone() const
{
    return create(_duration, _scale.x, _scale.y);
}

} // namespace kz2

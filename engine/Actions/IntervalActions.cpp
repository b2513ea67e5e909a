/*
 * Changes a node's position, scale, rotation, opacity, colour or visibility over a duration, or
 * feeds a changing number to a callback. init stores the goal, startWithTarget runs the base start
 * and then reads the node's present state, and update works out the value for progress t from the
 * two. Values are computed from the start or the end rather than added up frame by frame, so t may
 * repeat, run backwards or leave 0 to 1. The position actions also compare the node with their
 * last written position, which lets other movers act on it at the same time.
 */
#include "Actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float FullTurn = 360; // degrees
constexpr float HalfTurn = 180; // degrees
constexpr int MaxChannel = 255;

// Rounds first and clamps second, so an eased fade or tint that overshoots stays at the limit
// instead of wrapping round: 280.4 gives 255 and -3.2 gives 0.
std::uint8_t toChannel(float value)
{
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, static_cast<long>(MaxChannel)));
}

float lerp(float from, float to, float t)
{
    return from + (to - from) * t;
}

} // namespace

// A cubic curve in offsets from the start. The start point is zero, so its v * v * v term is left
// out. At u = 0 the result is zero and at u = 1 it is endPosition; at 0.5 the weights are 0.375,
// 0.375 and 0.125.
Vec2 bezierPoint(const BezierConfig& config, float u)
{
    float v = 1 - u;
    return config.controlPoint1 * (3 * u * v * v) + config.controlPoint2 * (3 * u * u * v)
        + config.endPosition * (u * u * u);
}

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the slopes there. A tension of 0
// gives s = 0.5, the Catmull-Rom curve, while a tension of 1 gives s = 0, so p0 and p3 drop out
// and the path is the straight line from p1 to p2.
Vec2 cardinalSplinePoint(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float tension, float t)
{
    float t2 = t * t;
    float t3 = t2 * t;
    float s = (1 - tension) / 2;
    float b1 = s * (-t3 + 2 * t2 - t);
    float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    float b3 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    float b4 = s * (t3 - t2);
    return p0 * b1 + p1 * b2 + p2 * b3 + p3 * b4;
}

MoveBy* MoveBy::create(float duration, Vec2 delta)
{
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, Vec2 delta)
{
    _positionDelta = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Both start equal, so the first update sees no outside move unless something shifted the node
    // in between.
    _startPosition = _previousPosition = target->getPosition();
}

// Whatever moved the node since the last update is added to the start, so simultaneous moves add
// up. If the last update wrote (10, 0) and the node is now at (10, 5), the start shifts by (0, 5).
// This relies on _previousPosition being exactly what update last set.
void MoveBy::absorbOutsideMoves()
{
    _startPosition += _target->getPosition() - _previousPosition;
}

void MoveBy::update(float t)
{
    if (!_target) {
        return;
    }
    absorbOutsideMoves();
    Vec2 position = _startPosition + _positionDelta * t;
    _target->setPosition(position);
    _previousPosition = position;
}

MoveBy* MoveBy::clone() const
{
    return create(_duration, _positionDelta);
}

MoveBy* MoveBy::reverse() const
{
    return create(_duration, -_positionDelta);
}

MoveTo* MoveTo::create(float duration, Vec2 endPosition)
{
    return createAutoreleased<MoveTo>(duration, endPosition);
}

bool MoveTo::init(float duration, Vec2 endPosition)
{
    _endPosition = endPosition;
    // The real delta is unknown until the node's position can be read at the start.
    return MoveBy::init(duration, {});
}

void MoveTo::startWithTarget(Node* target)
{
    MoveBy::startWithTarget(target);
    _positionDelta = _endPosition - target->getPosition();
}

MoveTo* MoveTo::clone() const
{
    return create(_duration, _endPosition);
}

BezierBy* BezierBy::create(float duration, const BezierConfig& config)
{
    return createAutoreleased<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config)
{
    _config = config;
    return initWithDuration(duration);
}

void BezierBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startPosition = _previousPosition = target->getPosition();
}

void BezierBy::update(float t)
{
    if (!_target) {
        return;
    }
    // Outside moves shift the whole curve, as in MoveBy.
    _startPosition += _target->getPosition() - _previousPosition;
    Vec2 position = _startPosition + bezierPoint(_config, t);
    _target->setPosition(position);
    _previousPosition = position;
}

BezierBy* BezierBy::clone() const
{
    return create(_duration, _config);
}

BezierBy* BezierBy::reverse() const
{
    // The same curve walked from its end: every point relative to the old end point.
    Vec2 end = _config.endPosition;
    // The control points swap because the curve is walked backwards. With end (10, 0) and controls
    // (2, 5) and (8, 5), the result has end (-10, 0) and controls (-2, 5) and (-8, 5).
    return create(_duration, {-end, _config.controlPoint2 - end, _config.controlPoint1 - end});
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config)
{
    return createAutoreleased<BezierTo>(duration, config);
}

bool BezierTo::init(float duration, const BezierConfig& config)
{
    // The absolute points are kept apart, because each start overwrites _config with offsets from
    // the node's position at that moment.
    _toConfig = config;
    return BezierBy::init(duration, config);
}

void BezierTo::startWithTarget(Node* target)
{
    BezierBy::startWithTarget(target);
    Vec2 start = target->getPosition();
    _config
        = {_toConfig.endPosition - start, _toConfig.controlPoint1 - start, _toConfig.controlPoint2 - start};
}

BezierTo* BezierTo::clone() const
{
    return create(_duration, _toConfig);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY)
{
    _endScale = {scaleX, scaleY};
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startScale = {target->getScaleX(), target->getScaleY()};
    _deltaScale = _endScale - _startScale;
}

void ScaleTo::update(float t)
{
    if (_target) {
        _target->setScale(_startScale.x + _deltaScale.x * t, _startScale.y + _deltaScale.y * t);
    }
}

ScaleTo* ScaleTo::clone() const
{
    return create(_duration, _endScale.x, _endScale.y);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY)
{
    return createAutoreleased<ScaleBy>(duration, scaleX, scaleY);
}

void ScaleBy::startWithTarget(Node* target)
{
    // Fills _startScale, but its delta treats the factors as final scales and has to be replaced.
    // From scale 2 with factor 1.5 the right delta is 1.
    ScaleTo::startWithTarget(target);
    // `_endScale` holds the factors; the change is the start scale times them, less the start.
    _deltaScale = {_startScale.x * _endScale.x - _startScale.x, _startScale.y * _endScale.y - _startScale.y};
}

ScaleBy* ScaleBy::clone() const
{
    return create(_duration, _endScale.x, _endScale.y);
}

ScaleBy* ScaleBy::reverse() const
{
    return create(_duration, 1 / _endScale.x, 1 / _endScale.y);
}

RotateTo* RotateTo::create(float duration, float degrees)
{
    return createAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees)
{
    _endAngle = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // fmod leaves a turn between -360 and 360, and the branches then pick the shorter way round.
    // From 350 to 10 the difference is -340, which becomes 20; the updates run from -10, the same
    // direction as 350, up to 10. A turn of exactly 180 either way keeps its sign.
    float turn = std::fmod(_endAngle - target->getRotation(), FullTurn);
    if (turn > HalfTurn) {
        turn -= FullTurn;
    } else if (turn < -HalfTurn) {
        turn += FullTurn;
    }
    _turn = turn;
}

void RotateTo::update(float t)
{
    // Counted back from the end, so the last update lands on the angle itself, not on a turn of it.
    if (_target) {
        _target->setRotation(_endAngle - _turn * (1 - t));
    }
}

RotateTo* RotateTo::clone() const
{
    return create(_duration, _endAngle);
}

RotateBy* RotateBy::create(float duration, float degrees)
{
    return createAutoreleased<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees)
{
    _turn = degrees;
    return initWithDuration(duration);
}

// The angle is read once, so rotation applied by others during the run is overwritten, unlike
// outside moves in MoveBy.
void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startAngle = target->getRotation();
}

void RotateBy::update(float t)
{
    if (_target) {
        _target->setRotation(_startAngle + _turn * t);
    }
}

RotateBy* RotateBy::clone() const
{
    return create(_duration, _turn);
}

RotateBy* RotateBy::reverse() const
{
    return create(_duration, -_turn);
}

FadeTo* FadeTo::create(float duration, std::uint8_t opacity)
{
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, std::uint8_t opacity)
{
    _toOpacity = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (_target) {
        _target->setOpacity(toChannel(lerp(_fromOpacity, _toOpacity, t)));
    }
}

FadeTo* FadeTo::clone() const
{
    return create(_duration, _toOpacity);
}

FadeIn* FadeIn::create(float duration)
{
    return createAutoreleased<FadeIn>(duration);
}

// Needs only the duration, so a fade can be reversed before it has ever started.
FadeTo* FadeIn::reverse() const
{
    return FadeOut::create(_duration);
}

FadeOut* FadeOut::create(float duration)
{
    return createAutoreleased<FadeOut>(duration);
}

FadeTo* FadeOut::reverse() const
{
    return FadeIn::create(_duration);
}

TintTo* TintTo::create(float duration, Color3B color)
{
    return createAutoreleased<TintTo>(duration, color);
}

bool TintTo::init(float duration, Color3B color)
{
    _to = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t)
{
    if (_target) {
        // Each channel is rounded and clamped on its own.
        _target->setColor({toChannel(lerp(_from.r, _to.r, t)), toChannel(lerp(_from.g, _to.g, t)),
            toChannel(lerp(_from.b, _to.b, t))});
    }
}

TintTo* TintTo::clone() const
{
    return create(_duration, _to);
}

Blink* Blink::create(float duration, int blinks)
{
    return createAutoreleased<Blink>(duration, blinks);
}

bool Blink::init(float duration, int blinks)
{
    // At least one blink is needed, since update divides by the count.
    if (blinks < 1) {
        return false;
    }
    _blinks = blinks;
    return initWithDuration(duration);
}

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

void Blink::update(float t)
{
    if (!_target) {
        return;
    }
    // Each blink takes one slice, hidden in its first half and visible in its second. With 4
    // blinks a slice is 0.25: t = 0.3 has phase 0.05 and hides the node, t = 0.4 has phase 0.15
    // and shows it. Progress below 0 counts as 0.
    float slice = 1.0f / static_cast<float>(_blinks);
    float phase = std::fmod(std::max(t, 0.0f), slice);
    _target->setVisible(phase > slice / 2);
}

void Blink::stop()
{
    // The last update can leave the node hidden (4 blinks at t = 1 have phase 0), so the
    // visibility found at the start is put back here, while _target can still be used.
    if (_target) {
        _target->setVisible(_originalVisible);
    }
    ActionInterval::stop();
}

Blink* Blink::clone() const
{
    return create(_duration, _blinks);
}

DelayTime* DelayTime::create(float duration)
{
    return createAutoreleased<DelayTime>(duration);
}

ActionFloat* ActionFloat::create(float duration, float from, float to, Callback callback)
{
    return createAutoreleased<ActionFloat>(duration, from, to, std::move(callback));
}

bool ActionFloat::init(float duration, float from, float to, Callback callback)
{
    _from = from;
    _to = to;
    _callback = std::move(callback);
    return initWithDuration(duration);
}

// Works without a node, and the value passes beyond _from or _to when eased progress overshoots.
void ActionFloat::update(float t)
{
    if (_callback) {
        // A copy: the callback may stop this action and so release what it captured.
        Callback callback = _callback;
        callback(lerp(_from, _to, t));
    }
}

ActionFloat* ActionFloat::clone() const
{
    return create(_duration, _from, _to, _callback);
}

ActionFloat* ActionFloat::reverse() const
{
    // Swapping the ends is enough; the same callback receives the values in the opposite
    // direction.
    return create(_duration, _to, _from, _callback);
}

} // namespace eng

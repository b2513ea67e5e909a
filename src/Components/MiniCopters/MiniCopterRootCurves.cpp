/*
 * Builds the curve pieces that the root flies and works out how far along them it gets. A
 * configure method picks the four points of a piece from the path, the root's position and its
 * last velocity, and setSegment stores them, restarts segmentT and measures the length. The
 * process methods advance segmentT in small rounds and return the point reached without moving the
 * node, so the caller has to place it. The modify methods reshape the control points still ahead,
 * and updateWantedMoveDistance eases the speed towards what the current state wants.
 */
#include "Components/MiniCopters/MiniCopterRoot.h"

#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Core/Globals.h"
#include "Managers/MiniCoptersManager.h"
#include "Scene/Director.h"
#include "Utils/Curves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kz2 {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr double PiD = std::numbers::pi;
constexpr float LengthStep = 0.01f; // curve parameter between the samples of a cardinal length
constexpr float StepPerRound = 0.5f; // points of curve a stepping round covers
constexpr float ShortestSegment = 1e-3f; // points; a segment this short is flown at once
constexpr float EscapeSideFactor = -0.2f;
constexpr float EscapeStartBase = 1.25f, EscapeRiseBase = 2.0f; // and as much again at random
constexpr float TopApproachTilt = 0.1745329f; // radians: 10 degrees
constexpr float TurnBack = 450.0f, TurnReach = 90.0f, TurnSwell = 0.35f; // points, points, fraction
constexpr float TurnAimAcross = 1000.0f, TurnAimHigh = 750.0f, TurnAimLow = 400.0f; // points
constexpr float TurnBaseSize = 90.0f, TurnExtraSize = 270.0f; // points
constexpr float TeaseBack = 500.0f, TeaseEdge = 150.0f, TeaseTurnReach = 800.0f; // points
constexpr float StraightUpDrop = 120.0f; // points
constexpr float DegreesPerRadian = 57.29578f;

eng::Vec2 unit(float angle)
{
    return {std::cos(angle), std::sin(angle)};
}

eng::Vec2 rotated(eng::Vec2 v, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float uniformDraw()
{
    constexpr double Scale = 1.0 / 4294967296.0; // one 32-bit output into [0, 1)
    return static_cast<float>(static_cast<double>(eng::randomEngine()()) * Scale);
}

float visibleWidth()
{
    return eng::Director::getInstance()->getVisibleSize().width;
}

float cardinalLength(const CurveSegment& s, float tension)
{
    return cardinalSplineLength(s.p0, s.p1, s.p2, s.p3, tension, LengthStep);
}

// The tease crosses at an angle kept within a narrow band of its quadrant: radians about each
// diagonal, a little over 2 degrees either way.
struct AngleBand {
    float low;
    float high;
};
constexpr AngleBand UpLeftBand {2.318795f, 2.397531f}, UpRightBand {0.7479983f, 0.8267349f};
constexpr AngleBand DownRightBand {-0.822798f, -0.7440614f}, DownLeftBand {-2.393594f, -2.314858f};

// An angle of 1.2 radians lies in the up-right quadrant and comes out as that band's upper edge,
// 0.8267349.
float clampTeaseAngle(float a)
{
    const AngleBand band = a >= Pi / 2 ? UpLeftBand
        : a >= 0                       ? UpRightBand
        : a >= -Pi / 2                 ? DownRightBand
                                       : DownLeftBand;
    return std::clamp(a, band.low, band.high);
}

} // namespace

eng::Vec2 cardinalPoint(const CurveSegment& segment, float tension, float t)
{
    return eng::cardinalSplinePoint(segment.p0, segment.p1, segment.p2, segment.p3, tension, t);
}

eng::Vec2 bezierPoint(const CurveSegment& segment, float t)
{
    return bezierPointAt(segment.p0, segment.p1, segment.p2, segment.p3, t);
}

eng::Vec2 tangentInVerticalRange(eng::Vec2 v, float low, float high)
{
    const float a = std::atan2(v.y, v.x);
    float shift = -Pi;
    if (a >= Pi / 2) {
        shift = Pi / 2;
    } else if (a >= 0) {
        shift = 0;
    } else if (a >= -Pi / 2) {
        shift = -Pi / 2;
    }
    // With low 0.2 and high 0.5, a vector at 2.5 radians has its band shifted to 1.77 to 2.07, so
    // it is turned back by about 0.43. Its length stays the same.
    const float lo = std::min(low + shift, high + shift), hi = std::max(low + shift, high + shift);
    return rotated(v, std::clamp(a, lo, hi) - a);
}

eng::Color4F stateToColor(std::int32_t state)
{
    constexpr float Mid = 0.5f;
    switch (static_cast<MiniCopterRootState>(state)) {
    case MiniCopterRootState::Cruising:
        return {1, Mid, 1, 1};
    case MiniCopterRootState::CruisingHigh:
    case MiniCopterRootState::IdleTurn:
        return {Mid, Mid, Mid, 1};
    case MiniCopterRootState::EscapingHigh:
        return {0, Mid, 1, 1};
    case MiniCopterRootState::Escaping:
        return {1, Mid, Mid, 1};
    default:
        return {Mid, Mid, Mid, 1};
    }
}

// Has to read the points in the same mode in which setSegment measured them, so a change of
// bezierMode calls for a new segment.
eng::Vec2 MiniCopterRootComponent::segmentPoint(float t) const
{
    return bezierMode ? bezierPoint(segment, t) : cardinalPoint(segment, tension, t);
}

void MiniCopterRootComponent::setSegment(const CurveSegment& next)
{
    segment = next;
    segmentT = 0.0f;
    // bezierLength is given start, control, control, end, while the segment keeps the start in p1
    // and its control in p0.
    segmentLength
        = bezierMode ? bezierLength(next.p1, next.p0, next.p3, next.p2) : cardinalLength(next, tension);
}

eng::Vec2 MiniCopterRootComponent::processCurveMove(float distance)
{
    const eng::Vec2 p0 = position();
    eng::Vec2 result = p0;
    if (segmentLength <= ShortestSegment) {
        // Nothing to fly along, and the step below would divide by the length.
        segmentT = 1.0f;
    }
    if (distance >= 0.0f) {
        // A round covers about half a point of curve: at a frame factor of 1, a segment 200 points
        // long gets a parameter step of 0.0025. The distance below is measured straight from the
        // root's position, not along the curve.
        const float step
            = (StepPerRound / std::max(segmentLength, ShortestSegment)) * CoreTime::averageFpsFactor;
        while (segmentT <= 1.0f) {
            segmentT += step;
            result = segmentPoint(segmentT);
            if (result.distance(p0) > distance) {
                break;
            }
        }
    }
    // The last round can run past the end, so the end point itself is returned. With 14 points to
    // fly and the end 10 away, 4 are left over for the next segment.
    if (segmentT >= 1.0f) {
        segmentT = 1.0f;
        result = segment.p2;
        leftoverDistance = std::max(0.0f, distance - segment.p2.distance(p0));
    } else {
        leftoverDistance = 0.0f;
    }
    return result;
}

// Flies a chain of cardinal pieces, with segmentT running from 0 to 1 over the chain as a whole.
// segment has to be the piece that segmentT falls in. Without a chain this is a plain curve move.
eng::Vec2 MiniCopterRootComponent::processTurnCurveMove(float distance)
{
    if (turnSegments.empty()) {
        return processCurveMove(distance);
    }
    const eng::Vec2 p0 = position();
    eng::Vec2 result = p0;
    const auto n = static_cast<float>(turnSegments.size());
    const float w = 1.0f / n;
    float t = segmentT;
    // With 2 pieces and t at 0.6 the second piece is current and u is (0.6 - 0.5) / 0.5 = 0.2. At
    // t = 1 the floor would give an index one past the last piece, hence the limit.
    const std::size_t i = std::min(static_cast<std::size_t>(std::floor(t / w)), turnSegments.size() - 1);
    float u = (t - static_cast<float>(i) * w) / w;
    if (distance >= 0.0f) {
        const float step
            = (StepPerRound / std::max(segmentLength, ShortestSegment)) * CoreTime::averageFpsFactor;
        while (t <= 1.0f && u <= 1.0f) {
            t += step;
            u += n * step;
            result = cardinalPoint(segment, tension, u);
            if (result.distance(p0) > distance) {
                break;
            }
        }
        segmentT = t;
    }
    if (segmentT >= 1.0f) {
        segmentT = 1.0f;
        result = segment.p2;
        leftoverDistance = std::max(0.0f, distance - result.distance(p0));
    } else if (u >= 1.0f && i + 1 < turnSegments.size()) {
        result = segment.p2;
        leftoverDistance = std::max(0.0f, distance - result.distance(p0));
        segment = turnSegments[i + 1];
        segmentT = 0.0f;
        result = processCurveMove(leftoverDistance * CoreTime::averageFpsFactor);
        segmentT += static_cast<float>(i + 1) * w;
    } else {
        leftoverDistance = 0.0f;
    }
    return result;
}

// Advances until the point has risen by the distance; sideways flight does not count. It neither
// stops at p2 nor sets leftoverDistance, so segmentT can end slightly above 1, which atEnd() also
// takes as the end.
eng::Vec2 MiniCopterRootComponent::processCurveMoveVertical(float distance)
{
    const eng::Vec2 p0 = position();
    eng::Vec2 result = p0;
    if (distance < 0.0f) {
        return result;
    }
    const float step = (StepPerRound / std::max(segmentLength, ShortestSegment)) * CoreTime::averageFpsFactor;
    while (segmentT <= 1.0f) {
        segmentT += step;
        result = cardinalPoint(segment, tension, segmentT);
        if (result.y - p0.y > distance) {
            break;
        }
    }
    return result;
}

// Only answers, without changing the target. At a screenHeight of 640 and an entryMargin of 100,
// the target is kept once it lies at 540 or higher, or when the next point lies above 840. The
// last point is not offered either.
std::int64_t MiniCopterRootComponent::getNextEscapePoint() const
{
    const std::int64_t i = targetIndex;
    if (i >= lastIndex() - 1 || controlPoint(i).y >= screenHeight - entryMargin
        || controlPoint(i + 1).y > screenHeight + 2 * entryMargin) {
        return i;
    }
    return i + 1;
}

void MiniCopterRootComponent::enableNextEscapePoint()
{
    // The last point is the way out: nothing lies beyond it.
    targetIndex = std::min(targetIndex + 1, std::max<std::int64_t>(lastIndex(), 0));
    tangentSideFactor = EscapeSideFactor;
    // The factors are drawn from 1.25 up to 2.5 and from 2 up to 4, so escapes between the same
    // points bend differently. They hold until the next call.
    tangentFactorA = EscapeStartBase + EscapeStartBase * uniformDraw();
    tangentFactorB = EscapeRiseBase + EscapeRiseBase * uniformDraw();
}

// The piece runs from the point before the target, so a target of 0 has none. An index out of
// range leaves the current segment as it was; angles needs an entry for both points.
void MiniCopterRootComponent::configureMoveCurveTangents(float a, float b)
{
    if (targetIndex < 1 || targetIndex > lastIndex()) {
        return;
    }
    const auto i = static_cast<std::size_t>(targetIndex);
    const eng::Vec2 p1 = controlPoints[i - 1], p2 = controlPoints[i];
    setSegment(
        {p1 - unit(angles[i - 1]) * (tangentUnit * a), p1, p2, p2 - unit(angles[i]) * (tangentUnit * b)});
}

void MiniCopterRootComponent::configureMoveCurveTangentsBezier()
{
    if (targetIndex < 1 || targetIndex > lastIndex() || curve.size() != controlPoints.size()) {
        return;
    }
    const auto i = static_cast<std::size_t>(targetIndex);
    const CurvePoint& from = curve[i - 1];
    const CurvePoint& to = curve[i];
    const eng::Vec2 p1 = controlPoints[i - 1], p2 = controlPoints[i];
    // The first arm leaves forwards: the record's angle points back along the path.
    setSegment({p1 - unit(from.outAngle) * from.outLength, p1, p2, p2 + unit(to.inAngle) * to.inLength});
}

void MiniCopterRootComponent::configureMoveCurveVerticalTangent(float a, float b)
{
    const eng::Vec2 pos = position();
    const eng::Vec2 target = controlPoint(targetIndex);
    const eng::Vec2 d = target - pos;
    // The curve passes the target in the direction from pos to p3. With d = (100, 200), a side
    // factor of -0.2, a rise factor of 2 and b = 1, p3 lies at pos + (80, 600), so the root
    // arrives climbing steeply.
    setSegment({pos - direction() * (d.length() * tangentFactorA * a), pos, target,
        {target.x + d.x * tangentSideFactor * b, target.y + d.y * tangentFactorB * b}});
}

void MiniCopterRootComponent::configureMoveCurveTopTangent(float a, float b)
{
    const eng::Vec2 pos = position();
    const eng::Vec2 dir = direction();
    const eng::Vec2 target = controlPoint(targetIndex);
    // The sign turns the heading towards the vertical in all four quadrants: a climb at 45 degrees
    // is treated as one at 55.
    const float tilt = dir.x * dir.y > 0 ? TopApproachTilt : -TopApproachTilt;
    const std::size_t i = static_cast<std::size_t>(std::clamp<std::int64_t>(targetIndex, 0, lastIndex()));
    const float targetAngle = i < angles.size() ? angles[i] : 0.0f;
    setSegment({pos + rotated(-dir, tilt) * (tangentUnit * a), pos, target,
        target - unit(targetAngle) * (tangentUnit * b)});
}

void MiniCopterRootComponent::configureMoveCurveTopTangentBezier()
{
    if (targetIndex < 1 || targetIndex > lastIndex() || curve.size() != controlPoints.size()) {
        return;
    }
    const auto i = static_cast<std::size_t>(targetIndex);
    const eng::Vec2 pos = position();
    const eng::Vec2 target = controlPoints[i];
    // angles holds the out angles, which point back along the path, so the second control lies on
    // the approach side. Unlike those in curve, they follow the mirroring done by
    // modifySplineAtPoint.
    setSegment({pos + direction() * curve[i - 1].outLength, pos, target,
        target + unit(angles[i]) * curve[i].inLength});
}

// Lays a loop of two arcs: out to a point 90 away, then back to where the turn began, leaving
// towards the other half of the screen. The aim is flatter once the target index is above 2.
void MiniCopterRootComponent::configureIdleTurn()
{
    turnSegments.clear();
    const eng::Vec2 pos = position();
    const eng::Vec2 dir = direction();
    const float width = visibleWidth();
    const eng::Vec2 aim = eng::Vec2 {pos.x > width / 2 ? -TurnAimAcross : TurnAimAcross,
        targetIndex > 2 ? TurnAimLow : TurnAimHigh}
                              .normalized();
    const eng::Vec2 back = -dir;
    const float theta = std::atan2(std::abs(back.cross(aim)), back.dot(aim));
    // theta is 0 when the aim reverses the flight and 180 degrees when it lies straight ahead, so
    // k runs from 90 to 360; a right angle gives 225.
    const float k = TurnBaseSize + TurnExtraSize * (theta * DegreesPerRadian / 180.0f);
    const eng::Vec2 m = (aim * TurnReach - dir * TurnReach).normalized();
    const eng::Vec2 n = (m.x < 0 ? eng::Vec2 {-m.y, m.x} : eng::Vec2 {m.y, -m.x}).normalized();
    const eng::Vec2 far = pos - m * TurnReach;
    const CurveSegment out {pos - dir * TurnBack, pos, far, far + (m * TurnSwell + n) * k};
    const CurveSegment back2 {far - (n - m * TurnSwell) * k, far, pos, pos + aim * TurnBack};
    turnSegments = {out, back2};
    setSegment(out);
    // setSegment measured only the first arc, but segmentT covers both in processTurnCurveMove,
    // and the copters' spacing in the turn is taken from the whole length.
    segmentLength = cardinalLength(out, tension) + cardinalLength(back2, tension);
}

// The manager is told here and not in configureTeaseCurve, so a curve built by that method alone
// does not announce the tease again.
void MiniCopterRootComponent::configureFirstTeaseCurve()
{
    MiniCoptersManager::getInstance().enteredIntoTeaseMode(selfId);
    setState(MiniCopterRootState::TeaseCurve);
    configureTeaseCurve();
}

void MiniCopterRootComponent::configureTeaseCurve()
{
    turnSegments.clear();
    const eng::Vec2 pos = position();
    const eng::Vec2 dir = direction();
    const float width = visibleWidth();
    // Crosses at the same height to a point 150 from the opposite edge: on a screen 960 wide, a
    // root at x = 700 goes to 150 and one at 200 goes to 810.
    const eng::Vec2 across {pos.x > width / 2 ? TeaseEdge : width - TeaseEdge, pos.y};
    const eng::Vec2 v {TeaseBack * dir.x, -TeaseBack * dir.y};
    const float a = std::atan2(v.y, v.x);
    // v is the heading with its vertical part reversed, so a root that enters climbing leaves the
    // crossing descending. Turning it by the clamped difference keeps its length of 500.
    setSegment({pos - dir * TeaseBack, pos, across, across + rotated(v, clampTeaseAngle(a) - a)});
}

void MiniCopterRootComponent::configureTeaseTurn()
{
    const eng::Vec2 pos = position();
    const eng::Vec2 dir = direction();
    // Start and end are the same point, so the outer points alone open the loop. A heading of
    // (0.7, -0.7) comes out as (-0.7, -0.7): the sideways part is reversed and the vertical part
    // kept.
    const CurveSegment turn {pos - dir * TeaseTurnReach, pos, pos,
        {pos.x - TeaseTurnReach * dir.x, pos.y + TeaseTurnReach * dir.y}};
    turnSegments = {turn};
    setSegment(turn);
}

void MiniCopterRootComponent::modifySplineAtPoint(std::int64_t index, eng::Vec2 point, bool mirrorRest)
{
    if (index < 0 || index > lastIndex()) {
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    controlPoints[i] = point;
    const float width = visibleWidth();
    // The rest is mirrored only if the next point is on the same half as the new one, which keeps
    // the path crossing the screen, and only if at least two points follow.
    if (!mirrorRest || index >= lastIndex() - 1
        || (controlPoints[i + 1].x > width / 2) != (point.x > width / 2)) {
        return;
    }
    for (std::size_t j = i + 1; j < controlPoints.size(); ++j) {
        // All the later points flip together, so their shape is kept: on a width of 960, x = 200
        // becomes 760, and an angle of 0.5 becomes pi - 0.5.
        controlPoints[j].x = width - controlPoints[j].x;
        if (j < angles.size()) {
            angles[j] = static_cast<float>(PiD - static_cast<double>(angles[j]));
        }
    }
}

void MiniCopterRootComponent::modifySplineToStraightUpLine()
{
    // Needs at least two points beyond the target. Those points swap sides, and the first of them
    // is also lowered by 120.
    if (targetIndex >= lastIndex() - 1) {
        return;
    }
    const float width = visibleWidth();
    for (auto j = static_cast<std::size_t>(targetIndex + 1); j < controlPoints.size(); ++j) {
        controlPoints[j].x = width - controlPoints[j].x;
        if (j == static_cast<std::size_t>(targetIndex + 1)) {
            controlPoints[j].y -= StraightUpDrop;
        }
    }
}

// Degrees by which the track bent at its second-newest point: 180 on a straight track.
float MiniCopterRootComponent::idleTurnBend() const
{
    const std::size_t n = trail.size();
    if (n < 3) {
        return 0.0f;
    }
    // Both arms start at the middle point, so in straight flight they are opposite and the angle
    // is 180; a square corner gives 90.
    const eng::Vec2 a = trail[n - 3] - trail[n - 2], b = trail[n - 1] - trail[n - 2];
    return std::atan2(std::abs(a.cross(b)), a.dot(b)) * DegreesPerRadian;
}

void MiniCopterRootComponent::updateWantedMoveDistance()
{
    constexpr float Gentle = 0.025f, TurnEasing = 0.11f, TeaseTurnEasing = 0.075f, ExitEasing = 0.075f;
    constexpr float TurnSlow = 0.25f, TurnHalfway = 0.6f, TeaseTurnHalfway = 0.7f, BendDegrees = 20.0f;
    // k grows from 0 at the bottom to 1 at lowMargin below the top, which is y = 390 on a height
    // of 640. With the default cruiseSpeed, heightSpeed falls from 29.22 to 14.61 on the way up.
    const float k = std::clamp(position().y / (screenHeight - lowMargin), 0.0f, 1.0f);
    const float heightSpeed = cruiseSpeed * (2.0f - k);
    float target = speed;
    // States without a case keep their speed, because the easing stays 0.
    float easing = 0.0f;
    switch (state) {
    case MiniCopterRootState::Entering:
        target = bezierMode ? bezierSpeed : entrySpeed;
        easing = Gentle;
        break;
    case MiniCopterRootState::FollowingCurve:
        target = bezierSpeed;
        easing = slowEasing;
        break;
    case MiniCopterRootState::Cruising:
        target = heightSpeed;
        easing = speed < heightSpeed ? Gentle : fastEasing;
        break;
    case MiniCopterRootState::CruisingHigh:
    case MiniCopterRootState::EscapingHigh:
        target = heightSpeed;
        easing = fastEasing;
        break;
    case MiniCopterRootState::IdleTurn:
        if (segmentT >= TurnHalfway) {
            target = cruiseSpeed;
            easing = Gentle;
        } else {
            // Straight flight gives 1, a track angle of 170 gives 0.5, and 160 or less gives 0.
            // The sharper the track bends, the more the root slows, until segmentT reaches 0.6 and
            // it picks up speed again.
            const float bend = std::clamp(1.0f + (180.0f - idleTurnBend()) / -BendDegrees, 0.0f, 1.0f);
            target = TurnSlow * bend * cruiseSpeed;
            easing = TurnEasing;
        }
        break;
    case MiniCopterRootState::Escaping:
        target = descentSpeed * (1.0f - 0.5f * k);
        easing = slowEasing;
        break;
    case MiniCopterRootState::TeaseCurve:
        target = teaseSpeed;
        easing = fastEasing;
        break;
    case MiniCopterRootState::TeaseTurn:
        target = segmentT >= TeaseTurnHalfway ? teaseSpeed : TurnSlow * teaseSpeed;
        easing = segmentT >= TeaseTurnHalfway ? TeaseTurnEasing : fastEasing;
        break;
    case MiniCopterRootState::MovingOut:
        target = bezierMode ? bezierSpeed : exitSpeed;
        easing = ExitEasing;
        break;
    default:
        break;
    }
    speed += easing * (target - speed);
}

eng::Vec2 MiniCopterRootComponent::getPointOnSpline(float x) const
{
    if (controlPoints.empty()) {
        return {};
    }
    // Before the start the path is extended backwards in a straight line, away from the second
    // point, by x times pathScale.
    if (x < 0.0f) {
        const eng::Vec2 first = controlPoints.front();
        return first + (controlPoint(1) - first).normalized() * (x * pathScale);
    }
    std::int64_t i = lastIndex();
    float t = 1.0f;
    if (x < 1.0f) {
        // With 5 points pointStep is 0.25, so x = 0.6 falls in piece 2 at t = (0.6 - 0.5) / 0.25 =
        // 0.4. From x = 1 on, the result is the last point.
        i = static_cast<std::int64_t>(x / pointStep);
        t = (x - static_cast<float>(i) * pointStep) / pointStep;
    }
    return getPointCardinalSpline(i, t);
}

eng::Vec2 MiniCopterRootComponent::getPointCardinalSpline(std::int64_t index, float t) const
{
    // controlPoint clamps its index, so the first and last pieces use an end point twice in place
    // of the missing neighbour.
    return cardinalPoint(
        {controlPoint(index - 1), controlPoint(index), controlPoint(index + 1), controlPoint(index + 2)},
        tension, t);
}

} // namespace kz2

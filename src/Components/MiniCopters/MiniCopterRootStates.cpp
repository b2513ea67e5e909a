/*
 * Moves a formation's root one step along its path and picks its next flight state. stepState
 * turns speed into a distance and hands it to one handler, which moves the root first and then
 * judges the new place. The handlers share targetIndex, the current curve and the path's control
 * points. Where a handler changes both point and curve, it selects the point first and configures
 * the curve after. The legs lead from entry through cruising, escaping or teasing to the way out,
 * which ends in Finished.
 */
#include "Components/MiniCopters/MiniCopterRoot.h"

#include "Core/Globals.h"
#include "Managers/MiniCoptersManager.h"

namespace kz2 {
namespace {

// A formation that breaks off its tease leaves along a long tangent and meets its escape point on a
// short one, in the path's tangent units.
constexpr float EscapeLeadTangents = 20.0f;
constexpr float EscapeArrivalTangents = 5.0f;

} // namespace

using State = MiniCopterRootState;

// The next path point is the exit, or the last point before it: the formation leaves from there.
bool MiniCopterRootComponent::nearPathEnd() const
{
    // With a last index of 5, targets 4 and 5 both count as near the end.
    return targetIndex >= lastIndex() - 1;
}

void MiniCopterRootComponent::stepState(eng::Vec2 p0, float heightAboveHero)
{
    const float distance = speed * CoreTime::averageFpsFactor;
    // One handler runs per call. If it changes the state, the new state's handler first runs on
    // the next call.
    switch (state) {
    case State::WaitingToEnter:
        return stepWaiting();
    case State::Entering:
        return stepEntering(distance);
    case State::FollowingCurve:
        return stepFollowing(distance);
    case State::Cruising:
        return stepCruising(distance, heightAboveHero);
    case State::CruisingHigh:
        return stepCruisingHigh(distance, heightAboveHero);
    case State::IdleTurn:
        return stepIdleTurn(p0, distance);
    case State::EscapingHigh:
        return stepEscapingHigh(p0, distance, heightAboveHero);
    case State::Escaping:
        return stepEscaping(distance);
    case State::TeaseCurve:
        return stepTeaseCurve(distance, heightAboveHero);
    case State::TeaseTurn:
        return stepTeaseTurn(p0, distance);
    case State::MovingOut:
        return stepMovingOut(distance);
    // Neither state moves the root, and nothing here leads out of them.
    case State::Unnamed:
    case State::Finished:
        return;
    }
}

void MiniCopterRootComponent::escape()
{
    // Selects no new point itself: stepEntering calls enableNextEscapePoint first, while the
    // callers that break off in mid-curve keep the point they were heading for.
    setState(State::Escaping);
    configureMoveCurveVerticalTangent(1, 1);
}

void MiniCopterRootComponent::idleTurn()
{
    setState(State::IdleTurn);
    configureIdleTurn();
}

void MiniCopterRootComponent::startMovingOut()
{
    setState(State::MovingOut);
    // Has to precede the configure calls, which shape the curve for the point selected here.
    enableNextEscapePoint();
    if (bezierMode) {
        configureMoveCurveTopTangentBezier();
    } else {
        configureMoveCurveTopTangent(9, 5);
    }
}

// After a turn the path resumes from where the turn began.
void MiniCopterRootComponent::replaceBehindTarget(eng::Vec2 point)
{
    // Signed on purpose of the check below: a target of 0 gives -1, which is skipped instead of
    // wrapping to a huge index.
    const std::int64_t behind = targetIndex - 1;
    if (behind >= 0 && behind <= lastIndex()) {
        controlPoints[static_cast<std::size_t>(behind)] = point;
    }
}

void MiniCopterRootComponent::stepWaiting()
{
    // The root stays in this state until it has dropped below the entry line. A path with fewer
    // than two points has no segment to fly, so it waits on.
    if (position().y >= screenHeight - entryMargin || controlPoints.size() < 2) {
        return;
    }
    setState(State::Entering);
    // The first leg runs from point 0 to point 1.
    targetIndex = 1;
    if (bezierMode) {
        configureMoveCurveTangentsBezier();
    } else {
        configureMoveCurveTangents(2, 5);
    }
}

void MiniCopterRootComponent::stepEntering(float distance)
{
    placeAt(processCurveMove(distance));
    if (!atEnd()) {
        return;
    }
    // Both modes need the next point before their curve is set up: the Bezier branch configures it
    // here, the other one inside escape().
    enableNextEscapePoint();
    if (bezierMode) {
        setState(State::FollowingCurve);
        configureMoveCurveTopTangentBezier();
    } else {
        escape();
    }
}

void MiniCopterRootComponent::stepFollowing(float distance)
{
    placeAt(processCurveMove(distance));
    if (!atEnd()) {
        return;
    }
    if (nearPathEnd()) {
        startMovingOut();
    } else {
        // The state stays the same and only the curve changes. The Bezier call needs no mode
        // check, because stepEntering selects this state in Bezier mode only.
        enableNextEscapePoint();
        configureMoveCurveTopTangentBezier();
    }
}

void MiniCopterRootComponent::stepCruising(float distance, float heightAboveHero)
{
    // The escape point and the target height are read before the move, so they belong to the leg
    // as it stood when the step began.
    const std::int64_t escapePoint = getNextEscapePoint();
    const float targetY = segment.p2.y;
    placeAt(processCurveMove(distance));
    const float y = position().y;
    if (atEnd()) {
        // Uses the escape point read above and not targetIndex, so the way out can begin even if
        // the target itself is further back on the path.
        if (escapePoint >= lastIndex() - 1) {
            startMovingOut();
        } else {
            idleTurn();
        }
    } else if (y > screenHeight - topBandMargin && targetY > screenHeight - 0.5f * idleTurnMargin) {
        // Needs both a high root and a high target. With a screen height of 1000 and an
        // idleTurnMargin of 200, the target must lie above 900; a lower one means the curve is
        // about to descend again.
        setState(State::CruisingHigh);
    } else if (y < screenHeight - lowMargin || heightAboveHero < minHeightAboveHero) {
        escape();
    }
}

void MiniCopterRootComponent::stepCruisingHigh(float distance, float heightAboveHero)
{
    placeAt(processCurveMove(distance));
    if (atEnd()) {
        enableNextEscapePoint();
    }
    // Checked in mid-curve too, not just at its end. The order sets the priority: the way out
    // beats a hero who is too close, and that beats an idle turn.
    if (nearPathEnd()) {
        startMovingOut();
    } else if (heightAboveHero < minHeightAboveHero) {
        escape();
    } else if (position().y > screenHeight - idleTurnMargin) {
        idleTurn();
    }
}

void MiniCopterRootComponent::stepIdleTurn(eng::Vec2 p0, float distance)
{
    placeAt(processTurnCurveMove(distance));
    if (!atEnd()) {
        return;
    }
    // A different escape point means the formation has somewhere to go and cruises on. The same
    // one means it has to pass time here, so it starts to tease.
    if (getNextEscapePoint() != targetIndex) {
        setState(State::Cruising);
        enableNextEscapePoint();
        configureMoveCurveVerticalTangent(1, 1);
    } else if (nearPathEnd()) {
        // Teasing here would run past the last point: the formation leaves instead.
        startMovingOut();
    } else {
        configureFirstTeaseCurve();
    }
    // Comes after the branches because they may select another point, and the entry to overwrite
    // is the one behind the target they leave.
    replaceBehindTarget(p0);
}

void MiniCopterRootComponent::stepEscapingHigh(eng::Vec2 p0, float distance, float heightAboveHero)
{
    const std::int64_t escapePoint = getNextEscapePoint();
    placeAt(processCurveMove(distance));
    const float y = position().y;
    // Judged after the move and used on both paths below: in mid-curve a low root escapes toward
    // its present point, at the curve's end it goes on to the next one.
    const bool low = y < screenHeight - lowMargin || heightAboveHero < minHeightAboveHero;
    if (!atEnd()) {
        if (low) {
            escape();
        } else if (y > screenHeight - idleTurnMargin) {
            idleTurn();
        }
    } else if (escapePoint >= lastIndex() - 1) {
        startMovingOut();
    } else if (!low) {
        idleTurn();
    } else {
        setState(State::Escaping);
        // The displacement since p0 becomes the velocity before the next curve is configured.
        velocity = position() - p0;
        enableNextEscapePoint();
        configureMoveCurveVerticalTangent(1, 1);
    }
}

void MiniCopterRootComponent::stepEscaping(float distance)
{
    const float targetY = segment.p2.y;
    placeAt(processCurveMove(distance));
    const float y = position().y;
    if (atEnd()) {
        if (nearPathEnd()) {
            // The way out is tested first, so a root near the end of its path leaves even when it
            // is high enough for an idle turn. With a screen height of 1000 and a lowMargin of
            // 300, a y of 750 turns and 650 flies straight on.
            startMovingOut();
        } else if (y >= screenHeight - lowMargin) {
            idleTurn();
        } else {
            enableNextEscapePoint();
            configureMoveCurveVerticalTangent(1, 1);
        }
    }
    // Only an escape still under way climbs into the top band; a turn or the way out keeps its own.
    if (state == State::Escaping && y > screenHeight - topBandMargin && targetY > screenHeight) {
        setState(State::EscapingHigh);
    }
}

void MiniCopterRootComponent::stepTeaseCurve(float distance, float heightAboveHero)
{
    placeAt(processCurveMove(distance));
    if (atEnd()) {
        // Teasing alternates between this curve and a tease turn around the same target until
        // getNextEscapePoint names another point.
        if (getNextEscapePoint() != targetIndex) {
            setState(State::Escaping);
            enableNextEscapePoint();
            MiniCoptersManager::getInstance().wentFromTeaseMode(selfId);
            configureMoveCurveTopTangent(EscapeLeadTangents, EscapeArrivalTangents);
        } else {
            setState(State::TeaseTurn);
            configureTeaseTurn();
        }
        return;
    }
    // No breaking off on the first leg or while still above the entry line.
    if (targetIndex <= 1 || position().y >= screenHeight - entryMargin) {
        return;
    }
    const std::int64_t escapePoint = getNextEscapePoint();
    if (targetIndex < escapePoint || heightAboveHero < minHeightAboveHero) {
        // Moves the abandoned target to where the root is now. It must run before
        // enableNextEscapePoint, while targetIndex still names that point.
        modifySplineAtPoint(targetIndex, position(), true);
        enableNextEscapePoint();
        setState(State::Escaping);
        configureMoveCurveTopTangent(EscapeLeadTangents, EscapeArrivalTangents);
        MiniCoptersManager::getInstance().wentFromTeaseMode(selfId);
    } else if (escapePoint >= lastIndex() - 1) {
        startMovingOut();
    }
}

void MiniCopterRootComponent::stepTeaseTurn(eng::Vec2 p0, float distance)
{
    placeAt(processTurnCurveMove(distance));
    if (!atEnd()) {
        return;
    }
    if (getNextEscapePoint() != targetIndex) {
        MiniCoptersManager::getInstance().wentFromTeaseMode(selfId);
        setState(State::Cruising);
        enableNextEscapePoint();
        configureMoveCurveVerticalTangent(1, 1);
    } else {
        // No new point yet: back to another tease curve, which in turn ends in this state.
        configureTeaseCurve();
        setState(State::TeaseCurve);
    }
    replaceBehindTarget(p0);
}

void MiniCopterRootComponent::stepMovingOut(float distance)
{
    placeAt(processCurveMove(distance));
    if (atEnd()) {
        // Finished has no step, so the root stays where this curve ended.
        setState(State::Finished);
    }
}

} // namespace kz2

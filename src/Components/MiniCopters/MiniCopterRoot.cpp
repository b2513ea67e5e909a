/*
 * Flies the leader of a mini-copter formation one step a frame and strings the copters out behind
 * it along the track it has flown. performBehavior eases the speed, lets the current state move
 * the root, appends the new position to the trail and then places the copters by measuring back
 * along that trail. Copters join by message and take slots of the pattern, and setState passes
 * state changes on to them. Once removeCopter has taken the last slot, the root asks for its own
 * removal from the scene.
 */
#include "Components/MiniCopters/MiniCopterRoot.h"

#include "Components/MiniCopters/MiniCopter.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/GenerationMessages.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Managers/MiniCoptersManager.h"
#include "Scene/Director.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kz2 {
namespace {

constexpr std::size_t TrailLength = 250; // points of the flown track kept
constexpr int PrimedTrailPoints = 100;
constexpr float PrimedTrailStep = 3.0f; // points between primed trail points
constexpr float PrimedTrailReach = 300.0f; // points
constexpr float PassingDecay = 0.25f; // of the passing offset kept each frame
constexpr float PassingEasing = 0.25f;
constexpr float SafeAreaMargin = 300.0f; // points above the flown height kept free
constexpr float TrailMatch = 0.01f; // points
constexpr float IdleTurnEasing = 0.15f, TeaseEasing = 0.01f;
constexpr float StartSpeed = 5.0f; // points a frame, until the first segment sets the speed
constexpr float IdleTurnSpacingShare = 0.5f; // of the segment's length between copters in a turn

MiniCopterComponent* copterOf(EntityId copter)
{
    return copter.isSet() ? Entity::getComponent<MiniCopterComponent>(copter) : nullptr;
}

} // namespace

// Cruising and IdleTurn share one copter state. States without a case, such as CruisingHigh and
// EscapingHigh, give Idle.
MiniCopterState copterStateFor(MiniCopterRootState state)
{
    switch (state) {
    case MiniCopterRootState::Finished:
        return MiniCopterState::Gone;
    case MiniCopterRootState::Entering:
        return MiniCopterState::Entering;
    case MiniCopterRootState::FollowingCurve:
        return MiniCopterState::FollowingCurve;
    case MiniCopterRootState::Cruising:
    case MiniCopterRootState::IdleTurn:
        return MiniCopterState::Cruising;
    case MiniCopterRootState::Escaping:
        return MiniCopterState::Escaping;
    case MiniCopterRootState::TeaseCurve:
        return MiniCopterState::Teasing;
    case MiniCopterRootState::TeaseTurn:
        return MiniCopterState::TeaseTurn;
    case MiniCopterRootState::MovingOut:
        return MiniCopterState::Leaving;
    case MiniCopterRootState::Unnamed:
        return MiniCopterState::Unnamed;
    default:
        return MiniCopterState::Idle;
    }
}

// Clears curve, so the Bezier builders, which need one curve record per control point, leave the
// segment alone on a path given this way.
void MiniCopterRootComponent::assignPath(
    const std::vector<eng::Vec2>& points, const std::vector<float>& pointAngles)
{
    controlPoints = points;
    angles = pointAngles;
    curve.clear();
    trail.clear();
    pathScale = 1.0f;
    primeTrail();
}

void MiniCopterRootComponent::assignPath(const CurvePath& path)
{
    curve = path;
    controlPoints.clear();
    angles.clear();
    for (const CurvePoint& point : path) {
        controlPoints.push_back(point.point);
        angles.push_back(point.outAngle);
    }
    trail.clear();
    pathScale = 1.0f;
    primeTrail();
}

void MiniCopterRootComponent::assignPattern(std::vector<MiniCopterObject> slots)
{
    pattern = std::move(slots);
}

// Copters placed behind a root that has not moved yet line up level with its start, away from
// the screen.
void MiniCopterRootComponent::primeTrail()
{
    if (controlPoints.empty()) {
        return;
    }
    const eng::Vec2 first = controlPoints.front();
    const float side = first.x < 0 ? -1.0f : 1.0f;
    // The farthest point goes in first because the trail runs from oldest to newest. A start at x
    // = -50 gives -350, -347 and so on up to -53.
    for (int j = 0; j < PrimedTrailPoints; ++j) {
        trail.push_back(
            {first.x + side * (PrimedTrailReach - PrimedTrailStep * static_cast<float>(j)), first.y});
    }
}

// The path has to be assigned before this runs: the root is placed on its first point, and
// pointStep, the share of the spline parameter that one piece takes, comes from the number of
// points. Five points give 0.25.
void MiniCopterRootComponent::awake()
{
    selfId = _owner;
    rootNode = entityNode(_owner);
    hero = Globals::getPlayerEntityId();
    screenHeight = eng::Director::getInstance()->getVisibleSize().height;
    speed = StartSpeed;
    if (!controlPoints.empty()) {
        placeAt(controlPoints.front());
    }
    pointStep = controlPoints.size() > 1 ? 1.0f / static_cast<float>(controlPoints.size() - 1) : 1.0f;
    awakeDone = true;
}

void MiniCopterRootComponent::destruct()
{
    for (const MiniCopterObject& slot : pattern) {
        if (MiniCopterComponent* copter = copterOf(slot.copter)) {
            copter->rootId = EntityId::invalid();
        }
    }
    rootNode = nullptr;
    controlPoints.clear();
    angles.clear();
    curve.clear();
    turnSegments.clear();
    pattern.clear();
    trail.clear();
}

void MiniCopterRootComponent::handleMessage(Message& message)
{
    const auto* attach = message.id == Msg_Attach_Mini_Copter ? message.as<MsgWithEntity>() : nullptr;
    if (attach != nullptr) {
        attachCopter(attach->entity);
    }
}

void MiniCopterRootComponent::attachCopter(EntityId copterId)
{
    MiniCopterComponent* copter = copterOf(copterId);
    if (copter == nullptr || Entity::getIntegerProperty(copterId, Key::Type) != EntityType::MiniCopter) {
        return;
    }
    auto slot
        = std::find_if(pattern.begin(), pattern.end(), [](const MiniCopterObject& s) { return s.isFree(); });
    if (slot == pattern.end()) {
        MiniCopterObject extra;
        extra.offsets.fill(copter->formationOffset);
        pattern.push_back(extra);
        // push_back may move the slots in memory, so the iterator is taken afresh.
        slot = pattern.end() - 1;
    }
    slot->copter = copterId;
    copter->formationOffset = {};
    // With a pathScale of 1, an offset of -50 becomes the parameter -50, for which
    // getPointOnSpline gives a point 50 before the path's start.
    const float parameter = pathScale != 0.0f ? slot->offsets[1].y / pathScale : 0.0f;
    // The first, third and fifth copter and so on are flipped, so copters that arrive with the
    // same loop direction alternate.
    if (attachedCount % 2 == 0) {
        copter->loopDirection = -copter->loopDirection;
    }
    slot->startPoint = getPointOnSpline(parameter);
    copter->setInitialPosition(slot->startPoint);
    if (controlPoints.size() >= 2) {
        const eng::Vec2 a = controlPoints[1], b = controlPoints[0];
        const float angle = std::atan2(a.cross(b), a.dot(b));
        copter->tiltAngle = std::abs(angle) < std::numeric_limits<float>::epsilon() ? 0.0f : angle;
    }
    copter->rootId = selfId.isSet() ? selfId : _owner;
    ++attachedCount;
}

eng::Vec2 MiniCopterRootComponent::position() const
{
    return rootNode ? rootNode->getPosition() : eng::Vec2 {};
}

void MiniCopterRootComponent::placeAt(eng::Vec2 point)
{
    if (rootNode) {
        rootNode->setPosition(point);
    }
}

// An index out of range gives the nearest end: with 4 points, -1 gives the first and 5 the last.
// An empty path is caught first, since std::clamp is undefined when its upper bound, here -1, is
// below the lower one.
eng::Vec2 MiniCopterRootComponent::controlPoint(std::int64_t index) const
{
    if (controlPoints.empty()) {
        return {};
    }
    return controlPoints[static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, lastIndex()))];
}

void MiniCopterRootComponent::performBehavior()
{
    if (!awakeDone) {
        return;
    }
    const eng::Vec2 p0 = position();
    const Transform* heroNode = Entity::getTransform(hero);
    const float heroY = heroNode && heroNode->getNode() ? heroNode->getNode()->getPosition().y : 0.0f;
    updateWantedMoveDistance();
    stepState(p0, p0.y - heroY);
    // Distance left when a segment ended is flown in the same frame, so the root does not hesitate
    // at the joint. What this second move leaves over is dropped.
    if (leftoverDistance > 0.0f) {
        placeAt(processCurveMove(leftoverDistance * CoreTime::averageFpsFactor));
        leftoverDistance = 0.0f;
    }
    velocity = position() - p0;
    trail.push_back(position());
    if (trail.size() > TrailLength) {
        trail.erase(trail.begin());
    }
    // The new position has to be in the trail by now, as the copters' distances are measured back
    // from its newest point.
    processChildsSplineMove();
    // An offset of 10 shifts the copters by 10 in this frame, then by 2.5 and 0.625 unless
    // applyPassing renews it.
    passingOffset *= PassingDecay;
}

void MiniCopterRootComponent::processChildsSplineMove()
{
    for (MiniCopterObject& slot : pattern) {
        MiniCopterComponent* copter = copterOf(slot.copter);
        if (copter == nullptr) {
            continue;
        }
        float wanted = slot.spacing;
        float easing = 1.0f;
        switch (state) {
        case MiniCopterRootState::IdleTurn:
            wanted = slot.teaseTurnSpacing > 0.0f ? segmentLength * IdleTurnSpacingShare : 0.0f;
            easing = IdleTurnEasing;
            break;
        case MiniCopterRootState::TeaseTurn:
            wanted = slot.teaseTurnSpacing;
            easing = TeaseEasing;
            break;
        case MiniCopterRootState::TeaseCurve:
            wanted = slot.teaseCurveSpacing;
            easing = TeaseEasing;
            break;
        default:
            break;
        }
        // An easing of 1 takes the wanted spacing at once; 0.01 closes a hundredth of the gap a
        // frame, so from 100 towards 200 the first step gives 101.
        slot.currentSpacing += easing * (wanted - slot.currentSpacing);
        copter->updatePosition(getPointOnMovedCurve(slot.currentSpacing + passingOffset));
    }
}

// Walks back from the newest point, adding up pieces until they pass the distance, then
// interpolates within the last one. With points 3 apart and a distance of 7 the sum reaches 9, so
// the result lies (9 - 7) / 3 of the way from the older point to the newer. A distance beyond the
// whole track extends its oldest piece in a straight line.
eng::Vec2 MiniCopterRootComponent::getPointOnMovedCurve(float distance) const
{
    const std::size_t n = trail.size();
    if (n == 0) {
        return {};
    }
    if (distance < 0.0f || n == 1) {
        return trail.front();
    }
    std::size_t j = n - 1;
    float sum = 0.0f;
    for (;;) {
        sum += trail[j].distance(trail[j - 1]);
        if (sum > distance || j == 1) {
            break;
        }
        --j;
    }
    const eng::Vec2 newer = trail[j], older = trail[j - 1];
    const float piece = newer.distance(older);
    return piece > 0.0f ? older + (newer - older) * ((sum - distance) / piece) : older;
}

// Finds a recorded point again and gives the track length back to it. The oldest point needs no
// test: its distance is the full sum, which is also the result when nothing matches.
float MiniCopterRootComponent::calculateDistOfMovedCurve(eng::Vec2 point) const
{
    float sum = 0.0f;
    for (std::size_t j = trail.size(); j > 1; --j) {
        if (trail[j - 1].distance(point) <= TrailMatch) {
            return sum;
        }
        sum += trail[j - 1].distance(trail[j - 2]);
    }
    return sum;
}

void MiniCopterRootComponent::applyPassing(float value)
{
    passingOffset += (value - passingOffset) * PassingEasing;
}

void MiniCopterRootComponent::setState(MiniCopterRootState next)
{
    state = next;
    updateMiniCoptersState();
}

void MiniCopterRootComponent::updateMiniCoptersState()
{
    setMiniCoptersState(copterStateFor(state));
}

void MiniCopterRootComponent::setMiniCoptersState(MiniCopterState copterState)
{
    // A change from Cruising to IdleTurn maps to the same copter state and so stops here, without
    // enabling it a second time.
    if (copterState == coptersState) {
        return;
    }
    coptersState = copterState;
    for (const MiniCopterObject& slot : pattern) {
        if (MiniCopterComponent* copter = copterOf(slot.copter)) {
            copter->enableState(copterState);
        }
    }
}

// Path, current segment, trail and copters have to shift together, or the pieces would no longer
// join. curve can stay as it is, because the Bezier builders read only angles and lengths from it.
void MiniCopterRootComponent::moveWithOffset(float dy)
{
    const eng::Vec2 shift {0.0f, dy};
    for (eng::Vec2& point : controlPoints) {
        point += shift;
    }
    const auto shiftSegment = [shift](CurveSegment& piece) {
        piece.p0 += shift;
        piece.p1 += shift;
        piece.p2 += shift;
        piece.p3 += shift;
    };
    shiftSegment(segment);
    std::for_each(turnSegments.begin(), turnSegments.end(), shiftSegment);
    for (eng::Vec2& point : trail) {
        point += shift;
    }
    for (const MiniCopterObject& slot : pattern) {
        if (MiniCopterComponent* copter = copterOf(slot.copter)) {
            copter->moveWithOffset(dy);
        }
    }
}

// Erases the slot instead of freeing it, which shifts the later slots, so this must not run from
// within a loop over the pattern. Slots without a copter count too: the root goes only when no
// slot is left.
void MiniCopterRootComponent::removeCopter(EntityId copter)
{
    const auto found = std::find_if(pattern.begin(), pattern.end(),
        [copter](const MiniCopterObject& slot) { return slot.copter == copter; });
    if (found != pattern.end()) {
        pattern.erase(found);
    }
    if (!pattern.empty()) {
        return;
    }
    // A path that starts at y = 100 with the root now at y = 500 gives a safe height of 500 - 100
    // + 300 = 700.
    const eng::Vec2 start = controlPoint(0);
    const EntityId self = selfId.isSet() ? selfId : _owner;
    MsgWithEntity removal(Msg_Remove_Entity_From_Scene, self);
    sendMessage(removal);
    // The copter safe area carries the flown height, then the path's first point.
    MsgSafeArea area(Msg_Add_Copter_Safe_Area, position().y - start.y + SafeAreaMargin, start.y, start.x);
    sendMessage(area);
}

} // namespace kz2

#pragma once

#include "Base/Ref.h"
#include "Components/MiniCopters/MiniCopterTypes.h"
#include "Core/Component.h"
#include "Scene/Node.h"

#include <cstdint>
#include <vector>

namespace kz2 {

// Four points of one flown piece of path: it runs from p1 to p2; p0 and p3 shape it (the tangents of
// a cardinal segment, the controls beside p1 and p2 of a cubic one).
struct CurveSegment {
    eng::Vec2 p0, p1, p2, p3;
};

eng::Vec2 cardinalPoint(const CurveSegment& segment, float tension, float t);
eng::Vec2 bezierPoint(const CurveSegment& segment, float t);
// v turned into the band [low, high] shifted into v's quadrant, radians.
eng::Vec2 tangentInVerticalRange(eng::Vec2 v, float low, float high);
// A debug colour of a root state.
eng::Color4F stateToColor(std::int32_t state);

// The invisible leader of a mini-copter formation: it flies its path one segment at a time, decides
// from the hero and the screen where to go next, records the track it flew and places each copter
// of the formation at its own distance behind it along that track.
class MiniCopterRootComponent : public ComponentType<MiniCopterRootComponent, "MiniCopterRootComponent"> {
public:
    void assignPath(const std::vector<eng::Vec2>& points, const std::vector<float>& pointAngles);
    void assignPath(const CurvePath& path);
    void assignPattern(std::vector<MiniCopterObject> slots);
    void setFirstTarget(eng::Vec2 point) { controlPoints.push_back(point); }

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void performBehavior();
    void moveWithOffset(float dy);

    void removeCopter(EntityId copter);
    void updateMiniCoptersState();
    void setMiniCoptersState(MiniCopterState copterState);
    eng::Vec2 getPointOnMovedCurve(float distance) const;
    float calculateDistOfMovedCurve(eng::Vec2 point) const;
    void applyPassing(float value);

    // The curve operations that the states drive.
    eng::Vec2 processCurveMove(float distance);
    eng::Vec2 processTurnCurveMove(float distance);
    eng::Vec2 processCurveMoveVertical(float distance);
    std::int64_t getNextEscapePoint() const;
    void enableNextEscapePoint();
    void configureMoveCurveTangents(float a, float b);
    void configureMoveCurveTangentsBezier();
    void configureMoveCurveVerticalTangent(float a, float b);
    void configureMoveCurveTopTangent(float a, float b);
    void configureMoveCurveTopTangentBezier();
    void configureIdleTurn();
    void configureFirstTeaseCurve();
    void configureTeaseCurve();
    void configureTeaseTurn();
    void modifySplineAtPoint(std::int64_t index, eng::Vec2 point, bool mirrorRest);
    void modifySplineToStraightUpLine();
    void updateWantedMoveDistance();
    eng::Vec2 getPointOnSpline(float x) const;
    eng::Vec2 getPointCardinalSpline(std::int64_t index, float t) const;

    MiniCopterRootState getState() const { return state; }
    // Moves to the state and tells the copters.
    void setState(MiniCopterRootState next);
    const std::vector<eng::Vec2>& getControlPoints() const { return controlPoints; }
    const std::vector<eng::Vec2>& getTrail() const { return trail; }
    const std::vector<MiniCopterObject>& getPattern() const { return pattern; }
    const CurveSegment& getSegment() const { return segment; }
    const std::vector<CurveSegment>& getTurnSegments() const { return turnSegments; }
    std::int64_t getTargetIndex() const { return targetIndex; }
    void setTargetIndex(std::int64_t index) { targetIndex = index; }
    float getSpeed() const { return speed; }
    void setSpeed(float value) { speed = value; }
    float getSegmentT() const { return segmentT; }
    float getSegmentLength() const { return segmentLength; }
    float getLeftoverDistance() const { return leftoverDistance; }
    eng::Vec2 getVelocity() const { return velocity; }
    void setVelocity(eng::Vec2 value) { velocity = value; }

    // Written by the manager.
    std::int32_t groupIndex = 0;
    bool bezierMode = false;
    float bezierSpeed = 11.0f; // points a frame
    TeaseRole teaseRole = TeaseRole::None;

    // Tunables, points and points a frame.
    float tension = 0.1f;
    float tangentUnit = 100.0f;
    float descentSpeed = 21.0f;
    float entrySpeed = 21.0f;
    float exitSpeed = 6.75f;
    float cruiseSpeed = 14.61f;
    float teaseSpeed = 7.0f;
    float slowEasing = 0.15f;
    float fastEasing = 0.18f;
    float minHeightAboveHero = 200.0f;
    float idleTurnMargin = 120.0f;
    float topBandMargin = 150.0f;
    float entryMargin = 100.0f;
    float lowMargin = 250.0f;

private:
    eng::Vec2 position() const;
    void placeAt(eng::Vec2 point);
    eng::Vec2 controlPoint(std::int64_t index) const;
    std::int64_t lastIndex() const { return static_cast<std::int64_t>(controlPoints.size()) - 1; }
    bool nearPathEnd() const;
    void primeTrail();
    void stepState(eng::Vec2 p0, float heightAboveHero);
    void stepWaiting();
    void stepEntering(float distance);
    void stepFollowing(float distance);
    void stepCruising(float distance, float heightAboveHero);
    void stepCruisingHigh(float distance, float heightAboveHero);
    void stepIdleTurn(eng::Vec2 p0, float distance);
    void stepEscapingHigh(eng::Vec2 p0, float distance, float heightAboveHero);
    void stepEscaping(float distance);
    void stepTeaseCurve(float distance, float heightAboveHero);
    void stepTeaseTurn(eng::Vec2 p0, float distance);
    void stepMovingOut(float distance);
    void escape();
    void idleTurn();
    void startMovingOut();
    void replaceBehindTarget(eng::Vec2 point);
    void processChildsSplineMove();
    void attachCopter(EntityId copter);
    eng::Vec2 segmentPoint(float t) const;
    void setSegment(const CurveSegment& next);
    float idleTurnBend() const;
    bool atEnd() const { return segmentT >= 1.0f; }
    eng::Vec2 direction() const { return velocity.normalized(); }

    float screenHeight = 640.0f;
    float pointStep = 1.0f;
    eng::Vec2 velocity;
    float speed = 0.0f;
    float passingOffset = 0.0f;
    float pathScale = 0.0f;
    std::vector<eng::Vec2> controlPoints;
    std::vector<float> angles;
    CurvePath curve;
    std::int64_t targetIndex = 0;
    float leftoverDistance = 0.0f;
    CurveSegment segment;
    std::vector<CurveSegment> turnSegments;
    float segmentLength = 0.0f;
    float segmentT = 0.0f;
    EntityId hero; // looked up each frame: the hero may be made again
    EntityId selfId;
    eng::RefPtr<eng::Node> rootNode;
    float tangentFactorA = 1.0f;
    float tangentSideFactor = 1.0f;
    float tangentFactorB = 1.0f;
    std::int32_t attachedCount = 0;
    MiniCopterRootState state = MiniCopterRootState::WaitingToEnter;
    MiniCopterState coptersState = static_cast<MiniCopterState>(-1);
    std::vector<MiniCopterObject> pattern;
    std::vector<eng::Vec2> trail;
    bool awakeDone = false;
};

} // namespace kz2

#pragma once

#include "Core/Component.h"
#include "Math/Geometry.h"

#include <cstdint>

namespace kz2 {

// Flies an entity along a closed figure-eight around where it stood at awake. It moves the node by
// the curve's change from one frame to the next, so it adds up with every other motion of the node.
class EightCurveMovementComponent
    : public ComponentType<EightCurveMovementComponent, "EightCurveMovementComponent", BehaviorComponent> {
public:
    enum class CurveType : std::int32_t {
        Gerono = 0, // t = 0 is the crossing point
        Bernoulli = 1, // t = 0 is the right tip
        GeronoCosine = 2, // a quarter period later and mirrored; t = 0 is the right tip
    };

    // The curve's point at t, x within [-1, 1].
    static eng::Vec2 curvePoint(CurveType type, float t);

    void setCurveType(CurveType type) { _curveType = type; }
    void setCurveDimensions(float width, float height);
    void setWidthParameter(float width);
    void setSpeedParameter(float speed) { _speed = speed; }
    // Starts `step` further along the curve for each entity of the same type already in the scene.
    void setStartTimeSynchronously(float step);
    void startMovement(float time);
    void stopMovement() { _stopped = true; }
    eng::Vec2 generateCurvePoint(float time) const { return curvePoint(_curveType, time); }

    void awake() override;
    void move();
    void staticMove();

    float getTime() const { return _time; }
    float getWidth() const { return _width; }
    float getHeight() const { return _height; }
    float getSpeed() const { return _speed; }

    bool _staticMoving = false; // also flies behind the menus; written by the recipes

private:
    float _time = 0.0f; // radians; exactly 0 at awake means unset
    CurveType _curveType = CurveType::Gerono;
    float _width = 100.0f; // points
    float _height = 50.0f; // points
    float _speed = 0.039269909f; // radians per reference frame: one loop in 160 frames
    eng::Vec2 _lastPoint;
    bool _stopped = false;
};

} // namespace kz2

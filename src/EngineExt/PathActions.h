#pragma once

#include "Actions/IntervalActions.h"

#include <functional>

namespace kz2 {

// Length in points of the Bezier path from the origin through the configuration's control points.
float bezierPathLength(const eng::BezierConfig& config);

// A Bezier-by walked at a constant speed along the curve rather than at a constant parameter rate.
// Like every move it stacks: from its second update on it places the node relative to where the node
// stands, plus the offset.
class BezierByUniform : public eng::BezierBy {
public:
    static BezierByUniform* create(float speed, const eng::BezierConfig& config, eng::Vec2 offset);
    bool initWithParams(float speed, const eng::BezierConfig& config, eng::Vec2 offset);
    bool init(float speed, const eng::BezierConfig& config, eng::Vec2 offset)
    {
        return initWithParams(speed, config, offset);
    }

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;

    float getTotalLength() const { return _totalLength; }
    float getTravelledLength() const { return _travelledLength; }

private:
    eng::Vec2 walkTo(float wantedLength);

    float _speed = 0;
    float _totalLength = 0;
    float _curveParameter = 0;
    float _travelledLength = 0;
    eng::Vec2 _offset;
};

// A move-by that adds a fixed extra offset to every placed position.
class MoveByCustom : public eng::MoveBy {
public:
    static MoveByCustom* create(float duration, eng::Vec2 delta, eng::Vec2 extraOffset);
    bool initWithParams(float duration, eng::Vec2 delta, eng::Vec2 extraOffset);
    bool init(float duration, eng::Vec2 delta, eng::Vec2 extraOffset)
    {
        return initWithParams(duration, delta, extraOffset);
    }

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;

private:
    eng::Vec2 _extraOffset;
};

// A Bezier-to whose target wraps around the horizontal edges of the design width, taking its path along.
class BezierToCustom : public eng::BezierTo {
public:
    static BezierToCustom* create(float duration, const eng::BezierConfig& config);
    void update(float t) override;
};

// A move-to that counts the first frame's time in full and calls back after every update.
class MoveToWithCallback : public eng::MoveTo {
public:
    static MoveToWithCallback* create(float duration, eng::Vec2 endPosition, std::function<void()> callback);
    bool initWithParams(float duration, eng::Vec2 endPosition, std::function<void()> callback);
    bool init(float duration, eng::Vec2 endPosition, std::function<void()> callback)
    {
        return initWithParams(duration, endPosition, std::move(callback));
    }

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;

private:
    std::function<void()> _callback;
};

// A loop-the-loop along a limacon, entered at the speed the node already had.
class LimaconMove : public eng::ActionInterval {
public:
    static LimaconMove* create(float duration, float a, float b);
    bool initWithParams(float duration, float a, float b);
    bool init(float duration, float a, float b) { return initWithParams(duration, a, b); }

    // The node's movement per frame before the loop; set before the action starts.
    void setInitialMovement(eng::Vec2 movement) { _initialMovement = movement; }
    eng::Vec2 getPositionOnCurve(float phase) const;

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    LimaconMove* clone() const override;
    LimaconMove* reverse() const override { return nullptr; }

private:
    eng::Vec2 _lastPosition;
    eng::Vec2 _initialMovement;
    eng::Vec2 _lastCurvePoint;
    eng::Vec2 _scale;
    float _phaseCatchUp = 0;
    float _curveAngle = 0; // radians
    float _phase = 0;
};

} // namespace kz2

#pragma once

#include "Actions/Action.h"

#include <cstdint>
#include <functional>

namespace eng {

// Moves stack: every update adds its own change to wherever the node stands now, so two moves on
// one node add up and code that moves the node meanwhile keeps its effect. Subclasses read and
// write the three positions.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    bool init(float duration, Vec2 delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    // Follows the node to where others moved it since this action's last update.
    void absorbOutsideMoves();

    Vec2 _positionDelta;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

// The change is read when the action starts: end position minus the node's position then.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Vec2 endPosition);
    bool init(float duration, Vec2 endPosition);

    void startWithTarget(Node* target) override;
    MoveTo* clone() const override;
    MoveTo* reverse() const override { return nullptr; }

protected:
    Vec2 _endPosition;
};

// A cubic Bezier path. For a Bezier-by the points are relative to the start, for a Bezier-to absolute.
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint1;
    Vec2 controlPoint2;
};

// The cubic Bezier from the origin through two control points to the end, at u.
Vec2 bezierPoint(const BezierConfig& config, float u);
// The cardinal-spline segment from p1 to p2 at t; a tension of 0 gives the rounded curve, 1 straight lines.
Vec2 cardinalSplinePoint(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float tension, float t);

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierBy* clone() const override;
    BezierBy* reverse() const override;

protected:
    BezierConfig _config;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

// The path relative to the node's position when the action starts; it stacks like a Bezier-by.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    BezierTo* clone() const override;
    BezierTo* reverse() const override { return nullptr; }

protected:
    BezierConfig _toConfig;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override { return nullptr; }

protected:
    Vec2 _startScale;
    Vec2 _endScale;
    Vec2 _deltaScale;
};

// Multiplies the scale that the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY) { return ScaleTo::init(duration, scaleX, scaleY); }

    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
};

// Takes the short way round and ends exactly at the angle given (degrees, clockwise).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    RotateTo* reverse() const override { return nullptr; }

protected:
    float _endAngle = 0;
    float _turn = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

protected:
    float _turn = 0;
    float _startAngle = 0;
};

// Opacity from the node's value when the action starts; eased values beyond the ends are clamped.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    bool init(float duration, std::uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    FadeTo* reverse() const override { return nullptr; }

protected:
    std::uint8_t _fromOpacity = 0;
    std::uint8_t _toOpacity = 0;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 255); }
    FadeIn* clone() const override { return create(_duration); }
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }
    FadeOut* clone() const override { return create(_duration); }
    FadeTo* reverse() const override;
};

// Colour from the node's value when the action starts.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, Color3B color);
    bool init(float duration, Color3B color);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;
    TintTo* reverse() const override { return nullptr; }

protected:
    Color3B _from;
    Color3B _to;
};

// Toggles visibility `blinks` times; the node's own visibility comes back when it stops.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);
    bool init(float duration, int blinks);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Blink* clone() const override;
    Blink* reverse() const override { return clone(); }

protected:
    int _blinks = 1;
    bool _originalVisible = true;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }

    DelayTime* clone() const override { return create(_duration); }
    DelayTime* reverse() const override { return clone(); }
};

// A tween of one number handed to a callback each update.
class ActionFloat : public ActionInterval {
public:
    using Callback = std::function<void(float value)>;
    static ActionFloat* create(float duration, float from, float to, Callback callback);
    bool init(float duration, float from, float to, Callback callback);

    void update(float t) override;
    ActionFloat* clone() const override;
    ActionFloat* reverse() const override;

protected:
    float _from = 0;
    float _to = 0;
    Callback _callback;
};

} // namespace eng

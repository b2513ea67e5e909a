#pragma once

#include "Actions/CompositeActions.h"
#include "Files/Value.h"

#include <functional>
#include <initializer_list>
#include <string>

namespace eng {
class Timeline;
}

namespace kz2 {

// A noise-driven shake for nodes that rest at the origin. It keeps its own clock: each update adds
// its progress to the elapsed time on top of the frame time, and a run that ends near the start
// position begins again, three more times.
class ActionShake : public eng::ActionInterval {
public:
    static constexpr float DefaultDuration = 0.8f; // seconds
    static constexpr float DefaultSpeed = 6.0f; // noise units per unit of progress
    static constexpr float DefaultStrength = 4.0f; // points

    static ActionShake* create(
        float duration = DefaultDuration, float speed = DefaultSpeed, float strength = DefaultStrength);
    bool init(float duration, float speed, float strength);

    // Value noise on the integer lattice, in (-3, 1] once scaled as the shake scales it.
    static double noise(double x, double y);

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    ActionShake* clone() const override { return create(_shakeDuration, _speed, _strength); }

    int getRepeatsLeft() const { return _repeatsLeft; }

private:
    float _shakeDuration = 0;
    float _speed = 0;
    float _strength = 0;
    int _repeatsLeft = 0;
    eng::Vec2 _startPosition;
};

// An interval that hands every update to a callback.
class CallbackUpdateAction : public eng::ActionInterval {
public:
    using Callback = std::function<void(float t, CallbackUpdateAction* action)>;

    static CallbackUpdateAction* create(float duration, Callback callback);
    bool initWithCallback(float duration, Callback callback);
    bool init(float duration, Callback callback) { return initWithCallback(duration, std::move(callback)); }

    void update(float t) override;
    CallbackUpdateAction* clone() const override { return create(_duration, _callback); }
    CallbackUpdateAction* reverse() const override { return clone(); }

private:
    Callback _callback;
};

// A finished-at-once filler, so that a one-action sequence is still a sequence.
class ExtraActionMod : public eng::FiniteTimeAction {
public:
    static ExtraActionMod* create();
    bool init() { return true; }

    void step(float /*dt*/) override { }
    void update(float /*t*/) override { }
    bool isDone() const override { return true; }
    ExtraActionMod* clone() const override { return create(); }
    ExtraActionMod* reverse() const override { return create(); }
};

// A sequence whose first frame's time counts in full.
class SequenceMod : public eng::Sequence {
public:
    static SequenceMod* createWithTwoActions(eng::FiniteTimeAction* first, eng::FiniteTimeAction* second);
    // Chains left to right and stops at the first null; null when the first action is null.
    static SequenceMod* create(std::initializer_list<eng::FiniteTimeAction*> actions);
    bool init(const std::vector<eng::FiniteTimeAction*>& actions) { return Sequence::init(actions); }

    void startWithTarget(eng::Node* target) override;
};

// One named clip of a scene timeline as an interval, so that it can stand in sequences.
class TimelineAction : public eng::ActionInterval {
public:
    static TimelineAction* create(eng::Timeline* timeline, const std::string& animationName);
    bool initWithTimeline(eng::Timeline* timeline, const std::string& animationName);
    bool init(eng::Timeline* timeline, const std::string& animationName)
    {
        return initWithTimeline(timeline, animationName);
    }

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    TimelineAction* clone() const override;

    int getStartFrame() const { return _startFrame; }
    int getEndFrame() const { return _endFrame; }

private:
    int _startFrame = 0;
    int _endFrame = 0;
    std::string _animationName;
    eng::RefPtr<eng::Timeline> _timeline;
};

// One pass of a clip, or a short wait when the scene has no such clip (reported once), so that a
// creature that loops over its clips never runs its next step every frame.
inline constexpr float MissingClipSeconds = 0.5f;
eng::FiniteTimeAction* clipOnce(eng::Timeline* timeline, const char* sceneName, const char* clip);

// An engine value that can be held by reference count.
class ValueRef : public eng::Ref {
public:
    static ValueRef* create(const eng::Value& value);
    bool init(const eng::Value& value)
    {
        _value = value;
        return true;
    }

    const eng::Value& getValue() const { return _value; }
    eng::Value& getValue() { return _value; }

private:
    eng::Value _value;
};

} // namespace kz2

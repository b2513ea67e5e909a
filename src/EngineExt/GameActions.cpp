/*
 * Supplies actions for the engine's action runner: a noise shake, an interval that forwards its
 * progress to a callback, sequences that accept a short or cut-off list, and a timeline clip
 * played as an interval. Durations are fixed in the init methods, which return false for input
 * they cannot run. startWithTarget has to come before update, because it records the start
 * position or binds the timeline to its node.
 */
#include "EngineExt/GameActions.h"

#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Base/Report.h"
#include "Timeline/Timeline.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kz2 {
namespace {

constexpr int ShakeRepeats = 3; // runs after the first
constexpr float ShakeRandomRange = 1000; // noise units either side of 0
constexpr float ShakeRestDistance = 0.05f; // points from the start that count as back at rest
constexpr int NoiseRowStride = 57;
constexpr float NoiseScale = 1073741824.0f; // 2^30

float lerp(float u, float v, float f)
{
    return u + (v - u) * f;
}

// Hashes a lattice point to a repeatable value from 1 down to -1; a hash of 2^30 gives 0. The two
// coordinates fold into one number first, so (57, 0) and (0, 1) share a value.
float latticeValue(std::int32_t i, std::int32_t j)
{
    // Wrapping 32-bit arithmetic, done unsigned so that the overflow is defined.
    auto n = static_cast<std::uint32_t>(i) + NoiseRowStride * static_cast<std::uint32_t>(j);
    n ^= n << 13;
    std::uint32_t hashed = (n * (n * n * 60493u + 19990303u) + 1376312589u) & 0x7fffffffu;
    return 1.0f - static_cast<float>(hashed) / NoiseScale;
}

} // namespace

ActionShake* ActionShake::create(float duration, float speed, float strength)
{
    return eng::createAutoreleased<ActionShake>(duration, speed, strength);
}

bool ActionShake::init(float duration, float speed, float strength)
{
    _shakeDuration = duration;
    _speed = speed;
    _strength = strength;
    _repeatsLeft = ShakeRepeats;
    return initWithDuration(duration);
}

// Blends the four lattice values around the point, along x first and then along y. For (2.25, 0)
// the result lies a quarter of the way from the value at (2, 0) to the one at (3, 0).
double ActionShake::noise(double x, double y)
{
    auto ix = static_cast<std::int32_t>(x);
    auto iy = static_cast<std::int32_t>(y);
    auto fx = static_cast<float>(x - ix);
    auto fy = static_cast<float>(y - iy);
    float a = lerp(latticeValue(ix, iy), latticeValue(ix + 1, iy), fx);
    float b = lerp(latticeValue(ix, iy + 1), latticeValue(ix + 1, iy + 1), fx);
    return lerp(a, b, fy);
}

void ActionShake::startWithTarget(eng::Node* target)
{
    ActionInterval::startWithTarget(target);
    if (target) {
        _startPosition = target->getPosition();
    }
}

void ActionShake::update(float t)
{
    // A new random offset on each update moves the sample to an unrelated part of the noise, so
    // successive positions jump instead of gliding.
    float r = eng::randomReal(-ShakeRandomRange, ShakeRandomRange);
    if (!_target) {
        return;
    }
    _elapsed += t;
    float progress = _elapsed / _shakeDuration;
    double x = _speed * progress + r;
    // The same number is sampled along two different axes, which gives the horizontal and vertical
    // offsets separate values.
    auto nx = static_cast<float>(noise(x, 0));
    auto ny = static_cast<float>(noise(0, x));
    // Full strength for the first half, then a straight fall to 0: progress 0.75 gives 0.5. The
    // min stops the fade from going negative when progress passes 1.
    float fade = 2 * progress - 1 < 0 ? 1 : 1 - std::min(2 * progress - 1, 1.0f);
    // The shake's targets rest at the origin, so the offset is the position itself.
    eng::Vec2 offset {(2 * nx - 1) * _strength * fade, (2 * ny - 1) * _strength * fade};
    _target->setPosition(offset);
    // At the end of a run the fade is 0 and the offset is the origin, so this passes only for a
    // start position within the rest distance of it.
    if (_elapsed >= _duration && offset.distance(_startPosition) <= ShakeRestDistance) {
        if (_repeatsLeft >= 1) {
            // Back to progress 0 and full strength. Once no repeats are left, _elapsed stays past
            // the end and later updates keep restoring the start position.
            _elapsed = 0;
            --_repeatsLeft;
        }
        _target->unscheduleUpdate();
        _target->setPosition(_startPosition);
    }
}

CallbackUpdateAction* CallbackUpdateAction::create(float duration, Callback callback)
{
    return eng::createAutoreleased<CallbackUpdateAction>(duration, std::move(callback));
}

bool CallbackUpdateAction::initWithCallback(float duration, Callback callback)
{
    // Calling an empty std::function throws, so it is refused here and not at the first update.
    if (!callback) {
        return false;
    }
    _callback = std::move(callback);
    return initWithDuration(duration);
}

void CallbackUpdateAction::update(float t)
{
    // The callback may drop the last other reference to this action, so self holds it until the
    // call returns. The copied function stays intact even if the callback initialises the action
    // again.
    eng::RefPtr<CallbackUpdateAction> self(this);
    auto callback = _callback;
    callback(t, this);
}

ExtraActionMod* ExtraActionMod::create()
{
    return eng::createAutoreleased<ExtraActionMod>();
}

SequenceMod* SequenceMod::createWithTwoActions(eng::FiniteTimeAction* first, eng::FiniteTimeAction* second)
{
    return create({first, second});
}

SequenceMod* SequenceMod::create(std::initializer_list<eng::FiniteTimeAction*> actions)
{
    std::vector<eng::FiniteTimeAction*> chain;
    for (auto* action : actions) {
        if (!action) {
            // A null ends the list and drops what follows: {a, null, b} becomes a alone, which is
            // then padded with the filler.
            break;
        }
        chain.push_back(action);
    }
    if (chain.empty()) {
        return nullptr;
    }
    if (chain.size() == 1) {
        chain.push_back(ExtraActionMod::create());
    }
    // The engine's sequence keeps one flat list, which runs as the left-to-right nesting would.
    return eng::createAutoreleased<SequenceMod>(chain);
}

void SequenceMod::startWithTarget(eng::Node* target)
{
    Sequence::startWithTarget(target);
    // Set after the base call so that these values are the ones that stand. With _firstTick false
    // the first step adds its time to _elapsed, which therefore has to begin at 0.
    _elapsed = 0;
    _firstTick = false;
}

TimelineAction* TimelineAction::create(eng::Timeline* timeline, const std::string& animationName)
{
    return eng::createAutoreleased<TimelineAction>(timeline, animationName);
}

bool TimelineAction::initWithTimeline(eng::Timeline* timeline, const std::string& animationName)
{
    if (!timeline) {
        return false;
    }
    const eng::AnimationInfo* clip = timeline->getAnimationInfo(animationName);
    if (!clip) {
        return false;
    }
    _timeline = timeline;
    _animationName = animationName;
    _startFrame = clip->startIndex;
    _endFrame = clip->endIndex;
    // The speed is read once, so a later change to the timeline's speed leaves this duration as it
    // is. Thirty frames at an effective 60 per second last 0.5 seconds.
    float framesPerSecond = timeline->getTimeSpeed() * eng::TimelineFramesPerSecond;
    return initWithDuration(static_cast<float>(_endFrame - _startFrame) / framesPerSecond);
}

void TimelineAction::startWithTarget(eng::Node* target)
{
    ActionInterval::startWithTarget(target);
    _timeline->startWithTarget(target);
    _timeline->play(_animationName, false);
}

void TimelineAction::update(float t)
{
    // Progress picks the frame and the fraction is dropped: frames 10 to 25 at 0.5 give 17, and
    // progress 1 gives the end frame itself.
    auto frame
        = static_cast<int>(static_cast<float>(_startFrame) + static_cast<float>(_endFrame - _startFrame) * t);
    _timeline->setCurrentFrame(frame);
    _timeline->applyCurrentFrame();
}

TimelineAction* TimelineAction::clone() const
{
    // The copy gets a timeline of its own, since two actions sharing one would overwrite each
    // other's current frame.
    return create(_timeline->clone(), _animationName);
}

// A null timeline, an unknown clip and a refused action all end in the report and the wait.
// Returning null instead would make SequenceMod::create drop every step after this one.
eng::FiniteTimeAction* clipOnce(eng::Timeline* timeline, const char* sceneName, const char* clip)
{
    if (timeline && timeline->hasAnimationInfo(clip)) {
        if (TimelineAction* pass = TimelineAction::create(timeline, clip)) {
            return pass;
        }
    }
    eng::reportfOnce("skeno/{}.scene: no clip \"{}\"", sceneName, clip);
    return eng::DelayTime::create(MissingClipSeconds);
}

ValueRef* ValueRef::create(const eng::Value& value)
{
    return eng::createAutoreleased<ValueRef>(value);
}

} // namespace kz2

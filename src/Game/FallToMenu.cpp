#include "Game/FallToMenu.h"

#include "Core/Globals.h"
#include "Core/NotificationCenter.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr float HalfScale = 0.5f; // half-scale points per design point
constexpr float StepsPerSecond = 60.0f;
constexpr float StartSpeed = -18.0f; // half-scale points per step
constexpr float SlowestSpeed = -17.0f; // half-scale points per step
constexpr float GravityStep = 0.3f; // half-scale points per step per step
constexpr float StartHeroY = 28.0f; // half-scale points
constexpr float StopScreenShare = 0.75f; // of the visible height, where the hero comes to rest
constexpr float StopHeightShare = HalfScale * StopScreenShare; // half-scale points per visible point
constexpr float FirstPhaseSeconds = 0.2f;
constexpr float RiseTargetShare = 0.6f; // of the stop height, where the climb starts to brake
constexpr float WorldLeadAboveStart = 10.0f; // half-scale points; the start speed is taken off it
constexpr float WorldLead = WorldLeadAboveStart + StartSpeed; // added to the first world step

// Each phase scales the fall speed by a factor before the common step takes it off the hero's y, so
// the hero moves by |speed| times (1 - factor) a step: a factor below 1 lifts it, above 1 drops it.
constexpr float RiseEaseSpan = 0.5f; // the rise's factor eases in over this span...
constexpr float RiseStartFactor = -0.2f; // ...from here
constexpr float ClimbStartFactor = 0.3f; // where the rise leaves the factor
// A speed that falls steadily to rest covers half the distance of the same speed held.
constexpr float SteadyStopTimeFactor = 2.0f;
// The drop's factor less the hero's share of its start height, which begins at 1: the drop begins at
// the factor where the turn ends (2 - ratio) and grows as the hero goes below the screen.
constexpr float DropFactorBase = 3.0f;

// The speed ratio is a curve of the stop height fitted in three parts; the terms are its tuning.
constexpr float RatioShareFirst = 0.3f; // of the stop height in design points
constexpr float RatioShareSecond = 0.4f; // of the stop height in design points
constexpr float RatioShareThird = 0.6f; // of the stop height in half-scale points
constexpr float RatioOffset = 227.46f; // design points
constexpr float RatioSlope = -0.9766001f;
constexpr float RatioDivisor = -SlowestSpeed * RatioSlope * StepsPerSecond;
constexpr std::size_t KeptSamples = 3;

float cubicEaseIn(float x)
{
    return x * x * x;
}

float toDesignPoints(float halfScale)
{
    return halfScale / HalfScale;
}

void keepLast(std::vector<float>& samples)
{
    if (samples.size() > KeptSamples) {
        samples.erase(samples.begin(), samples.end() - KeptSamples);
    }
}

} // namespace

float fallSpeedRatio(float g)
{
    // Kept in this order: the curve was tuned with single-precision sums in this order.
    const float designG = toDesignPoints(g);
    return 1.0f
        + (designG * RatioShareFirst + (designG * RatioShareSecond + (g * RatioShareThird - RatioOffset)))
        / RatioDivisor;
}

void ClassicFallToMenuBehavior::initState(float heroY, float jumpOffset, float visibleHeight)
{
    _speed = StartSpeed;
    _heroY = StartHeroY;
    _finished = false;
    _halfJumpSpeed = HalfScale * jumpOffset;
    _worldStep = HalfScale * jumpOffset + WorldLead - HalfScale * heroY;
    _stopHeight = visibleHeight * StopHeightShare;
    _phase = FallPhase::Rise;
    _phaseDuration = FirstPhaseSeconds;
    _phaseTime = 0.0f;
    _speedRatio = fallSpeedRatio(_stopHeight);
}

ClassicFallToMenuBehavior::Output ClassicFallToMenuBehavior::init(
    float heroY, float jumpOffset, float visibleHeight)
{
    initState(heroY, jumpOffset, visibleHeight);
    _heroYSamples.assign(1, _heroY);
    _worldSamples.assign(1, _worldStep);
    _realTime = 0.0f;
    _simulatedTime = 0.0f;
    return Output {toDesignPoints(_heroY), toDesignPoints(_worldStep)};
}

bool ClassicFallToMenuBehavior::update(float averageDeltaTime, Output& out)
{
    if (_finished) {
        pushSamples();
    } else {
        _realTime += averageDeltaTime;
        if (_realTime < _lastSampleTime) {
            out = projectValues();
            return false;
        }
        _simulatedTime += Step;
        _phaseTime += Step;
        runPhase();
        commonStep();
        pushSamples();
    }
    _lastSampleTime = _simulatedTime;
    out = projectValues();
    return _finished;
}

void ClassicFallToMenuBehavior::runPhase()
{
    const float t = _phaseTime;
    const float v = _speed;
    const float f = _speedRatio;
    switch (_phase) {
    case FallPhase::Rise:
        _heroY += v * (cubicEaseIn(t / _phaseDuration) * RiseEaseSpan + RiseStartFactor);
        if (t >= _phaseDuration) {
            _phaseStartY = _heroY;
            _phaseTargetY = std::max(RiseTargetShare * _stopHeight, _heroY - v);
            _phaseTime = 0.0f;
            _phase = FallPhase::Climb;
        }
        break;
    case FallPhase::Climb: {
        const float progress = (_heroY - _phaseStartY) / (_phaseTargetY - _phaseStartY);
        _heroY += v * (ClimbStartFactor + progress * (f - ClimbStartFactor));
        if (_heroY >= _phaseTargetY) {
            _phaseStartY = _heroY;
            _phaseDuration
                = SteadyStopTimeFactor * (_heroY - _stopHeight) / (v * (1.0f - f) * StepsPerSecond);
            _phaseTime = 0.0f;
            _phase = FallPhase::Brake;
        }
        break;
    }
    case FallPhase::Brake:
        _heroY += v * (f + std::min(t / _phaseDuration, 1.0f) * (1.0f - f));
        if (t >= _phaseDuration) {
            _phaseDuration = (-RiseTargetShare * _stopHeight) / (v * (1.0f - f) * StepsPerSecond);
            _phaseTime = 0.0f;
            _phase = FallPhase::Turn;
            Message animation(Msg_Play_Fall_Animation);
            sendMessage(Globals::getPlayerEntityId(), animation);
        }
        break;
    case FallPhase::Turn:
        _heroY += v * (1.0f + std::min(t / _phaseDuration, 1.0f) * (1.0f - f));
        if (t >= _phaseDuration) {
            _phaseStartY = _heroY;
            _phase = FallPhase::Drop;
        }
        break;
    case FallPhase::Drop:
        _heroY += v * ((DropFactorBase - f) - _heroY / _phaseStartY);
        break;
    }
}

void ClassicFallToMenuBehavior::commonStep()
{
    _speed = std::min(_speed + GravityStep, SlowestSpeed);
    _heroY -= _speed;
    if (_heroY > EndHeight) {
        _worldStep = _halfJumpSpeed + _speed;
    } else {
        _finished = true;
    }
}

void ClassicFallToMenuBehavior::pushSamples()
{
    _heroYSamples.push_back(_heroY);
    _worldSamples.push_back(_worldSamples.back() + _worldStep);
    keepLast(_heroYSamples);
    keepLast(_worldSamples);
}

ClassicFallToMenuBehavior::Output ClassicFallToMenuBehavior::projectValues()
{
    const float alpha = (_realTime - (_lastSampleTime - Step)) / Step;
    const std::size_t n = std::min(_heroYSamples.size(), _worldSamples.size());
    if (n < 2) {
        return Output {toDesignPoints(_heroY), 0.0f};
    }
    const float y1 = _heroYSamples[n - 2];
    const float y2 = _heroYSamples[n - 1];
    const float o1 = _worldSamples[n - 2];
    const float o2 = _worldSamples[n - 1];
    const float world = o1 + alpha * (o2 - o1);
    Output out {toDesignPoints(y1 + alpha * (y2 - y1)), toDesignPoints(world - _lastOutputWorld)};
    _lastOutputWorld = world;
    return out;
}

} // namespace kz2

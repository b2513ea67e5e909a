#include "Game/FallToMenu.h"

#include "Core/Globals.h"
#include "Core/NotificationCenter.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr float HalfScale = 0.5f; // half-scale points per design point
constexpr float StartSpeed = -18.0f; // half-scale points per step
constexpr float SlowestSpeed = -17.0f; // half-scale points per step
constexpr float GravityStep = 0.3f; // half-scale points per step per step
constexpr float StartHeroY = 28.0f; // half-scale points
constexpr float StopHeightShare = 0.5f * 3.0f * 0.25f; // of the visible height, in half-scale points
constexpr float FirstPhaseSeconds = 0.2f;
constexpr float RiseTargetShare = 0.6f; // of the stop height, where the climb starts to brake
constexpr float WorldLead = 10.0f - 18.0f; // half-scale points added to the first world step
constexpr float ShapeTerm = 227.46f; // half-scale points
constexpr float ShapeDivisor = 17.0f * -0.9766001f * 60.0f;
constexpr std::size_t KeptSamples = 3;

float cubicEaseIn(float x)
{
    return x * x * x;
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
    return 1.0f + (2.0f * g * 0.3f + (2.0f * g * 0.4f + (g * 0.6f - ShapeTerm))) / ShapeDivisor;
}

void ClassicFallToMenuBehavior::initState(float heroY, float jumpOffset, float visibleHeight)
{
    _speed = StartSpeed;
    _heroY = StartHeroY;
    _finished = false;
    _halfJumpSpeed = HalfScale * jumpOffset;
    _worldStep = HalfScale * jumpOffset + WorldLead - HalfScale * heroY;
    _stopHeight = visibleHeight * StopHeightShare;
    _phase = 0;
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
    return Output {2.0f * _heroY, 2.0f * _worldStep};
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
    case 0:
        _heroY += v * (cubicEaseIn(t / _phaseDuration) * 0.5f - 0.2f);
        if (t >= _phaseDuration) {
            _phaseStartY = _heroY;
            _phaseTargetY = std::max(RiseTargetShare * _stopHeight, _heroY - v);
            _phaseTime = 0.0f;
            _phase = 1;
        }
        break;
    case 1: {
        const float progress = (_heroY - _phaseStartY) / (_phaseTargetY - _phaseStartY);
        _heroY += v * (0.3f + progress * (f - 0.3f));
        if (_heroY >= _phaseTargetY) {
            _phaseStartY = _heroY;
            _phaseDuration = 2.0f * (_heroY - _stopHeight) / (v * (1.0f - f) * 60.0f);
            _phaseTime = 0.0f;
            _phase = 2;
        }
        break;
    }
    case 2:
        _heroY += v * (f + std::min(t / _phaseDuration, 1.0f) * (1.0f - f));
        if (t >= _phaseDuration) {
            _phaseDuration = (-RiseTargetShare * _stopHeight) / (v * (1.0f - f) * 60.0f);
            _phaseTime = 0.0f;
            _phase = 3;
            Message animation(Msg_Play_Fall_Animation);
            sendMessage(Globals::getPlayerEntityId(), animation);
        }
        break;
    case 3:
        _heroY += v * (1.0f + std::min(t / _phaseDuration, 1.0f) * (1.0f - f));
        if (t >= _phaseDuration) {
            _phaseStartY = _heroY;
            _phase = 4;
        }
        break;
    default:
        _heroY += v * ((3.0f - f) - _heroY / _phaseStartY);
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
        return Output {2.0f * _heroY, 0.0f};
    }
    const float y1 = _heroYSamples[n - 2];
    const float y2 = _heroYSamples[n - 1];
    const float o1 = _worldSamples[n - 2];
    const float o2 = _worldSamples[n - 1];
    const float world = o1 + alpha * (o2 - o1);
    Output out {2.0f * (y1 + alpha * (y2 - y1)), 2.0f * (world - _lastOutputWorld)};
    _lastOutputWorld = world;
    return out;
}

} // namespace kz2

#pragma once

#include <vector>

namespace kz2 {

// The fall's curve, in order: up easing in, climbing, braking to rest, turning down, dropping out.
enum class FallPhase { Rise, Climb, Brake, Turn, Drop };

// The scripted fall at the end of a run: the hero rises, stops high on the screen and drops out
// through the bottom while the world streams upward past it. It only computes; the game scene puts
// the hero at the answered y and shifts the scrolled things by the negative world offset. Inside,
// heights are half-scale points and speeds are per step of 1/60 s; the outputs are design points.
class ClassicFallToMenuBehavior {
public:
    struct Output {
        float heroY = 0.0f; // the hero's screen y, points
        float worldOffset = 0.0f; // how far the world moves this frame, points
    };

    static constexpr float Step = 1.0f / 60.0f; // seconds
    static constexpr float EndHeight = -850.0f; // half-scale points below which the fall is over

    // `visibleHeight` is the design area's visible height in points.
    Output init(float heroY, float jumpOffset, float visibleHeight);
    // At most one step, then the outputs placed between the last two steps by the frame time.
    bool update(float averageDeltaTime, Output& out);

    FallPhase phase() const { return _phase; }
    float fallSpeed() const { return _speed; }
    float halfScaleHeroY() const { return _heroY; }
    float stopHeight() const { return _stopHeight; }
    float speedRatio() const { return _speedRatio; }

private:
    void initState(float heroY, float jumpOffset, float visibleHeight);
    void runPhase();
    void commonStep();
    void pushSamples();
    Output projectValues();

    float _speed = 0.0f; // half-scale points per step, negative
    float _halfJumpSpeed = 0.0f;
    float _worldStep = 0.0f;
    float _heroY = 0.0f;
    float _stopHeight = 0.0f;
    bool _finished = false;
    FallPhase _phase = FallPhase::Rise;
    float _phaseDuration = 0.0f;
    float _phaseTime = 0.0f;
    float _phaseStartY = 0.0f;
    float _phaseTargetY = 0.0f;
    float _realTime = 0.0f;
    float _simulatedTime = 0.0f;
    float _speedRatio = 0.0f;
    std::vector<float> _heroYSamples;
    std::vector<float> _worldSamples;
    float _lastOutputWorld = 0.0f;
    float _lastSampleTime = 0.0f;
};

// The speed ratio of the fall for a stop height g (half-scale points).
float fallSpeedRatio(float stopHeight);

} // namespace kz2

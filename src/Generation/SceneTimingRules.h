#pragma once

#include "Generation/RuleSystem.h"

namespace kz2 {

// A grade that rises or falls in a straight line across a range of one input and is 0 outside it:
// 0 at `zeroAt`, 1 at `fullAt`, the range running between the two (ends included).
struct GradeRamp {
    double zeroAt;
    double fullAt;

    float gradeAt(double input) const;
};

// What the timing rules read of the system's state.
enum class TimingInput {
    DistanceSinceLastScene, // points climbed since the last prebuilt scene ended
    SecondsSinceLastScene, // seconds since the last scene was made; a last time later than now is far off
};

double timingInput(const RuleSystem& system, TimingInput input);

// Every timing rule asserts the one fact that the new-scene question reads.
class TimingRule : public GradeRule {
public:
    static constexpr std::int32_t NewSceneFact = 120;

    TimingRule(TimingInput input, GradeRamp ramp)
        : _input(input)
        , _ramp(ramp)
    {
    }
    float grade(RuleSystem* system) override;

private:
    TimingInput _input;
    GradeRamp _ramp;
};

class CloseToLastSceneRule : public TimingRule {
public:
    CloseToLastSceneRule();
};
class NearToLastSceneRule : public TimingRule {
public:
    NearToLastSceneRule();
};
class FarFromLastSceneRule : public TimingRule {
public:
    FarFromLastSceneRule();
};
class DistantFromLastSceneRule : public TimingRule {
public:
    DistantFromLastSceneRule();
};
class SceneGeneratedJustNowRule : public TimingRule {
public:
    SceneGeneratedJustNowRule();
};
class SceneGeneratedRecentlyRule : public TimingRule {
public:
    SceneGeneratedRecentlyRule();
};
class SceneGeneratedWhileAgoRule : public TimingRule {
public:
    SceneGeneratedWhileAgoRule();
};
class SceneGeneratedLongTimeAgoRule : public TimingRule {
public:
    SceneGeneratedLongTimeAgoRule();
};

} // namespace kz2

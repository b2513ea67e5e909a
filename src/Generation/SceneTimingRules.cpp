/*
 * Grades how far the player has climbed and how many seconds have passed since the last scene, to
 * answer whether a new scene may start. Eight small rules each pair one input with one
 * straight-line ramp, and all assert the same fact. shouldExecuteNewScene lends them to the
 * caller's rule system, writes the states that timingInput reads, evaluates, and removes the rules
 * before they go out of scope.
 */
#include "Generation/SceneTimingRules.h"

#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Utils/SceneQueries.h"

#include <algorithm>
#include <cstdio>

namespace kz2 {
namespace {

using Input = TimingInput;

// Points climbed since the last scene.
constexpr GradeRamp CloseRamp {5000.0, 0.0};
// A falling ramp: 8000 points grade 0, 5250 grade 0.5 and 2500 grade 1, but 2400 grades 0 again
// because it is outside the range.
constexpr GradeRamp NearRamp {8000.0, 2500.0};
constexpr GradeRamp FarRamp {5000.0, 15000.0};
constexpr GradeRamp DistantRamp {10000.0, 25000.0};
// Seconds since the last scene.
constexpr GradeRamp JustNowRamp {8.0, 0.0};
constexpr GradeRamp RecentlyRamp {15.0, 3.0};
// Overlaps the next ramp between 25 and 30 seconds: at 28 this one grades 0.9 and the other 0.6.
// Past 30 seconds both drop to 0.
constexpr GradeRamp WhileAgoRamp {10.0, 30.0};
constexpr GradeRamp LongTimeAgoRamp {25.0, 30.0};

} // namespace

float GradeRamp::gradeAt(double input) const
{
    // NaN fails both comparisons and so grades 0.
    if (!(input >= std::min(zeroAt, fullAt) && input <= std::max(zeroAt, fullAt))) {
        return 0.0f;
    }
    // The signs cancel on a falling ramp: 5250 in NearRamp gives -2750 / -5500 = 0.5. The two ends
    // must differ, since equal ends would divide by zero.
    return static_cast<float>((input - zeroAt) / (fullAt - zeroAt));
}

double timingInput(const RuleSystem& system, TimingInput input)
{
    if (input == TimingInput::DistanceSinceLastScene) {
        return system.floatState(RuleSystem::MainScreenUpOffset)
            - system.floatState(RuleSystem::LastSceneHeight);
    }
    // Unsigned subtraction makes a last time later than now wrap to a huge number, which lies
    // outside each seconds ramp and so grades 0.
    const auto now = static_cast<std::uint64_t>(system.int64State(RuleSystem::Now));
    const auto last = static_cast<std::uint64_t>(system.int64State(RuleSystem::LastSceneTime));
    return static_cast<double>(now - last);
}

float TimingRule::grade(RuleSystem* system)
{
    _fact = NewSceneFact;
    return _ramp.gradeAt(timingInput(*system, _input));
}

CloseToLastSceneRule::CloseToLastSceneRule()
    : TimingRule(Input::DistanceSinceLastScene, CloseRamp)
{
}
NearToLastSceneRule::NearToLastSceneRule()
    : TimingRule(Input::DistanceSinceLastScene, NearRamp)
{
}
FarFromLastSceneRule::FarFromLastSceneRule()
    : TimingRule(Input::DistanceSinceLastScene, FarRamp)
{
}
DistantFromLastSceneRule::DistantFromLastSceneRule()
    : TimingRule(Input::DistanceSinceLastScene, DistantRamp)
{
}
SceneGeneratedJustNowRule::SceneGeneratedJustNowRule()
    : TimingRule(Input::SecondsSinceLastScene, JustNowRamp)
{
}
SceneGeneratedRecentlyRule::SceneGeneratedRecentlyRule()
    : TimingRule(Input::SecondsSinceLastScene, RecentlyRamp)
{
}
SceneGeneratedWhileAgoRule::SceneGeneratedWhileAgoRule()
    : TimingRule(Input::SecondsSinceLastScene, WhileAgoRamp)
{
}
SceneGeneratedLongTimeAgoRule::SceneGeneratedLongTimeAgoRule()
    : TimingRule(Input::SecondsSinceLastScene, LongTimeAgoRamp)
{
}

bool shouldExecuteNewScene(RuleSystem* system)
{
    // The system gets the addresses of these locals, so no return may come between adding and
    // removing them.
    CloseToLastSceneRule close;
    NearToLastSceneRule near;
    FarFromLastSceneRule far;
    DistantFromLastSceneRule distant;
    SceneGeneratedJustNowRule justNow;
    SceneGeneratedRecentlyRule recently;
    SceneGeneratedWhileAgoRule whileAgo;
    SceneGeneratedLongTimeAgoRule longAgo;
    for (Rule* rule : std::initializer_list<Rule*> {
             &close, &near, &far, &distant, &justNow, &recently, &whileAgo, &longAgo}) {
        system->addRule(rule);
    }

    system->setFloatState(RuleSystem::MainScreenUpOffset, Globals::MainScreenUpOffset);
    system->setFloatState(
        RuleSystem::LastSceneHeight, Entity::readFloat(Globals::_properties, Key::LastSceneHeight));
    // find does not insert a missing key as operator[] would. A time of 0 then makes the gap the
    // whole span since the epoch, and the seconds ramps grade 0.
    const auto lastTime = Globals::_properties.find(Key::LastSceneTime);
    system->setInt64State(
        RuleSystem::LastSceneTime, lastTime == Globals::_properties.end() ? 0 : lastTime->second.asInt64());
    system->setInt64State(RuleSystem::Now, secondsSinceEpoch());
    system->evaluate();
    // The rules live only for this call: the system must not keep them.
    system->removeAllRules();

    // Both sides read the one fact that every rule asserts.
    const auto answer = [system] {
        return system->minimumGradeForFacts({TimingRule::NewSceneFact, TimingRule::NewSceneFact});
    };
    const float against = findMax({answer(), answer(), answer(), answer()});
    const float inFavour = findMax({answer(), answer(), answer(), answer()});
    std::printf("FUZZY LOGIC: %s (%f, %f)\n", against > inFavour ? "NO" : "YES", static_cast<double>(against),
        static_cast<double>(inFavour));
    return inFavour >= against;
}

} // namespace kz2

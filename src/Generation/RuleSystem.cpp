/*
 * Runs rules over a table of named state values and a table of graded facts. Callers set state and
 * add rules, evaluate lets the rules assert facts, and the grades are read afterwards. Facts stay
 * from one pass to the next, so repeated passes add to the same grades.
 */
#include "Generation/RuleSystem.h"

#include "Utils/Hash.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kz2 {
namespace {

constexpr float FullGrade = 1.0f;

// A grade kept between 0 and 1; one that is not a number counts as 0.
float clampedGrade(float grade)
{
    return std::isnan(grade) ? 0.0f : std::clamp(grade, 0.0f, FullGrade);
}

} // namespace

void RuleSystem::evaluate()
{
    // Predicate and action run back to back, so a later rule sees facts asserted earlier in the
    // same pass. Rules must not be added or removed from inside this loop, as that would
    // invalidate the iteration.
    for (Rule* rule : _rules) {
        if (rule->predicate(this)) {
            rule->action(this);
        }
    }
}

void RuleSystem::assertFact(std::int32_t fact)
{
    assertFactByGrade(fact, FullGrade);
}

void RuleSystem::assertFactByGrade(std::int32_t fact, float grade)
{
    const float added = clampedGrade(grade);
    if (auto found = _facts.find(fact); found != _facts.end()) {
        // Grades add up to a ceiling of 1: 0.7 followed by 0.5 gives 1.
        found->second = std::min(found->second + added, FullGrade);
    } else {
        _facts.insert(fact, added);
    }
}

void RuleSystem::retractFact(std::int32_t fact)
{
    retractFactByGrade(fact, FullGrade);
}

void RuleSystem::retractFactByGrade(std::int32_t fact, float grade)
{
    const float taken = clampedGrade(grade);
    if (auto found = _facts.find(fact); found != _facts.end()) {
        // Stops at 0, so taking 0.7 from 0.4 leaves 0. Since clampedGrade rejects negative grades,
        // a retraction cannot raise a fact.
        found->second = std::max(found->second - taken, 0.0f);
    } else {
        _facts.insert(fact, 0.0f);
    }
}

float RuleSystem::gradeForFact(std::int32_t fact) const
{
    const auto found = _facts.find(fact);
    return found == _facts.end() ? 0.0f : found->second;
}

float RuleSystem::minimumGradeForFacts(std::initializer_list<std::int32_t> facts) const
{
    // Without this an empty list would return the largest float, which is no valid grade.
    if (facts.size() == 0) {
        return 0.0f;
    }
    float lowest = std::numeric_limits<float>::max();
    for (std::int32_t fact : facts) {
        lowest = std::min(lowest, gradeForFact(fact));
    }
    return lowest;
}

float RuleSystem::floatState(const char* name) const
{
    // Looking up with find leaves the table unchanged when a name was not set.
    const auto found = _state.find(sdbm(name));
    return found == _state.end() ? 0.0f : found->second.asFloat();
}

std::int64_t RuleSystem::int64State(const char* name) const
{
    const auto found = _state.find(sdbm(name));
    return found == _state.end() ? 0 : found->second.asInt64();
}

void RuleSystem::setFloatState(const char* name, float value)
{
    _state[sdbm(name)].setFloat(value);
}

void RuleSystem::setInt64State(const char* name, std::int64_t value)
{
    _state[sdbm(name)].setInt64(value);
}

bool GradeRule::predicate(RuleSystem* system)
{
    // Stored for action, which asserts this value without grading again; calling action without
    // predicate first would use an old grade.
    _grade = grade(system);
    return _grade > 0.0f;
}

void GradeRule::action(RuleSystem* system)
{
    system->assertFactByGrade(_fact, _grade);
}

float findMax(std::initializer_list<float> values)
{
    // Starting at 0 means that an empty list or one of negative values gives 0.
    float largest = 0.0f;
    for (float value : values) {
        if (value > largest) {
            largest = value;
        }
    }
    return largest;
}

} // namespace kz2

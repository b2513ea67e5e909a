#pragma once

#include "Core/EntityHandles.h"
#include "Core/VectorMap.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace kz2 {

class Rule;

// A small fuzzy-rule engine: rules read named state values, grade what they see between 0 and 1 and
// assert facts with that grade. The system does not own its rules.
class RuleSystem {
public:
    // `_state` keys: the hash of a state name.
    static constexpr const char* MainScreenUpOffset = "mainScreenUpOffset"; // float, points
    static constexpr const char* LastSceneHeight = "lastSceneHeight"; // float, points
    static constexpr const char* LastSceneTime = "lastSceneTime"; // 64-bit, seconds
    static constexpr const char* Now = "now"; // 64-bit, seconds

    void addRule(Rule* rule) { _rules.push_back(rule); }
    // One pass in the order added: every rule whose predicate holds acts.
    void evaluate();
    void reset() { }
    void removeAllRules() { _rules.clear(); }
    std::size_t ruleCount() const { return _rules.size(); }

    void assertFact(std::int32_t fact);
    void assertFactByGrade(std::int32_t fact, float grade);
    void retractFact(std::int32_t fact);
    void retractFactByGrade(std::int32_t fact, float grade);
    float gradeForFact(std::int32_t fact) const;
    // The smallest grade over the facts, a missing fact counting as 0; 0 for none.
    float minimumGradeForFacts(std::initializer_list<std::int32_t> facts) const;

    float floatState(const char* name) const;
    std::int64_t int64State(const char* name) const;
    void setFloatState(const char* name, float value);
    void setInt64State(const char* name, std::int64_t value);

private:
    vector_map<std::uint64_t, PropValue> _state;
    vector_map<std::int32_t, float> _facts;
    std::vector<Rule*> _rules;
};

class Rule {
public:
    virtual ~Rule() = default;
    virtual bool predicate(RuleSystem* system) = 0;
    virtual void action(RuleSystem* system) = 0;

    float _weight = 1.0f;
};

// A rule whose predicate is a grade above 0, and whose action asserts its fact with that grade.
class GradeRule : public Rule {
public:
    bool predicate(RuleSystem* system) override;
    void action(RuleSystem* system) override;
    virtual float grade(RuleSystem* system) = 0;

    std::int32_t _fact = 0;
    float _grade = 0.0f;
};

// The largest value, starting from 0; a value that is not a number never wins.
float findMax(std::initializer_list<float> values);

// Whether the next prebuilt scene should start, from the distance climbed and the time passed since
// the last one.
bool shouldExecuteNewScene(RuleSystem* system);

} // namespace kz2

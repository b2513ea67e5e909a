/*
 * Checks the arithmetic that decides whether a new designed scene may start. The first tests drive
 * RuleSystem by hand: state goes in, rules turn distance and time into grades, and the grades add
 * up in one shared fact that is held between 0 and 1. The last test calls shouldExecuteNewScene(),
 * which fills that state from the globals and a replaceable clock, runs its own rules and removes
 * them again. Because globals and clock are shared by the whole process, that test sits in a
 * fixture that puts them back.
 */
#include "Generation/SceneTimingRules.h"

#include "Core/Globals.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Utils/SceneQueries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace kz2 {
namespace {

constexpr std::int32_t Fact = TimingRule::NewSceneFact;

TEST(RuleSystemTest, FactsStayBetweenZeroAndOne)
{
    RuleSystem system;
    // 0.7 + 0.7 is capped to 1 at the moment of adding, so taking 0.3 away leaves 0.7 and not 1.1.
    system.assertFactByGrade(1, 0.7f);
    system.assertFactByGrade(1, 0.7f);
    EXPECT_FLOAT_EQ(system.gradeForFact(1), 1.0f) << "capped";
    system.retractFactByGrade(1, 0.3f);
    EXPECT_FLOAT_EQ(system.gradeForFact(1), 0.7f);
    system.retractFact(1);
    EXPECT_FLOAT_EQ(system.gradeForFact(1), 0.0f);

    system.assertFactByGrade(2, std::numeric_limits<float>::quiet_NaN());
    system.assertFactByGrade(2, 4.0f);
    EXPECT_FLOAT_EQ(system.gradeForFact(2), 1.0f) << "NaN adds nothing, 4 is clamped";
    system.retractFactByGrade(3, 0.5f);
    EXPECT_FLOAT_EQ(system.gradeForFact(3), 0.0f) << "a new retracted fact starts at 0";
    system.assertFact(4);
    EXPECT_FLOAT_EQ(system.gradeForFact(4), 1.0f);

    EXPECT_FLOAT_EQ(system.minimumGradeForFacts({2, 5}), 0.0f) << "a missing fact counts as 0";
    EXPECT_FLOAT_EQ(system.minimumGradeForFacts({2, 4}), 1.0f);
    EXPECT_FLOAT_EQ(system.minimumGradeForFacts({}), 0.0f);

    // The result has a floor of 0, so negative values lose to it, and a NaN in the middle must not
    // hide the 0.5 that follows.
    EXPECT_FLOAT_EQ(findMax({}), 0.0f);
    EXPECT_FLOAT_EQ(findMax({-2.0f, -1.0f}), 0.0f);
    EXPECT_FLOAT_EQ(findMax({0.2f, std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.3f}), 0.5f);
}

// The table fixes the slopes and their ends. For example 12 seconds grades "recently" as (15 - 12)
// / 12 = 0.25 and 8 seconds as 7 / 12, while 3000 points grade "close" as 1 - 3000 / 5000 = 0.4.
TEST(RuleSystemTest, EachRuleGradesItsRangeOfDistanceOrTime)
{
    struct Case {
        float distance;
        std::int64_t seconds;
        float close, near, far, distant, justNow, recently, whileAgo, longAgo;
    };
    const Case cases[] = {
        {3000, 12, 0.4f, 5000.0f / 5500.0f, 0, 0, 0, 0.25f, 0.1f, 0},
        {0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
        {5000, 8, 0, 3000.0f / 5500.0f, 0, 0, 0, 7.0f / 12.0f, 0, 0},
        {15000, 30, 0, 0, 1, 1.0f / 3.0f, 0, 0, 1, 1},
        {25000, 31, 0, 0, 0, 1, 0, 0, 0, 0},
        {-1, 3, 0, 0, 0, 0, 5.0f / 8.0f, 1, 0, 0},
    };
    for (const Case& c : cases) {
        RuleSystem system;
        // The rules see a difference of two states, so both distance and time start from a base
        // other than zero; a case of -1 puts the screen just below the last scene.
        system.setFloatState(RuleSystem::MainScreenUpOffset, 1000.0f + c.distance);
        system.setFloatState(RuleSystem::LastSceneHeight, 1000.0f);
        system.setInt64State(RuleSystem::Now, 500 + c.seconds);
        system.setInt64State(RuleSystem::LastSceneTime, 500);
        std::unique_ptr<TimingRule> rules[] = {std::make_unique<CloseToLastSceneRule>(),
            std::make_unique<NearToLastSceneRule>(), std::make_unique<FarFromLastSceneRule>(),
            std::make_unique<DistantFromLastSceneRule>(), std::make_unique<SceneGeneratedJustNowRule>(),
            std::make_unique<SceneGeneratedRecentlyRule>(), std::make_unique<SceneGeneratedWhileAgoRule>(),
            std::make_unique<SceneGeneratedLongTimeAgoRule>()};
        // Must stay in the order of the rules array above, since both are read with the same
        // index.
        const float expected[]
            = {c.close, c.near, c.far, c.distant, c.justNow, c.recently, c.whileAgo, c.longAgo};
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            EXPECT_NEAR(rules[i]->grade(&system), expected[i], 1e-5f)
                << c.distance << " " << c.seconds << " #" << i;
            EXPECT_EQ(rules[i]->_fact, Fact);
        }
    }
}

TEST(RuleSystemTest, OnlyRulesAboveZeroFireAndTheirGradesAddUp)
{
    RuleSystem system;
    // LastSceneHeight is left unset and reads as 0, which makes the distance 3000.
    system.setFloatState(RuleSystem::MainScreenUpOffset, 3000.0f);
    CloseToLastSceneRule close; // 0.4
    FarFromLastSceneRule far; // 0
    system.addRule(&far);
    system.evaluate();
    EXPECT_EQ(system.gradeForFact(Fact), 0.0f);
    EXPECT_FALSE(far.predicate(&system));
    system.addRule(&close);
    system.addRule(&close);
    // The first evaluate() added nothing, so the sum here is 0.4 + 0.4 from the two entries of one
    // rule.
    system.evaluate();
    EXPECT_NEAR(system.gradeForFact(Fact), 0.8f, 1e-6f) << "the same rule added twice acts twice";

    RuleSystem odd;
    odd.setFloatState(RuleSystem::MainScreenUpOffset, std::numeric_limits<float>::quiet_NaN());
    odd.setInt64State(RuleSystem::Now, 100);
    odd.setInt64State(RuleSystem::LastSceneTime, 105);
    for (TimingRule* rule : std::initializer_list<TimingRule*> {&close, &far}) {
        EXPECT_EQ(rule->grade(&odd), 0.0f) << "a distance that is not a number";
    }
    SceneGeneratedJustNowRule justNow;
    EXPECT_EQ(justNow.grade(&odd), 0.0f) << "a last scene in the future is long ago";
}

class NewSceneQuestionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedProperties = Globals::_properties;
        savedHeight = Globals::MainScreenUpOffset;
        // A fixed time of 1000 makes the age of the last scene exact.
        setSecondsClock([] { return std::int64_t {1000}; });
    }
    void TearDown() override
    {
        setSecondsClock(nullptr);
        Globals::_properties = savedProperties;
        Globals::MainScreenUpOffset = savedHeight;
    }
    PropertyBag savedProperties;
    float savedHeight = 0.0f;
};

TEST_F(NewSceneQuestionTest, ReadsTheGameAndLeavesNoRulesBehind)
{
    Globals::MainScreenUpOffset = 4000.0f;
    Globals::_properties[Key::LastSceneHeight].setFloat(1000.0f);
    // 1000 - 988 gives 12 seconds, and 4000 - 1000 gives 3000 points, the same input as the first
    // row of the grading table.
    Globals::_properties[Key::LastSceneTime].setInt64(988);
    RuleSystem system;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(shouldExecuteNewScene(&system));
    // Both sides stand at 1 here, so a tie is answered with yes, as it is again below with 0
    // against 0.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FUZZY LOGIC: YES (1.000000, 1.000000)\n");
    EXPECT_EQ(system.ruleCount(), 0u);
    system.evaluate(); // the call's rules are gone; nothing of them may run
    EXPECT_FLOAT_EQ(system.floatState(RuleSystem::MainScreenUpOffset), 4000.0f);
    EXPECT_EQ(system.int64State(RuleSystem::Now), 1000);
    EXPECT_EQ(system.int64State(RuleSystem::LastSceneTime), 988);
    EXPECT_FLOAT_EQ(system.gradeForFact(Fact), 1.0f) << "0.4 + 0.909 + 0.25 + 0.1, capped";

    Globals::_properties.clear();
    // With the properties cleared, the last scene reads as height 0 and time 0; 40000 points and
    // 1000 seconds lie outside the range of every rule.
    Globals::MainScreenUpOffset = 40000.0f;
    RuleSystem nothing;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(shouldExecuteNewScene(&nothing)) << "no grade on either side";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FUZZY LOGIC: YES (0.000000, 0.000000)\n");
}

} // namespace
} // namespace kz2

#include "Effects/PunkEffects.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ResourceLibrary.h"

#include "ThemeVisit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace kz2 {
namespace {

using themevisit::ThemeRow;
using themevisit::Visit;

// The wall goes up whole within its suit message, so it has no stage between out and in: the kit's
// coming in stands for in, and the visits wait for that.
ThemeState streetStage(const Effects& theme)
{
    const ThemeState state = static_cast<const PunkEffects&>(theme).state();
    return state == ThemeState::Active ? ThemeState::Entering : state;
}

const ThemeRow Street {PunkEffects::ThemeKey, PunkEffects::TypeId, streetStage};

// The street in a run of the classic world, its package loaded as the tools load a theme that no
// character wears: the graffiti wall comes and goes as the visits ask.
class PunkRun : public themevisit::ThemeVisits {
protected:
    void afterBoot() override
    {
        package = themevisit::wearUnwornTheme(PunkEffects::ThemeKey);
        ASSERT_NE(package, nullptr);
    }

    PackagePtr package;
};

// Sent away at once, once in, another world's key while it goes, and brought back while it goes.
const std::vector<Visit>& streetVisits()
{
    using themevisit::InFrames;
    static const std::vector<Visit> all = {
        {"AwayAtOnce", {{ThemeState::Entering, 0, false}}},
        {"AwayOnceIn", {{ThemeState::Entering, InFrames, false}}},
        {"AnotherWorldWhileItGoes",
            {{ThemeState::Entering, InFrames, false}, {ThemeState::Leaving, 30, false}}},
        {"BackWhileItGoesThenAway",
            {{ThemeState::Entering, InFrames, false}, {ThemeState::Leaving, 30, true},
                {ThemeState::Entering, 60, false}}},
    };
    return all;
}

TEST_P(PunkRun, TheWallComesAndGoesAndLeavesNothingBehind)
{
    visitAndCount(Street, GetParam());
}

std::string visitName(const ::testing::TestParamInfo<Visit>& row)
{
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Visits, PunkRun, ::testing::ValuesIn(streetVisits()), visitName);

} // namespace
} // namespace kz2

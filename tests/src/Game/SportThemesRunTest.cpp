/*
 * Runs the football and beach themes through the shared visits, each as a row of key, type id and
 * stage reader that `visitAndCount` works from.
 */
#include "Effects/FootballEffects.h"
#include "Effects/TintThemeEffects.h"

#include "ThemeVisit.h"

#include <gtest/gtest.h>

#include <string>

namespace kz2 {
namespace {

using themevisit::ThemeRow;
using themevisit::ThemeVisits;
using themevisit::Visit;

// The cast is unchecked, so the effect must really be a `Theme`; `bringIn` compares type ids
// before it keeps a visitor for this to read.
template<class Theme> ThemeState stageOf(const Effects& theme)
{
    return static_cast<const Theme&>(theme).state();
}

const ThemeRow Pitch {FootballEffects::ThemeKey, FootballEffects::TypeId, stageOf<FootballEffects>};
const ThemeRow Beach {SouthBeachEffects::ThemeKey, SouthBeachEffects::TypeId, stageOf<SouthBeachEffects>};

using FootballRun = ThemeVisits;
using SouthBeachRun = ThemeVisits;

TEST_P(FootballRun, ThePitchComesAndGoesAndLeavesNothingBehind)
{
    visitAndCount(Pitch, GetParam());
}

TEST_P(SouthBeachRun, TheBeachComesAndGoesAndLeavesNothingBehind)
{
    visitAndCount(Beach, GetParam());
}

// The visit's name becomes part of the test's name, so it must be unique within its list and hold
// no spaces or punctuation.
std::string visitName(const ::testing::TestParamInfo<Visit>& row)
{
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Visits, FootballRun, ::testing::ValuesIn(themevisit::visits()), visitName);
INSTANTIATE_TEST_SUITE_P(Visits, SouthBeachRun, ::testing::ValuesIn(themevisit::visits()), visitName);

} // namespace
} // namespace kz2

/*
 * Runs the meadow theme through the shared theme visits, one test case a visit; the row hands the
 * shared check the theme's key, its type and a reader of its stage.
 */
#include "Effects/EasterEffects.h"

#include "ThemeVisit.h"

#include <gtest/gtest.h>

#include <string>

namespace kz2 {
namespace {

using themevisit::ThemeRow;
using themevisit::ThemeVisits;
using themevisit::Visit;

ThemeState meadowStage(const Effects& theme)
{
    // The cast is unchecked, so the theme must be an EasterEffects.
    return static_cast<const EasterEffects&>(theme).state();
}

const ThemeRow Meadow {EasterEffects::ThemeKey, EasterEffects::TypeId, meadowStage};

using BunnyRun = ThemeVisits;

TEST_P(BunnyRun, TheMeadowComesAndGoesAndLeavesNothingBehind)
{
    visitAndCount(Meadow, GetParam());
}

std::string visitName(const ::testing::TestParamInfo<Visit>& row)
{
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Visits, BunnyRun, ::testing::ValuesIn(themevisit::visits()), visitName);

} // namespace
} // namespace kz2

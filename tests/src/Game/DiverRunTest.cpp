#include "Effects/DiverEffects.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ResourceLibrary.h"

#include "ThemeVisit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace kz2 {
namespace {

using themevisit::ThemeRow;
using themevisit::Visit;

ThemeState seaStage(const Effects& theme)
{
    // The water's stages are the kit's: rising, on, sinking and gone.
    return static_cast<ThemeState>(static_cast<const DiverEffects&>(theme).waterState());
}

const ThemeRow Sea {DiverEffects::ThemeKey, DiverEffects::TypeId, seaStage};

// The sea in a run of the classic world, its package loaded as the tools load a theme that no
// character wears: the water, its bubbles and its fish come and go as the visits ask.
class DiverRun : public themevisit::ThemeVisits {
protected:
    void afterBoot() override
    {
        package = themevisit::wearUnwornTheme(DiverEffects::ThemeKey);
        ASSERT_NE(package, nullptr);
    }

    PackagePtr package;
};

TEST_P(DiverRun, TheSeaComesAndGoesAndLeavesNothingBehind)
{
    visitAndCount(Sea, GetParam());
}

std::string visitName(const ::testing::TestParamInfo<Visit>& row)
{
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Visits, DiverRun, ::testing::ValuesIn(themevisit::visits()), visitName);

} // namespace
} // namespace kz2

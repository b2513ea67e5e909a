#include "Components/Boosters/Skyhook.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Effects/ClimberEffects.h"
#include "Effects/EffectsSystem.h"
#include "Game/GameScene.h"
#include "Recipes/SkyhookRecipes.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ResourceLibrary.h"
#include "Utils/SafePlatformSearch.h"

#include "ThemeVisit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace kz2 {
namespace {

using themevisit::ThemeRow;
using themevisit::Visit;

// The mountains have no stages and no fade: they are in from their suit message to the next one.
ThemeState mountainStage(const Effects& theme)
{
    auto* scene = static_cast<GameScene*>(Globals::getActiveScene());
    return scene && scene->effectsSystem().getActiveEffect() == &theme ? ThemeState::Entering
                                                                       : ThemeState::Idle;
}

const ThemeRow Mountains {ClimberEffects::ThemeKey, ClimberEffects::TypeId, mountainStage};

class MountainVisit : public themevisit::ThemeVisits {
protected:
    void afterBoot() override
    {
        package = themevisit::wearUnwornTheme(ClimberEffects::ThemeKey);
        ASSERT_NE(package, nullptr);
    }
    // The hero straps on a backpack aimed at the highest safe platform just before each suit change,
    // so that every change meets a ride under way; a ride that the change interrupts or that ends after
    // it must leave nothing on the hero.
    void afterStep(const themevisit::Step&) override
    {
        if (!Entity::getComponent<SkyhookComponent>(hero())) {
            createSkyhook(hero(), findTopMostSafePlatform(*scene()));
        }
        step();
    }

    PackagePtr package;
};

TEST_P(MountainVisit, TheMountainsComeAndGoAndLeaveNothingBehind)
{
    visitAndCount(Mountains, GetParam());
    EXPECT_EQ(Entity::getComponent<SkyhookComponent>(hero()), nullptr) << "the hero still wears a skyhook";
}

std::string visitName(const ::testing::TestParamInfo<Visit>& row)
{
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Visits, MountainVisit, ::testing::ValuesIn(themevisit::toggleVisits()), visitName);

} // namespace
} // namespace kz2

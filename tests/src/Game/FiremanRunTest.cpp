#include "Components/Player/FiremanShoot.h"
#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Effects/FiremanEffects.h"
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

// The fire station has no stages of its own and no fade: it counts as coming in for as long as the
// hero holds the water.
ThemeState stationStage(const Effects& theme)
{
    (void)theme;
    const EntityId hero = Globals::getPlayerEntityId();
    return Entity::getComponent<FiremanShootComponent>(hero) != nullptr ? ThemeState::Entering
                                                                        : ThemeState::Idle;
}

const ThemeRow Station {FiremanEffects::ThemeKey, FiremanEffects::TypeId, stationStage};

class StationVisit : public themevisit::ThemeVisits {
protected:
    // The station's sheet, scenes and sounds, loaded as the tools load a theme that no character
    // wears, and its folder searched first.
    void afterBoot() override
    {
        package = themevisit::wearUnwornTheme(FiremanEffects::ThemeKey);
        ASSERT_NE(package, nullptr);
    }
    // Each step, a fire catches and is put out: the crackle starts and stops with it.
    void afterStep(const themevisit::Step&) override
    {
        MsgWithInt fire(Msg_Add_Fire_Sound, 1);
        sendMessage(fire);
        step();
        Message out(Msg_Fire_Extinguished);
        sendMessage(out);
        step();
    }

    PackagePtr package;
};

TEST_P(StationVisit, TheStationComesAndGoesAndLeavesNothingBehind)
{
    visitAndCount(Station, GetParam());
}

std::string visitName(const ::testing::TestParamInfo<Visit>& row)
{
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Visits, StationVisit, ::testing::ValuesIn(themevisit::toggleVisits()), visitName);

} // namespace
} // namespace kz2

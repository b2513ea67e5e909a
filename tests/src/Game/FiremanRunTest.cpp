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

// Sent away at once, once in, while it is out, and brought back while it is out.
const std::vector<Visit>& stationVisits()
{
    using themevisit::InFrames;
    static const std::vector<Visit> all = {
        {"AwayAtOnce", {{ThemeState::Entering, 0, false}}},
        {"AwayOnceIn", {{ThemeState::Entering, InFrames, false}}},
        {"AnotherWorldOnceOut", {{ThemeState::Entering, InFrames, false}, {ThemeState::Idle, 30, false}}},
        {"BackOnceOutThenAway",
            {{ThemeState::Entering, InFrames, false}, {ThemeState::Idle, 30, true},
                {ThemeState::Entering, 60, false}}},
    };
    return all;
}

class StationVisit : public themevisit::ThemeVisits {
protected:
    // The station's sheet, scenes and sounds, loaded as the tools load a theme that no character
    // wears, and its folder searched first.
    void afterBoot() override
    {
        package = createUnwornThemePackage(FiremanEffects::ThemeKey);
        ASSERT_NE(package, nullptr);
        ResourcePackage::finishLoads(std::chrono::seconds(60));
        package->isPackageLoaded();
        resourceHelper::setThemeFolder(FiremanEffects::ThemeKey);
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

INSTANTIATE_TEST_SUITE_P(Visits, StationVisit, ::testing::ValuesIn(stationVisits()), visitName);

} // namespace
} // namespace kz2

#include "Components/Player/ParabolaShoot.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Effects/LumberEffects.h"
#include "Input/Touch.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ResourceLibrary.h"
#include "kz2/ShapeNames.h"

#include "ThemeVisit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace kz2 {
namespace {

using themevisit::ThemeRow;
using themevisit::Visit;

// The woodland has no fades: it counts as coming in for as long as the hero throws its axes.
ThemeState woodlandStage(const Effects& theme)
{
    return static_cast<const LumberEffects&>(theme).state() == ThemeState::Active ? ThemeState::Entering
                                                                                  : ThemeState::Idle;
}

const ThemeRow Woodland {LumberEffects::ThemeKey, LumberEffects::TypeId, woodlandStage};

constexpr int ThrowEvery = 40; // frames between two taps while the woodland is in
constexpr eng::Vec2 TapAt {400, 500}; // design points
constexpr float JustThrown = 2.0f; // reference frames of cooldown refilled since a throw

// It is in from its suit message to the next one, its own key included. So it is sent away at once,
// once in, by its own key and then another world's, and brought back while it is out.
const std::vector<Visit>& woodlandVisits()
{
    using themevisit::InFrames;
    static const std::vector<Visit> all = {
        {"AwayAtOnce", {{ThemeState::Entering, 0, false}}},
        {"AwayOnceIn", {{ThemeState::Entering, InFrames, false}}},
        {"ItsOwnKeyThenAnotherWorld",
            {{ThemeState::Entering, InFrames, true}, {ThemeState::Idle, 30, false}}},
        {"BackOnceOutThenAway",
            {{ThemeState::Entering, InFrames, false}, {ThemeState::Idle, 30, true},
                {ThemeState::Entering, 60, false}}},
    };
    return all;
}

// A run that the woodland visits, with its own sheet, scenes and sounds loaded as the tools load a
// theme that no character wears; the hero taps now and then, so that axes fly while it is in.
class WoodlandVisit : public themevisit::ThemeVisits {
protected:
    void afterBoot() override
    {
        package = themevisit::wearUnwornTheme(LumberEffects::ThemeKey);
        ASSERT_NE(package, nullptr);
    }
    void play() override
    {
        const bool tap = stage() == ThemeState::Entering && ++frames % ThrowEvery == 0;
        if (tap) {
            eng::Touch touch;
            touch.initWithLocation(0, TapAt, {});
            machine->touchBegan(touch);
        }
        ThemeVisit::play();
        if (tap) {
            machine->touchEnded();
            // A throw empties the cooldown, which then refills frame by frame.
            const auto* shooter = Entity::getComponent<ParabolaShootComponent>(hero());
            throws += shooter && shooter->getCooldown() < JustThrown ? 1 : 0;
        }
    }
    void afterStep(const themevisit::Step& step) override
    {
        if (step.reached != ThemeState::Entering) {
            return;
        }
        // While it is in the hero throws axes and carries the arm's body.
        const auto* shooter = Entity::getComponent<ParabolaShootComponent>(hero());
        EXPECT_NE(shooter, nullptr);
        const auto& lumber = static_cast<const LumberEffects&>(*visitor());
        const auto* arm = static_cast<const PhysicsComponent*>(lumber.armBody().resolve());
        ASSERT_NE(arm, nullptr);
        EXPECT_EQ(arm->getShapeHash(), shapes::lumberArmShape);
        if (step.frames >= themevisit::InFrames) {
            EXPECT_GT(throws, 0) << "the taps threw nothing";
        }
    }

    PackagePtr package;
    int frames = 0;
    int throws = 0;
};

TEST_P(WoodlandVisit, TheWoodlandComesAndGoesAndLeavesNothingBehind)
{
    visitAndCount(Woodland, GetParam());
}

std::string visitName(const ::testing::TestParamInfo<Visit>& row)
{
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Visits, WoodlandVisit, ::testing::ValuesIn(woodlandVisits()), visitName);

} // namespace
} // namespace kz2

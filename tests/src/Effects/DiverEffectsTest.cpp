#include "Effects/DiverEffects.h"

#include "Base/Random.h"
#include "Core/Globals.h"
#include "Resources/ResourceHelper.h"
#include "Scene/Layer.h"
#include "Scene/Node.h"

#include "ThemeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace kz2 {
namespace {

constexpr float Height = 960; // the test stage's visible height, points
constexpr float Climb = 20; // points a frame
using Water = DiverEffects::WaterState;

// The sea over the test stage: its sheet loaded, the layers answered by the stage's back layer.
class DiverTest : public test::ThemeStageTest<> {
protected:
    void beforeTheHero() override
    {
        resourceHelper::setThemeFolder(DiverEffects::ThemeKey);
        resourceHelper::loadSpriteSheetToCache(DiverEffects::ThemeKey);
    }
    void SetUp() override
    {
        ThemeStageTest::SetUp();
        eng::seedRandomEngine(3);
        theme.awake();
    }
    void TearDown() override
    {
        theme.destruct();
        resourceHelper::unloadSpriteSheetFromCache(DiverEffects::ThemeKey);
        ThemeStageTest::TearDown();
    }
    void suit(const std::string& key)
    {
        MsgTranstionSuit change = test::suitChange(key);
        theme.handleMessage(change);
    }
    // Plays the actions and scrolls the theme, frame by frame.
    void climb(float seconds, float offset = Climb)
    {
        for (float left = seconds; left > 1e-6f; left -= 1.0f / 60) {
            play(1.0f / 60);
            theme.moveWithOffset(offset);
        }
    }
    bool waterShown() const { return theme.waterLayer()->getParent() != nullptr; }
    bool bubblesShown() const { return theme.bubbles().getLayer()->getParent() != nullptr; }

    DiverEffects theme;
};

// The water rises from below the screen over a suit change, the bubbles come once it is up, and any
// suit message sends it all down and out of the scene.
TEST_F(DiverTest, TheWaterRisesOverTheScreenAndSinksAwayOnTheNextSuitChange)
{
    suit(DiverEffects::ThemeKey);
    EXPECT_EQ(theme.waterState(), Water::Rising);
    ASSERT_TRUE(waterShown());
    EXPECT_FLOAT_EQ(theme.waterLayer()->getPositionY(), -Height);
    EXPECT_FALSE(bubblesShown());
    climb(1.1f);
    EXPECT_EQ(theme.waterState(), Water::On);
    EXPECT_FLOAT_EQ(theme.waterLayer()->getPositionY(), 0);
    EXPECT_TRUE(bubblesShown());

    suit(DiverEffects::ThemeKey); // its own key again leaves, as any other
    EXPECT_EQ(theme.waterState(), Water::Sinking);
    EXPECT_FALSE(theme.selected());
    climb(1.1f);
    EXPECT_EQ(theme.waterState(), Water::None);
    EXPECT_FALSE(waterShown());
    EXPECT_FALSE(bubblesShown());
}

// A change of suit before the water is up sends it down from where it got to, so the water never
// stays under the next world; the diver's key while it sinks brings it back once it is down.
TEST_F(DiverTest, ChangesWhileTheWaterMovesAreNotLost)
{
    suit(DiverEffects::ThemeKey);
    climb(0.3f);
    suit("original");
    EXPECT_EQ(theme.waterState(), Water::Sinking);
    climb(1.5f);
    EXPECT_EQ(theme.waterState(), Water::None);
    EXPECT_FALSE(waterShown());

    suit(DiverEffects::ThemeKey);
    climb(1.1f);
    suit("original");
    climb(0.3f);
    suit(DiverEffects::ThemeKey);
    EXPECT_TRUE(theme.selected());
    climb(0.8f);
    EXPECT_EQ(theme.waterState(), Water::Rising) << "down, and on its way up again";
    climb(1.1f);
    EXPECT_EQ(theme.waterState(), Water::On);
    EXPECT_TRUE(waterShown());
    EXPECT_TRUE(bubblesShown());
}

// Each dive uses the scene's one bubble layer: the bubbles of the dive before finish in it.
TEST_F(DiverTest, EveryDiveKeepsTheOneBubbleLayer)
{
    suit(DiverEffects::ThemeKey);
    climb(1.1f);
    const eng::Layer* first = theme.bubbles().getLayer();
    for (int dive = 0; dive < 3; ++dive) {
        suit("original");
        climb(1.1f);
        suit(DiverEffects::ThemeKey);
        climb(1.1f);
        EXPECT_EQ(theme.bubbles().getLayer(), first);
        EXPECT_EQ(theme.bubbles().getLayer()->getOpacity(), 255) << "faded in again";
    }
}

// The fish come one group at a time a third of a screen apart, each from the other side than the one
// before, at most the five groups there are; groups that sink below the screen wait to come again.
TEST_F(DiverTest, FishGroupsTakeTurnsFromAlternateSidesAndComeBack)
{
    suit(DiverEffects::ThemeKey);
    climb(1.1f, 0);
    ASSERT_EQ(theme.swimmingFish().size() + theme.spareFish().size(), 5u);
    ASSERT_EQ(theme.swimmingFish().size(), 1u) << "the first group starts at once";
    EXPECT_FLOAT_EQ(theme.fishGap(), Height / 3);
    EXPECT_FLOAT_EQ(theme.swimmingFish()[0]->getPositionY(), Height + Height / 3);

    std::set<const eng::Node*> seen;
    const eng::Node* newest = theme.swimmingFish().back().get();
    std::size_t most = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        climb(1.0f / 60);
        most = std::max(most, theme.swimmingFish().size());
        // A new group is the highest, so the last in the list.
        if (theme.swimmingFish().back().get() != newest) {
            EXPECT_EQ(theme.swimmingFish().back()->getScaleX(), -newest->getScaleX()) << "frame " << frame;
            newest = theme.swimmingFish().back().get();
        }
        for (const auto& group : theme.swimmingFish()) {
            seen.insert(group.get());
            EXPECT_GE(group->getPositionY(), -60 - Climb);
        }
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_LE(most, 5u);
    EXPECT_EQ(theme.swimmingFish().size() + theme.spareFish().size(), 5u);

    // Leaving sends the groups on and down; every one is back in the spare list when the water is.
    suit("original");
    climb(1.1f, 0);
    EXPECT_TRUE(theme.swimmingFish().empty());
    EXPECT_EQ(theme.spareFish().size(), 5u);
    for (const auto& group : theme.spareFish()) {
        EXPECT_EQ(group->getParent(), nullptr);
    }
}

} // namespace
} // namespace kz2

#include "UI/CarouselGeometry.h"
#include "Effects/Effects.h"
#include "Factory/EntityFactory.h"
#include "Resources/ResourceLibrary.h"
#include "UI/Carousel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kz2 {
namespace {

using namespace carousel;

TEST(CarouselWorlds, ACategoryIsOfferedWhenTheThemeOfItsFirstSuitIsRegistered)
{
    // The flying world's category and first suit is "pilot"; its theme is "aviator".
    ResourceLibrary::registerPackage("pilot", [] { return PackagePtr(); }, {"pilot", "aviator", "pilot"});
    EntityFactory::clear();
    EXPECT_FALSE(CharacterSelectionScreenController::offersWorld("pilot"));
    EntityFactory::addEffectsToMap("aviator", createEffect<Effects>);
    EXPECT_TRUE(CharacterSelectionScreenController::offersWorld("pilot"));
    EXPECT_FALSE(CharacterSelectionScreenController::offersWorld("pilots"))
        << "no suit and no theme of that name";
    EntityFactory::addEffectsToMap("pilots", createEffect<Effects>);
    EXPECT_TRUE(CharacterSelectionScreenController::offersWorld("pilots"))
        << "a theme of the category's own name";
    EntityFactory::clear();
    EntityFactory::prepareFactory();
}

TEST(CarouselGeometry, CentringArcAndPosesFollowTheOffset)
{
    const Centring rest = centringAt(0.0f);
    EXPECT_EQ(rest.c, 0);
    EXPECT_FLOAT_EQ(rest.f, 0.5f);
    EXPECT_FLOAT_EQ(rest.g, 1.0f);
    // Half-way between the first two entries the second counts as centred, with no weight.
    const Centring between = centringAt(-70.0f);
    EXPECT_EQ(between.c, 1);
    EXPECT_NEAR(between.g, 0.0f, 1e-6f);
    // Pulled right until the mask monster is under the centre.
    EXPECT_EQ(centringAt(140.0f).c, -1);
    EXPECT_EQ(itemIndexInCarousel(140.0f), 0);

    for (float coefficient : {0.0f, 1.0f}) {
        const eng::Vec2 top = arcPosition(350.0f, 0.0f, 1.0f, coefficient);
        EXPECT_NEAR(top.x, 358.0f, 1e-3f);
        EXPECT_NEAR(top.y, 240.0f, 1e-3f);
    }
    // The neighbours are pushed apart by the zoom weight and sit lower on the arc.
    const eng::Vec2 right = arcPosition(490.0f, 0.0f, 0.0f, 0.0f);
    const eng::Vec2 pushed = arcPosition(490.0f, 0.0f, 1.0f, 0.0f);
    EXPECT_GT(pushed.x, right.x);
    EXPECT_LT(right.y, 240.0f);

    const EntryPose still = entryPose(0.0f);
    EXPECT_FLOAT_EQ(still.levelNumberScale, 0.795f);
    EXPECT_FLOAT_EQ(entryPose(1.0f).levelNumberScale, 1.0f);
    EXPECT_FLOAT_EQ(entryPose(1.0f).spotlight.y, -64.0f);
}

TEST(CarouselGeometry, ChannelsBlendInLinearLightFromOneEndToTheOther)
{
    EXPECT_DOUBLE_EQ(dBlendChannel(30.0, 200.0, 0.0), 30.0);
    EXPECT_DOUBLE_EQ(dBlendChannel(30.0, 200.0, 1.0), 200.0);
    // Half-way lies above the plain mean: sqrt((200^2 + 0^2) / 2).
    EXPECT_NEAR(dBlendChannel(0.0, 200.0, 0.5), 141.421356, 1e-5);
}

TEST(CarouselGeometry, SpotlightAnglesSuitOpacityAndZoomStayInRange)
{
    struct Case {
        float r;
        float angle;
    };
    // The last entry has no angle after it: it keeps the table's last one.
    for (const Case c : {Case {0.0f, 7.3f}, Case {2.5f, (5.22f + 13.12f) / 2.0f}, Case {5.0f, 13.05f},
             Case {9.0f, 13.05f}, Case {-3.0f, 7.3f}}) {
        EXPECT_NEAR(spotlightAngle(c.r), c.angle, 1e-4f) << c.r;
    }
    EXPECT_EQ(suitOpacity(120.0f, true), 127);
    EXPECT_EQ(suitOpacity(120.0f, false), 255);
    EXPECT_EQ(suitOpacity(250.0f, false), 0);
    EXPECT_EQ(suitOpacity(40.0f, true), 255);
    // Without a zoom key both scales are 0.8; the entry counts as zoomed, not as 0 / 0.
    EXPECT_FLOAT_EQ(selectedScaleFor(0.0f), 0.8f);
    EXPECT_FLOAT_EQ(zoomFraction(0.8f, 0.8f, selectedScaleFor(0.0f)), 1.0f);
    EXPECT_NEAR(zoomFraction(0.9f, 0.8f, 1.0f), 0.5f, 1e-5f);
    EXPECT_TRUE(inCarouselBand(100.0f));
    EXPECT_FALSE(clearOfCarouselBand(270.0f));
    EXPECT_TRUE(clearOfCarouselBand(600.0f));
}

} // namespace
} // namespace kz2

/*
 * Turns the carousel's scroll offset into the numbers the layout needs. centringAt splits the
 * offset into an entry index and a fraction, and derives a peaked weight for zooming and a flatter
 * one for the costume name. arcPosition maps a resting place to an angle, has pushedAngle spread
 * the neighbours, and projects the result onto an ellipse. The rest are small blends for poses,
 * scales, colours and opacities; no state is kept between calls.
 */
#include "UI/CarouselGeometry.h"

#include "Actions/Easing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kz2::carousel {
namespace {

constexpr float HalfEntry = EntrySpacing / 2.0f;
constexpr float ViewCentreX = ViewWidth / 2.0f;
constexpr float DegreesPerPoint = 1.0f / 8.0f;
constexpr float CentreAngle = 90.0f; // degrees: the top of the arc
constexpr float NeighbourAngle = EntrySpacing * DegreesPerPoint; // 17.5 degrees between entries
constexpr float PushDegrees = 2.0f; // per unit of weight
constexpr float ArcCentreX = 358.0f;
constexpr float ArcRadiusX = 506.0f;
// The arc's height on the shortest screens and on the tallest.
constexpr float ShortRadiusY = 420.0f;
constexpr float ShortDropY = 180.0f;
constexpr float TallRadiusY = 570.0f;
constexpr float TallDropY = 330.0f;
// The costume name's flat weight rises over (0.05, 0.45) of the centring fraction and falls over
// (0.55, 0.95).
constexpr float FlatStart = 0.05f;
constexpr float FlatTop = 0.45f;
constexpr float FlatFall = 0.55f;
constexpr float FlatEnd = 0.95f;
// The slope is 1 / (0.45 - 0.05), so the ramps meet the flat top at 1; change it along with the
// four bounds.
constexpr float FlatSlope = 2.5f;
constexpr std::array<float, 6> SpotlightAngles {7.3f, 8.56f, 5.22f, 13.12f, 13.05f, 13.05f};
constexpr float SpotlightEnd = static_cast<float>(SpotlightAngles.size() - 1);

// The pose of an entry's parts: rest values and their change per unit of zoom weight.
constexpr eng::Vec2 SpotlightRest {7.0f, -54.0f};
constexpr float SpotlightLift = -10.0f;
constexpr eng::Vec2 LevelNumberRest {-37.0f, 19.0f};
constexpr eng::Vec2 LevelNumberShift {-12.0f, 14.0f};
constexpr float LevelNumberRestScale = 0.795f;
constexpr eng::Vec2 LevelTextRest {-36.0f, 41.0f};
constexpr eng::Vec2 LevelTextShift {-12.0f, 19.0f};
constexpr float LevelTextRestScale = 0.857f;
constexpr float CostumeNameRestScale = 0.79f;
constexpr float CostumeDropPerWeight = 2.0f;
constexpr float CostumeNameRestY = -98.0f;
constexpr float CostumeNameDrop = -24.0f;
constexpr float UnselectedScale = 0.8f;
constexpr float ScaleSpan = 0.19999999f; // the float difference 1.0 - 0.8

// The suits' fade above the shown one.
constexpr float SuitWholeBelow = 65.0f;
constexpr float SuitFadeStart = 60.0f;
constexpr float SuitFadeLength = 120.0f;
constexpr float SuitMovingWholeBelow = 130.0f;
constexpr float SuitHiddenFrom = 250.0f;
constexpr float Opaque = 255.0f;
constexpr float CarouselBandHeight = 260.0f; // points from the bottom of the screen
constexpr float CarouselBandClearance = 30.0f;

float pushedAngle(float theta, float weight)
{
    using eng::ease::cubicIn;
    const float push = PushDegrees * weight;
    const float left = CentreAngle - 2.0f * NeighbourAngle;
    if (theta > left && theta <= CentreAngle - NeighbourAngle) {
        theta -= push * cubicIn((theta - left) / NeighbourAngle);
    } else if (theta > CentreAngle - NeighbourAngle && theta <= CentreAngle) {
        theta -= push * cubicIn(1.0f - (theta - (CentreAngle - NeighbourAngle)) / NeighbourAngle);
    }
    if (theta > CentreAngle && theta <= CentreAngle + NeighbourAngle) {
        theta += push * cubicIn((theta - CentreAngle) / NeighbourAngle);
    } else if (theta > CentreAngle + NeighbourAngle && theta <= CentreAngle + 2.0f * NeighbourAngle) {
        theta += push * cubicIn(1.0f - (theta - (CentreAngle + NeighbourAngle)) / NeighbourAngle);
    }
    return theta;
}

float flatWeight(float f)
{
    float d = 0.0f;
    if (f >= FlatStart && f <= FlatTop) {
        // A fraction of 0.25 gives (0.25 - 0.05) * 2.5 = 0.5 before easing.
        d = (f - FlatStart) * FlatSlope;
    } else if (f > FlatTop && f < FlatFall) {
        d = 1.0f;
    } else if (f >= FlatFall && f <= FlatEnd) {
        d = 1.0f - (f - FlatFall) * FlatSlope;
    }
    return eng::ease::cubicInOut(d);
}

} // namespace

Centring centringAt(float offsetX)
{
    Centring centring;
    centring.a = HalfEntry - offsetX;
    centring.b = centring.a / EntrySpacing;
    // The cast cuts toward zero, so a negative b is first lowered by 1. Offset 140 gives a = -70
    // and b = -0.5, hence c = -1 and f = 0.5: the entry at -1 is exactly centred.
    centring.c = static_cast<int>(centring.a >= 0.0f ? centring.b : centring.b - 1.0f);
    centring.f = (centring.a - EntrySpacing * static_cast<float>(centring.c)) / EntrySpacing;
    centring.g = selectorScaleCoefficient(centring.f);
    centring.e = flatWeight(centring.f);
    return centring;
}

float selectorScaleCoefficient(float f)
{
    // Both halves meet at 1 for f = 0.5 and reach 0 at the ends, so the weight does not jump when
    // the centre passes to the next entry.
    return f <= 0.5f ? eng::ease::cubicInOut(2.0f * f) : eng::ease::cubicInOut(1.0f - 2.0f * (f - 0.5f));
}

int itemIndexInCarousel(float offsetX)
{
    // Offsets above 70 stay at 0, where centringAt would answer -1.
    return static_cast<int>(std::max(HalfEntry - offsetX, 0.0f) / EntrySpacing);
}

eng::Vec2 arcPosition(float restingX, float offsetX, float weight, float screenCoefficient)
{
    const float theta
        = pushedAngle((restingX + offsetX - ViewCentreX) * DegreesPerPoint + CentreAngle, weight);
    const float radians = theta * std::numbers::pi_v<float> / 180.0f;
    const float s = std::sin(radians);
    // Both curves give 240 at the top of the arc (420 - 180 and 570 - 330), so screenCoefficient
    // moves the sides but not the centred entry. At 107.5 degrees they give about 220.6 and 213.6.
    const float shortY = ShortRadiusY * s - ShortDropY;
    const float tallY = TallRadiusY * s - TallDropY;
    return {ArcCentreX - ArcRadiusX * std::cos(radians), shortY + screenCoefficient * (tallY - shortY)};
}

float spotlightAngle(float r)
{
    r = std::clamp(r, 0.0f, SpotlightEnd);
    // The last entry has no angle after it to blend toward.
    if (r >= SpotlightEnd) {
        return SpotlightAngles.back();
    }
    // The return above keeps k + 1 a valid index. For r = 2.5 the result is half-way from 5.22 to
    // 13.12, which is 9.17.
    const auto k = static_cast<std::size_t>(r);
    return SpotlightAngles[k] + (SpotlightAngles[k + 1] - SpotlightAngles[k]) * (r - static_cast<float>(k));
}

EntryPose entryPose(float l)
{
    // The values are linear in l: 0 gives the rest pose, and 1 brings the three scales to 1.
    EntryPose pose;
    pose.spotlight = SpotlightRest + eng::Vec2 {0.0f, SpotlightLift * l};
    pose.levelNumber = LevelNumberRest + LevelNumberShift * l;
    pose.levelNumberScale = LevelNumberRestScale + (1.0f - LevelNumberRestScale) * l;
    pose.levelText = LevelTextRest + LevelTextShift * l;
    pose.levelTextScale = LevelTextRestScale + (1.0f - LevelTextRestScale) * l;
    pose.costumeNameScale = CostumeNameRestScale + (1.0f - CostumeNameRestScale) * l;
    pose.costumeDrop = CostumeDropPerWeight * l;
    return pose;
}

eng::Vec2 costumeNamePosition(float e)
{
    return {0.0f, CostumeNameRestY + CostumeNameDrop * e};
}

float zoomedScale(float unselected, float selected, float t)
{
    return unselected + (selected - unselected) * t;
}

float selectedScaleFor(float zoomCoefficient)
{
    return UnselectedScale + ScaleSpan * zoomCoefficient;
}

std::uint8_t suitOpacity(float y, bool still)
{
    float opacity = Opaque;
    if (y > SuitWholeBelow) {
        if (still) {
            // At y = 90 this is 1 - 30 / 120 = 0.75, so 191 after flooring. The fade is measured
            // from 60 but applies past 65, so it sets in at about 244.
            opacity
                = std::floor((1.0f - std::clamp((y - SuitFadeStart) / SuitFadeLength, 0.0f, 1.0f)) * Opaque);
        } else if (y > SuitMovingWholeBelow) {
            opacity = 0.0f;
        }
    }
    if (y >= SuitHiddenFrom) {
        opacity = 0.0f;
    }
    return static_cast<std::uint8_t>(opacity);
}

std::uint8_t suitOpacityPlain(float y)
{
    return y <= SuitMovingWholeBelow ? 255 : 0;
}

bool inCarouselBand(float y)
{
    return y < CarouselBandHeight;
}

bool clearOfCarouselBand(float y)
{
    // Heights from 260 to 290 pass neither this test nor inCarouselBand, which leaves a neutral
    // strip along the band's edge.
    return y > CarouselBandHeight + CarouselBandClearance;
}

double blendChannel(double a, double b, double t)
{
    // Half-way from 0 to 255 this gives about 180, not 127.5. Keep t within 0 to 1, or the sum can
    // turn negative and the root is not a number.
    return std::sqrt(b * b * t + a * a * (1.0 - t));
}

float zoomFraction(float scale, float unselected, float selected)
{
    // Without a zoom the one scale there is counts as fully zoomed.
    if (selected == unselected) {
        return 1.0f;
    }
    // This undoes zoomedScale: 0.9 between 0.8 and 1.0 gives back 0.5.
    return (scale - unselected) / (selected - unselected);
}

double dBlendChannel(double a, double b, double t)
{
    return std::sqrt(b * b * t + a * a * (1.0 - t));
}

} // namespace kz2::carousel

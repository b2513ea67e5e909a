#pragma once

#include "Math/Geometry.h"

#include <cstdint>

// The arithmetic of the character carousel: which entry is centred and how closely, where an entry
// sits on the arc, how its parts are posed at a zoom weight, the spotlight's angle and the suits'
// opacity. Lengths are in points, angles in degrees.
namespace kz2::carousel {

inline constexpr float EntrySpacing = 140.0f; // between two entries' resting places
inline constexpr float ViewWidth = 700.0f;
inline constexpr float ViewHeight = 260.0f;
inline constexpr float PageHeight = 250.0f;
inline constexpr float SuitPageHeight = 130.0f;
inline constexpr float SuitListWidth = 120.0f;
inline constexpr float SuitListHeight = 250.0f;
inline constexpr float RestTolerance = EntrySpacing / 8.0f; // off the selection's page: still moving

// How the entry under the carousel's centre lies there, from the content offset x.
struct Centring {
    float a = 0; // the offset measured from half an entry before the first
    float b = 0; // the same in entries
    int c = 0; // carousel index of the entry under the centre (-1 is the mask monster)
    float f = 0; // 0.5 when that entry is exactly centred
    float g = 0; // 1 at exact centring, 0 half-way between two entries
    float e = 0; // a flatter weight for the costume name, 1 over the middle tenth
};
Centring centringAt(float offsetX);
// The weight g of a centring fraction f.
float selectorScaleCoefficient(float f);
// A colour channel blended from a towards b by t in linear light: sqrt(b² t + a² (1 - t)).
double dBlendChannel(double a, double b, double t);
// The entry index under the centre, never below 0.
int itemIndexInCarousel(float offsetX);
// The content offset x that centres the entry of a carousel index.
inline float offsetForIndex(int index)
{
    return -EntrySpacing * static_cast<float>(index);
}

// Where an entry resting at `restingX` in the container stands on the arc, in view coordinates, with
// its neighbours pushed apart by up to 2 `weight` degrees; `screenCoefficient` bends the arc for
// taller screens.
eng::Vec2 arcPosition(float restingX, float offsetX, float weight, float screenCoefficient);

// The spotlight's rotation for an entry `r` entries from the left end of the five around the centre
// (0 to 5, clamped).
float spotlightAngle(float r);

// How an entry's parts are posed at zoom weight `l` (0 rest, up to the zoom coefficient).
struct EntryPose {
    eng::Vec2 spotlight;
    eng::Vec2 levelNumber;
    float levelNumberScale = 0;
    eng::Vec2 levelText;
    float levelTextScale = 0;
    float costumeNameScale = 0;
    float costumeDrop = 0; // points the costume sinks below its place on the spotlight
};
EntryPose entryPose(float l);
// The costume name's place at the flat weight e.
eng::Vec2 costumeNamePosition(float e);
// The scale between the unselected and selected scales at `t` (0 to 1).
float zoomedScale(float unselected, float selected, float t);
// The selected scale for a zoom coefficient.
float selectedScaleFor(float zoomCoefficient);

// A suit sprite's opacity at height `y` in its list: a list at rest fades the suits above the shown
// one, a moving list shows the two nearest whole.
std::uint8_t suitOpacity(float y, bool still);
// Opacity while the list is being brought in or out: whole up to the second page, then hidden.
std::uint8_t suitOpacityPlain(float y);

// A tap that ends in the carousel's band along the bottom of the screen (`y` in screen points, up)
// belongs to the carousel; one clear above the band plays.
bool inCarouselBand(float y);
bool clearOfCarouselBand(float y);

// The square-mean blend of two colour channels.
double blendChannel(double a, double b, double t);

// The weight h (0 to 1) that a scale stands for between the two scales; 1 when they coincide.
float zoomFraction(float scale, float unselected, float selected);

} // namespace kz2::carousel

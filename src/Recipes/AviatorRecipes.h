#pragma once

#include "Core/EntityId.h"
#include "Math/Geometry.h"
#include "Render/Renderer.h"

#include <optional>

namespace eng {
class Sprite;
}

namespace kz2 {

class ParallaxNodeCustom;

// The helicopter's art, shared by the pick-up, the ride and the empty helicopter that falls away.
namespace AviatorArt {
inline constexpr const char* Helicopter = "aviator-helicopter.png";
inline constexpr eng::Vec2 HelicopterAnchor {0.5f, 0.5f};
} // namespace AviatorArt

// The main and tail rotors, children of the helicopter's body.
struct HelicopterRotors {
    eng::Sprite* main = nullptr;
    eng::Sprite* tail = nullptr;
};
// Adds both rotors, showing their first frames, to the body; a missing frame leaves its rotor out.
HelicopterRotors addHelicopterRotors(eng::Sprite* body);

// Platforms that fly on a propeller: the cruiser bobs as it travels between the screen's sides;
// the second carries a body that other bodies meet; the steady one sways about its place; the
// moving one hardly bobs and is carried sideways.
EntityId createPropellerPlatform();
EntityId createPropellerPlatformWithCollision();
EntityId createPropellerSteadyPlatform();
EntityId createPropellerMovingPlatform();

// The rocket platform, which shoots up once when first bounced on.
EntityId createFlamesPlatform();

// The helicopter standing over its host platform, which starts a ride when the hero touches it;
// the second builds it on a new static platform and returns the platform.
EntityId createHelicopterBonus(EntityId host);
EntityId createHelicopterInPlatform();
// The empty helicopter after a ride, tumbling from `position` with `speed` (points a reference
// frame); mirrored, drifting and spinning by the sign of `direction`; `rotation` in degrees.
EntityId createHelicopterFalling(eng::Vec2 position, eng::Vec2 speed, int direction, float rotation);

// One fog layer of three tiles side by side, added to the parallax node; answers its size.
struct FogLayer {
    const char* frame;
    int z;
    eng::Vec2 ratio;
    eng::Vec2 offset; // points
    float scale;
    std::uint8_t opacity;
    eng::Color3B color;
    std::optional<eng::BlendFunc> blend;
};
eng::Size addFogLayer(ParallaxNodeCustom* parallax, const FogLayer& layer);

// Banks of cloud drifting sideways, in front of the world and behind it; `direction` is +1 or -1
// and sets the way the layers drift, `base` the height in points they stand above.
EntityId createCloudFogFront(float direction, float base);
EntityId createCloudFogBack(float direction, float base);
// Both banks, drifting left or right at even odds, under one group entity.
EntityId createCloudFog();

} // namespace kz2

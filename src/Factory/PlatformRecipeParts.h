#pragma once

#include "Components/Platforms/LandingEffects.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/Recipe.h"
#include "Math/Geometry.h"

#include <cstdint>

// What the platform recipe files share.
namespace kz2::platformparts {

inline constexpr eng::Vec2 CentredAnchor {0.5f, 0.5f};
inline constexpr eng::Vec2 LowerLeftAnchor {0, 0};
inline constexpr float Half = 0.5f;

// A platform with its art; the caller adds the rest in its own order.
inline Recipe startPlatform(std::int32_t type, const char* frameName)
{
    Recipe platform(type, EntityClass::Platform, EntityLayer::Platforms);
    platform.themedSprite(frameName);
    return platform;
}

// The dust puff and the dip where the hero lands.
inline void landingFeel(Recipe& platform)
{
    platform.attach<PlayerJumpContactDustComponent>();
    platform.attach<PlayerJumpContactBounceComponent>();
}

} // namespace kz2::platformparts

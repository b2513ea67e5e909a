#pragma once

#include "Components/Monsters/Health.h"
#include "Components/Monsters/StompReactions.h"
#include "Components/Platforms/EightCurveMovement.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Game/SoundComponents.h"
#include "Resources/SpriteComponent.h"

#include <cstdint>
#include <vector>

// Short names for the components that recipe tests list most often, so a table of what an object
// is made of reads as a row. A name that means different things in different tests (a loop of
// sound or of pictures) stays in its own test.
namespace kz2::test::kinds {

using Types = std::vector<std::uint32_t>;
using Shapes = std::vector<std::uint64_t>;

inline constexpr std::uint32_t Node = MonoNodeComponent::TypeId;
inline constexpr std::uint32_t Sprite = SpriteComponent::TypeId;
inline constexpr std::uint32_t Body = PhysicsComponent::TypeId;
inline constexpr std::uint32_t Scroll = ScrollableComponent::TypeId;
inline constexpr std::uint32_t Visibility = VisibilityComponent::TypeId;
inline constexpr std::uint32_t Health = HealthComponent::TypeId;
inline constexpr std::uint32_t Damage = ProjectileDamageComponent::TypeId;
inline constexpr std::uint32_t Stomp = HeadBounceBehaviorComponent::TypeId;
inline constexpr std::uint32_t Nearby = AudioNearbyComponent::TypeId;
inline constexpr std::uint32_t Rider = PlatformChildObjectBehaviorComponent::TypeId;
inline constexpr std::uint32_t Curve = EightCurveMovementComponent::TypeId;

} // namespace kz2::test::kinds

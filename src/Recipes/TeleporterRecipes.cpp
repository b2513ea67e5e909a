/*
 * Turns an existing platform into a teleporter or a portal by changing its type, stopping its own
 * movement, adding a pad sprite and widening its visibility. The teleporter also gets a contact
 * body for the pad and the component that works it; the portal gets just the switched-off look and
 * a property. Both conversions change the host in place and return the same id.
 */
#include "Recipes/TeleporterRecipes.h"

#include "Components/Platforms/MovingPlatforms.h"
#include "Components/Platforms/TeleportLight.h"
#include "Components/Platforms/Teleporter.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/EntityFactory.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Factory/RecipeRows.h"
#include "Render/Sprite.h"
#include "kz2/ShapeNames.h"

namespace kz2 {
namespace {

constexpr const char* PadFrame = "platforms/teleporter/platform.png";
constexpr const char* PadOffFrame = "platforms/teleporter/platform-off.png";
constexpr eng::Vec2 PadAt {60.0f, 20.0f}; // on the host's sprite
constexpr float PadVisibilityOffset = 20.0f; // points the pad stands above the host's slab
// The pad's contacts come before the platform's own, so that the pad takes the hero before the
// platform bounces it.
constexpr std::int32_t PadCollisionOrder = -1;

// The host in the pad's look, whichever picture it wears.
void dressAsPad(Recipe& host, std::int32_t type, const char* frameName)
{
    host.setInteger(Key::Type, type);
    // A host that moves by itself is brought to rest; other hosts have nothing to remove.
    if (Entity::getComponent<MovingPlatformBehaviorComponent>(host.id())) {
        Entity::removeComponent<MovingPlatformBehaviorComponent>(host.id());
    }
    // The sprite can be null, and then the host simply goes without a named pad.
    if (eng::Sprite* pad = host.themedChild(frameName, {0.5f, 0.5f}, PadAt)) {
        pad->setName(teleport::PadNode);
    }
}

void raiseVisibility(Recipe& host)
{
    // An existing visibility component is adjusted so that the host does not end up with two.
    if (auto* visibility = Entity::getComponent<VisibilityComponent>(host.id())) {
        visibility->setVisibilityOffset(PadVisibilityOffset);
    } else {
        host.visibility(PadVisibilityOffset);
    }
}

} // namespace

EntityId createTeleporterPlatform(EntityId host)
{
    Recipe platform(host);
    dressAsPad(platform, EntityType::TeleporterPlatform, PadFrame);
    // With order -1 the pad is handled ahead of contacts at a higher order.
    platform.body(shapes::teleporterPadShape, CollisionType::Static, true)
        ->setCollisionOrder(PadCollisionOrder);
    raiseVisibility(platform);
    platform.attach<TeleporterComponent>();
    return host;
}

EntityId createTeleporterFromPlatform()
{
    Recipe platform(createStaticPlatform());
    // Both properties are written before the conversion, which then works on a platform already
    // marked as carrying a teleporter.
    platform.setInteger(Key::HasBonusObject, EntityType::TeleporterPlatform);
    platform.setFloat(Key::OffsetHeight, 0);
    return createTeleporterPlatform(platform.id());
}

// No pad body and no teleporter component are added here, so this step alone does not make the pad
// react to a touch.
EntityId createTelePortalPlatform(EntityId host)
{
    Recipe platform(host);
    dressAsPad(platform, EntityType::TelePortalPlatform, PadOffFrame);
    raiseVisibility(platform);
    platform.setInteger(Key::HasBonusObject, EntityType::TelePortalPlatform);
    return host;
}

void addTeleporterRows()
{
    // One builder serves both rows, because the pad's frame is looked up by theme; the rows differ
    // in key and picture.
    EntityFactory::addEntryToMap(
        "teleP", "mad-scientist/platforms/teleporter/platform.png", createTeleporterFromPlatform);
    EntityFactory::addEntryToMap(
        "teleSP", "space/platforms/teleporter/platform.png", createTeleporterFromPlatform);
}

} // namespace kz2

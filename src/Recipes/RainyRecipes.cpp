/*
 * Makes wet variants of the classic platforms. A static or moving platform is created first, and
 * makeWet then changes its picture, takes off the landing dust and adds the puddle or mud
 * component. The looping puddle platform is a moving one changed further, while the mud platform
 * with a splash bypasses makeWet and only changes its sprite. addRainyRows registers creators by
 * name.
 */
#include "Recipes/RainyRecipes.h"

#include "Base/Random.h"
#include "Components/Platforms/LandingEffects.h"
#include "Components/Platforms/MovingPlatforms.h"
#include "Components/Platforms/MuddyPlatform.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/WaterSurfaces.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/EntityFactory.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/RecipeRows.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SpriteComponent.h"

#include <fmt/format.h>

namespace kz2 {
namespace {

constexpr float WetMovingSpeed = 2.0f; // points a frame
constexpr int MudLooks = 3; // frames 1 to 3
constexpr const char* StaticMudPattern = "platforms/static-mud-platform-{}.png";
constexpr const char* MovingMudPattern = "platforms/moving-mud-platform-{}.png";
constexpr const char* MudSplashFrame = "platforms/mud-puddle-splash-static.png";
constexpr eng::Vec2 MudSplashPlace {61, 47}; // points in the platform's sprite
constexpr int LoopDirectionDraws = 100; // a draw from [0, 100]: below half goes right
constexpr int LoopRightBelow = 50;

// The puddle or the mud takes the place of the landing dust.
template<class Wet> EntityId makeWet(EntityId platform, const std::string& frame, bool ownJumpSound)
{
    if (auto* sprite = Entity::getComponent<SpriteComponent>(platform)) {
        sprite->loadWithSpriteFrameForTheme(frame.c_str());
    }
    Entity::removeComponent<PlayerJumpContactDustComponent>(platform);
    createComponent<Wet>(platform);
    // The mud recipes pass true and the puddle recipes false, so of these only mud sets the flag.
    if (ownJumpSound) {
        Entity::setBoolProperty(platform, Key::HasOwnJumpAudio, true);
    }
    return platform;
}

// Picks one of three looks on each call: a draw of 2 turns the static pattern into
// platforms/static-mud-platform-2.png. The pattern arrives as a run-time argument, which fmt
// cannot check at compile time, hence fmt::runtime.
std::string mudLook(const char* pattern)
{
    return fmt::format(fmt::runtime(pattern), eng::randomInt(1, MudLooks));
}

} // namespace

EntityId createStaticPuddlePlatform()
{
    return makeWet<PuddleSplashComponent>(
        createStaticPlatform(), "platforms/static-puddle-platform.png", false);
}

EntityId createMovingPuddlePlatform()
{
    return makeWet<PuddleSplashComponent>(
        createMovingPlatform(WetMovingSpeed), "platforms/moving-puddle-platform.png", false);
}

EntityId createMovingLoopPuddlePlatformWithDefaultSpeed()
{
    const EntityId platform = createMovingPuddlePlatform();
    // Replaces the type of the ordinary moving platform, in step with the slide mode set below.
    Entity::setIntegerProperty(platform, Key::Type, EntityType::MovingLoopPlatform);
    if (auto* motion = Entity::getComponent<MovingPlatformBehaviorComponent>(platform)) {
        motion->_moveMode = static_cast<std::int32_t>(SlideMode::Loop);
        // Draws of 0 to 49 go right and 50 to 100 go left. The sign of the speed carries the
        // direction: 2 points a frame to the right, -2 to the left.
        const bool right = eng::randomInt(0, LoopDirectionDraws) < LoopRightBelow;
        motion->setMovingSpeed(right ? WetMovingSpeed : -WetMovingSpeed);
    }
    return platform;
}

EntityId createStaticMudPlatform()
{
    return makeWet<MuddyPlatformComponent>(createStaticPlatform(), mudLook(StaticMudPattern), true);
}

EntityId createMovingMudPlatform()
{
    return makeWet<MuddyPlatformComponent>(
        createMovingPlatform(WetMovingSpeed), mudLook(MovingMudPattern), true);
}

EntityId createStaticMudPlatformWithSplash()
{
    // This path skips makeWet, so the platform keeps its landing dust and gets neither the mud
    // component nor the jump sound flag.
    const EntityId platform = createStaticPlatform();
    eng::Sprite* host = entitySprite(platform);
    if (!host) {
        return platform;
    }
    updateSpriteWithFrameForTheme(host, mudLook(StaticMudPattern).c_str());
    // A world without the splash shows the mud alone.
    if (!resourceHelper::containsSpriteFrameForTheme(MudSplashFrame, true)) {
        return platform;
    }
    if (eng::Sprite* splash = resourceHelper::getSpriteForTheme(MudSplashFrame)) {
        // The centred anchor puts the middle of the splash at (61, 47). As a child of the
        // platform's sprite it moves along with it and needs no entity of its own.
        splash->setAnchorPoint({0.5f, 0.5f});
        splash->setPosition(MudSplashPlace);
        host->addChild(splash);
    }
    return platform;
}

void addRainyRows()
{
    constexpr const char* PuddleIcon = "original/platforms/static-puddle-platform.png";
    constexpr const char* MovingPuddleIcon = "original/platforms/moving-puddle-platform.png";
    constexpr const char* MudIcon = "original/platforms/static-mud-platform-1.png";
    // Names with and without the Rain ending share a creator for each puddle kind. The icons are
    // fixed, so a mud row shows look 1 although its platform draws a look at random.
    EntityFactory::addEntryToMap("Puddle", PuddleIcon, createStaticPuddlePlatform);
    EntityFactory::addEntryToMap("PuddleRain", PuddleIcon, createStaticPuddlePlatform);
    EntityFactory::addEntryToMap("MPuddle", MovingPuddleIcon, createMovingPuddlePlatform);
    EntityFactory::addEntryToMap("MPuddleRain", MovingPuddleIcon, createMovingPuddlePlatform);
    EntityFactory::addEntryToMap("MudRain", MudIcon, createStaticMudPlatform);
    EntityFactory::addEntryToMap("MudRainSpl", MudIcon, createStaticMudPlatformWithSplash);
    EntityFactory::addEntryToMap(
        "MMudRain", "original/platforms/moving-mud-platform-1.png", createMovingMudPlatform);
}

} // namespace kz2

/*
 * Builds platforms that carry a landing component and a looping run of themed frames. The electric
 * platform is made whole, with its own sprite and bodies; the lighting platform is made by
 * changing a host that already has them. Both end in the same frame loop, which needs the sprite
 * to be there first and does nothing without one.
 */
#include "Recipes/LandingMessagePlatformRecipes.h"

#include "Actions/Animate.h"
#include "Actions/CompositeActions.h"
#include "Components/Platforms/LandingMessagePlatforms.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "kz2/ShapeNames.h"

#include <fmt/format.h>

#include <vector>

namespace kz2 {
namespace {

constexpr float FrameSeconds = 0.07f;
constexpr unsigned LoopCount = 100000; // outlasts any run
constexpr int ElectricFrames[] = {0, 1, 2};
constexpr int LightingFrames[] = {1, 2, 3};

// Runs the themed frames of `pattern` (one "{}" for the index) on the sprite, round and round; frames
// that are missing are left out.
template<std::size_t N>
void loopThemedFrames(eng::Sprite* sprite, const char* pattern, const int (&indices)[N])
{
    // Gathers the frames before the animation is made, so a gap shortens the loop instead of
    // showing an empty picture: with one of three frames missing, a round takes 0.14 seconds
    // instead of 0.21.
    std::vector<eng::SpriteFrame*> frames;
    for (const int index : indices) {
        const std::string name = fmt::format(fmt::runtime(pattern), index);
        if (eng::SpriteFrame* frame = resourceHelper::getSpriteFrameForTheme(name.c_str())) {
            frames.push_back(frame);
        }
    }
    if (sprite && !frames.empty()) {
        eng::Animation* animation = eng::Animation::createWithSpriteFrames(frames, FrameSeconds);
        // Three frames of 0.07 seconds make a round of 0.21 seconds, so 100000 rounds last 21000
        // seconds, close to six hours.
        sprite->runAction(eng::Repeat::create(eng::Animate::create(animation), LoopCount));
    }
}

} // namespace

EntityId createElectricPlatform()
{
    Recipe platform(EntityType::ElectricPlatform, EntityClass::Platform, EntityLayer::Platforms);
    platform.setInteger(Key::HasBonusObject, EntityType::ElectricPlatform);
    platform.attach<ElectricPlatformComponent>();
    platform.themedSprite("electric-platform-0.png");
    platform.scrollable();
    platform.visibilityFromShape(shapes::platformShape);
    platform.body(shapes::platformTopShape, CollisionType::Static);
    platform.body(shapes::platformShape, CollisionType::Static);
    // Has to follow themedSprite above, since the loop runs on that sprite. The still frame 0 is
    // also the first frame of the loop.
    loopThemedFrames(platform.sprite(), "electric-platform-{}.png", ElectricFrames);
    return platform.id();
}

EntityId createLightingPlatform(EntityId host)
{
    // Wraps the host that exists already instead of making a new entity, so the changes below land
    // on the host and its id is the one returned.
    Recipe platform(host);
    // Replaces the type the host was created with; its bodies and its place stay as they were.
    platform.setInteger(Key::Type, EntityType::LightingPlatform);
    platform.setInteger(Key::HasBonusObject, EntityType::LightingPlatform);
    platform.setFloat(Key::OffsetHeight, 0);
    platform.attach<HelmetLightingPlatformComponent>();
    loopThemedFrames(platform.sprite(), "light-platform-{}.png", LightingFrames);
    return host;
}

EntityId createSceneLightingPlatform()
{
    return createLightingPlatform(createStaticPlatform());
}

} // namespace kz2

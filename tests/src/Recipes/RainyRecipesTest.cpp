/*
 * Checks that rainy platforms are the plain platforms with small, exact differences: a puddle or
 * mud component in place of the landing dust, another picture or an extra splash sprite. Expected
 * component lists are derived from a freshly built plain platform instead of being written out, so
 * they follow changes to the plain recipe. Where a recipe draws at random, the shared engine is
 * seeded first, which makes each run repeat the same looks and directions.
 */
#include "Recipes/RainyRecipes.h"

#include "Base/Random.h"
#include "Components/Platforms/LandingEffects.h"
#include "Components/Platforms/MovingPlatforms.h"
#include "Components/Platforms/MuddyPlatform.h"
#include "Components/Platforms/WaterSurfaces.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/PlatformRecipes.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/SpriteComponent.h"

#include "../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace kz2 {
namespace {

using test::RecipeTest;

eng::Sprite* spriteOf(EntityId id)
{
    const auto* sprite = Entity::getComponent<SpriteComponent>(id);
    // Null for an entity without a sprite component, which shownFrame() turns into an empty name;
    // a prefix check then fails with a readable message and does not crash.
    return sprite ? sprite->getSprite() : nullptr;
}

std::string shownFrame(EntityId id)
{
    const eng::Sprite* sprite = spriteOf(id);
    return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : std::string();
}

// The components of the plain platform it starts from, the dust traded for the wet surface.
std::vector<std::uint32_t> wetTypes(std::vector<std::uint32_t> plain, std::uint32_t wet)
{
    // Works on its own copy and keeps the order of what remains: sprite, dust, physics with a
    // puddle becomes sprite, physics, puddle. The wet component is expected at the very end, so a
    // recipe that adds it earlier fails the comparison.
    std::erase(plain, PlayerJumpContactDustComponent::TypeId);
    plain.push_back(wet);
    return plain;
}

// One registry name with the function that builds its plain counterpart. The flag ownJumpSound
// also marks the mud rows, which are the ones expected to show three looks.
struct WetRow {
    const char* name;
    EntityId (*plain)();
    std::int32_t type;
    std::uint32_t wet;
    const char* frames; // the look, or the first of the three mud looks
    bool ownJumpSound;
};

// The row's function pointer takes no arguments, so the speed has to be bound in a function of its
// own.
EntityId movingAtWetSpeed()
{
    return createMovingPlatform(2);
}

TEST_F(RecipeTest, WetPlatformsArePlainPlatformsWithTheirPuddleOrMudInPlaceOfTheDust)
{
    const WetRow rows[] = {
        {"Puddle", createStaticPlatform, EntityType::StaticPlatform, PuddleSplashComponent::TypeId,
            "original/platforms/static-puddle-platform.png", false},
        {"PuddleRain", createStaticPlatform, EntityType::StaticPlatform, PuddleSplashComponent::TypeId,
            "original/platforms/static-puddle-platform.png", false},
        {"MPuddle", movingAtWetSpeed, EntityType::MovingPlatform, PuddleSplashComponent::TypeId,
            "original/platforms/moving-puddle-platform.png", false},
        {"MPuddleRain", movingAtWetSpeed, EntityType::MovingPlatform, PuddleSplashComponent::TypeId,
            "original/platforms/moving-puddle-platform.png", false},
        {"MudRain", createStaticPlatform, EntityType::StaticPlatform, MuddyPlatformComponent::TypeId,
            "original/platforms/static-mud-platform-", true},
        {"MMudRain", movingAtWetSpeed, EntityType::MovingPlatform, MuddyPlatformComponent::TypeId,
            "original/platforms/moving-mud-platform-", true},
    };
    for (const WetRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Worked out once per row, before any seeding, since the component list must be the same
        // whatever the seed.
        const std::vector<std::uint32_t> expected = wetTypes(componentTypes(row.plain()), row.wet);
        std::set<std::string> looks;
        // The seeds are fixed, so the 24 builds give the same looks on each run; for mud they have
        // to bring up all three pictures between them, for puddles just one.
        for (std::uint32_t seed = 1; seed <= 24; ++seed) {
            eng::seedRandomEngine(seed);
            const EntityId platform = EntityFactory::createObject(std::string_view(row.name));
            ASSERT_TRUE(platform.isSet());
            EXPECT_EQ(Entity::getIntegerProperty(platform, Key::Type), row.type);
            EXPECT_EQ(Entity::getIntegerProperty(platform, Key::Class), EntityClass::Platform);
            EXPECT_EQ(Entity::getIntegerProperty(platform, Key::Layer), EntityLayer::Platforms);
            EXPECT_EQ(componentTypes(platform), expected);
            EXPECT_EQ(Entity::getBoolProperty(platform, Key::HasOwnJumpAudio), row.ownJumpSound)
                << "the mud squelches in place of the hero's jump sound";
            const std::string frame = shownFrame(platform);
            EXPECT_TRUE(frame.starts_with(row.frames)) << frame;
            looks.insert(frame);
        }
        EXPECT_EQ(looks.size(), row.ownJumpSound ? 3u : 1u) << "mud shows one of three looks at random";
    }
    // The streamed front() is evaluated only when the expectation fails, so an empty list is never
    // asked for its first element.
    EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(RecipeTest, TheLoopingPuddleWrapsRoundEitherWayByADrawOfTheSharedEngine)
{
    bool seen[2] {};
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        eng::seedRandomEngine(seed);
        // Built just for the random draws it uses up. The engine then stands where the looping
        // recipe is expected to make its own draw, so the next number foretells the direction. A
        // further draw added to one of the two recipes before that point would break the forecast.
        createMovingPuddlePlatform();
        const bool right = eng::randomInt(0, 100) < 50;
        seen[right ? 1 : 0] = true;
        eng::seedRandomEngine(seed);
        const EntityId platform = createMovingLoopPuddlePlatformWithDefaultSpeed();
        EXPECT_EQ(Entity::getIntegerProperty(platform, Key::Type), EntityType::MovingLoopPlatform);
        const auto* motion = Entity::getComponent<MovingPlatformBehaviorComponent>(platform);
        ASSERT_NE(motion, nullptr);
        EXPECT_EQ(motion->_moveMode, static_cast<std::int32_t>(SlideMode::Loop));
        // The same seed replays the same draw: 49 gives a speed of 2, 50 gives -2. The sign
        // carries the direction.
        EXPECT_EQ(motion->getMovingSpeed(), right ? 2.0f : -2.0f) << seed;
        EXPECT_NE(Entity::getComponent<PuddleSplashComponent>(platform), nullptr);
    }
    // If the seeds happened to give one direction throughout, the loop would leave the other
    // untested.
    EXPECT_TRUE(seen[0] && seen[1]) << "the seeds cover both ways";
}

TEST_F(RecipeTest, TheSplashedMudPlatformCarriesItsSplashAndIsAPlainPlatformWithoutIt)
{
    const std::vector<std::uint32_t> plain = componentTypes(createStaticPlatform());
    const EntityId splashed = EntityFactory::createObject(std::string_view("MudRainSpl"));
    // Compared with the plain list as it is, not with wetTypes(): this platform keeps the dust and
    // has no mud component.
    EXPECT_EQ(componentTypes(splashed), plain) << "the splash is only a picture";
    EXPECT_TRUE(shownFrame(splashed).starts_with("original/platforms/static-mud-platform-"));
    // Fatal, as front() on the next line needs a child to exist.
    ASSERT_EQ(spriteOf(splashed)->getChildrenCount(), 1u);
    const eng::Node* splash = spriteOf(splashed)->getChildren().front();
    EXPECT_EQ(splash->getPosition(), (eng::Vec2 {61, 47}));
    EXPECT_EQ(splash->getAnchorPoint(), (eng::Vec2 {0.5f, 0.5f}));

    // A world without the splash's frame: the same platform, and nothing to report.
    constexpr const char* SplashFrame = "original/platforms/mud-puddle-splash-static.png";
    auto* cache = eng::SpriteFrameCache::getInstance();
    // The reference keeps the frame alive while it is out of the cache, so that the same object
    // can be put back below.
    const eng::RefPtr<eng::SpriteFrame> kept(cache->findSpriteFrame(SplashFrame));
    cache->removeSpriteFrameByName(SplashFrame);
    // Emptied here so that the last check sees just what the build without the frame reports.
    reports.clear();
    const EntityId bare = createStaticMudPlatformWithSplash();
    // Put back straight after the build and ahead of the checks, because the cache is shared with
    // the tests that follow.
    cache->addSpriteFrame(kept.get(), SplashFrame);
    EXPECT_EQ(componentTypes(bare), plain);
    EXPECT_EQ(spriteOf(bare)->getChildrenCount(), 0u);
    EXPECT_TRUE(reports.empty());
}

} // namespace
} // namespace kz2

/*
 * Builds loose rocks and lays them on static platforms, with looks, places and falls drawn at
 * random. A rock carries its fall settings from birth, and the platform carries the component that
 * sets its children falling on contact, so the two are set up as a pair. The plain platform may
 * stay empty, while the crumbling kind holds at least one rock. The rows at the end also register
 * creators taken from the other recipe headers.
 */
#include "Recipes/ClimberRecipes.h"

#include "Base/Random.h"
#include "Components/Platforms/FallBehavior.h"
#include "Components/Platforms/MountainPlatforms.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Core/Entity.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/EntityFactory.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Recipes/MountainRecipes.h"
#include "Recipes/SkyhookRecipes.h"
#include "Render/Sprite.h"
#include "Resources/ThemedFrames.h"

#include <fmt/format.h>

#include <cstdlib>

namespace kz2 {
namespace {

constexpr int RockLooks = 11;
constexpr float RockVisibilityOffset = 17.0f; // points
// A shaken rock drops at 0.4 to 0.6 points a frame squared and spins up to 9 degrees a frame
// either way, after a delay below a sixth of a second.
constexpr float RockFall = -0.4f;
constexpr float RockFallSpread = -0.20000002f;
constexpr float RockSpin = 9.0f;
constexpr float RockDelayDivisor = 6.0f; // seconds: a unit draw divided by it
constexpr float CRandRange = 2147483648.0f; // the C library's draws lie below 2^31
constexpr float StonesFallChance = 0.7f;
constexpr float CrumbleFallChance = 0.8f;
constexpr int MaxStones = 2;
constexpr int MaxRocks = 2;
constexpr int FirstRockX = 20; // points from the platform's left end
constexpr int RocksSpan = 100; // points shared out among the rocks
constexpr int RockGap = 20; // points between neighbouring rocks
constexpr int RockJitter = 10; // points of random shift to the right, at least 1
constexpr float StoneY = 36.0f; // points in the platform's sprite: on its top
constexpr int LowestRockY = 18, HighestRockY = 36;
constexpr eng::Vec2 CrumblePlace {60, 18};
constexpr const char* CrumbleFrame = "platforms/crumble-{}.png";

EntityId randomRock()
{
    // Looks run from rock-1 to rock-11, both ends included.
    return createRock(fmt::format("rocks/rock-{}.png", eng::randomInt(1, RockLooks)).c_str());
}

void layRock(EntityId host, EntityId rock, eng::Vec2 at)
{
    createComponent<PlatformChildObjectBehaviorComponent>(rock);
    placeOnHostSprite(host, rock, at);
}

// The count must not be zero, since it divides the span. One rock starts at 20 to 100 points, two
// at 20 to 50, which leaves room for the second.
int firstRockX(int rocks)
{
    return eng::randomInt(FirstRockX, RocksSpan / rocks);
}

} // namespace

EntityId createRock(const char* frameName)
{
    Recipe rock(EntityType::Rock, EntityClass::SceneObject, EntityLayer::Platforms);
    rock.themedSprite(frameName);
    rock.visibility(RockVisibilityOffset);
    auto* fall = rock.attach<FallBehaviorComponent>();
    // Both draws are taken into variables first, so the fall uses the earlier one; inside the
    // call, the order of evaluation would be open. Draws of 0.5 and 0.75 give a fall of -0.5 and a
    // spin of 4.5 degrees.
    const float fallDraw = eng::randomReal(0.0f, 1.0f);
    const float spinDraw = eng::randomReal(0.0f, 1.0f);
    fall->configure(RockFall + RockFallSpread * fallDraw, 0.0f, -RockSpin + 2.0f * RockSpin * spinDraw);
    fall->setFallDelay(static_cast<float>(std::rand()) / CRandRange / RockDelayDivisor);
    return rock.id();
}

EntityId createMountainStaticPlatformWithRocks()
{
    const EntityId platform = createStaticPlatform();
    createComponent<MakeChildrenFallOnContactComponent>(platform)->setFallProbability(StonesFallChance);
    const int stones = eng::randomInt(0, MaxStones);
    // An empty platform leaves here, before firstRockX would divide by zero.
    if (stones == 0) {
        return platform;
    }
    int x = firstRockX(stones);
    // The shift is added for the one rock and not carried on in x: from a start of 50 with shifts
    // 10 and 1, the rocks lie at 60 and 71, so neighbours are 11 to 29 points apart.
    for (int i = 0; i < stones; ++i, x += RockGap) {
        const EntityId rock = randomRock();
        const int shift = eng::randomInt(1, RockJitter);
        layRock(platform, rock, {static_cast<float>(x + shift), StoneY});
    }
    return platform;
}

EntityId createCrumblePlatformWithRocks(EntityId host)
{
    createComponent<MakeChildrenFallOnContactComponent>(host)->setFallProbability(CrumbleFallChance);
    const int rocks = eng::randomInt(1, MaxRocks);
    int x = firstRockX(rocks);
    if (eng::Sprite* sprite = entitySprite(host)) {
        const auto frames = themedFrameSeries(CrumbleFrame, {1});
        // Without the frame the host keeps its old picture, and it is still moved to the crumble
        // place.
        if (!frames.empty()) {
            sprite->setSpriteFrame(frames.front());
        }
        sprite->setPosition(CrumblePlace);
    }
    // The same draw settles the rock count and the crumbling: with one rock the host gets no
    // crumble component.
    if (rocks == MaxRocks) {
        createComponent<CrumblePlatformBehaviorComponent>(host);
    }
    for (int i = 0; i < rocks; ++i, x += RockGap) {
        const EntityId rock = randomRock();
        const int shift = eng::randomInt(1, RockJitter);
        const int y = eng::randomInt(LowestRockY, HighestRockY);
        layRock(host, rock, {static_cast<float>(x + shift), static_cast<float>(y)});
    }
    return host;
}

EntityId createMountainCrumbleStaticPlatformWithRocks()
{
    return createCrumblePlatformWithRocks(createStaticPlatform());
}

void addClimberRows()
{
    EntityFactory::addEntryToMap(
        "stones", "climber/platforms/static-platform-2.png", createMountainStaticPlatformWithRocks);
    EntityFactory::addEntryToMap(
        "rocks", "climber/platforms/crumble-1.png", createMountainCrumbleStaticPlatformWithRocks);
    EntityFactory::addEntryToMap(
        "skyhook", "climber/skyhook2/backpack.png", createStaticPlatformWithSkyhookBonusObject);
    EntityFactory::addEntryToMap(
        "stompR", "climber/stomping-rock-monster/rock-1.png", createStompingRockMonsterOnStaticPlatform);
    EntityFactory::addEntryToMap("monstR", "climber/monster-rock1.png", createRightStickWithMonsterRock);
}

} // namespace kz2

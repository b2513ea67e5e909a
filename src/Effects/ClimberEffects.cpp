/*
 * Swaps requested objects for mountain ones: createObject matches a name hash and applyBonusObject
 * matches a bonus type. The platform helpers then roll dice for rocks, crumbling and look. An
 * invalid id means this theme has no replacement for the request.
 */
#include "Effects/ClimberEffects.h"

#include "Base/Random.h"
#include "Components/Boosters/Skyhook.h"
#include "Core/Entity.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Effects/ThemeSteps.h"
#include "Factory/PlatformRecipes.h"
#include "Recipes/ClimberRecipes.h"
#include "Recipes/SkyhookRecipes.h"
#include "Utils/Hash.h"

#include <fmt/format.h>

#include <random>

namespace kz2 {
namespace {

constexpr std::uint64_t StaticName = constexpr_sdbm("static");
constexpr std::uint64_t MovingName = constexpr_sdbm("moving");
constexpr const char* MovingOtherLook = "platforms/moving-platform-2.png";
constexpr const char* StaticOtherLook = "platforms/static-platform-{}.png";
constexpr int FirstOtherStaticLook = 2, LastOtherStaticLook = 3;

float unitDraw()
{
    return eng::randomReal(0.0f, 1.0f);
}

double unitDoubleDraw()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(eng::randomEngine());
}

} // namespace

EntityId ClimberEffects::createObject(std::uint64_t nameHash)
{
    switch (nameHash) {
    case MovingName:
        return substituteMoving();
    case StaticName:
        return substituteStatic();
    default:
        return EntityId::invalid();
    }
}

EntityId ClimberEffects::applyBonusObject(std::uint64_t bonusType, EntityId host)
{
    if (bonusType != static_cast<std::uint64_t>(EntityType::PropellerHat)) {
        return EntityId::invalid();
    }
    const EntityId pickUp = createSkyhookBonusObject(host);
    // The strategy is set only when the pick-up really carries the component, so a recipe without
    // one is passed back as it came.
    if (auto* bonus = Entity::getComponent<SkyhookBonusComponent>(pickUp)) {
        bonus->setStrategy(SkyhookBonusComponent::TopMostPlatform);
    }
    return pickUp;
}

EntityId ClimberEffects::substituteMoving()
{
    const EntityId platform = createMovingPlatformWithDefaultSpeed();
    // The draw spans two units, so values from -1 up to 0.2 cover 1.2 of 2: about 60 of 100 moving
    // platforms change look.
    if (eng::randomReal(-1.0f, 1.0f) < MovingOtherLookBelow) {
        showThemedFrame(platform, MovingOtherLook);
    }
    return platform;
}

EntityId ClimberEffects::substituteStatic()
{
    // Crumbling ledges return here and never reach the later draws. Of 100 platforms about 20
    // crumble, 40 get rocks and 40 stay plain; about 16 of those 80 then change look.
    if (unitDraw() < CrumbleChance) {
        return createMountainCrumbleStaticPlatformWithRocks();
    }
    const EntityId platform
        = unitDoubleDraw() < RocksChance ? createMountainStaticPlatformWithRocks() : createStaticPlatform();
    if (unitDraw() < OtherLookChance) {
        const int look = eng::randomInt(FirstOtherStaticLook, LastOtherStaticLook);
        showThemedFrame(platform, fmt::format(fmt::runtime(StaticOtherLook), look).c_str());
    }
    return platform;
}

} // namespace kz2

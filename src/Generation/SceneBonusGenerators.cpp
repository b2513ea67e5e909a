/*
 * Places springs, trampolines, boosters and shields on the top platform, in two variants that
 * share the helpers in the anonymous namespace. A booster is due once its mark is reached; placing
 * it moves the mark on and pushes it clear of the other booster's. SceneBonusGenerator compares
 * fixed marks with Globals::MainScreenUpOffset, while SceneBonusClassicGenerator holds distances
 * that moveWithOffset changes and that are due at zero or below. Messages switch kinds on and off
 * and count started jetpacks. Both constructors run reset, so the first marks are drawn before any
 * request.
 */
#include "Generation/SceneBonusGenerators.h"

#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Generation/ClassicWorldGenerator.h"
#include "Generation/GeneratorValuesManager.h"

#include <cmath>
#include <random>

namespace kz2 {
namespace {

// Both ends can come up, so a roll has 101 outcomes: a test for at least 91 passes for 10 of them.
constexpr int PercentRollMax = 100;
constexpr float HeightScale = 2.0f; // marks are drawn in half-scale and kept in points
constexpr float FirstPropellerFrom = 1000.0f, FirstPropellerTo = 3000.0f; // half-scale
constexpr float FirstJetpackTo = 12000.0f; // half-scale
constexpr float FirstTrampolineFrom = 300.0f, FirstTrampolineTo = 1000.0f; // half-scale
constexpr float NextBoosterFrom = 10000.0f, NextBoosterTo = 20000.0f; // half-scale
constexpr float NextTrampolineFrom = 1000.0f, NextTrampolineTo = 2000.0f; // half-scale
constexpr float JetpackClearance = 4000.0f; // points above the hat's mark
constexpr float PropellerClearance = 7600.0f; // points above the jetpack's mark
constexpr float TrampolineClearance = 1600.0f; // points from either booster's mark
constexpr int MaxJetpacksARun = 2; // started jetpacks after which no more are placed, less one
constexpr float ShieldsFrom = 3000.0f; // points
constexpr int ShieldChanceBase = 70; // percent
constexpr float ShieldChanceFall = 333.0f; // points per percent
constexpr int ShieldChanceFloor = 10; // percent
constexpr int ClassicSpringRoll = 91; // rolls from this up place something
constexpr float ClassicSpringsFrom = 1200.0f; // points
constexpr int ClassicTrampolineRoll = 81;

int percentRoll()
{
    return std::uniform_int_distribution<int>(0, PercentRollMax)(Globals::Randomizer);
}

// Keeps one booster's next mark clear of the other's: a mark that lands less than `clearance`
// above `other` moves up by it.
float pushedClear(float mark, float other, float clearance)
{
    // The strict test leaves a mark equal to or below `other` where it is. The push is counted
    // from the mark itself, so the result lies more than `clearance` above `other`: with other
    // 4000 and clearance 4000, a mark of 5000 becomes 9000.
    return other < mark && mark < other + clearance ? mark + clearance : mark;
}

// The top platform if it can carry a bonus, else the invalid id. A warp platform is refused only
// when `refuseWarp` asks for it.
EntityId validHost(const Scene& scene, bool refuseWarp)
{
    const EntityId top = SceneEntityGenerator::getTopPlatform(scene);
    const auto type = Entity::getIntegerProperty(top, Key::Type);
    if (!top.isSet() || type == EntityType::BrokenPlatform || (refuseWarp && type == EntityType::WarpPlatform)
        || Entity::getIntegerProperty(top, Key::HasBonusObject) != 0) {
        return EntityId::invalid();
    }
    return top;
}

// A message without an integer reads as 0, which as a mask has no bits set and so changes no
// switch.
std::int32_t messageInt(Message& message)
{
    const auto* number = message.as<MsgWithInt>();
    return number == nullptr ? 0 : number->value;
}

// Only kinds whose bit is set in the mask change; the others keep their state, so enabling one
// kind doesn't disable the rest. The shield bit is left to the caller, as only one of the two
// generators has shields.
void applyMask(std::int32_t mask, bool enable, bool& jetpacks, bool& propellerHats, bool& trampolines)
{
    if ((mask & PowerUpBit::Jetpack) != 0) {
        jetpacks = enable;
    }
    if ((mask & PowerUpBit::PropellerHat) != 0) {
        propellerHats = enable;
    }
    if ((mask & PowerUpBit::Trampoline) != 0) {
        trampolines = enable;
    }
}

} // namespace

// Falls by one percent for each full 333 points, as the quotient is truncated: 61 just above 3000,
// 40 at 9990, and 10 from 19980 up.
int shieldChanceLimit(float height)
{
    if (height <= ShieldsFrom) {
        return 0;
    }
    return std::max(ShieldChanceBase - static_cast<int>(height / ShieldChanceFall), ShieldChanceFloor);
}

SceneBonusGenerator::SceneBonusGenerator()
{
    disabled = false;
    SceneBonusGenerator::reset();
}

// The hat's mark must be drawn first: it is the lower bound of the jetpack's draw and the point
// the jetpack is then pushed clear of. A hat at 3000 and a jetpack draw of 3200 give 6400, which
// is inside the 4000 points of clearance, so the jetpack's mark ends at 10400. The enable switches
// outlast a reset.
void SceneBonusGenerator::reset()
{
    propellerHatHeight = HeightScale * randomReal(FirstPropellerFrom, FirstPropellerTo);
    jetpackHeight = HeightScale * randomReal(propellerHatHeight, FirstJetpackTo);
    trampolineHeight = HeightScale * randomReal(FirstTrampolineFrom, FirstTrampolineTo);
    jetpackHeight = pushedClear(jetpackHeight, propellerHatHeight, JetpackClearance);
    jetpacksStarted = 0;
}

EntityId SceneBonusGenerator::getValidTopObject(const Scene& scene) const
{
    return validHost(scene, false);
}

void SceneBonusGenerator::handleMessage(Message& message)
{
    if (message.id == Msg_Disable_Bonuses || message.id == Msg_Enable_Bonuses) {
        const auto mask = messageInt(message);
        const bool enable = message.id == Msg_Enable_Bonuses;
        applyMask(mask, enable, jetpacksEnabled, propellerHatsEnabled, trampolinesEnabled);
        if ((mask & PowerUpBit::Shield) != 0) {
            shieldsEnabled = enable;
        }
    } else if (message.id == Msg_Booster_Started && messageInt(message) == EntityType::Jetpack) {
        // Counts jetpacks that were started, not placed, so a pick-up left behind doesn't use up
        // the allowance.
        ++jetpacksStarted;
    }
}

EntityId SceneBonusGenerator::generateRandomObject(std::int32_t type, Scene& scene, bool /*springsOnly*/)
{
    const float height = Globals::MainScreenUpOffset;
    switch (type) {
    case DesiredObjectType::Spring: {
        const EntityId host = getValidTopObject(scene);
        return host.isSet() ? createDefaultBonus(EntityType::Spring, host) : EntityId::invalid();
    }
    case DesiredObjectType::Trampoline:
        return trampoline(scene, height);
    case DesiredObjectType::Jetpack:
        return jetpack(scene, height);
    case DesiredObjectType::PropellerHat:
        return propellerHat(scene, height);
    case DesiredObjectType::Shield:
        return shield(scene, height);
    default:
        return EntityId::invalid();
    }
}

EntityId SceneBonusGenerator::trampoline(const Scene& scene, float height)
{
    // The current height must have reached the trampoline's mark and lie more than 1600 points
    // from both booster marks, on either side. With a jetpack mark at 10000, no trampoline appears
    // from 8400 to 11600.
    if (!trampolinesEnabled || std::abs(jetpackHeight - height) <= TrampolineClearance
        || std::abs(propellerHatHeight - height) <= TrampolineClearance || trampolineHeight > height) {
        return EntityId::invalid();
    }
    const EntityId host = getValidTopObject(scene);
    if (Entity::getIntegerProperty(host, Key::Type) != EntityType::StaticPlatform) {
        return EntityId::invalid();
    }
    const EntityId made = createDefaultBonus(EntityType::Trampoline, host);
    // Counted from the old mark, not from the current height: a mark of 1500 moves to between 3500
    // and 5500, so after a late placement at 5000 the next one can already be due.
    trampolineHeight += HeightScale * randomReal(NextTrampolineFrom, NextTrampolineTo);
    return made;
}

EntityId SceneBonusGenerator::jetpack(const Scene& scene, float height)
{
    const EntityId host = getValidTopObject(scene);
    // The count is compared with `>`, so jetpacks are still placed after 0, 1 or 2 starts; the
    // third start stops them until reset clears the count.
    if (!jetpacksEnabled || jetpacksStarted > MaxJetpacksARun || jetpackHeight > height || !host.isSet()) {
        return EntityId::invalid();
    }
    const EntityId made = createDefaultBonus(EntityType::Jetpack, host);
    jetpackHeight += HeightScale * randomReal(NextBoosterFrom, NextBoosterTo);
    jetpackHeight = pushedClear(jetpackHeight, propellerHatHeight, JetpackClearance);
    return made;
}

EntityId SceneBonusGenerator::propellerHat(const Scene& scene, float height)
{
    const EntityId host = getValidTopObject(scene);
    if (!propellerHatsEnabled || propellerHatHeight > height || !host.isSet()) {
        return EntityId::invalid();
    }
    const EntityId made = createDefaultBonus(EntityType::PropellerHat, host);
    propellerHatHeight += HeightScale * randomReal(NextBoosterFrom, NextBoosterTo);
    // A hat keeps 7600 points above a jetpack's mark, where a jetpack needs only 4000 above a
    // hat's.
    propellerHatHeight = pushedClear(propellerHatHeight, jetpackHeight, PropellerClearance);
    return made;
}

EntityId SceneBonusGenerator::shield(const Scene& scene, float height)
{
    if (!shieldsEnabled || height <= ShieldsFrom) {
        return EntityId::invalid();
    }
    // Shields have no mark; each request above the starting height rolls anew. At 9990 the limit
    // is 40, so rolls 0 to 39 pass.
    const int roll = percentRoll();
    const EntityId host = getValidTopObject(scene);
    if (roll >= shieldChanceLimit(height) || !host.isSet()) {
        return EntityId::invalid();
    }
    return createDefaultBonus(EntityType::ShieldBonus, host);
}

SceneBonusClassicGenerator::SceneBonusClassicGenerator()
{
    SceneBonusClassicGenerator::reset();
}

void SceneBonusClassicGenerator::reset()
{
    // Tuning is read again at each reset, so changed values take effect from the next one.
    auto& values = GeneratorValuesManager::getInstance();
    tuning.minStartPropeller = values.getValueForKey("minStartOffsetForNextPropeller");
    tuning.maxStartPropeller = values.getValueForKey("maxStartOffsetForNextPropeller");
    tuning.minPropeller = values.getValueForKey("minOffsetForNextPropeller");
    tuning.maxPropeller = values.getValueForKey("maxOffsetForNextPropeller");
    tuning.maxStartJetpack = values.getValueForKey("maxStartOffsetForNextJetpack");
    tuning.minJetpack = values.getValueForKey("minOffsetForNextJetpack");
    tuning.maxJetpack = values.getValueForKey("maxOffsetForNextJetpack");
    tuning.deltaJetpack = values.getValueForKey("deltaOffsetForNextJetpack");
    tuning.deltaPropeller = values.getValueForKey("deltaOffsetForNextPropeller");

    propellerHatDistance = HeightScale * randomReal(tuning.minStartPropeller, tuning.maxStartPropeller);
    jetpackDistance = HeightScale * randomReal(propellerHatDistance, tuning.maxStartJetpack);
    jetpackDistance = pushedClear(jetpackDistance, propellerHatDistance, HeightScale * tuning.deltaJetpack);
    jetpacksStarted = 0;
    propellerHatsEnabled = true;
    jetpacksEnabled = true;
}

EntityId SceneBonusClassicGenerator::getValidTopObject(const Scene& scene) const
{
    return validHost(scene, true);
}

void SceneBonusClassicGenerator::handleMessage(Message& message)
{
    if (message.id == Msg_Generation_State) {
        sceneDue = messageInt(message) == ClassicWorldGenerator::SceneDesired;
    } else if (message.id == Msg_Disable_Bonuses || message.id == Msg_Enable_Bonuses) {
        applyMask(messageInt(message), message.id == Msg_Enable_Bonuses, jetpacksEnabled,
            propellerHatsEnabled, trampolinesEnabled);
    } else if (message.id == Msg_Booster_Started && messageInt(message) == EntityType::Jetpack) {
        ++jetpacksStarted;
    }
}

// The distances count down, so a negative offset brings a booster nearer: -100 lowers both by 50.
// They may run below zero, and a booster that can't be placed yet stays due.
void SceneBonusClassicGenerator::moveWithOffset(float offset)
{
    propellerHatDistance += offset / HeightScale;
    jetpackDistance += offset / HeightScale;
}

EntityId SceneBonusClassicGenerator::generateRandomObject(std::int32_t type, Scene& scene, bool springsOnly)
{
    if (type != DesiredObjectType::ClassicBonus) {
        return EntityId::invalid();
    }
    const EntityId host = getValidTopObject(scene);
    if (!host.isSet() || Entity::getFloatProperty(host, Key::OffsetHeight) > 0.0f) {
        return EntityId::invalid();
    }
    // The order sets the priority. When both boosters are due the jetpack goes first, and the hat
    // keeps its distance at or below zero and can follow on a later request.
    if (jetpacksEnabled && jetpacksStarted <= MaxJetpacksARun && jetpackDistance <= 0.0f && !springsOnly) {
        const EntityId made = createDefaultBonus(EntityType::Jetpack, host);
        jetpackDistance += HeightScale * randomReal(tuning.minJetpack, tuning.maxJetpack);
        jetpackDistance
            = pushedClear(jetpackDistance, propellerHatDistance, HeightScale * tuning.deltaJetpack);
        return made;
    }
    if (propellerHatsEnabled && propellerHatDistance <= 0.0f && !springsOnly) {
        const EntityId made = createDefaultBonus(EntityType::PropellerHat, host);
        propellerHatDistance += HeightScale * randomReal(tuning.minPropeller, tuning.maxPropeller);
        propellerHatDistance
            = pushedClear(propellerHatDistance, jetpackDistance, HeightScale * tuning.deltaPropeller);
        return made;
    }
    const auto scenes = Globals::_properties.find(Key::ScenesEnabled);
    // A due scene holds back springs and trampolines only, as the boosters have been dealt with
    // above. A missing ScenesEnabled property counts as off.
    if (sceneDue && scenes != Globals::_properties.end() && scenes->second.asFloat() != 0.0f) {
        return EntityId::invalid();
    }
    return springOrTrampoline(host, Globals::MainScreenUpOffset, springsOnly);
}

// Two rolls in turn: the first must reach 91 for anything to appear, the second 81 to make it a
// trampoline. A 95 followed by an 85 can give a trampoline, a 95 followed by a 40 gives a spring,
// and a 50 gives nothing. With trampolines disabled the second roll isn't made.
EntityId SceneBonusClassicGenerator::springOrTrampoline(EntityId host, float height, bool springsOnly)
{
    if (percentRoll() < ClassicSpringRoll || height <= ClassicSpringsFrom) {
        return EntityId::invalid();
    }
    if (trampolinesEnabled) {
        const int roll = percentRoll();
        if (roll >= ClassicTrampolineRoll && std::abs(jetpackDistance - height) > TrampolineClearance
            && std::abs(propellerHatDistance - height) > TrampolineClearance
            && Entity::getIntegerProperty(host, Key::Type) == EntityType::StaticPlatform && !springsOnly) {
            return createDefaultBonus(EntityType::Trampoline, host);
        }
    }
    // Also reached when a trampoline was rolled but one of its other conditions failed.
    return createDefaultBonus(EntityType::Spring, host);
}

} // namespace kz2

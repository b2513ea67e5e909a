/*
 * Puts chasing stars, gems and letters on the top platform once the world has climbed to the
 * generator's nextHeight. Gems and letters share placeRidingItem, which checks height and host,
 * has the item built, fastens it to the host and sets the next mark; stars go through similar
 * steps on their own. The items come from the functions in sceneObjectMakers(), which are tested
 * before use as they may be unset. A host's HasBonusObject property guards against a second item,
 * and a failed attempt leaves nextHeight alone, so a later request tries again.
 */
#include "Generation/SceneCollectibleGenerators.h"

#include "Components/Boosters/SceneCollectibles.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/ScrollableComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Generation/CollectibleDraw.h"

#include <random>

namespace kz2 {
namespace {

constexpr float FirstStar = 1000.0f, StarEvery = 1000.0f; // points of world height
constexpr float FirstGem = 2000.0f, GemEvery = 200.0f;
constexpr int PercentRollMax = 100;
constexpr float FirstLetter = 3000.0f, LetterEvery = 2000.0f;
constexpr eng::Vec2 GemOnHost {60.0f, 70.0f}; // points in the host's node
constexpr eng::Vec2 LetterOnHost {60.0f, 64.0f};
// Letter kinds by a percent roll and the letter's hiding chance (percent).
constexpr std::int32_t PlainRollsTo = 19, HidingRollsTo = 64;
constexpr std::int32_t MovingPlainFrom = 20, MovingPlainTo = 69;
constexpr std::int32_t HidingFrom = 40;
constexpr std::int32_t ChasingFrom = 31;

struct EscapeRow {
    std::int32_t fromChance; // percent
    std::int32_t fewest, most;
};
// Searched from the top and the first match wins, so the rows must stay in descending order of
// fromChance. A chance of 99 gives 150 to 200 escapes, 85 gives 4 to 7, 50 gives 2 to 3 and 10
// gives 1 to 2.
constexpr EscapeRow EscapeRows[] = {{99, 150, 200}, {70, 4, 7}, {50, 2, 3}, {0, 1, 2}};
constexpr float ItemOffsetHeight = 15.0f; // points the item adds above its host

// Percent from 0 to 100 inclusive.
std::int32_t percentRoll(DeterministicRandomHelper& random)
{
    return std::uniform_int_distribution<std::int32_t>(0, PercentRollMax)(random);
}

// A collectible rides on its host: placed in the host's node, a child entity of the host, scrolled
// with it, and the host marked as carrying it.
void rideOnHost(EntityId host, EntityId item, eng::Vec2 at, std::int32_t itemType)
{
    attachToHost(host, item, at, ItemOffsetHeight, false);
    // The host's node carries it now.
    Entity::removeComponent<ScrollableComponent>(item);
    // Later HasBonusObject tests refuse this host from here on, which needs itemType to be other
    // than zero.
    Entity::setIntegerProperty(host, Key::HasBonusObject, itemType);
}

// The entry that a roll falls on, drawn again while it is the previous pick, a few times at most.
template<class IsPrevious>
std::optional<std::size_t> drawAvoiding(
    const std::vector<float>& weights, IsPrevious isPrevious, DeterministicRandomHelper& random)
{
    std::optional<std::size_t> drawn;
    // The first draw plus up to MaxRedraws more. If the last one is the previous pick again it
    // stands, so a list with a single entry can still yield it. A roll that falls on no entry ends
    // the loop at once with an empty result.
    for (int draw = 0; draw <= MaxRedraws; ++draw) {
        drawn = entryForRoll(weights, percentRoll(random));
        if (!drawn || !isPrevious(*drawn)) {
            break;
        }
    }
    return drawn;
}

struct Ride {
    eng::Vec2 at; // points in the host's node
    std::int32_t itemType;
};

// What `make` builds for the newest free platform once the world has climbed to `mark`, riding on
// that platform; the mark then moves `every` points on.
template<class Make>
EntityId placeRidingItem(const Scene& scene, float& mark, float every, Ride ride, Make make)
{
    const float height = Globals::MainScreenUpOffset;
    const EntityId top = SceneEntityGenerator::getTopPlatform(scene);
    // These checks come before `make`, so no random draw is spent when the height or the host
    // rules an item out.
    if (mark > height || !top.isSet() || Entity::getIntegerProperty(top, Key::HasBonusObject) != 0) {
        return EntityId::invalid();
    }
    const EntityId item = make(top);
    if (item.isSet()) {
        rideOnHost(top, item, ride.at, ride.itemType);
        // Counted from the current height, not the old mark, so a late item doesn't cause a burst:
        // a gem due at 2000 but placed at 2350 sets the next mark to 2550. `mark` is the
        // generator's own nextHeight, passed by reference.
        mark = height + every;
    }
    return item;
}

bool isMoving(std::int32_t type)
{
    return type == EntityType::MovingPlatform || type == EntityType::MovingLoopPlatform;
}

} // namespace

SceneChasingObjectGenerator::SceneChasingObjectGenerator()
{
    SceneChasingObjectGenerator::reset();
}

void SceneChasingObjectGenerator::reset()
{
    nextHeight = FirstStar;
}

EntityId SceneChasingObjectGenerator::generateRandomObject(
    std::int32_t type, Scene& scene, bool /*springsOnly*/)
{
    const float height = Globals::MainScreenUpOffset;
    const EntityId top = getTopPlatform(scene);
    if (type != DesiredObjectType::ChasingObject || nextHeight > height || !top.isSet()) {
        return EntityId::invalid();
    }
    const auto& bag = Entity::getPropertyBag(top);
    if (Entity::getIntegerProperty(top, Key::HasBonusObject) != 0 || !bag.contains(Key::Type)) {
        return EntityId::invalid();
    }
    const std::int32_t hostType = Entity::getIntegerProperty(top, Key::Type);
    // A moving host is made static before the star is built on it; other kinds that aren't static
    // are refused.
    if (isMoving(hostType)) {
        transformMovingIntoStaticPlatform(top);
    } else if (hostType != EntityType::StaticPlatform) {
        return EntityId::invalid();
    }
    const auto& makers = sceneObjectMakers();
    const EntityId star = makers.chasingStar ? makers.chasingStar(top) : EntityId::invalid();
    if (star.isSet()) {
        // Stars bypass rideOnHost, so the host has to be marked here.
        Entity::setIntegerProperty(top, Key::HasBonusObject, EntityType::ChasingStar);
        nextHeight = height + StarEvery;
    }
    return star;
}

SceneGemsGenerator::SceneGemsGenerator()
{
    disabled = false;
    SceneGemsGenerator::reset();
}

// lastGemName is kept, so the first gem after a reset still tries not to repeat the last one
// before it.
void SceneGemsGenerator::reset()
{
    nextHeight = FirstGem;
}

EntityId SceneGemsGenerator::generateRandomObject(std::int32_t type, Scene& scene, bool /*springsOnly*/)
{
    if (type != DesiredObjectType::Gem) {
        return EntityId::invalid();
    }
    return placeRidingItem(
        scene, nextHeight, GemEvery, {GemOnHost, EntityType::SceneGem}, [this](EntityId top) {
            // An empty name means that nothing was drawn, and then no gem is placed.
            const GemDef def = randomizeGem();
            return def.name.empty() ? EntityId::invalid() : createGem(&def, top);
        });
}

GemDef SceneGemsGenerator::randomizeGem()
{
    const auto& makers = sceneObjectMakers();
    const std::vector<GemDef> defs = makers.wantedGems ? makers.wantedGems() : std::vector<GemDef> {};
    std::vector<float> weights;
    for (const GemDef& def : defs) {
        weights.push_back(def.weight);
    }
    const auto drawn = drawAvoiding(
        weights, [&](std::size_t i) { return defs[i].name == lastGemName; }, randomHelper);
    if (!drawn) {
        return {};
    }
    // Remembered at the draw, so a gem that createGem then refuses, as on a broken platform, still
    // counts as the previous one.
    lastGemName = defs[*drawn].name;
    return defs[*drawn];
}

EntityId SceneGemsGenerator::createGem(const GemDef* def, EntityId host)
{
    const auto& makers = sceneObjectMakers();
    if (Entity::getIntegerProperty(host, Key::Type) == EntityType::BrokenPlatform || !makers.sceneGem) {
        return EntityId::invalid();
    }
    const EntityId gem = makers.sceneGem();
    if (auto* behaviour = Entity::getComponent<SceneGemBehaviorComponent>(gem)) {
        behaviour->setName(def->name);
        behaviour->setFace(def->face);
    }
    return gem;
}

std::pair<std::int32_t, std::int32_t> letterEscapes(std::int32_t hideChance)
{
    for (const EscapeRow& row : EscapeRows) {
        if (hideChance >= row.fromChance) {
            return {row.fewest, row.most};
        }
    }
    // Reached only by a chance below 0, which takes the last row.
    const EscapeRow& last = EscapeRows[std::size(EscapeRows) - 1];
    return {last.fewest, last.most};
}

SceneLettersGenerator::SceneLettersGenerator()
{
    SceneLettersGenerator::reset();
}

void SceneLettersGenerator::reset()
{
    nextHeight = FirstLetter;
    // Read once per reset: a change to the property takes effect at the next one. A missing
    // property means no letters.
    const auto flag = Globals::_properties.find(Key::AutoLettersEnabled);
    autoLetters = flag != Globals::_properties.end() && flag->second.asInt() != 0;
}

EntityId SceneLettersGenerator::generateRandomObject(std::int32_t type, Scene& scene, bool /*springsOnly*/)
{
    if (type != DesiredObjectType::Letter || !autoLetters) {
        return EntityId::invalid();
    }
    return placeRidingItem(
        scene, nextHeight, LetterEvery, {LetterOnHost, EntityType::SceneLetter}, [this](EntityId top) {
            const WantedLetter def = randomizeLetter();
            return def.letter.empty() ? EntityId::invalid() : createLetter(&def, top);
        });
}

WantedLetter SceneLettersGenerator::randomizeLetter()
{
    const auto& makers = sceneObjectMakers();
    const std::vector<WantedLetter> defs
        = makers.wantedLetters ? makers.wantedLetters() : std::vector<WantedLetter> {};
    std::vector<float> weights;
    for (const WantedLetter& def : defs) {
        weights.push_back(static_cast<float>(def.weight));
    }
    const auto drawn = drawAvoiding(
        weights, [&](std::size_t i) { return defs[i].letter == lastLetter; }, randomHelper);
    if (!drawn) {
        return {};
    }
    lastLetter = defs[*drawn].letter;
    return defs[*drawn];
}

EntityId SceneLettersGenerator::createLetter(const WantedLetter* def, EntityId host)
{
    const std::int32_t chance = def->hideChance;
    const std::int32_t hostType = Entity::getIntegerProperty(host, Key::Type);
    if (hostType == EntityType::BrokenPlatform) {
        return EntityId::invalid();
    }
    // The roll proposes a kind, and the hiding chance and host decide whether it applies. With a
    // chance of 50, a roll of 10 gives a plain letter on a moving host, a roll of 30 a hiding one
    // and a roll of 80 a chasing one; a roll of 10 on a static host also ends in a chasing one.
    const std::int32_t roll = percentRoll(randomHelper);
    if (roll <= PlainRollsTo && isMoving(hostType) && chance >= MovingPlainFrom && chance <= MovingPlainTo) {
        if (const EntityId letter = plainLetter(*def); letter.isSet()) {
            return letter;
        }
    } else if (roll > PlainRollsTo && roll <= HidingRollsTo && chance >= HidingFrom) {
        if (const EntityId letter = hidingLetter(*def); letter.isSet()) {
            return letter;
        }
    }
    // Takes the rolls not settled above, including those whose letter could not be made. A chance
    // of up to 30 gives a plain letter, and from 31 a chasing one, which may change or refuse the
    // host.
    return chance < ChasingFrom ? plainLetter(*def) : chasingLetter(*def, host, hostType);
}

EntityId SceneLettersGenerator::plainLetter(const WantedLetter& def)
{
    const auto& makers = sceneObjectMakers();
    return makers.sceneLetter ? makers.sceneLetter(def.letter) : EntityId::invalid();
}

EntityId SceneLettersGenerator::hidingLetter(const WantedLetter& def)
{
    const EntityId letter = plainLetter(def);
    // Without the behaviour component the letter is returned as a plain one.
    if (auto* behaviour = Entity::getComponent<SceneLetterBehaviorComponent>(letter)) {
        behaviour->startHiding(def.hideChance);
    }
    return letter;
}

EntityId SceneLettersGenerator::chasingLetter(const WantedLetter& def, EntityId host, std::int32_t hostType)
{
    // A fleeing letter needs a host that stays put.
    if (isMoving(hostType)) {
        transformMovingIntoStaticPlatform(host);
    } else if (hostType != EntityType::StaticPlatform) {
        return EntityId::invalid();
    }
    const EntityId letter = plainLetter(def);
    const auto& makers = sceneObjectMakers();
    // Without a chaseEscapes function the letter is still placed, but no escapes are set on it.
    if (letter.isSet() && makers.chaseEscapes) {
        const auto [fewest, most] = letterEscapes(def.hideChance);
        makers.chaseEscapes(letter, fewest, most);
    }
    return letter;
}

} // namespace kz2

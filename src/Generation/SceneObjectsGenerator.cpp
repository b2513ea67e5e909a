/*
 * Places mini-copter formations, balloons and cloud fog by scrolled distance. Each type has a
 * countdown in points that moveWithOffset changes and that is due at zero or below;
 * generateRandomObject passes the request to the method for the type, which tests its countdown
 * and raises it again after a success. Formation roots and fog come from sceneObjectMakers, while
 * copters and balloons are only queued by message for the game scene to build. The start values
 * come from reset, which also turns both kinds of formation off, so none appears until one is
 * enabled again.
 */
#include "Generation/SceneObjectsGenerator.h"

#include "Base/Random.h"
#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Generation/GenerationNodes.h"
#include "Resources/ResourceLibrary.h"
#include "Scene/Director.h"
#include "Utils/Hash.h"

#include <vector>

namespace kz2 {
namespace {

constexpr float FirstFormation = 500.0f; // points of scroll
constexpr float FirstBalloon = 500.0f;
constexpr float BalloonEvery = 700.0f;
constexpr float FogEvery = 3000.0f;
constexpr float FormationAfterPath = 1500.0f; // points above the end of the last formation's path
constexpr float FormationAfterRemoval = 300.0f;
constexpr float FormationRise = 250.0f; // points above the newest platform
constexpr int PercentRollMax = 100;
constexpr int RightSideRolls = 51; // rolls below this put the formation on the right
constexpr int RightFrom = 400, RightTo = 450, LeftFrom = 150, LeftTo = 190; // points
constexpr float SimpleSpeed = 11.0f;
constexpr std::int32_t SimpleSlots = 1;
constexpr float FogRise = 100.0f; // points above the top of the screen
constexpr const char* FogTheme = "aviator";

// Kinds start at 1, which leaves 0 free in a slot to mean the drawn kind.
enum CopterKind : std::int32_t { Plain = 1, Leader = 2 };

struct Slot {
    eng::Vec2 offset;
    std::int32_t kind; // 0 takes the formation's drawn kind
};

// The copters of each slot pattern, by pattern number.
const std::vector<std::vector<Slot>>& slotPatterns()
{
    // The position in this list is the pattern number, so reordering it changes what the makers'
    // numbers mean. Pattern 4 is a Plain copter 50 points up with two Leaders 50 down and 50 to
    // either side.
    static const std::vector<std::vector<Slot>> patterns = {
        {{{0, 0}, Plain}},
        {{{0, 0}, Leader}},
        {{{0, 50}, 0}, {{0, -50}, 0}},
        {{{0, 90}, 0}, {{0, 0}, 0}, {{0, -90}, 0}},
        {{{0, 50}, Plain}, {{-50, -50}, Leader}, {{50, -50}, Leader}},
        {{{0, 60}, Plain}, {{-60, 0}, Leader}, {{60, 0}, Leader}, {{0, -60}, Plain}},
    };
    return patterns;
}

void queue(std::vector<PendingEntity> requests)
{
    MsgQueueSceneObjects queued;
    queued.requests = std::move(requests);
    sendMessage(queued);
}

} // namespace

SceneObjectsGenerator::SceneObjectsGenerator()
{
    // Reads Globals::ActiveCharacter, so the active character must be set before the generator is
    // made.
    SceneObjectsGenerator::reset();
}

void SceneObjectsGenerator::reset()
{
    countdowns[DesiredObjectType::MiniCopters] = FirstFormation;
    countdowns[DesiredObjectType::Balloon] = FirstBalloon;
    // Zero makes fog due at once, whereas formations and balloons wait for the first 500 points.
    countdowns[DesiredObjectType::CloudFog] = 0.0f;
    templateFormationsEnabled = false;
    simpleFormationsEnabled = false;
    // The theme is cached as a hash, so a change of active character takes effect only at the next
    // reset.
    themeHash = sdbm(ResourceLibrary::getCharacterDesc(Globals::ActiveCharacter).theme);
}

void SceneObjectsGenerator::handleMessage(Message& message)
{
    const auto* removed = message.as<MsgWithEntity>();
    if (message.id == Msg_Remove_Entity_From_Scene && removed != nullptr && formationRoot.isSet()
        && removed->entity == formationRoot) {
        // Set, not added: the wait for the rest of the removed formation's path is dropped, and
        // the next one is due after 300 points.
        countdowns[DesiredObjectType::MiniCopters] = FormationAfterRemoval;
        // Forgotten, so a repeated message for the same entity does not restart the wait.
        formationRoot = EntityId::invalid();
    }
}

void SceneObjectsGenerator::moveWithOffset(float offset)
{
    // Offsets are negative while the scene advances: 700 with an offset of -250 leaves 450. All
    // countdowns run, even for types that are turned off, so they can fall far below zero.
    for (auto& [type, distance] : countdowns) {
        distance += offset;
    }
}

EntityId SceneObjectsGenerator::generateRandomObject(std::int32_t type, Scene& scene, bool /*springsOnly*/)
{
    switch (type) {
    case DesiredObjectType::MiniCopters:
        return miniCopters(scene);
    case DesiredObjectType::Balloon:
        return balloon(scene);
    case DesiredObjectType::CloudFog:
        return cloudFog();
    default:
        return EntityId::invalid();
    }
}

EntityId SceneObjectsGenerator::miniCopters(const Scene& scene)
{
    // Tested before any random draw, so a request that comes too early leaves the random sequence
    // alone.
    if (countdown(DesiredObjectType::MiniCopters) > 0.0f
        || !(templateFormationsEnabled || simpleFormationsEnabled)) {
        return EntityId::invalid();
    }
    const EntityId top = getTopPlatform(scene);
    if (!Entity::isValid(top)) {
        return EntityId::invalid();
    }
    const bool right = eng::randomInt(0, PercentRollMax) < RightSideRolls;
    const int x = right ? eng::randomInt(RightFrom, RightTo) : eng::randomInt(LeftFrom, LeftTo);
    std::int32_t pattern = 0;
    // The root goes 250 points above the newest platform: a platform at y = 600 gives 850. The
    // call also sets `pattern` and raises the countdown.
    const EntityId root = createMiniCopterRootObject(
        {static_cast<float>(x), nodePosition(top).y + FormationRise}, 0.0f, pattern);
    // Drawn once for the whole formation, and before the root is tested, so the number of draws
    // does not depend on whether the maker succeeded.
    const std::int32_t drawnKind = eng::randomInt(Plain, Leader);
    if (!root.isSet()) {
        return root;
    }
    std::vector<PendingEntity> copters;
    // The number comes from a maker; one outside the table gives a root without copters.
    if (pattern >= 0 && static_cast<std::size_t>(pattern) < slotPatterns().size()) {
        for (const Slot& slot : slotPatterns()[static_cast<std::size_t>(pattern)]) {
            copters.push_back(
                {root, {}, slot.offset, slot.kind == 0 ? drawnKind : slot.kind, EntityType::MiniCopter});
        }
    }
    queue(std::move(copters));
    // Remembered so that handleMessage can recognise the removal of this formation.
    formationRoot = root;
    return root;
}

EntityId SceneObjectsGenerator::createMiniCopterRootObject(
    eng::Vec2 position, float /*unused*/, std::int32_t& pattern)
{
    bool useTemplate = templateFormationsEnabled;
    // With both kinds enabled they take turns. The turn changes before the maker is called, so a
    // failed attempt uses it up too.
    if (templateFormationsEnabled && simpleFormationsEnabled) {
        useTemplate = alternateTemplate;
        alternateTemplate = !alternateTemplate;
    } else if (!templateFormationsEnabled && !simpleFormationsEnabled) {
        return EntityId::invalid();
    }
    const auto& makers = sceneObjectMakers();
    std::optional<CopterFormation> made;
    if (useTemplate && makers.templateFormation) {
        made = makers.templateFormation(position);
    } else if (!useTemplate && makers.simpleFormation) {
        made = makers.simpleFormation(position, 0, SimpleSpeed, SimpleSlots);
    }
    // A missing or failed maker leaves the countdown due, so the next request tries again.
    if (!made || !made->root.isSet()) {
        return EntityId::invalid();
    }
    // The wait covers the flight path plus 1500 points. A path from y = 850 to 2850 adds 2000 +
    // 1500 = 3500; a countdown of -20 becomes 3480, so the overshoot is carried over.
    countdowns[DesiredObjectType::MiniCopters] += made->lastPathY - position.y + FormationAfterPath;
    pattern = made->pattern;
    return made->root;
}

EntityId SceneObjectsGenerator::balloon(const Scene& scene)
{
    if (countdown(DesiredObjectType::Balloon) > 0.0f) {
        return EntityId::invalid();
    }
    const EntityId top = getTopPlatform(scene);
    // Balloons go on static platforms only. On another type the countdown stays due and waits for
    // a later platform.
    if (!Entity::isValid(top) || Entity::getIntegerProperty(top, Key::Type) != EntityType::StaticPlatform) {
        return EntityId::invalid();
    }
    queue({{top, nodePosition(top), {}, 0, EntityType::Balloon}});
    // The platform is marked at once, although the balloon itself is only queued.
    Entity::setIntegerProperty(top, Key::HasBonusObject, EntityType::Balloon);
    // Added, so the spacing keeps its average: -40 becomes 660.
    countdowns[DesiredObjectType::Balloon] += BalloonEvery;
    // The game scene builds the balloon; the world generator goes on with its own placement.
    return EntityId::invalid();
}

EntityId SceneObjectsGenerator::cloudFog()
{
    if (themeHash != sdbm(FogTheme) || countdown(DesiredObjectType::CloudFog) > 0.0f) {
        return EntityId::invalid();
    }
    const auto& makers = sceneObjectMakers();
    // Without an installed maker the id is invalid and the countdown stays due, so fog is tried
    // again at the next request.
    const EntityId fog = makers.cloudFog ? makers.cloudFog() : EntityId::invalid();
    if (!fog.isSet()) {
        return fog;
    }
    // Starts out of sight: a visible height of 1136 puts it at y = 1236.
    placeNode(fog, {0.0f, eng::Director::getInstance()->getVisibleSize().height + FogRise});
    // Set, not added as for balloons: any overshoot is dropped and the full 3000 points count from
    // this fog.
    countdowns[DesiredObjectType::CloudFog] = FogEvery;
    return fog;
}

} // namespace kz2

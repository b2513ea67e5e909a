/*
 * Builds formations of mini copters and tracks which of them are teasing. Path templates are
 * parsed once and kept by id; a generate call makes a root entity, gives it a path and a pattern
 * of slots, and stores a definition whose index is copied to the root component. The tease calls
 * work on a shared list of teasing roots and on the role held by each root component. Templates
 * have to be added before a steady formation asks for one, because an unknown id falls back to the
 * fixed loop.
 */
#include "Managers/MiniCoptersManager.h"

#include "Components/MiniCopters/FlightPaths.h"
#include "Components/MiniCopters/MiniCopterRoot.h"
#include "Core/Entity.h"
#include "Core/NotificationCenter.h"
#include "Factory/MiniCopterRecipes.h"
#include "Files/FileUtils.h"
#include "Files/Value.h"
#include "Scene/Director.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr std::int32_t MostSlots = 3;

struct SlotSpacing {
    float spacing;
    float tease;
};
// Points behind the root along its track: in flight, and while it teases.
constexpr SlotSpacing SlotSpacings[MostSlots] = {{0, 0}, {100, 200}, {200, 300}};

bool flag(const eng::ValueMap& entry, const char* key)
{
    const auto found = entry.find(key);
    return found != entry.end() && found->second.asBool();
}

MiniCopterRootComponent* rootOf(EntityId root)
{
    return Entity::getComponent<MiniCopterRootComponent>(root);
}

float visibleWidth()
{
    return eng::Director::getInstance()->getVisibleSize().width;
}

} // namespace

// A count outside the table is clamped, so 0 still gives one slot and 5 gives three. The third
// slot gets a spacing of 200 and tease spacings of 300, and the current spacing starts at the
// flight value.
std::vector<MiniCopterObject> simpleCopterPattern(std::int32_t count)
{
    std::vector<MiniCopterObject> slots;
    const std::int32_t made = std::clamp(count, 1, MostSlots);
    for (std::int32_t i = 0; i < made; ++i) {
        MiniCopterObject slot;
        slot.spacing = slot.currentSpacing = SlotSpacings[i].spacing;
        slot.teaseCurveSpacing = slot.teaseTurnSpacing = SlotSpacings[i].tease;
        slots.push_back(slot);
    }
    return slots;
}

MiniCoptersManager& MiniCoptersManager::getInstance()
{
    static MiniCoptersManager manager;
    return manager;
}

MiniCoptersManager::MiniCoptersManager()
{
    if (NotificationCenter* center = getGlobalNotificationCenter()) {
        center->registerHandler(this);
    }
}

MiniCoptersManager::~MiniCoptersManager()
{
    // The center is looked up again instead of being kept from the constructor, and a null one is
    // skipped.
    if (NotificationCenter* center = getGlobalNotificationCenter()) {
        center->unregisterHandler(this);
    }
}

void MiniCoptersManager::loadData()
{
    addTemplates(eng::FileUtils::getInstance().getValueMapFromFile(PathsFile));
}

// The dictionary key plays no part: the template is filed under the entry's own "id", and a later
// entry with the same id replaces the earlier one. An unusable entry is passed over without
// stopping the rest.
void MiniCoptersManager::addTemplates(const eng::ValueMap& file)
{
    for (const auto& [unusedKey, value] : file) {
        if (value.getType() != eng::Value::Type::Map) {
            continue;
        }
        const eng::ValueMap& entry = value.asValueMap();
        const auto svg = entry.find("svg");
        const auto id = entry.find("id");
        if (svg == entry.end() || id == entry.end()) {
            continue;
        }
        CurvePath path;
        parseSVGtoPath(svg->second.asString(), path, flag(entry, "fixEnd"));
        // An empty template has no first point to mirror about, and is kept as it is.
        if (!path.empty() && flag(entry, "flipX")) {
            mirrorPathHorz(path, path.front().point.x);
        }
        if (!path.empty() && flag(entry, "flipY")) {
            mirrorPathVert(path);
            // The first point is read after the vertical mirror, so this turn is made about its x
            // as it stands by then.
            mirrorPathHorz(path, path.front().point.x);
        }
        _pathTemplates[id->second.asInt()] = std::move(path);
    }
}

const CurvePath* MiniCoptersManager::findTemplate(std::int32_t id) const
{
    const auto found = _pathTemplates.find(id);
    return found == _pathTemplates.end() ? nullptr : &found->second;
}

MiniCopterDef* MiniCoptersManager::generateMiniCopter(eng::Vec2 position)
{
    MiniCopterDef definition;
    definition.root = createMiniCopterRoot();
    // The component is checked before any path is generated, so a failed root leaves no definition
    // behind.
    MiniCopterRootComponent* root = rootOf(definition.root);
    if (root == nullptr) {
        return nullptr;
    }
    GeneratedPath path = generateObjectPath(position);
    definition.points = std::move(path.points);
    definition.angles = std::move(path.angles);
    root->assignPath(definition.points, definition.angles);
    root->assignPattern(simpleCopterPattern(1));
    definition.copterCount = 1;
    return store(std::move(definition));
}

// Differs from the zigzag formation in that the root is given the curve and switched to bezier
// mode; the points and angles are only kept in the definition.
MiniCopterDef* MiniCoptersManager::generateSimpleMiniCopters(
    eng::Vec2 position, std::int32_t pathIndex, float speed, std::int32_t copterCount)
{
    MiniCopterDef definition;
    definition.root = createMiniCopterRoot();
    MiniCopterRootComponent* root = rootOf(definition.root);
    if (root == nullptr) {
        return nullptr;
    }
    // Index 0 is the fixed loop; so is an id that names no template, which has no points to fly.
    const CurvePath* shape = pathIndex == 0 ? nullptr : findTemplate(pathIndex);
    GeneratedPath path = generateSteadyObjectPath(position, shape, visibleWidth());
    definition.points = std::move(path.points);
    definition.angles = std::move(path.angles);
    definition.curve = std::move(path.curve);
    root->assignPath(definition.curve);
    const std::vector<MiniCopterObject> pattern = simpleCopterPattern(copterCount);
    root->assignPattern(pattern);
    root->bezierSpeed = speed;
    root->bezierMode = true;
    // The count comes from the pattern and not from the argument, so a request for 5 copters is
    // recorded as 3.
    definition.copterCount = static_cast<std::int32_t>(pattern.size());
    return store(std::move(definition));
}

// The index is the size before the push, which makes it the definition's position in the list: the
// first gets 0, the next 1. The root component must carry the same number, so definitions may not
// be removed singly or reordered.
MiniCopterDef* MiniCoptersManager::store(MiniCopterDef definition)
{
    definition.index = static_cast<std::int32_t>(_definitions.size());
    if (MiniCopterRootComponent* root = rootOf(definition.root)) {
        root->groupIndex = definition.index;
    }
    _definitions.push_back(std::move(definition));
    return &_definitions.back();
}

// The templates stay loaded for the next world. Indices start from 0 again, and pointers returned
// by the generate calls are dead from here on.
void MiniCoptersManager::reset()
{
    _definitions.clear();
    _teasingRoots.clear();
}

void MiniCoptersManager::enteredIntoTeaseMode(EntityId root)
{
    MiniCopterRootComponent* component = root.isSet() ? rootOf(root) : nullptr;
    // A root that already has a role is ignored, which keeps a repeated call from listing it
    // twice.
    if (component == nullptr || component->teaseRole != TeaseRole::None) {
        return;
    }
    component->teaseRole = _teasingRoots.empty() ? TeaseRole::Leader : TeaseRole::Waiting;
    _teasingRoots.push_back(root);
}

void MiniCoptersManager::wentFromTeaseMode(EntityId root)
{
    const auto found = std::find(_teasingRoots.begin(), _teasingRoots.end(), root);
    if (found == _teasingRoots.end()) {
        return;
    }
    _teasingRoots.erase(found);
    // Roles are cleared together, once the last teasing root has left. Until then each formation
    // keeps the role it was given on entering.
    if (!_teasingRoots.empty()) {
        return;
    }
    for (const MiniCopterDef& definition : _definitions) {
        if (MiniCopterRootComponent* component = rootOf(definition.root)) {
            component->teaseRole = TeaseRole::None;
        }
    }
}

// The role on the component decides, not the order of the teasing list. The search runs over the
// stored definitions, and the id is invalid when no formation there leads.
EntityId MiniCoptersManager::getTeaseLeader() const
{
    for (const MiniCopterDef& definition : _definitions) {
        const MiniCopterRootComponent* component = rootOf(definition.root);
        if (component != nullptr && component->teaseRole == TeaseRole::Leader) {
            return definition.root;
        }
    }
    return EntityId::invalid();
}

} // namespace kz2

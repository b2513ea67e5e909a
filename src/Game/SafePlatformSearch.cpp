/*
 * Searches a scene for a platform, or for an empty spot at a given height. The three platform
 * searches copy the active entity list and return its first match from one end, so their answer
 * rests on the list's order and not on a comparison of heights. The place search instead lays out
 * candidate points across the design width, strikes out those that visibility rectangles touch,
 * and draws one of the rest at random. A failed search gives the invalid id or a zero vector,
 * which callers have to check for.
 */
#include "Utils/SafePlatformSearch.h"

#include "Base/Random.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Scene.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kz2 {
namespace {

constexpr float ClearanceRadius = 20.0f; // points kept free around a chosen platform's point
constexpr float DesignWidth = 640.0f; // points

bool isSafePlatform(EntityId id)
{
    const std::int32_t type = Entity::getIntegerProperty(id, Key::Type);
    return type == EntityType::StaticPlatform || type == EntityType::MovingPlatform
        || type == EntityType::MovingLoopPlatform;
}

// Copied first: nothing that happens to the scene during a search disturbs it.
std::vector<EntityId> activeEntities(const Scene& scene)
{
    return scene.getActiveEntities();
}

bool isFreeStaticPlatform(EntityId id)
{
    return Entity::getIntegerProperty(id, Key::Type) == EntityType::StaticPlatform
        && Entity::getIntegerProperty(id, Key::HasBonusObject) == 0 && Entity::getChildren(id).empty();
}

// Entities up to and including index after are not tested, so the chosen platform's own box does
// not count against it.
bool clearOfLaterEntities(const std::vector<EntityId>& entities, std::size_t after, eng::Vec2 point)
{
    for (std::size_t i = after + 1; i < entities.size(); ++i) {
        const eng::Node* node = entityNode(entities[i]);
        if (node && circleMeetsRect(point, ClearanceRadius, node->getCascadeBoundingBox())) {
            return false;
        }
    }
    return true;
}

// Where a visibility component tests its entity, in world points.
eng::Rect testRectangle(const VisibilityComponent& visibility)
{
    const Transform* transform = Entity::getTransform(visibility.getEntityId());
    // An entity without a transform is treated as standing at the world origin.
    const eng::Vec2 at = transform ? transform->getWorldPosition() : eng::Vec2 {};
    const eng::Rect& own = visibility.getAABBRect();
    return {at + visibility.getReferenceNodeOffset() + own.origin, own.size};
}

} // namespace

bool circleMeetsRect(eng::Vec2 centre, float radius, const eng::Rect& rect)
{
    // Clamping gives the rectangle's point nearest to the centre, or the centre itself when it
    // lies inside. For centre (0, 0), radius 5 and a rectangle whose lower left corner is (3, 4),
    // the squares are 25 and 25, so touching counts as meeting.
    const float x = std::clamp(centre.x, rect.minX(), rect.maxX());
    const float y = std::clamp(centre.y, rect.minY(), rect.maxY());
    const float dx = centre.x - x;
    const float dy = centre.y - y;
    return dx * dx + dy * dy <= radius * radius;
}

EntityId findTopMostSafePlatform(const Scene& scene)
{
    const std::vector<EntityId> entities = activeEntities(scene);
    // Walks backwards, so the safe platform latest in the list wins.
    const auto found = std::find_if(entities.rbegin(), entities.rend(), isSafePlatform);
    return found == entities.rend() ? EntityId::invalid() : *found;
}

EntityId findNearestSafePlatformAbovePosition(const Scene& scene, eng::Vec2 position)
{
    for (const EntityId id : activeEntities(scene)) {
        const eng::Node* node = entityNode(id);
        if (node && isSafePlatform(id) && node->getPositionY() > position.y) {
            return id;
        }
    }
    return EntityId::invalid();
}

EntityId findNearestSafePlatformAbovePositionWithOffsetAndDistance(
    const Scene& scene, eng::Vec2 position, float offset, float distance)
{
    const std::vector<EntityId> entities = activeEntities(scene);
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const eng::Node* node = entityNode(entities[i]);
        if (!node || !isFreeStaticPlatform(entities[i])) {
            continue;
        }
        // The offset moves the tested point, not the platform: with an offset of 30, a platform at
        // y 100 is judged at 130 for both height and clearance.
        const eng::Vec2 point = node->getPosition() + eng::Vec2 {0.0f, offset};
        if (point.y > position.y && std::abs(point.x - position.x) >= distance
            && clearOfLaterEntities(entities, i, point)) {
            return entities[i];
        }
    }
    return EntityId::invalid();
}

eng::Vec2 findNearestSafePlaceAbovePositionWithRadius(
    const Scene& /*scene*/, eng::Vec2 position, float radius, float distance)
{
    // A radius of zero would keep the loop below from reaching its limit, as every step would stay
    // at x 0.
    if (radius <= 0) {
        return {};
    }
    std::vector<eng::Vec2> candidates;
    // Counted in whole steps of the radius, so that no sum of steps drifts past the last point.
    for (int step = 2; static_cast<float>(step) * radius <= DesignWidth - 2 * radius; ++step) {
        const float x = static_cast<float>(step) * radius;
        if (std::abs(x - position.x) >= distance) {
            candidates.push_back({x, position.y});
        }
    }
    ComponentAllocator<VisibilityComponent>::getInstances().forEach(
        [&](const VisibilityComponent& visibility) {
            const eng::Rect rect = testRectangle(visibility);
            // All candidates share one y, so a rectangle wholly above or below their band is
            // skipped; one that merely touches the band is skipped as well.
            if (rect.minY() >= position.y + radius || rect.maxY() <= position.y - radius) {
                return;
            }
            std::erase_if(candidates, [&](eng::Vec2 point) { return circleMeetsRect(point, radius, rect); });
        });
    if (candidates.empty()) {
        return {};
    }
    // The list is known not to be empty here, so the range from 0 to size - 1 is valid.
    return candidates[static_cast<std::size_t>(eng::randomInt(0, static_cast<int>(candidates.size()) - 1))];
}

} // namespace kz2

/*
 * Holds requests for objects and later turns them into entities, oldest first, through the scene's
 * recipes. Requests wait in a vector, scroll with the world, and leave it one at a time through
 * makeOldest. Platforms and coins are then put at the request's position, while balloons and
 * mini-copters depend on a parent and return before that step.
 */
#include "Game/SpawnQueue.h"

#include "Components/MiniCopters/MiniCopter.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Core/MonoNodeComponent.h"
#include "Core/NotificationCenter.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Game/SceneRecipes.h"
#include "Scene/Node.h"

namespace kz2 {
namespace {

void keepHostWhileBalloonShows(EntityId host, EntityId balloon)
{
    auto* visibility = Entity::getComponent<VisibilityComponent>(host);
    const eng::Node* hostNode = entityNode(host);
    const eng::Node* balloonNode = entityNode(balloon);
    // Adds both heights, so a host 40 high with a balloon 120 high gets an offset of 160. If a
    // node or the component is absent, the offset stays as it was.
    if (visibility && hostNode && balloonNode) {
        visibility->setVisibilityOffset(
            hostNode->getBoundingBox().size.height + balloonNode->getBoundingBox().size.height);
    }
}

EntityId make(const PendingEntity& request)
{
    SceneRecipes& recipes = sceneRecipes();
    EntityId made;
    switch (request.entityType) {
    case EntityType::StaticPlatform:
        made = makeFromRecipe(recipes.createStaticPlatform, "the static platform");
        break;
    case EntityType::BrokenPlatform:
        made = makeFromRecipe(recipes.createBrokenPlatform, "the broken platform");
        break;
    case EntityType::SceneCoin:
        made = makeFromRecipe(recipes.createSceneCoin, "the scene coin", request.param);
        if (auto* mono = Entity::getComponent<MonoNodeComponent>(made); mono && mono->getNode()) {
            mono->getNode()->setCameraMask(static_cast<std::uint16_t>(eng::CameraFlag::User2));
        }
        break;
    case EntityType::Balloon:
        // The host platform may have left the scene while the request waited.
        if (!Entity::isValid(request.parent)) {
            return made;
        }
        made = makeFromRecipe(recipes.createBalloonOnRope, "the balloon on a rope", request.parent, true);
        keepHostWhileBalloonShows(request.parent, made);
        return made;
    case EntityType::MiniCopter: {
        made = makeFromRecipe(recipes.createMiniCopter, "the mini-copter", request.param);
        // The offset must be in place before the parent hears of the copter, since the message may
        // be acted on at once.
        if (auto* copter = Entity::getComponent<MiniCopterComponent>(made)) {
            copter->formationOffset = request.offset;
        }
        MsgWithEntity attach(Msg_Attach_Mini_Copter, made);
        sendMessage(request.parent, attach);
        return made;
    }
    // Other kinds make nothing: the request is used up and the invalid id returned.
    default:
        return made;
    }
    if (eng::Node* node = entityNode(made)) {
        node->setPosition(request.position);
    }
    return made;
}

} // namespace

void SpawnQueue::append(const std::vector<PendingEntity>& requests)
{
    _requests.insert(_requests.end(), requests.begin(), requests.end());
}

void SpawnQueue::moveWithOffset(float offset)
{
    // Without this shift an object would appear where its place was when it was queued, not where
    // the world has scrolled to.
    for (PendingEntity& request : _requests) {
        request.position.y += offset;
    }
}

EntityId SpawnQueue::makeOldest()
{
    // Copied, because erase would leave a reference to the front pointing at the next request. The
    // request is off the queue before its recipe runs.
    const PendingEntity request = _requests.front();
    _requests.erase(_requests.begin());
    return make(request);
}

} // namespace kz2

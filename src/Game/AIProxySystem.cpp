#include "Game/AIProxySystem.h"

#include "Components/Platforms/ObjectMotion.h"
#include "Components/Player/RivalJump.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Recipes/RivalRecipes.h"

#include <limits>

namespace kz2 {
namespace {

constexpr float PassedBelowRival = 50.0f; // points under the rival at which a proxy has served

bool needsProxy(std::int32_t type)
{
    return type == EntityType::StaticPlatform || type == EntityType::MovingPlatform
        || type == EntityType::MovingLoopPlatform || type == EntityType::Spring;
}

} // namespace

// Starts afresh on each call, so a rival that is gone is forgotten and all proxies are then
// removed. With a rival at height 400, a proxy at 350 stays and one at 349 goes; a proxy without a
// node goes too.
void AIProxySystem::evaluateProxyEntities()
{
    _rivalFound = false;
    _rivalPosition = {0.0f, std::numeric_limits<float>::max()};
    // The proxies follow the first live rival hero.
    for (ZibbetAIJumpBehaviorComponent& rival :
        ComponentAllocator<ZibbetAIJumpBehaviorComponent>::getInstances()) {
        if (const eng::Node* node = entityNode(rival.getEntityId())) {
            _rivalFound = true;
            _rivalPosition = node->getPosition();
            break;
        }
    }
    // The pool reuses freed slots, so its order is not the order in which the proxies were left.
    for (AIProxyComponent& proxy : ComponentAllocator<AIProxyComponent>::getInstances()) {
        const eng::Node* node = entityNode(proxy.getEntityId());
        if (_rivalFound && node && node->getPosition().y >= _rivalPosition.y - PassedBelowRival) {
            continue;
        }
        _proxiesToRemove.push_back(proxy.getEntityId());
    }
    // The ids are gathered first because handling a removal may free components in the pool that
    // the loop above walks.
    for (const EntityId proxy : _proxiesToRemove) {
        MsgWithEntity remove(Msg_Remove_Entity_From_Scene, proxy);
        sendMessage(remove);
    }
    _proxiesToRemove.clear();
}

// The leaving entity must still have its type and node when the message arrives, since both are
// read here and the proxy is made from it. A platform level with the rival or below it leaves no
// proxy.
void AIProxySystem::handleMessage(Message& message)
{
    const auto* removed = message.id == Msg_Remove_Entity_From_Scene ? message.as<MsgWithEntity>() : nullptr;
    if (!removed || !_rivalFound || !needsProxy(Entity::getIntegerProperty(removed->entity, Key::Type))) {
        return;
    }
    const eng::Node* node = entityNode(removed->entity);
    if (!node || node->getPosition().y <= _rivalPosition.y) {
        return;
    }
    const EntityId proxy = createAIProxyEntity(removed->entity);
    MsgWithEntity add(Msg_Add_Entity_To_Scene, proxy);
    sendMessage(add);
}

} // namespace kz2

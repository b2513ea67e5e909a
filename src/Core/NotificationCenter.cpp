/*
 * Delivers messages either to registered handlers through a centre or to an entity's components
 * and children. _deliveryDepth counts nested deliveries: above zero, changes go to _pending, and
 * the outermost sendMessage() applies them on its way out. The free sendMessage(Message&) forwards
 * to globalCenter, which is not owned here.
 */
#include "Core/NotificationCenter.h"

#include "Core/Entity.h"

#include <algorithm>

namespace kz2 {
namespace {

NotificationCenter* globalCenter = nullptr;

} // namespace

void NotificationCenter::registerHandler(MessageHandler* handler)
{
    if (!handler) {
        return;
    }
    if (_deliveryDepth > 0) {
        _pending.push_back({handler, true});
        return;
    }
    insert(handler);
}

void NotificationCenter::unregisterHandler(MessageHandler* handler)
{
    if (!handler) {
        return;
    }
    if (_deliveryDepth > 0) {
        _pending.push_back({handler, false});
        return;
    }
    erase(handler);
}

bool NotificationCenter::isRegistered(const MessageHandler* handler) const
{
    return std::binary_search(
        _handlers.begin(), _handlers.end(), handler, std::less<const MessageHandler*> {});
}

// Searches from the newest change back, because the last one decides: a handler removed and then
// added again is still called, one added and then removed is not.
bool NotificationCenter::removalIsPending(const MessageHandler* handler) const
{
    for (auto change = _pending.rbegin(); change != _pending.rend(); ++change) {
        if (change->handler == handler) {
            return !change->add;
        }
    }
    return false;
}

void NotificationCenter::insert(MessageHandler* handler)
{
    // std::less gives pointers a total order, which < does not promise for unrelated objects;
    // search, insert and erase must share that order.
    auto at = std::lower_bound(_handlers.begin(), _handlers.end(), handler, std::less<MessageHandler*> {});
    if (at == _handlers.end() || *at != handler) {
        _handlers.insert(at, handler);
    }
}

void NotificationCenter::erase(MessageHandler* handler)
{
    auto at = std::lower_bound(_handlers.begin(), _handlers.end(), handler, std::less<MessageHandler*> {});
    if (at != _handlers.end() && *at == handler) {
        _handlers.erase(at);
    }
}

void NotificationCenter::sendMessage(Message& message)
{
    // A handler may send again from handleMessage(): the depth goes from 1 to 2 and back to 1, and
    // its changes still wait. A handler registered meanwhile does not get this message.
    ++_deliveryDepth;
    // The set does not change while any delivery runs, so it is walked in place. A handler that has
    // been unregistered meanwhile is skipped: it may already be gone.
    for (std::size_t i = 0; i < _handlers.size(); ++i) {
        MessageHandler* handler = _handlers[i];
        if (!_pending.empty() && removalIsPending(handler)) {
            continue;
        }
        handler->handleMessage(message);
    }
    if (--_deliveryDepth == 0) {
        applyPendingChanges();
    }
}

void NotificationCenter::applyPendingChanges()
{
    // In the order made, so the last change to a handler is the one that holds.
    while (!_pending.empty()) {
        // The list is moved out so that it is empty before the changes are applied.
        const std::vector<PendingChange> changes = std::move(_pending);
        _pending.clear();
        for (const PendingChange& change : changes) {
            if (change.add) {
                insert(change.handler);
            } else {
                erase(change.handler);
            }
        }
    }
}

void setGlobalNotificationCenter(NotificationCenter* center)
{
    globalCenter = center;
}

NotificationCenter* getGlobalNotificationCenter()
{
    return globalCenter;
}

void sendMessage(Message& message)
{
    if (globalCenter) {
        globalCenter->sendMessage(message);
    }
}

void sendMessage(EntityId entity, Message& message)
{
    // Copies, so handlers may add, remove or release components and children meanwhile.
    const ComponentList components = Entity::getComponentSet(entity);
    for (const ComponentId& component : components) {
        if (Component* live = component.resolve()) {
            live->handleMessage(message);
        }
    }
    // Read after the components have run, so children they added or removed are taken into
    // account.
    const ChildList children = Entity::getChildren(entity);
    for (EntityId child : children) {
        sendMessage(child, message);
    }
}

} // namespace kz2

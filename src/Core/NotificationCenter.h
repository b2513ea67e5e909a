#pragma once

#include "Core/Message.h"
#include "Core/MessageHandler.h"

#include <memory>
#include <utility>
#include <vector>

namespace kz2 {

// The global message centre: a set of handlers called in address order. Registrations and removals
// made while a delivery runs wait until the outermost delivery has ended, then apply in the order
// they were made. The centre does not own its handlers.
class NotificationCenter {
public:
    void registerHandler(MessageHandler* handler);
    void unregisterHandler(MessageHandler* handler);
    void sendMessage(Message& message);

    bool isRegistered(const MessageHandler* handler) const;
    std::size_t handlerCount() const { return _handlers.size(); }

private:
    struct PendingChange {
        MessageHandler* handler;
        bool add;
    };

    bool removalIsPending(const MessageHandler* handler) const;
    void insert(MessageHandler* handler);
    void erase(MessageHandler* handler);
    void applyPendingChanges();

    unsigned _deliveryDepth = 0;
    std::vector<PendingChange> _pending;
    std::vector<MessageHandler*> _handlers; // sorted by address, no duplicates
};

void setGlobalNotificationCenter(NotificationCenter* center);
NotificationCenter* getGlobalNotificationCenter();

// Broadcast through the global centre; nothing happens before one is installed.
void sendMessage(Message& message);

// Delivers to every component of the entity, then depth first to its children.
void sendMessage(EntityId entity, Message& message);

// Broadcasts a shared copy of the message in a `Msg_Delayed` envelope, which the game scene keeps and
// delivers to itself at the start of its next update.
template<class T> void sendDelayedMessage(const T& message)
{
    MsgDelayed envelope(std::make_shared<T>(message));
    sendMessage(envelope);
}

} // namespace kz2

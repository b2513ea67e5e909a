#pragma once

#include "Core/EntityId.h"
#include "Core/Message.h"
#include "Core/NotificationCenter.h"

#include <cstdint>

namespace kz2 {

// Tells everyone about one entity: the payload is its id right after the message id.
inline void broadcastEntityMessage(std::int32_t messageId, EntityId entity)
{
    MsgWithEntity message(messageId, entity);
    sendMessage(message);
}

} // namespace kz2

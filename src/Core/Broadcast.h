#pragma once

#include "Core/CommonPayloads.h"
#include "Core/Message.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/MessageIds.h"

#include <cstdint>

namespace kz2 {

// Tells everyone that something happened; the message carries nothing more.
inline void broadcast(std::int32_t id)
{
    Message message(id);
    sendMessage(message);
}

// Has the camera lead the hero by `offset` points.
inline void setCameraOffset(std::int32_t offset)
{
    MsgWithInt message(Msg_Set_Camera_Offset, offset);
    sendMessage(message);
}

} // namespace kz2

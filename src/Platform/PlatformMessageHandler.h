#pragma once

#include "Core/MessageHandler.h"
#include "Platform/PlatformParams.h"

#include <cstdint>

namespace kz2 {

// The process's platform peer: the Java part on a phone, the host on a desktop. Null until one is
// set, and then broadcasts do not leave the game.
void setPlatformPeer(PlatformPeer* peer);
PlatformPeer* getPlatformPeer();

// Forwards every broadcast to the platform peer and copies its replies into the message, so the
// sender reads them when its broadcast returns.
class PlatformMessageHandler : public MessageHandler {
public:
    void handleMessage(Message& message) override;
};

// Broadcasts what the platform sent: a bare id, or under `Msg_Platform_Message` a wrapped call.
// Returns whether anything was broadcast.
bool receivePlatformMessage(std::int32_t id, const PlatformCall* wrapped);

} // namespace kz2

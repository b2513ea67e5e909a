#pragma once

#include "Core/Message.h"
#include "Platform/PlatformParams.h"

#include <memory>
#include <optional>

namespace kz2 {

// The one place where messages meet the named parameters of the platform, for both peers.

// The call that forwards a broadcast to the platform: every message goes, most with no parameters.
// Empty when the message must not go (an analytics event with a parameter of an unsupported type).
std::optional<PlatformCall> platformCallFor(const Message& message);

// Copies the platform's replies into the message that asked. `viewScaleY` is the view's vertical
// scale, by which notch heights in pixels become points when it is positive.
void copyReplies(Message& message, const PlatformParams& replies, float viewScaleY);

// The message that the platform sends: `wrapped` is the call under `Msg_Platform_Message`, absent
// for a bare id. Null when it is dropped: an alert request, a wrapped event that is not the
// platform's to send, or a bare id whose message carries a payload that a receiver would read.
std::shared_ptr<Message> messageFromPlatform(std::int32_t id, const PlatformCall* wrapped);

} // namespace kz2

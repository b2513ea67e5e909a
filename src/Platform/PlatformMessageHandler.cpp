/*
 * Bridges the game's broadcasts and one process-wide platform peer. An outgoing message becomes a
 * call, the peer fills in its replies, and these are copied back into the same message before the
 * handler returns; an incoming call becomes a message that is broadcast from here.
 */
#include "Platform/PlatformMessageHandler.h"

#include "Core/NotificationCenter.h"
#include "Platform/PlatformMapping.h"
#include "Scene/Director.h"

namespace kz2 {
namespace {

PlatformPeer* s_peer = nullptr;

// Pixels of the frame a point of the design, vertically; 0 before there is a view.
float viewScaleY()
{
    const auto* director = eng::Director::getInstance();
    const float designHeight = director->getWinSize().height;
    // A viewport 1920 pixels high over a 960-point design gives 2; a design height of 0 gives 0
    // instead of a division by zero.
    return designHeight > 0.0f ? director->getViewport().size.height / designHeight : 0.0f;
}

} // namespace

void setPlatformPeer(PlatformPeer* peer)
{
    s_peer = peer;
}

PlatformPeer* getPlatformPeer()
{
    return s_peer;
}

void PlatformMessageHandler::handleMessage(Message& message)
{
    if (s_peer == nullptr) {
        return;
    }
    std::optional<PlatformCall> call = platformCallFor(message);
    if (!call) {
        return;
    }
    s_peer->exchange(*call);
    copyReplies(message, call->params, viewScaleY());
}

bool receivePlatformMessage(std::int32_t id, const PlatformCall* wrapped)
{
    std::shared_ptr<Message> message = messageFromPlatform(id, wrapped);
    if (!message) {
        return false;
    }
    sendMessage(*message);
    return true;
}

} // namespace kz2

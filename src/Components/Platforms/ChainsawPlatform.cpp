/*
 * Answers a collision by sending a default knock-out message to the entity on the other side,
 * without checking what kind of entity it is.
 */
#include "Components/Platforms/ChainsawPlatform.h"

#include "Components/Player/PlayerMessages.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"

namespace kz2 {

void ChainsawPlatformComponent::handleMessage(Message& message)
{
    if (const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr) {
        MsgKnockOutPlayer knockOut;
        sendMessage(collision->other, knockOut);
    }
}

} // namespace kz2

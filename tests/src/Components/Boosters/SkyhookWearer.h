#pragma once

#include "Components/Player/PlayerMessages.h"
#include "Core/Component.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Scene/Node.h"

namespace kz2::testing {

// Hangs what is strapped on the hero into its node, as the hero's look does, and counts the
// somersaults it is sent.
struct FrontNodeHolder : ComponentType<FrontNodeHolder, "SkyhookFrontNodeHolder"> {
    void handleMessage(Message& message) override
    {
        const auto* attach = message.id == Msg_Attach_Front_Node ? message.as<MsgAttachNode>() : nullptr;
        const Transform* own = Entity::getTransform(_owner);
        if (attach && attach->node && own) {
            own->getNode()->addChild(attach->node);
        }
        somersaults += message.id == Msg_Rotation_Jump ? 1 : 0;
    }
    int somersaults = 0;
};

} // namespace kz2::testing

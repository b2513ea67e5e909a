/*
 * Fetches a layer's node by sending a query message and reading back its reply.
 */
#include "Core/SceneMessages.h"

#include "Core/NotificationCenter.h"

namespace kz2 {

eng::Node* getSceneLayerNode(SceneLayerIndex index)
{
    MsgGetNode query(Msg_Get_Layer_Node, static_cast<std::int32_t>(index));
    sendMessage(query);
    return query.node;
}

} // namespace kz2

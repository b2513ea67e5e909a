#pragma once

#include "Base/Ref.h"
#include "Core/Message.h"
#include "Scene/Node.h"

namespace kz2 {

// The score marks that stand in the world. So far it only follows the layer they would stand on.
class HighScoresVisualManager {
public:
    void setParentNode(eng::Node* layer) { _layer = layer; }
    void handleMessage(Message& message) { (void)message; }
    eng::Node* getParentNode() const { return _layer.get(); }

private:
    eng::RefPtr<eng::Node> _layer;
};

} // namespace kz2

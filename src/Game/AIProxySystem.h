#pragma once

#include "Core/MessageHandler.h"

namespace kz2 {

// Stands in for the rival heroes' view of the world. The game scene runs it every frame before the
// component behaviours and hands it every message; with no rivals in the world it has nothing to do.
class AIProxySystem : public MessageHandler {
public:
    void evaluateProxyEntities() { }
    void handleMessage(Message& /*message*/) override { }
};

} // namespace kz2

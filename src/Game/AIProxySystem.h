#pragma once

#include "Core/EntityId.h"
#include "Core/MessageHandler.h"
#include "Math/Geometry.h"

#include <vector>

namespace kz2 {

// Keeps a rival hero that fell behind the camera supplied with platforms: a platform that leaves the
// scene above the rival leaves a proxy in its place, and proxies go once the rival has passed them.
// The game scene runs it every frame before the component behaviours and hands it every message.
class AIProxySystem : public MessageHandler {
public:
    void evaluateProxyEntities();
    void handleMessage(Message& message) override;

    bool hasRival() const { return _rivalFound; }

private:
    bool _rivalFound = false;
    eng::Vec2 _rivalPosition;
    std::vector<EntityId> _proxiesToRemove;
};

} // namespace kz2

#pragma once

#include "Core/Component.h"
#include "Core/EntityId.h"

namespace kz2 {

struct MsgOnCollision;

// The pad on a teleporter platform: the first landing on it takes the hero out of play under a column
// of light, then shoots it up and announces the teleport, for the world's theme to bring it down on a
// portal. A pad fires once.
class TeleporterComponent : public ComponentType<TeleporterComponent, "TeleporterComponent"> {
public:
    void handleMessage(Message& message) override;
    bool teleported() const { return _teleported; }

private:
    void onCollision(const MsgOnCollision& collision);
    void startZibbetTeleAnimation(EntityId hero);

    bool _teleported = false;
};

} // namespace kz2

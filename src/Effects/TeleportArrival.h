#pragma once

#include "Core/EntityId.h"
#include "Core/Message.h"

#include <cstdint>
#include <string_view>

namespace kz2 {

// The arrival half of a teleport, shared by the worlds with teleporter pads. When a pad shoots the
// hero up, the world keeps the climb free of new scenes, waits until the rise slows, turns the next
// plain platform into the portal and, once the portal has come down to half the screen, puts the
// hero on it under the light and gives it back its collisions and control.
//
// A theme holds one and hands it what it hears:
//     awake()               -> arrival.awake()
//     handleMessage(m)      -> arrival.handleMessage(m, ready)
//     moveWithOffset(o)     -> arrival.moveWithOffset()
//     onEntityCreated(e)    -> arrival.onEntityCreated(e)
//     destruct()            -> arrival.destruct()
// It follows the suit messages itself: it takes a teleport only while its theme is the world's
// active one and the theme says it is `ready` (a theme with stages passes whether it is in), and a
// suit change to another world ends an arrival on its way with the hero back in play. A theme that
// stops passing entities on for another reason while an arrival is on its way calls `abandon`.
class TeleportArrival {
public:
    enum class TeleportState : std::int32_t { None = 0, ShotUp = 1, AwaitingPortal = 2, PortalPlaced = 3 };

    explicit TeleportArrival(std::string_view themeKey)
        : _themeKey(themeKey)
    {
    }

    void awake();
    void destruct();
    void handleMessage(Message& message, bool ready = true);
    void moveWithOffset();
    void onEntityCreated(EntityId entity);
    // Ends an arrival on its way at once: the world opens again and the hero is back in play.
    void abandon();

    TeleportState teleportState() const { return _teleportState; }
    EntityId portalId() const { return _portalId; }
    EntityId teleportHeroId() const { return _teleportHeroId; }
    float teleportLine() const { return _teleportLine; }

private:
    void startArrival(EntityId hero);
    void choosePortal(EntityId entity);
    void bringDown();
    void keepRising() const;

    std::string_view _themeKey;
    bool _themeActive = false;
    TeleportState _teleportState = TeleportState::None;
    EntityId _teleportHeroId;
    EntityId _portalId;
    float _teleportLine = 0.0f; // half the visible height: the portal comes down to it
};

} // namespace kz2

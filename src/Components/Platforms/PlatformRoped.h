#pragma once

#include "Core/Component.h"

#include <string>

namespace kz2 {

// A platform with a balloon tied to it: it shows the string's knot, and half a second after the
// balloon leaves the scene it loses its hold and drops out of the world, free to spin, taking the
// string with it.
class PlatformRopedComponent
    : public ComponentType<PlatformRopedComponent, "PlatformRopedComponent", BehaviorComponent> {
public:
    static constexpr float DropDelay = 0.5f; // seconds after the balloon goes

    void awake() override;
    void handleMessage(Message& message) override;
    void waitForRope();
    void makePieceFall();
    bool hasDropped() const { return _dropped; }

    std::string _knotFrameName;
    EntityId _tiedEntity;
    EntityId _ropeEntity;

private:
    bool _dropped = false;
    bool _dropScheduled = false;
};

} // namespace kz2

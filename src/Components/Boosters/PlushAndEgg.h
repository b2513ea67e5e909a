#pragma once

#include "Core/Component.h"

namespace kz2 {

// A plush toy on a platform that vanishes with a swoosh at the hero's first touch, and says so.
class ZombiePlushListenerComponent
    : public ComponentType<ZombiePlushListenerComponent, "ZombiePlushListenerComponent"> {
public:
    void handleMessage(Message& message) override;
    bool isTouched() const { return touched; }

private:
    bool touched = false;
};

// An egg that the hero picks up: every fifth one collected shows a banner, every tenth adds gold.
class EasterEggComponent : public ComponentType<EasterEggComponent, "EasterEggComponent"> {
public:
    static constexpr const char* CounterKey = "EasterEggsCollected";

    void handleMessage(Message& message) override;
    bool isTaken() const { return taken; }

private:
    bool taken = false;
};

} // namespace kz2

#pragma once

#include "Core/Component.h"

namespace kz2 {

// Platforms whose landing only tells someone else: the effect belongs to whoever hears the message.

// Every bounce electrocutes the hero for show.
class ElectricPlatformComponent
    : public ComponentType<ElectricPlatformComponent, "ElectricPlatformComponent"> {
public:
    void handleMessage(Message& message) override;
};

// Every bounce lights the hero's helmet.
class HelmetLightingPlatformComponent
    : public ComponentType<HelmetLightingPlatformComponent, "HelmetLightingPlatformComponent"> {
public:
    void handleMessage(Message& message) override;
};

// The music platform: its first landing floats its note away and plays the melody's next note, so
// the tune advances once a platform however often the hero bounces on it.
class TondrelPlatformBehaviorComponent
    : public ComponentType<TondrelPlatformBehaviorComponent, "TondrelPlatformBehaviorComponent"> {
public:
    void handleMessage(Message& message) override;
    bool notePlayed() const { return _notePlayed; }

private:
    bool _notePlayed = false;
};

} // namespace kz2

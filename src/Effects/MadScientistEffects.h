#pragma once

#include "Effects/Effects.h"
#include "Effects/TeleportArrival.h"

namespace kz2 {

// The lab: the suit's helmet lamps and shock frames on the hero, and the arrival of the lab's
// teleporters. No look of its own beyond the sheet, no music, no stages: every suit message to the lab
// dresses the hero (once), any other takes the dress off.
class MadScientistEffects : public EffectsType<MadScientistEffects, "MadScientistEffects"> {
public:
    static constexpr const char* ThemeKey = "mad-scientist";

    void awake() override;
    void handleMessage(Message& message) override;
    void moveWithOffset(float offset) override;
    void onEntityCreated(EntityId entity) override;

    const TeleportArrival& arrival() const { return _arrival; }

private:
    void dressHero();
    void undressHero();

    TeleportArrival _arrival {ThemeKey};
};

static_assert(MadScientistEffects::TypeId == 0xe3514f7au);

} // namespace kz2

#pragma once

#include "Effects/Effects.h"
#include "Effects/ThemeSteps.h"

#include <string>
#include <vector>

namespace kz2 {

// The flying world: warp platforms ring like sheet metal under the hero, spike platforms turn steel
// blue and propeller hats and shields take the world's sounds; a soft wind blows while it is on.
// Entering lasts until the background's change ends; leaving lasts the suit change time.
class AviatorEffects : public EffectsType<AviatorEffects, "AviatorEffects"> {
public:
    static constexpr const char* ThemeKey = "aviator";
    static constexpr const char* WindLoop = "audio-ogg/aviator-wind-loop.ogg";
    static constexpr int LeavingActionTag = 3200;

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void onEntityCreated(EntityId entity) override;

    ThemeState state() const { return _state; }
    const std::vector<std::string>& metalSounds() const { return _metalSounds; }

private:
    void enter();
    void leave();

    ThemeState _state = ThemeState::Idle;
    std::vector<std::string> _metalSounds;
    ThemeCallbacks _callbacks;
};

static_assert(AviatorEffects::TypeId == 0xfa7ecd48u);

} // namespace kz2

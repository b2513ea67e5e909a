#pragma once

#include "Effects/Effects.h"
#include "Effects/ThemeSteps.h"

#include <string>
#include <vector>

namespace kz2 {

// The flying world: an open sky lies over the paper, warp platforms ring like sheet metal under the
// hero, spike platforms turn steel blue and propeller hats and shields take the world's sounds; a soft
// wind blows while it is on.
// Entering lasts until the background's change ends; leaving lasts the suit change time.
class AviatorEffects : public EffectsType<AviatorEffects, "AviatorEffects"> {
public:
    static constexpr const char* ThemeKey = "aviator";
    static constexpr const char* WindLoop = "audio-ogg/aviator-wind-loop.ogg";
    static constexpr int LeavingActionTag = 3200;
    // A pale sky with far clouds; it drifts by a fifth of the climb, the clouds being far away.
    static constexpr BackdropRow Backdrop {"res/aviator-bck.png", 0.2f};

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void moveWithOffset(float offset) override;
    void onEntityCreated(EntityId entity) override;

    ThemeState state() const { return _state; }
    const std::vector<std::string>& metalSounds() const { return _metalSounds; }
    eng::Node* backdrop() const { return _backdrop.node(); }

private:
    void enter(float seconds);
    void leave();

    ThemeState _state = ThemeState::Idle;
    std::vector<std::string> _metalSounds;
    ThemeBackdrop _backdrop {Backdrop};
    ThemeCallbacks _callbacks;
};

static_assert(AviatorEffects::TypeId == 0xfa7ecd48u);

} // namespace kz2

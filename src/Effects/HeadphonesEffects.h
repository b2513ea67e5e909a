#pragma once

#include "Core/EntityId.h"
#include "Effects/Effects.h"
#include "Effects/ThemeSteps.h"

namespace kz2 {

// The world of music: a loop plays, notes stream from the hero, its backdrop lies over the paper,
// trampolines burst into notes and traps and propeller hats take their musical sounds. It is on
// (Entering) from its key until another world's; its own key again changes nothing.
class HeadphonesEffects : public EffectsType<HeadphonesEffects, "HeadphonesEffects"> {
public:
    static constexpr const char* ThemeKey = "headphones";
    static constexpr const char* MusicLoop = "audio-ogg/headphones-loop.ogg";
    static constexpr const char* SnapSound = "audio-ogg/platform/ob_music_bear_trap_snap_v2.ogg";
    // Lilac paper with quiet notes and bars; it drifts by a quarter of the climb.
    static constexpr BackdropRow Backdrop {"res/headphones-bck.png", 0.25f};

    void awake() override;
    void handleMessage(Message& message) override;
    void destruct() override;
    void moveWithOffset(float offset) override;
    void onEntityCreated(EntityId entity) override;

    ThemeState state() const { return _state; }
    eng::Node* backdrop() const { return _backdrop.node(); }

private:
    void enter(float seconds);
    void leave();

    ThemeState _state = ThemeState::Idle;
    EntityId _heroId = EntityId::invalid();
    ThemeBackdrop _backdrop {Backdrop};
};

static_assert(HeadphonesEffects::TypeId == 0x843ac75du);

} // namespace kz2

#pragma once

#include "Actions/Animate.h"
#include "Base/Ref.h"
#include "Effects/Effects.h"
#include "EngineExt/ParticleSystemQuadCustom.h"
#include "Scene/Layer.h"

#include <array>

namespace kz2 {

// The rainy world: rain falls in front of everything with its loop, platforms splash now and then,
// trampolines become puddles, spikes turn slate and propeller hats whirr wetly. Its key arriving while
// it leaves brings the rain back; another key while it enters sends it away at once.
class RainyEffects : public EffectsType<RainyEffects, "RainyEffects"> {
public:
    static constexpr const char* ThemeKey = "rainy";
    static constexpr int RainFadeTag = 3150;
    static constexpr const char* RainSound = "audio-ogg/rain.ogg";
    static constexpr std::array<const char*, 3> PropellerHatSounds {
        "audio-ogg/powerup/propellerhat_rainy_collect.ogg", "audio-ogg/powerup/propellerhat_rainy_loop.ogg",
        "audio-ogg/powerup/propellerhat_rainy_off.ogg"};

    enum class State { Idle, Entering, Active, Leaving };

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void moveWithOffset(float offset) override;
    void onEntityCreated(EntityId entity) override;

    State state() const { return _state; }
    eng::Layer* rainLayer() const { return _rainLayer.get(); }
    ParticleSystemQuadCustom* rain() const { return _rainParticles; }

private:
    void enter();
    void leave();
    void makeRain();
    void fadeRainLayer(eng::FiniteTimeAction* fade, void (RainyEffects::*done)());
    void rainArrived();
    void rainGone();
    void wetPlatform(EntityId platform) const;
    void splashTrampoline(EntityId trampoline);

    float _fadeTime = 0; // seconds since the current entering or leaving began
    State _state = State::Idle;
    eng::RefPtr<eng::Layer> _rainLayer;
    eng::RefPtr<eng::Node> _frontLayer;
    eng::RefPtr<eng::Animate> _splashAnimation;
    ParticleSystemQuadCustom* _rainParticles = nullptr; // held by its layer and by the keeper
    ParticleQuadCustomSystem _particleKeeper;
};

static_assert(RainyEffects::TypeId == 0xd32f3c23u);

} // namespace kz2

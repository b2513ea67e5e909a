#pragma once

#include "Actions/Animate.h"
#include "Base/Ref.h"
#include "Effects/Effects.h"
#include "Effects/ThemeSteps.h"
#include "EngineExt/ParticleSystemQuadCustom.h"
#include "Scene/Layer.h"

namespace kz2 {

// The rainy world: rain falls in front of everything with its loop, platforms splash now and then,
// trampolines become puddles, spikes turn slate and propeller hats whirr wetly. Its key while it
// leaves brings the rain back; another key while it enters sends it away at once.
class RainyEffects : public EffectsType<RainyEffects, "RainyEffects"> {
public:
    static constexpr const char* ThemeKey = "rainy";
    static constexpr const char* RainSound = "audio-ogg/rain.ogg";

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void moveWithOffset(float offset) override;
    void onEntityCreated(EntityId entity) override;

    ThemeState state() const { return _state; }
    eng::Layer* rainLayer() const { return _rainLayer.get(); }
    ParticleSystemQuadCustom* rain() const { return _rainParticles; }

private:
    void enter(float seconds);
    void leave();
    void makeRain();
    void rainArrived();
    void rainGone();
    void splashTrampoline(EntityId trampoline);

    float _fadeTime = 0; // seconds since the current entering or leaving began
    float _fadeSeconds = 0; // that the current entering or leaving lasts
    ThemeState _state = ThemeState::Idle;
    eng::RefPtr<eng::Layer> _rainLayer;
    eng::RefPtr<eng::Node> _frontLayer;
    eng::RefPtr<eng::Animate> _splashAnimation;
    ParticleSystemQuadCustom* _rainParticles = nullptr; // held by its layer and by the keeper
    ParticleQuadCustomSystem _particleKeeper;
    ThemeOverlay _overlay;
    ThemeCallbacks _callbacks;
};

static_assert(RainyEffects::TypeId == 0xd32f3c23u);

} // namespace kz2

#pragma once

#include "Base/Ref.h"
#include "Effects/Effects.h"
#include "Effects/ThemeSteps.h"
#include "EngineExt/WeatherParticles.h"
#include "Render/LayerColor.h"

namespace kz2 {

// The snow storm: it blows across the screen over a pale tint, pushes the hero with its wind and
// snows on the platforms. It leaves on any suit message once in, and stays until the storm has died
// down. A change of suit while it comes in sends it away; its own key while it goes brings it back.
class BlizzardEffects : public EffectsType<BlizzardEffects, "SnowEffects"> {
public:
    static constexpr const char* ThemeKey = "blizzard";
    static constexpr int StormParticles = 500;

    enum class State { Idle, Entering, EnteringWhileLoading, Active, Leaving };

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void moveWithOffset(float offset) override;
    void onEntityCreated(EntityId entity) override;

    State state() const { return _state; }
    eng::LayerColor* tintLayer() const { return _tintLayer.get(); }
    eng::Layer* stormLayer() const { return _stormLayer.get(); }
    const BlizzardParticles& storm() const { return _blizzardParticles; }

private:
    bool isEntering() const { return _state == State::Entering || _state == State::EnteringWhileLoading; }
    void enter(bool sceneLoading);
    void leave();
    void calmDown();

    State _state = State::Idle;
    eng::RefPtr<eng::LayerColor> _tintLayer;
    eng::RefPtr<eng::Layer> _stormLayer;
    BlizzardParticles _blizzardParticles;
    EntityId _heroId;
    ThemeOverlay _overlay;
    ThemeCallbacks _callbacks;
};

static_assert(BlizzardEffects::TypeId == 0xbc252f1fu);

} // namespace kz2

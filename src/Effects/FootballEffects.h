#pragma once

#include "Base/Ref.h"
#include "Effects/Effects.h"
#include "Effects/ThemeSteps.h"
#include "EngineExt/ScrollingBackgrounds.h"

namespace kz2 {

// The pitch: a football pitch scrolls behind the world with its climb, and the hero lobs footballs.
class FootballEffects : public EffectsType<FootballEffects, "FootballEffects"> {
public:
    static constexpr const char* ThemeKey = "football";
    static constexpr const char* PitchTexture = "res/football-bck.png";

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void moveWithOffset(float offset) override;

    ThemeState state() const { return _state; }
    ScrollableTextureSprite* background() const { return _background.get(); }

private:
    void enter(float seconds);
    void leave();

    ThemeState _state = ThemeState::Idle;
    eng::RefPtr<ScrollableTextureSprite> _background;
    ThemeOverlay _overlay;
    ThemeCallbacks _callbacks;
};

static_assert(FootballEffects::TypeId == 0xb8b94d55u);

} // namespace kz2

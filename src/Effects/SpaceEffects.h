#pragma once

#include "Base/Ref.h"
#include "Core/EntityId.h"
#include "Effects/Effects.h"
#include "Effects/TeleportArrival.h"
#include "Effects/ThemeSteps.h"
#include "EngineExt/ScrollingBackgrounds.h"

#include <cstdint>

namespace kz2 {

// Deep space: a star field drifts behind the world at a share of the climb, the paper darkens to a
// night teal, the hero shoots a laser, meteors cross now and then during play and a space car (now and
// then a saucer) passes in the background. Spikes, exploding platforms, propeller hats and shields take
// the space colours and sounds, and nobody raises dust on landing. A pad's teleport ends on a portal
// while the world is coming in, in or leaving. Its own key arriving while it comes in or is in sends it
// away.
class SpaceEffects : public EffectsType<SpaceEffects, "SpaceEffects"> {
public:
    static constexpr const char* ThemeKey = "space";
    static constexpr const char* StarsScene = "spacebck";
    static constexpr const char* StarsScrollKey = "spaceBackgroundStarsScrollingCoeff";
    static constexpr const char* MeteorKey = "meteorSchedule";
    static constexpr const char* CarKey = "spaceBckObjectSchedule";
    static constexpr const char* ShotSound = "projectile/ch_space_shot_3";
    static constexpr float ShotSpeed = 32.0f; // points per reference frame
    static constexpr float TickSeconds = 5.0f; // between two chances of a meteor, and of a car
    static constexpr std::uint8_t StarsOpacity = 70;
    static constexpr float StarsScale = 0.5688889f; // of the star scene's own layout
    static constexpr float CoastSeconds = 0.5f; // for the stars to come to rest after a run
    static constexpr eng::Color3B PuffColour {155, 191, 209};
    static constexpr eng::Color3B SpikesColour {199, 221, 226};
    static constexpr eng::Color3B ExplodingStart {155, 55, 35};
    static constexpr eng::Color3B ExplodingEnd {163, 139, 109};

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void moveWithOffset(float offset) override;
    void onEntityCreated(EntityId entity) override;
    EntityId createObject(std::uint64_t nameHash) override;

    // The scheduled ticks: one chance of a meteor, one of a passing car.
    void meteorTick();
    void backgroundObjectTick();
    // A car passes in the background unless one is passing already.
    void generateCarObject();
    // Every passing car fades out and leaves.
    static void removeCarObjects();

    ThemeState state() const { return _state; }
    ScrollableBackgroundNode* starsBackground() const { return _starsBackground.get(); }
    float starsScrollCoefficient() const { return _starsScrollCoefficient; }
    float lastScroll() const { return _lastScroll; }
    const TeleportArrival& arrival() const { return _arrival; }

private:
    void enter(float seconds);
    void leave();
    void coastStars();
    void tintPuffs(eng::Color3B colour) const;

    ThemeState _state = ThemeState::Idle;
    eng::RefPtr<ScrollableBackgroundNode> _starsBackground;
    float _starsScrollCoefficient = 0.0f;
    float _lastScroll = 0.0f; // the stars' last step, less the camera's climb
    TeleportArrival _arrival {ThemeKey};
    ThemeOverlay _overlay;
    ThemeCallbacks _callbacks;
};

static_assert(SpaceEffects::TypeId == 0x810b5f84u);

} // namespace kz2

#pragma once

#include "Base/Ref.h"
#include "Core/EntityId.h"
#include "Effects/Effects.h"
#include "Effects/ThemeSteps.h"
#include "Scene/Layer.h"

#include <string>
#include <vector>

namespace kz2 {

// The night world: stars come out over the darkened paper, a night ambience plays, a half moon hangs
// on its rope from above the screen, fireflies drift by now and then, platforms turn to pillows and
// broken ones crack like feathers. The hero's shot and several boosters take their night sounds.
class SleepyEffects : public EffectsType<SleepyEffects, "SleepyEffects"> {
public:
    static constexpr const char* ThemeKey = "sleepy";
    static constexpr const char* NightLoop = "audio-ogg/night-ambiance.ogg";
    static constexpr const char* StarsScene = "sleepystars";
    static constexpr const char* FirefliesKey = "sleepyBckObjectSchedule";
    static constexpr float FirefliesSeconds = 5.0f; // between two chances of a swarm
    static constexpr std::uint8_t StarsOpacity = 76;
    static constexpr float StarsScale = 0.5688889f; // of the star scene's own layout
    static constexpr std::int32_t MoonRopeSegments = 12;
    static constexpr std::int32_t MoonRopeSegmentLength = 12; // points

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void onEntityCreated(EntityId entity) override;
    EntityId createObject(std::uint64_t nameHash) override;

    ThemeState state() const { return _state; }
    eng::Layer* starsLayer() const { return _starsLayer.get(); }
    EntityId moonRopeId() const { return _moonRopeId; }
    const std::vector<std::string>& featherCrackSounds() const { return _featherCrackSounds; }

    void addMoonRope();
    void cutMoonRope();
    // One chance of a swarm: the scheduled tick.
    void fireflyTick();

private:
    void enter(float seconds);
    void leave();
    void fadeFirefliesOut();
    void moonForMenuWorld();

    ThemeState _state = ThemeState::Idle;
    eng::RefPtr<eng::Layer> _starsLayer;
    std::vector<std::string> _featherCrackSounds;
    EntityId _moonRopeId = EntityId::invalid();
    ThemeOverlay _overlay;
    ThemeCallbacks _callbacks;
};

static_assert(SleepyEffects::TypeId == 0x04928c60u);

} // namespace kz2

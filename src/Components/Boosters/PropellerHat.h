#pragma once

#include "Components/Boosters/BoosterRoad.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Platform/AudioManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kz2 {

// Where the hat sits on the hero for a suit and hat variant (1 or 2), in points from the hero.
eng::Vec2 propellerHatPosition(const std::string& suit, std::int32_t propellerType);

// The worn propeller hat: spins its blades, lifts the hero for 200 reference frames with a slowly
// growing, then steady, then falling speed, strikes every monster it touches, and flies off aside.
// It computes in half-scale points and doubles them where they leave it.
class PropellerHatComponent
    : public ComponentType<PropellerHatComponent, "PropellerHatComponent", BehaviorComponent> {
public:
    enum class State : std::int32_t {
        Waiting = 0,
        Lifting = 1,
        Detached = 2,
    };

    void setPropellerType(std::int32_t type);
    void setAudioNames(std::string collect, std::string loop, std::string off);
    // Collect, loop and off, in that order.
    std::vector<std::string> getAudioNames() const { return {collectSoundName, loopSoundName, offSoundName}; }
    eng::Vec2 getThemeSpecificPosition() const;
    void findFuelLevelForSafeDistance();
    void executePropellerHatMotionAfterDetachment();

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void performBehavior();

    State getState() const { return state; }
    std::int32_t getPropellerType() const { return propellerType; }
    float getSpeed() const { return flight.speed; }
    float getAcceleration() const { return flight.acceleration; }
    float getReleaseHeight() const { return releaseHeight; }

private:
    void lift();
    void endLift();
    void strike(EntityId monster);

    bool heroRisingFaster = false;
    bool safeAreaSent = false;
    State state = State::Waiting;
    float fuel = 0.0f; // reference frames of lift left
    std::int32_t fuelFrames = 200;
    std::int32_t propellerType = 1;
    // The lift, then the hat's own flight off the hero.
    DetachedFlight flight {2.0f, 0.09f}; // half-scale points per reference frame (squared)
    float releaseHeight = 0.0f; // points
    float safeAreaOffset = 0.0f; // points
    EntityId hero;
    ComponentId nodeComponent;
    std::vector<EntityId> hitMonsters;
    AudioManager::SoundId loopSound = AudioManager::INVALID_SOUND_ID;
    std::string loopSoundName;
    std::string collectSoundName;
    std::string offSoundName;
};

} // namespace kz2

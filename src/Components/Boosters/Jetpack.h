#pragma once

#include "Base/Ref.h"
#include "Components/Boosters/BoosterRoad.h"
#include "Core/Component.h"
#include "Particles/ParticleSystem.h"
#include "Platform/AudioManager.h"
#include "Scene/Node.h"

#include <cstdint>

namespace kz2 {

// The worn jetpack: lifts the hero for 180 reference frames at a speed growing from 18 to 35, keeps
// obstacles away from where the flight ends, and at the end detaches, spins and falls while the
// hero coasts to the top of its arc.
class JetpackComponent : public ComponentType<JetpackComponent, "JetpackComponent", BehaviorComponent> {
public:
    enum class State : std::int32_t {
        Waiting = 0,
        Lifting = 1,
        Coasting = 2, // detached and still rising
        Falling = 3,
    };

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void performBehavior();
    void moveWithOffset(float offset);
    void findFuelLevelForSafeDistance();
    void executeJetpackMotionAfterDetachment();

    State getState() const { return state; }
    float getSpeed() const { return flight.speed; }
    float getFuel() const { return fuel; }
    float getReleaseHeight() const { return releaseHeight; }
    float getSafeAreaOffset() const { return safeAreaOffset; }

private:
    void lift();
    void endLift();
    void coast();
    void takeParticles();
    void setParticleRates(float rate);
    void stopParticles();

    bool heroRisingFaster = false;
    bool safeAreaSent = false;
    State state = State::Waiting;
    float fuel = 0.0f; // reference frames of lift left
    std::int32_t fuelFrames = 180;
    // The lift speed, then the jetpack's own flight; the acceleration is the lift's.
    DetachedFlight flight {18.0f, 0.34f}; // points per reference frame (squared)
    float maxSpeed = 35.0f; // points per reference frame
    float gravity = 0.0f; // points per reference frame squared
    float releaseHeight = 0.0f; // points
    float safeAreaOffset = 0.0f; // points
    EntityId hero;
    ComponentId nodeComponent;
    AudioManager::SoundId loopSound = AudioManager::INVALID_SOUND_ID;
    eng::RefPtr<eng::Node> container;
    eng::RefPtr<eng::ParticleSystem> fog;
    eng::RefPtr<eng::ParticleSystem> flame;
    eng::RefPtr<eng::ParticleSystem> stars;
};

} // namespace kz2

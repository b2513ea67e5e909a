#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Platform/AudioManager.h"
#include "Render/Sprite.h"

#include <cstdint>

namespace kz2 {

// The helicopter's climb speed `seconds` into its flight: 0 at the start, 60 points a frame at
// 2.5 s, 0 again at 5 s.
float helicopterRideSpeed(float seconds);
// The helicopter's lean after one frame of `seconds`: it eases toward a lean that grows with the
// square of the frame's steering, on the side of the moving direction.
float helicopterTilt(float tilt, float steering, float direction, float seconds);

// The helicopter standing on its platform. When the hero itself touches it, and wears neither a
// propeller hat nor a jetpack and is not in a trampoline jump, it puts the ride on the hero and
// hides; it starts one ride only.
class HelicopterBonusComponent : public ComponentType<HelicopterBonusComponent, "HelicopterBonusComponent"> {
public:
    void handleMessage(Message& message) override;
    bool isTaken() const { return taken; }

private:
    bool acceptsTouch(const Message& message) const;
    void startRide(EntityId hero);

    bool taken = false;
};

// The ride on the hero: takes control, carries the hero up for five seconds along a fixed speed
// curve while the helicopter leans with the steering, then hands control back and lets the empty
// helicopter tumble away. It removes itself once the ride is over.
class HelicopterFlyingComponent
    : public ComponentType<HelicopterFlyingComponent, "HelicopterFlyingComponent", BehaviorComponent> {
public:
    enum class State : std::int32_t {
        TakeControl = 0,
        Flying = 1,
        Ending = 2,
        Over = 3,
    };

    void awake() override;
    void destruct() override;
    void performBehavior();
    void getPlayerControl();
    void startFlight();
    void endFlight();
    void releasePlayerControl();

    State getState() const { return state; }
    float getRideSpeed() const { return rideSpeed; }
    float getTilt() const { return tilt; }
    float getFlightTime() const { return flightTime; }
    eng::Sprite* getHelicopterSprite() const { return helicopterSprite.get(); }

private:
    void fly();
    void finish();
    void endDelay() { state = State::Ending; }

    State state = State::TakeControl;
    eng::RefPtr<eng::Sprite> helicopterSprite;
    eng::RefPtr<eng::Sprite> mainRotorSprite;
    eng::RefPtr<eng::Sprite> tailRotorSprite;
    float flightTime = 0.0f; // seconds
    float rideSpeed = 0.0f; // points a reference frame, up
    float tilt = 0.0f; // degrees
    AudioManager::SoundId loopSound = AudioManager::INVALID_SOUND_ID;
};

} // namespace kz2

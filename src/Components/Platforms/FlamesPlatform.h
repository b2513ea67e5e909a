#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Scene/Node.h"

#include <array>
#include <cstdint>

namespace kz2 {

// The rocket platform: the first bounce lights its flames and it shoots straight up at a speed that
// decays until it is spent; then the flames die and it stays where it stopped. Every bounce plays
// the next of three rocket bounce sounds, in turn across all rocket platforms.
class FlamesPlatformBehaviorComponent : public ComponentType<FlamesPlatformBehaviorComponent,
                                            "FlamesPlatformBehaviorComponent", BehaviorComponent> {
public:
    enum class State : std::int32_t {
        Waiting = 0,
        Flying = 1,
        BurntOut = 2,
    };

    static constexpr std::array<const char*, 3> flamesPlatformAudio {
        "platform/pl_rocket_bounce_1", "platform/pl_rocket_bounce_2", "platform/pl_rocket_bounce_3"};
    static inline std::size_t flamesBounceSoundIndex = 0;
    static constexpr const char* LaunchSound = "audio-ogg/platform/pl_rocket.ogg";

    // The sprite's first child is the jet, shown only in flight; its last is the other flame.
    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void performBehavior();

    State getState() const { return _state; }
    float getVerticalSpeed() const { return _verticalSpeed; }

private:
    void launch();
    void burnOut();

    State _state = State::Waiting;
    float _verticalSpeed = 0.0f; // points a reference frame, up
    eng::RefPtr<eng::Node> _flamesNode;
    eng::RefPtr<eng::Node> _jetNode;
};

} // namespace kz2

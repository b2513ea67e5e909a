#pragma once

#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Scene/Node.h"

#include <cstdint>

namespace kz2 {

// The somersault of a trampoline jump: 70 steps of a fixed profile played against real time, so it
// lasts 70/60 s at any frame rate. Angles in degrees; `spin` is +1 for a hero moving right at the
// launch, else -1.
struct FlipProfile {
    static constexpr std::int32_t Steps = 70;

    std::int32_t spin = -1;
    std::int32_t framesLeft = Steps;
    float angularStep = 0.0f;
    float timeLeft = static_cast<float>(Steps) / 60.0f; // seconds
    float flipAngle = 0.0f;
    float keyAngle = 0.0f;
    std::int32_t keyFrames = Steps;
    float angle = 0.0f;

    static FlipProfile start(bool movingRight);
    // Plays the steps that `frames` reference frames are due and interpolates the angle shown.
    void advance(float frames);
    bool finished() const { return framesLeft <= 0; }
};

// The change of a step's angular speed at step k (counted down from 70), before the spin's sign.
float flipAcceleration(std::int32_t k);

// After the landing rules report a trampoline: the hero sinks into it over three frames, is launched
// and makes one somersault, while the camera keeps it lower.
class TrampolineJumpClassicComponent
    : public ComponentType<TrampolineJumpClassicComponent, "TrampolineJumpClassicComponent"> {
public:
    void awake() override;
    void handleMessage(Message& message) override;
    void performBehavior();
    // The suit's upside-down anchor for a spell creature's name hash, as a suit change sets it;
    // nothing in play calls it.
    void assignAnchorPointOffset(unsigned long creatureHash);
    eng::Vec2 getSuitAnchor() const { return _suitAnchor; }

    bool isJumping() const { return _active; }
    bool hasLaunched() const { return _launched; }
    const FlipProfile& getFlip() const { return _flip; }

private:
    void startJump(std::int32_t facing, EntityId trampoline);
    void sink(eng::Node& node, float step);
    void launch();
    void flipFrame();
    void endJump();
    void announceAnchor(eng::Vec2 anchor);

    std::int32_t _direction = -1;
    bool _active = false;
    bool _launched = false;
    float _trampolineY = 0.0f;
    float _elapsed = 0.0f; // reference frames since the contact
    float _settleStep = 0.0f; // points, one sixth of the sinking distance
    FlipProfile _flip;
    eng::Vec2 _suitAnchor {0.5f, 0.5f};
    eng::Vec2 _sentAnchor {0.5f, 0.5f};
    eng::RefPtr<eng::Node> _bodyRootNode;
    eng::Rect _leftNodeBox;
    EntityId _trampolineId;
};

} // namespace kz2

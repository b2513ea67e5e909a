#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Particles/ParticleSystem.h"

namespace kz2 {

// Where the dust of a landing blows: under the hero's local x on the platform, kept between 22 points
// left and 33 points right of the platform's position.
eng::Vec2 dustPuffPosition(eng::Vec2 platform, float heroLocalX);

// Two puffs of dust from under the hero's feet at a bounce, carried along while the platform moves.
// The particle systems belong to the game scene's cache; a platform uses them only while they have no
// parent, and gives them back by taking them out of the scene.
class PlayerJumpContactDustComponent
    : public ComponentType<PlayerJumpContactDustComponent, "PlayerJumpContactDustComponent"> {
public:
    void awake() override;
    void handleMessage(Message& message) override;
    void destruct() override;
    void updatePosition();
    void detachParticles();

    bool holdsParticles() const { return _leftParticles || _rightParticles; }

private:
    void puffDust();

    eng::Vec2 _lastPosition;
    eng::RefPtr<eng::ParticleSystem> _leftParticles;
    eng::RefPtr<eng::ParticleSystem> _rightParticles;
};

// Dips the platform a few points under a bounce and lets it spring back.
class PlayerJumpContactBounceComponent
    : public ComponentType<PlayerJumpContactBounceComponent, "PlayerJumpContactBounceComponent"> {
public:
    void handleMessage(Message& message) override;
};

// Marks the space world's static platform; it does nothing.
class PlayerJumpContactVelocityDirectionComponent
    : public ComponentType<PlayerJumpContactVelocityDirectionComponent,
          "PlayerJumpContactVelocityDirectionComponent"> { };

// Lets a standing platform sway slowly sideways from the moment it enters the scene.
class PlatformWiggleComponent : public ComponentType<PlatformWiggleComponent, "PlatformWiggleComponent"> {
public:
    void awake() override;
    void makeWiggleMovement();

    bool _wiggleEnabled = true; // the sway goes on while set; cleared directly by other code

private:
    float _direction = 1.0f; // +1 or -1
    float _duration = 1.0f; // seconds of one leg
    float _baseDuration = 1.0f; // seconds
    float _amplitude = 6.0f; // points
};

} // namespace kz2

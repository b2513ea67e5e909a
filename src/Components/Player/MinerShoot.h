#pragma once

#include "Base/Ref.h"
#include "Components/Player/PlayerShootComponent.h"
#include "EngineExt/ParticleSystemQuadCustom.h"

namespace kz2 {

// The miner's thrown pick: lobbed like the other throws, but quicker to throw again, shrinking as it
// flies and trailing coal dust that it borrows from the game scene's cached particles.
class MinerShootComponent
    : public ComponentType<MinerShootComponent, "MinerShootComponent", PlayerShootComponent> {
public:
    static constexpr float PoseWindow = 40.0f; // reference frames
    static constexpr float DefaultCooldownLimit = 10.0f; // reference frames between two throws
    static constexpr float CooldownCap = 30.0f;
    static constexpr float MinVerticalSpeed = 12.0f; // the pick's own speed unit
    static constexpr float Gravity = 0.28f;
    static constexpr const char* ParticlesName = "minerpr";

    void evaluateTouches();
    void moveWithOffset(float offset);

    float getAngle() const { return _angle; }
    float getCooldown() const { return _cooldown; }
    ParticleSystemQuadCustom* getParticleSystem() const { return _particleSystem.get(); }

private:
    void shoot(float touchX);
    void borrowParticles(eng::Node* pick);

    float _cooldown = DefaultCooldownLimit;
    float _cooldownLimit = DefaultCooldownLimit;
    float _angle = 0.0f;
    float _poseTimer = PoseWindow;
    eng::RefPtr<ParticleSystemQuadCustom> _particleSystem;
};

} // namespace kz2

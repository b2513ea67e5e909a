#pragma once

#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Math/Geometry.h"

#include <functional>
#include <string>
#include <vector>

namespace kz2 {

// Degrees of a shot toward the touched side (0 straight up, positive to the right, +-38 at the edges).
float shotAngleForTouch(float touchX);

// The hero's climb since the last frame in metres per second (down is negative), its node being at
// `now`: what a thrown ball adds to its own speed.
float climbSpeed(EntityId hero, eng::Vec2 now);

// A tap makes the hero shoot: a straight shot upward, tilted toward the side that was touched.
// Exactly one shoot component sits on the hero; suits put a variant of their own in its place. A
// ride's shooter is the exception: the one it took over waits beside it, idle, until the ride ends.
class PlayerShootComponent : public ComponentType<PlayerShootComponent, "PlayerShootComponent"> {
public:
    using ProjectileFactory = std::function<EntityId()>;

    static constexpr float PoseWindow = 20.0f; // reference frames the shooting pose lasts

    void awake() override;
    void destruct() override;

    // The per-frame step.
    void evaluateTouches();

    // The recipe of this hero's projectiles; without one a shot is the standard projectile.
    void setProjectileFactoryFunction(ProjectileFactory factory) { _projectileFactory = std::move(factory); }
    void setHorizontalAndVerticalOffset(float horizontal, float vertical);
    // A sound name, played as "audio-ogg/" + name + ".ogg"; names added before waking replace the defaults.
    void addAudioEffect(const std::string& name) { _audioEffects.push_back(name); }
    void setAudioVolume(float volume);
    void playAudioEffect();

    float getPoseTimer() const { return _poseTimer; }
    float getAngle() const { return _angle; }
    const std::vector<std::string>& getAudioEffects() const { return _audioEffects; }

    // Swaps in a suit's variant, already attached and woken: the other shoot component goes.
    static void setPlayerShootComponent(EntityId entity, Component* incoming);
    // Takes the variant away and puts a fresh default in place when no shoot component is left.
    static void removeShootComponent(EntityId entity, Component* outgoing);
    // A ride's shooter, already attached and woken, over the running one: that one is set aside,
    // kept as its theme made it but idle, so that the ride's end can hand it back. A theme that
    // changes during the ride swaps the shooter set aside, and the ride's stays on top.
    static void rideOver(EntityId entity, PlayerShootComponent* ride);
    // Takes the ride's shooter away and wakes the one set aside, or a default when that has gone.
    static void endRide(EntityId entity, PlayerShootComponent* ride);
    // Gives the entity a default shoot component when it has none.
    static void setDefaultPlayerShootComponent(EntityId entity);
    // Wakes `incoming`, a variant just made on the entity, beside the entity's other shoot component;
    // takes it off again when there is no other one or already one of the variant's own type.
    static void removeAllPlayer(EntityId entity, Component* incoming);
    // The hero's climb in metres per second since the last frame.
    static float playerVelocity();

protected:
    // The projectile of this hero's recipe, or the standard one.
    EntityId makeProjectile() const;
    bool hasProjectileFactory() const { return static_cast<bool>(_projectileFactory); }
    // Sends the projectile off from the hero along `angle` at `speed` points a reference frame, with
    // the shot's sound, and hands it to the scene.
    void launch(EntityId projectile, float angle, float speed);

private:
    void shoot(float touchX);

    float _poseTimer = PoseWindow; // reference frames since the last shot
    float _angle = 0.0f;
    float _verticalOffset = 0.0f;
    float _horizontalOffset = 0.0f;
    float _audioVolume = 1.0f;
    std::vector<std::string> _audioEffects;
    ProjectileFactory _projectileFactory;
    bool _isRide = false;
    ComponentId _setAside; // the shooter this ride took over
};

} // namespace kz2

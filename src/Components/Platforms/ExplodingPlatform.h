#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Scene/Node.h"

namespace kz2 {

// The tint of an armed platform with the share `left` of its countdown still to run, kept between
// the two colours however far the last frame overshoots.
eng::Color3B countdownTint(eng::Color3B start, eng::Color3B end, float left);

// One of the two blasts of the exploding family, at random.
void playExplodingPlatformSound();

inline constexpr float HeroFeetBelow = 60; // points from the hero's node down to where a jump is measured
inline constexpr float ArmingHeight = 300; // points above the hero's feet
inline constexpr float TimedHeight = 500;
inline constexpr float TimedSide = 250; // points to either side

// Whether a hero at `hero` rising at `jumpSpeed` points a frame is close enough below a platform at
// `platform` to arm it: at most `height` points above the hero's feet.
bool heroArmsPlatform(eng::Vec2 hero, eng::Vec2 platform, float jumpSpeed, float height = ArmingHeight);
// Whether a hero at `hero`, rising or falling, sets a timed platform at `platform` off: less than
// `height` above its feet and `side` to either side.
bool heroSetsOffTimedPlatform(
    eng::Vec2 hero, eng::Vec2 platform, float height = TimedHeight, float side = TimedSide);

// A platform that blows up under the hero: once the rising hero can reach it, it counts down the
// frames the hero needs to arrive, reddening, and explodes as the hero would land; its pieces fly
// apart and the hero falls through.
class ExplodingPlatformComponent
    : public ComponentType<ExplodingPlatformComponent, "ExplodingPlatformComponent"> {
public:
    enum class State : std::int32_t { Waiting, CountingDown, Exploded };

    static constexpr const char* ThrowPiecesEvent = "throw_pieces";

    void awake() override;
    void destruct() override;
    void performBehavior();
    void setColors(eng::Color3B start, eng::Color3B end);
    void startExplosion();
    // Flings the three pieces of a platform that stood at `at`.
    static void throwBrokenPieces(eng::Vec2 at);
    State state() const { return _state; }

    bool _throwPieces = true; // when not, the exploded platform stays as wreckage

protected:
    void armFor(eng::Vec2 heroAt, eng::Vec2 at);
    void onFrameEvent(const std::string& name);

    EntityId _player;
    State _state = State::Waiting;
    eng::Color3B _startColor {229, 172, 32};
    eng::Color3B _endColor {191, 54, 22};
    eng::RefPtr<eng::Node> _node;
    float _framesLeft = -1; // reference frames until the hero arrives
    float _totalFrames = 0; // the count when armed
};

// An exploding platform on a fuse: the hero coming near, rising or falling, lights it, and it blows
// up once it has reddened for a second and a half.
class TimerExplodingPlatformComponent : public ComponentType<TimerExplodingPlatformComponent,
                                            "TimerExplodingPlatformComponent", ExplodingPlatformComponent> {
public:
    void awake() override;
    void performBehavior();
    void executeExplosion();
};

} // namespace kz2

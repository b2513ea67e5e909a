#include "Players.h"

#include "Game/GameSceneMode.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>

namespace kz2::sim {
namespace {

using Key = eng::ControllerKey;

constexpr std::int64_t RepeatAskFrames = 120; // frames between two asks for a run
constexpr float FullSteerDistance = 120.0f; // points off the target at which the stick is full over
constexpr float SteerDeadZone = 4.0f; // points off the target that need no steering
constexpr float ShotReach = 700.0f; // points above the hero within which monsters are shot
constexpr std::int64_t ShotRepeatFrames = 20;
constexpr float LandingMargin = 30.0f; // points under the apex that a platform must lie to be landed on
constexpr float StepUpMinimum = 40.0f; // points a target must lie above the last one to be worth it

constexpr std::int32_t Gameplay = static_cast<std::int32_t>(GameSceneMode::Gameplay);

// Asks for a run from any shown menu, a while after it appeared, and again until one starts.
class RunStarter {
public:
    void act(const WorldView& world, SimInput& input)
    {
        if (!world.interactive || world.sceneMode == Gameplay) {
            _menuSince.reset();
            return;
        }
        if (!_menuSince) {
            _menuSince = world.frame;
        }
        const std::int64_t shown = world.frame - *_menuSince;
        if (shown >= MenuLookFrames && (shown - MenuLookFrames) % RepeatAskFrames == 0) {
            input.press(Key::ButtonStart);
        }
    }

private:
    std::optional<std::int64_t> _menuSince;
};

class IdlePlayer : public Player {
public:
    void act(const WorldView& world, SimInput& input) override { _starter.act(world, input); }

private:
    RunStarter _starter;
};

// Aims each bounce at the highest platform that the current jump can still land on, and shoots
// monsters that hang above.
class ClimbPlayer : public Player {
public:
    void act(const WorldView& world, SimInput& input) override
    {
        _starter.act(world, input);
        if (!world.inRun || !world.hasHero) {
            return;
        }
        const std::optional<float> target = chooseTarget(world);
        const float value = target ? steerToward(world.hero.x, *target, world.worldWidth) : 0.0f;
        if (value != _lastStick) {
            input.stick(Key::JoystickLeftX, value);
            _lastStick = value;
        }
        shoot(world, input);
    }

private:
    std::optional<float> chooseTarget(const WorldView& world)
    {
        const float vy = world.heroVelocity.y;
        // A rough apex from the frame's rise; under 0 the hero falls onto what lies below.
        const float apex = vy > 0.0f ? world.hero.y + vy * vy / (2.0f * _gravity) : world.hero.y;
        const WorldView::Thing* best = nullptr;
        for (const WorldView::Thing& platform : world.platforms) {
            if (platform.position.y > apex - LandingMargin
                || platform.position.y < world.hero.y - 2.0f * apex) {
                continue;
            }
            if (vy <= 0.0f && platform.position.y > world.hero.y) {
                continue;
            }
            const float dx = std::fabs(platform.position.x - world.hero.x);
            if (best == nullptr || platform.position.y > best->position.y + StepUpMinimum
                || (std::fabs(platform.position.y - best->position.y) <= StepUpMinimum
                    && dx < std::fabs(best->position.x - world.hero.x))) {
                best = &platform;
            }
        }
        if (vy > 0.0f && world.frame > 1) {
            learnGravity(vy);
        }
        if (best == nullptr) {
            return std::nullopt;
        }
        return best->position.x;
    }

    // The hero's rise shrinks by the gravity each frame; the player reads it off the screen.
    void learnGravity(float vy)
    {
        if (_lastVy > vy && _lastVy - vy < _gravity * 4.0f) {
            _gravity = 0.9f * _gravity + 0.1f * (_lastVy - vy);
        }
        _lastVy = vy;
    }

    void shoot(const WorldView& world, SimInput& input)
    {
        if (world.frame - _lastShot < ShotRepeatFrames) {
            return;
        }
        for (const WorldView::Thing& monster : world.monsters) {
            const float above = monster.position.y - world.hero.y;
            if (above > 0.0f && above < ShotReach) {
                input.tap(monster.screen);
                _lastShot = world.frame;
                return;
            }
        }
    }

    RunStarter _starter;
    float _lastStick = 0.0f;
    float _gravity = 0.3f; // points a frame squared, refined as the hero rises
    float _lastVy = 0.0f;
    std::int64_t _lastShot = std::numeric_limits<std::int64_t>::min() / 2;
};

// Random hands everywhere: taps, buttons, sticks, pauses and trips to the background.
class MonkeyPlayer : public Player {
public:
    explicit MonkeyPlayer(std::uint32_t seed)
        : _random(seed)
    {
    }

    void act(const WorldView& world, SimInput& input) override
    {
        _starter.act(world, input);
        if (_backgroundFrames > 0) {
            --_backgroundFrames;
            return;
        }
        std::uniform_int_distribution<int> roll(0, ChoiceCount - 1);
        switch (roll(_random)) {
        case 0:
            input.tap({coordinate(world.worldWidth), coordinate(960.0f)});
            break;
        case 1:
            input.press(pick({Key::ButtonA, Key::ButtonB, Key::ButtonX, Key::ButtonStart, Key::ButtonPause,
                Key::DpadLeft, Key::DpadRight, Key::DpadUp, Key::DpadDown, Key::ButtonLeftShoulder}));
            break;
        case 2:
            input.stick(
                pick({Key::JoystickLeftX, Key::JoystickLeftY, Key::JoystickRightX, Key::JoystickRightY}),
                std::uniform_real_distribution<float>(-1.0f, 1.0f)(_random));
            break;
        case 3:
            _backgroundFrames = std::uniform_int_distribution<int>(1, MaxBackgroundFrames)(_random);
            break;
        default:
            break;
        }
    }

    bool wantsBackground() const override { return _backgroundFrames > 0; }

private:
    static constexpr int ChoiceCount = 40; // most frames pass with nothing done
    static constexpr int MaxBackgroundFrames = 30;

    float coordinate(float extent) { return std::uniform_real_distribution<float>(0.0f, extent)(_random); }
    Key pick(std::initializer_list<Key> keys)
    {
        std::uniform_int_distribution<std::size_t> index(0, keys.size() - 1);
        return *(keys.begin() + static_cast<std::ptrdiff_t>(index(_random)));
    }

    std::mt19937 _random;
    RunStarter _starter;
    int _backgroundFrames = 0;
};

} // namespace

float steerToward(float heroX, float targetX, float worldWidth)
{
    float dx = targetX - heroX;
    // Across a side is shorter when the target lies more than half the world away.
    if (worldWidth > 0.0f && std::fabs(dx) > worldWidth * 0.5f) {
        dx -= std::copysign(worldWidth, dx);
    }
    if (std::fabs(dx) < SteerDeadZone) {
        return 0.0f;
    }
    return std::clamp(dx / FullSteerDistance, -1.0f, 1.0f);
}

std::unique_ptr<Player> makePlayer(PlayerKind kind, std::uint32_t seed)
{
    switch (kind) {
    case PlayerKind::Climb:
        return std::make_unique<ClimbPlayer>();
    case PlayerKind::Monkey:
        return std::make_unique<MonkeyPlayer>(seed);
    case PlayerKind::Idle:
        break;
    }
    return std::make_unique<IdlePlayer>();
}

} // namespace kz2::sim

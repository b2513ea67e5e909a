#include "Players.h"

#include "Core/Vocabulary/EntityKinds.h"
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
constexpr float FullSteerDistance = 60.0f; // points off the target at which the stick is full over
constexpr float SteerDeadZone = 3.0f; // points off the target that need no steering
constexpr float SteerLeadFrames = 6.0f; // how far ahead the steering looks
constexpr float ShotReach = 700.0f; // points above the hero within which monsters are shot
constexpr std::int64_t ShotRepeatFrames = 20;
constexpr float LandingMargin = 30.0f; // points under the apex that a platform must lie to be landed on
constexpr float StepUpMinimum = 40.0f; // points a target must lie above the last one to be worth it

constexpr std::int32_t Gameplay = static_cast<std::int32_t>(GameSceneMode::Gameplay);

// Asks for a run from any shown menu, a while after it appeared, and again until one starts. A
// player who leaves the character carousel on a locked character can be made to step it back
// toward the first one, which is always open, between two asks.
class RunStarter {
public:
    enum class Carousel { Leave, StepBack };

    explicit RunStarter(Carousel carousel = Carousel::Leave)
        : _carousel(carousel)
    {
    }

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
        if (shown < MenuLookFrames) {
            return;
        }
        const std::int64_t sinceAsk = (shown - MenuLookFrames) % RepeatAskFrames;
        if (sinceAsk == 0) {
            input.press(Key::ButtonStart);
        } else if (_carousel == Carousel::StepBack && sinceAsk == RepeatAskFrames / 2) {
            input.press(Key::DpadLeft);
        }
    }

private:
    Carousel _carousel;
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
            _target.reset();
            return;
        }
        learnGravity(world.heroVelocity.y);
        learnFootOffset(world);
        chooseTarget(world);
        const float value
            = _target ? steerToward(world.hero.x, world.heroVelocity.x, _target->x, world.worldWidth) : 0.0f;
        if (value != _lastStick) {
            input.stick(Key::JoystickLeftX, value);
            _lastStick = value;
        }
        shoot(world, input);
    }

private:
    static bool landable(std::int32_t type)
    {
        return type != EntityType::BrokenPlatform && type != EntityType::StaticSpikesPlatform
            && type != EntityType::StaticJawsTrapPlatform && type != EntityType::InvisiblePlatform;
    }

    // Frames until a hero at `height` above a platform, rising `vy`, comes down onto it; -1 when
    // it never gets that high.
    float framesToLand(float height, float vy) const
    {
        // height + vy t - g t^2 / 2 = 0, the later root.
        const float discriminant = vy * vy + 2.0f * _gravity * height;
        if (discriminant < 0.0f) {
            return -1.0f;
        }
        return (vy + std::sqrt(discriminant)) / _gravity;
    }

    void chooseTarget(const WorldView& world)
    {
        const float vy = world.heroVelocity.y;
        const float apex = world.hero.y + riseLeft(vy, _gravity);
        std::optional<eng::Vec2> best;
        for (const WorldView::Thing& platform : world.platforms) {
            // Where the hero stands when it lands on the platform.
            const eng::Vec2 stand {platform.position.x, platform.position.y + _footOffset};
            if (!landable(platform.type) || stand.y > apex - LandingMargin) {
                continue;
            }
            // A platform that the hero has already passed on its way down is out of reach.
            if (vy <= 0.0f && stand.y > world.hero.y - LandingMargin) {
                continue;
            }
            const float frames = framesToLand(world.hero.y - stand.y, vy);
            const float dx = wrappedDistance(world.hero.x, stand.x, world.worldWidth);
            if (frames < 0.0f || dx > frames * ReachPerFrame || guarded(world, stand)) {
                continue;
            }
            if (!best || stand.y > best->y + StepUpMinimum
                || (stand.y > best->y - StepUpMinimum
                    && dx < wrappedDistance(world.hero.x, best->x, world.worldWidth))) {
                best = stand;
            }
        }
        // Keep the aim of this bounce unless it went out of reach.
        if (best && (!_target || vy > 0.0f || best->y > _target->y)) {
            _target = best;
        }
    }

    // A monster next to a platform catches the hero that lands there.
    static bool guarded(const WorldView& world, eng::Vec2 stand)
    {
        return std::any_of(
            world.monsters.begin(), world.monsters.end(), [&](const WorldView::Thing& monster) {
                return wrappedDistance(stand.x, monster.position.x, world.worldWidth) < MonsterClearance
                    && std::fabs(stand.y - monster.position.y) < MonsterClearance;
            });
    }

    static float wrappedDistance(float a, float b, float width)
    {
        const float dx = std::fabs(a - b);
        return width > 0.0f ? std::min(dx, width - dx) : dx;
    }

    // At each bounce the player sees how far above the platform's middle the hero stands.
    void learnFootOffset(const WorldView& world)
    {
        const bool rising = world.heroVelocity.y > 0.0f;
        if (rising && !_wasRising) {
            const WorldView::Thing* under = nullptr;
            for (const WorldView::Thing& platform : world.platforms) {
                const float above = world.hero.y - platform.position.y;
                if (wrappedDistance(world.hero.x, platform.position.x, world.worldWidth) < PlatformHalfWidth
                    && above > 0.0f && above < MaxFootOffset
                    && (under == nullptr || platform.position.y > under->position.y)) {
                    under = &platform;
                }
            }
            if (under != nullptr) {
                _footOffset
                    = FootBlend * _footOffset + (1.0f - FootBlend) * (world.hero.y - under->position.y);
            }
        }
        _wasRising = rising;
    }

    // The hero's rise shrinks by the gravity each frame; the player reads it off the screen.
    void learnGravity(float vy)
    {
        const float drop = _lastVy - vy;
        if (drop > 0.0f && drop < MaxGravity) {
            _gravity = GravityBlend * _gravity + (1.0f - GravityBlend) * drop;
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
                input.tap(monster.position);
                _lastShot = world.frame;
                return;
            }
        }
    }

    static constexpr float ReachPerFrame = 12.0f; // points a frame the hero makes sideways, with margin
    static constexpr float MaxGravity = 3.0f; // points a frame squared; more is a landing, not gravity
    static constexpr float GravityBlend = 0.9f;
    static constexpr float PlatformHalfWidth = 50.0f; // points, about
    static constexpr float MaxFootOffset = 150.0f; // points; higher is no landing on that platform
    static constexpr float FootBlend = 0.7f;
    static constexpr float MonsterClearance = 140.0f; // points around a monster that the hero avoids

    RunStarter _starter;
    std::optional<eng::Vec2> _target;
    float _lastStick = 0.0f;
    float _gravity = 0.6f; // points a frame squared, refined as the hero flies
    float _lastVy = 0.0f;
    float _footOffset = 60.0f; // points from a platform's middle up to the landed hero's, refined at landings
    bool _wasRising = false;
    std::int64_t _lastShot = std::numeric_limits<std::int64_t>::min() / 2;
};

// Random hands everywhere: taps, buttons, sticks, pauses and trips to the background.
class MonkeyPlayer : public Player {
public:
    explicit MonkeyPlayer(std::uint32_t seed)
        : _random(seed)
        , _starter(RunStarter::Carousel::StepBack)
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

float steerToward(float heroX, float velocityX, float targetX, float worldWidth)
{
    float dx = targetX - (heroX + velocityX * SteerLeadFrames);
    // Across a side is shorter when the target lies more than half the world away.
    if (worldWidth > 0.0f && std::fabs(dx) > worldWidth * 0.5f) {
        dx -= std::copysign(worldWidth, dx);
    }
    if (std::fabs(dx) < SteerDeadZone) {
        return 0.0f;
    }
    return std::clamp(dx / FullSteerDistance, -1.0f, 1.0f);
}

float riseLeft(float vy, float gravity)
{
    return vy > 0.0f && gravity > 0.0f ? vy * vy / (2.0f * gravity) : 0.0f;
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

#include "Players.h"

#include "ClimbPlayer.h"
#include "RunStarter.h"

#include <memory>
#include <random>
#include <string>
#include <utility>

namespace kz2::sim {
namespace {

using Key = eng::ControllerKey;

constexpr float ScreenHeight = 960.0f; // points of the design screen that the monkey taps on

class IdlePlayer : public Player {
public:
    explicit IdlePlayer(std::string keptWorld)
        : _starter(RunStarter::Carousel::Leave, std::move(keptWorld))
    {
    }

    void act(const WorldView& world, SimInput& input) override { _starter.act(world, input); }

private:
    RunStarter _starter;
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
        // A touch catches the gliding carousel and lets it settle back where it was, so the hands stay
        // off while a step back glides; otherwise its taps can hold it on a locked entry for minutes.
        if (_starter.act(world, input)) {
            _handsOffFrames = StepBackGlideFrames;
            _backgroundFrames = 0;
            return;
        }
        if (_handsOffFrames > 0) {
            --_handsOffFrames;
            return;
        }
        if (_backgroundFrames > 0) {
            --_backgroundFrames;
            return;
        }
        std::uniform_int_distribution<int> roll(0, ChoiceCount - 1);
        switch (roll(_random)) {
        case 0:
            input.tap({coordinate(world.worldWidth), coordinate(ScreenHeight)});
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
    // One entry of 140 points at the controller's 280 points a second takes 30 frames, with a margin.
    static constexpr int StepBackGlideFrames = 45;

    float coordinate(float extent) { return std::uniform_real_distribution<float>(0.0f, extent)(_random); }
    Key pick(std::initializer_list<Key> keys)
    {
        std::uniform_int_distribution<std::size_t> index(0, keys.size() - 1);
        return *(keys.begin() + static_cast<std::ptrdiff_t>(index(_random)));
    }

    std::mt19937 _random;
    RunStarter _starter;
    int _backgroundFrames = 0;
    int _handsOffFrames = 0;
};

} // namespace

std::unique_ptr<Player> makePlayer(PlayerKind kind, std::uint32_t seed, const std::string& keptWorld)
{
    switch (kind) {
    case PlayerKind::Climb:
        return std::make_unique<ClimbPlayer>(keptWorld);
    case PlayerKind::Monkey:
        return std::make_unique<MonkeyPlayer>(seed);
    case PlayerKind::Idle:
        break;
    }
    return std::make_unique<IdlePlayer>(keptWorld);
}

} // namespace kz2::sim

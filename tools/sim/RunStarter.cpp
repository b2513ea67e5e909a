#include "RunStarter.h"

#include "Players.h"

#include "Core/Vocabulary/GameSceneMode.h"

#include <utility>

namespace kz2::sim {
namespace {

using Key = eng::ControllerKey;

constexpr std::int32_t Gameplay = static_cast<std::int32_t>(GameSceneMode::Gameplay);
constexpr std::int64_t RepeatAskFrames = 120; // frames between two asks for a run
constexpr std::int64_t CardLookFrames = 60; // frames that a card slides in for before a tap
constexpr std::int64_t CardRetapFrames = 45;

} // namespace

RunStarter::RunStarter(Carousel carousel, std::string keptWorld)
    : _carousel(carousel)
    , _keptWorld(std::move(keptWorld))
{
}

bool RunStarter::act(const WorldView& world, SimInput& input)
{
    if (world.cardButton) {
        answerCard(world, *world.cardButton, input);
        return false;
    }
    _cardSince.reset();
    if (!world.interactive || world.sceneMode == Gameplay) {
        _menuSince.reset();
        return false;
    }
    if (!_menuSince) {
        _menuSince = world.frame;
    }
    const std::int64_t shown = world.frame - *_menuSince;
    if (shown < MenuLookFrames) {
        return false;
    }
    const std::int64_t sinceAsk = (shown - MenuLookFrames) % RepeatAskFrames;
    if (sinceAsk == 0) {
        input.press(showsAnotherWorld(world) ? Key::DpadLeft : Key::ButtonStart);
        return showsAnotherWorld(world);
    }
    if (_carousel == Carousel::StepBack && sinceAsk == RepeatAskFrames / 2) {
        input.press(Key::DpadLeft);
        return true;
    }
    return false;
}

bool RunStarter::showsAnotherWorld(const WorldView& world) const
{
    return !_keptWorld.empty() && !world.shownWorld.empty() && world.shownWorld != _keptWorld;
}

// A card waits for its answer: a look at it first, as it slides in, then a tap on its button, and
// another while it stays.
void RunStarter::answerCard(const WorldView& world, eng::Vec2 button, SimInput& input)
{
    _menuSince.reset();
    if (!_cardSince) {
        _cardSince = world.frame;
    }
    const std::int64_t shown = world.frame - *_cardSince;
    if (shown >= CardLookFrames && (shown - CardLookFrames) % CardRetapFrames == 0) {
        input.tap(button);
    }
}

} // namespace kz2::sim

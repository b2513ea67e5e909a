#pragma once

#include "SimInput.h"
#include "WorldView.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kz2::sim {

// Asks for a run from any shown menu, a while after it appeared, and again until one starts. A
// player who leaves the character carousel on a locked character can be made to step it back
// toward the first one, which is always open, between two asks. A player who keeps to a world
// steps the carousel back in place of an ask while it shows a later world: an unlock turns it to
// the world that the new level opened, which lies after the ones already open.
class RunStarter {
public:
    enum class Carousel { Leave, StepBack };

    explicit RunStarter(Carousel carousel = Carousel::Leave, std::string keptWorld = {});

    // True in the frame in which it steps the carousel back.
    bool act(const WorldView& world, SimInput& input);

private:
    bool showsAnotherWorld(const WorldView& world) const;
    void answerCard(const WorldView& world, eng::Vec2 button, SimInput& input);

    Carousel _carousel;
    std::string _keptWorld; // empty: whichever world the carousel shows
    std::optional<std::int64_t> _menuSince;
    std::optional<std::int64_t> _cardSince;
};

} // namespace kz2::sim

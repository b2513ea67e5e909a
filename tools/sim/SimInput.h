#pragma once

#include "Input/Controller.h"
#include "Math/Geometry.h"

#include <utility>
#include <vector>

namespace kz2::sim {

// The player's hands: touches in the game's points and controller 0's buttons and sticks, queued on
// the engine's dispatcher as the desktop host queues them. A tap or a press lasts one frame.
class SimInput {
public:
    static constexpr int Device = 0; // the one controller the game listens to

    void tap(eng::Vec2 points);
    void press(eng::ControllerKey key);
    void stick(eng::ControllerKey axis, float value);
    // Queues what was asked since the last frame; called once before each frame.
    void flush();

    int tapsQueued() const { return _tapsQueued; }
    // The touches and the buttons pressed since the last frame, not yet queued.
    const std::vector<eng::Vec2>& taps() const { return _taps; }
    const std::vector<eng::ControllerKey>& presses() const { return _presses; }
    // The stick moves asked since the last frame, not yet queued.
    const std::vector<std::pair<eng::ControllerKey, float>>& sticks() const { return _axes; }

private:
    void connect();

    std::vector<eng::Vec2> _taps;
    std::vector<eng::Vec2> _releases;
    std::vector<eng::ControllerKey> _presses;
    std::vector<eng::ControllerKey> _held;
    std::vector<std::pair<eng::ControllerKey, float>> _axes;
    bool _connected = false;
    int _tapsQueued = 0;
};

} // namespace kz2::sim

#pragma once

#include "Math/Geometry.h"

#include <cstdint>
#include <optional>

namespace kz2::desktop {

struct TouchEvent {
    enum class Phase : std::uint8_t { Began, Moved, Ended, Cancelled };
    Phase phase = Phase::Began;
    eng::Vec2 position; // window pixels, y down
    bool operator==(const TouchEvent&) const = default;
};

// The left mouse button as the one finger of a phone. A hand holding a mouse shakes a little while
// clicking; until the pointer leaves a small circle around where the button went down it has not
// moved, so that a click reaches the game as a tap at one point.
class MouseTouch {
public:
    static constexpr float DeadZonePixels = 4.0f;

    explicit MouseTouch(float deadZone = DeadZonePixels)
        : _deadZone(deadZone)
    {
    }

    std::optional<TouchEvent> press(eng::Vec2 position);
    std::optional<TouchEvent> move(eng::Vec2 position);
    std::optional<TouchEvent> release(eng::Vec2 position);
    // The window lost the pointer or the focus while the button was down.
    std::optional<TouchEvent> cancel();

    bool isDown() const { return _down; }

private:
    float _deadZone;
    bool _down = false;
    bool _dragging = false;
    eng::Vec2 _start;
    eng::Vec2 _last;
};

} // namespace kz2::desktop

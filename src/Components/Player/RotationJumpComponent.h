#pragma once

#include "Core/Component.h"

#include <cstdint>

namespace kz2 {

// One turn of the hero's body when a ride lets it go, timed to end at the top of the jump, with the
// hero's collisions off meanwhile.
class RotationJumpComponent : public ComponentType<RotationJumpComponent, "RotationJumpComponent"> {
public:
    void handleMessage(Message& message) override;
    // Keeps the facing fixed while the body turns.
    void performBehavior();

    bool isRotating() const { return _rotating; }

private:
    void finishRotation();

    std::int32_t _savedFacing = -1;
    bool _rotating = false;
};

} // namespace kz2

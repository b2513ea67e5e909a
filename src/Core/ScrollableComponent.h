#pragma once

#include "Core/Component.h"

namespace kz2 {

// Moves its entity when the camera scrolls: by the offset times the speed factor (1 moves with the
// world, smaller values give parallax).
class ScrollableComponent : public ComponentType<ScrollableComponent, "ScrollableComponent"> {
public:
    void setSpeedFactor(float factor) { _speedFactor = factor; }
    float getSpeedFactor() const { return _speedFactor; }

private:
    float _speedFactor = 1.0f;
};

static_assert(ScrollableComponent::TypeId == 0xff387fb6u);

// Applies the camera's scroll to every scrollable entity.
class ScrollingSystem {
public:
    // Shifts each node vertically by offset x factor, and its previous transform with it, so
    // interpolation and contacts see no jump.
    void moveWithOffset(float offset);
};

} // namespace kz2

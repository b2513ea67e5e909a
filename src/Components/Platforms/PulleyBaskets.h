#pragma once

#include "Components/Platforms/RopePulley.h"

namespace kz2 {

// The lift: a basket on a steel rope under a wheel. When the hero lands in it the rope is wound in
// fast, slows near the top, lets the hero go and stops; a basket that nobody rode has its rope cut
// once it has scrolled away below the screen, and falls.
class RopePulleyBasketComponent
    : public ComponentType<RopePulleyBasketComponent, "RopePulleyBasketComponent", RopePulleyComponent> {
public:
    static constexpr float CutBelow = -50.0f; // points below the screen's bottom
    static constexpr float WheelCircumference = 263.89377f; // points: an 84-point wheel

    void moveWithOffset(float offset) override;
    void updatePulleyDirection() override;
};

// The menus' basket with the hero in it, swinging gently under its wheel: no rope, no lift.
class RopePulleyBasketStaticComponent : public ComponentType<RopePulleyBasketStaticComponent,
                                            "RopePulleyBasketStaticComponent", RopePulleyComponent> {
public:
    void awake() override;
    void updatePulleyDirection() override;
    void performStaticBehavior();

    eng::Node* getObjectNode() const { return _objectNode.get(); }
    float getSwingTime() const { return _swingTime; }

private:
    float _swingTime = 0; // seconds
};

// Turns a wheel by the rope wound in this frame, in degrees.
float wheelTurn(float speed, float fpsFactor, float circumference);

} // namespace kz2

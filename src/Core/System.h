#pragma once

#include "Core/ComponentPool.h"

namespace kz2 {

// The per-frame passes over the component pools. Behaviour is never virtual: each pass calls each
// component type's method by name, in one fixed order that the game writes down as a `Pass` of
// `PassRow`s (so Core needs to know no component of the layers above it).
class System {
public:
    // Once a frame in play, before the physics step.
    static void performComponentBehaviors();
    // Instead of the play pass while the game scene shows a menu world.
    static void performComponentStaticBehaviors();
    // When the camera moves; every method receives the camera's vertical offset of the frame.
    static void performMoveWithOffsetForAllComponents(float offset);
};

// One row: call `Method` on every live component of type T, in storage order. The method may be
// one of a base class. Components made during the walk are first called in the next pass; released
// ones are not called once released.
template<class T, auto Method> struct PassRow {
    template<class... Args> static void run(Args... args)
    {
        ComponentAllocator<T>::getInstances().forEach([&](T& component) { (component.*Method)(args...); });
    }
};

// The rows of one pass, run in the order written.
template<class... Rows> struct Pass {
    template<class... Args> static void run([[maybe_unused]] Args... args) { (Rows::run(args...), ...); }
};

} // namespace kz2

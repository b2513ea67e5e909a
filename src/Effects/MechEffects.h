#pragma once

#include "Effects/Effects.h"

namespace kz2 {

// The mech world is made by its sprite sheets and its objects alone: its theme changes nothing.
class MechEffects : public EffectsType<MechEffects, "MechEffects"> {
public:
    static constexpr const char* ThemeKey = "mech";
};

static_assert(MechEffects::TypeId == 0xfc4d37a5u);

} // namespace kz2

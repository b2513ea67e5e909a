#pragma once

#include "Effects/Effects.h"

namespace kz2 {

// The default world: entering resets the background; it leaves only for another theme's key.
class OriginalEffects : public EffectsType<OriginalEffects, "OriginalEffects"> {
public:
    static constexpr const char* ThemeKey = "original";

    enum class State { Idle, Entered };

    void handleMessage(Message& message) override;
    State state() const { return _state; }

private:
    State _state = State::Idle;
};

static_assert(OriginalEffects::TypeId == 0x20cea111u);

} // namespace kz2

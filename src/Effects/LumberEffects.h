#pragma once

#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Effects/Effects.h"
#include "Effects/ThemeSteps.h"

namespace kz2 {

// The woodland: the hero throws spinning axes and carries a body on its left arm, which follows the
// arm wherever the hero's figure swings it. Every suit change while it is in sends it away, its own
// key included; there is no look to change.
class LumberEffects : public EffectsType<LumberEffects, "LumberEffects"> {
public:
    static constexpr const char* ThemeKey = "lumber";
    static constexpr const char* ArmNode = "left-root";

    void handleMessage(Message& message) override;

    ThemeState state() const { return _state; }
    EntityId hero() const { return _heroId; }
    const ComponentId& armBody() const { return _bodyId; }

private:
    void enter();
    void leave();

    ThemeState _state = ThemeState::Idle;
    ComponentId _bodyId;
    EntityId _heroId;
};

static_assert(LumberEffects::TypeId == constexpr_sdbm("LumberEffects"));

} // namespace kz2

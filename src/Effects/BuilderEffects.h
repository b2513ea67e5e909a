#pragma once

#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Effects/Effects.h"
#include "Effects/ThemeSteps.h"

namespace kz2 {

// The building site: the hero wears a helmet, a body of its own on the hero's head, with which it
// breaks the concrete blocks it jumps into from below. Every suit change while it is in sends it
// away, its own key included; a third brings the helmet back.
class BuilderEffects : public EffectsType<BuilderEffects, "BuilderEffects"> {
public:
    static constexpr const char* ThemeKey = "builder";

    void handleMessage(Message& message) override;

    ThemeState state() const { return _state; }
    EntityId hero() const { return _heroId; }
    const ComponentId& helmetBody() const { return _bodyId; }

private:
    void enter(float seconds);
    void leave();

    ThemeState _state = ThemeState::Idle;
    ComponentId _bodyId;
    EntityId _heroId;
};

static_assert(BuilderEffects::TypeId == 0xddc708b9u);

} // namespace kz2

#pragma once

#include "Base/Ref.h"
#include "Effects/Effects.h"
#include "Effects/ThemeSteps.h"
#include "Render/LayerColor.h"
#include "Scene/Node.h"

#include <cstdint>

namespace kz2 {

// A world that lays a colour over the paper and may put a shooter of its own on the hero. Worlds of
// this kind differ only in their row.
struct TintThemeRow {
    const char* key;
    eng::Color4B tint; // its alpha the layer's opacity when made
    std::uint8_t opacity; // reached on entering
    enum class Shooter { None, BeachBall } shooter;
};

// The steps that such a world takes; the world's class holds one and hands it the calls.
class TintThemeSteps {
public:
    explicit TintThemeSteps(const TintThemeRow& row)
        : _row(row)
    {
    }

    void awake();
    void destruct();
    void handleMessage(Message& message);

    ThemeState state() const { return _state; }
    eng::LayerColor* tintLayer() const { return _tintLayer.get(); }

private:
    void enter(float seconds);
    void leave();

    const TintThemeRow& _row;
    ThemeState _state = ThemeState::Idle;
    eng::RefPtr<eng::Node> _backLayer;
    eng::RefPtr<eng::LayerColor> _tintLayer;
    ThemeOverlay _overlay;
    ThemeCallbacks _callbacks;
};

template<TypeName Name, const TintThemeRow& Row>
class TintThemeEffects : public EffectsType<TintThemeEffects<Name, Row>, Name> {
public:
    static constexpr const char* ThemeKey = Row.key;

    void awake() override { _steps.awake(); }
    void destruct() override { _steps.destruct(); }
    void handleMessage(Message& message) override { _steps.handleMessage(message); }

    ThemeState state() const { return _steps.state(); }
    eng::LayerColor* tintLayer() const { return _steps.tintLayer(); }

private:
    TintThemeSteps _steps {Row};
};

// The beach: a light blue over the paper, and the hero throws beach balls.
inline constexpr TintThemeRow SouthBeachRow {
    "southbeach", {143, 215, 255, 0}, 60, TintThemeRow::Shooter::BeachBall};
using SouthBeachEffects = TintThemeEffects<"SouthBeachEffects", SouthBeachRow>;
static_assert(SouthBeachEffects::TypeId == 0x2210780cu);

// The pirate's dusk: a dark green-blue over the paper, and no shooter of its own.
inline constexpr TintThemeRow PirateRow {"pirate", {61, 119, 119, 204}, 204, TintThemeRow::Shooter::None};
using PirateEffects = TintThemeEffects<"PirateEffects", PirateRow>;
static_assert(PirateEffects::TypeId == 0xa514f549u);

} // namespace kz2

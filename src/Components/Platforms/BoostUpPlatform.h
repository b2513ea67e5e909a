#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Render/Sprite.h"

#include <optional>
#include <vector>

namespace kz2 {

// The launch speed that carries a body `height` points higher under `gravity` (points a frame each).
float boostSpeedForHeight(float height, float gravity);

// Where a boost eases the hero to before launching it: a hero rising through the platform goes to a
// point just above it; one still falling is caught only close over it, and higher up gets nothing.
std::optional<float> boostLimitOffset(bool comingDown, float heroAbovePlatform);

// A platform with three chevrons lit one after another. The hero's feet passing up through it ease
// the hero above it and launch it far higher; once the hero has bounced on it, it boosts no more.
class BoostUpPlatformBehaviorComponent
    : public ComponentType<BoostUpPlatformBehaviorComponent, "BoostUpPlatformBehaviorComponent"> {
public:
    static constexpr const char* BoostSound = "audio-ogg/platform/pl_boost.ogg";

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void colorifyComponentsForTheme();
    void animateArrow();
    void animateIdleArrow();
    // The chevrons from the bottom up.
    void addArrow(eng::Sprite* arrow) { _arrows.emplace_back(arrow); }
    bool isBoosting() const { return _boosting; }

    float _boostHeight = 650; // points the hero rises after the boost; designed scenes may set it

private:
    void boost(EntityId hero, bool comingDown);
    void advanceArrow();
    void endBoost() { _boosting = false; }

    std::size_t _arrowIndex = 0;
    bool _landed = false;
    bool _boosting = false;
    EntityId _platformEntity;
    float _reenableDelay = 0.5f; // seconds
    float _boostSpeed = 0; // points a frame
    std::vector<eng::RefPtr<eng::Sprite>> _arrows;
    eng::Color3B _arrowIdleColor {0, 0, 0};
    eng::Color3B _arrowHighlightColor {255, 255, 255};
};

} // namespace kz2

#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Render/Sprite.h"

#include <cstdint>

namespace kz2 {

// The dance-floor platform: it flashes from its resting colour to a light one at random intervals
// on its own, and at once when the hero lands. Successive disco platforms take the flash colours
// in turn, for the whole life of the game.
class DiscoPlatformBehaviorComponent
    : public ComponentType<DiscoPlatformBehaviorComponent, "DiscoPlatformBehaviorComponent"> {
public:
    static constexpr int discoActionTag = 100015; // the wait or the flashes running on the sprite
    static constexpr int StyleCount = 3;

    static eng::Color3B styleColour(std::int32_t style);
    // The style the next disco platform to wake will take.
    static std::int32_t nextStyle() { return discoStyleIndex; }

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;

    // Before awake: the resting colour, keeping the sprite's own frame, flashing only when landed on.
    // Nothing in play calls them.
    void assignStartColor(eng::Color3B colour) { _startColor = colour; }
    void setInitialSpriteToUse() { _useInitialSprite = true; }
    void enableAutomaticType(bool automatic) { _automaticType = automatic; }

    void delayDiscoAnimation();
    void runDiscoAnimation();

    eng::Color3B getFlashColor() const { return _flashColor; }
    eng::Color3B getStartColor() const { return _startColor; }
    std::int32_t getStyleIndex() const { return _styleIndex; }

private:
    static inline std::int32_t discoStyleIndex = 0;

    eng::RefPtr<eng::Sprite> _sprite;
    eng::Color3B _startColor {106, 184, 19};
    eng::Color3B _flashColor {106, 184, 19};
    std::int32_t _styleIndex = 0;
    bool _useInitialSprite = false;
    bool _automaticType = true;
};

static_assert(DiscoPlatformBehaviorComponent::TypeId == 0x37c83762u);

} // namespace kz2

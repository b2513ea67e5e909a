#pragma once

#include "Base/Ref.h"
#include "Effects/Effects.h"
#include "Effects/ThemeSteps.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Node;
class Sprite;
} // namespace eng

namespace kz2 {

// The stone age: a drawn cave wall lies behind the world under a faint grey grid, either drifting with
// the climb or drawn once and blurred while the camera races; the hero throws spinning axes, platforms
// sound of their material as the hero lands (earth, wood, stone, bone), static platforms take the
// tuned look, spikes turn moss green and traps, propeller hats and shields take the caveman sounds.
// It has no music of its own. Entering lasts until the background's change ends; leaving lasts the
// suit change time.
class StoneageEffects : public EffectsType<StoneageEffects, "StoneageEffects"> {
public:
    static constexpr const char* ThemeKey = "stoneage";
    // One tile of cave wall, repeated to cover any window.
    static constexpr const char* BackdropTexture = "res/background/stoneage-bck.png";
    static constexpr float MinThrowSpeed = 11.5f; // the axe's upward speed floor
    static constexpr eng::Color3B SpikesColour {101, 176, 66};

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void moveWithOffset(float offset) override;
    void onEntityCreated(EntityId entity) override;

    // Makes the background's sprites anew in the mode that the scroll factor picks.
    void generateBackground();

    ThemeState state() const { return _state; }
    bool scrolls() const { return _backgroundScrollFactor > 0.0f; }
    eng::Node* backgroundNode() const { return _backgroundNode.get(); }
    eng::Sprite* backgroundSprite() const { return _backgroundSprite.get(); }
    eng::Sprite* secondBackgroundSprite() const { return _secondBackgroundSprite.get(); }
    std::int32_t backgroundHeight() const { return _backgroundHeight; }
    std::int32_t staticPlatformIndex() const { return _staticPlatformIndex; }

private:
    void enter(float seconds);
    void leave();
    void restylePlatform(EntityId platform, std::int32_t type) const;
    void generateScrollingBackground();
    void generateStaticBackground();

    std::vector<std::string> _boneCrackSounds;
    std::vector<std::string> _defaultPlatformSounds;
    std::vector<std::string> _woodPlatformSounds;
    std::vector<std::string> _stonePlatformSounds;
    ThemeState _state = ThemeState::Idle;
    float _visibleHeight = 0.0f;
    float _backgroundScrollFactor = 0.5f; // of the camera's climb; 0 or less draws the wall once
    float _blurOpacityFactor = 0.0f; // the blurred copy's opacity per point of climb in a frame
    std::int32_t _staticPlatformIndex = 0;
    eng::RefPtr<eng::Node> _backgroundNode;
    eng::RefPtr<eng::Sprite> _backgroundSprite;
    eng::RefPtr<eng::Sprite> _secondBackgroundSprite;
    std::int32_t _backgroundHeight = 4096; // points
    ThemeOverlay _overlay;
    ThemeCallbacks _callbacks;
};

static_assert(StoneageEffects::TypeId == 0xc9080268u);

} // namespace kz2

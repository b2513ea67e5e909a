#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"

namespace kz2 {

// The lantern platform: its glow pulses from the start, and the first landing switches the lamp on
// for good, with a click.
class LightPlatformBehaviorComponent
    : public ComponentType<LightPlatformBehaviorComponent, "LightPlatformBehaviorComponent"> {
public:
    static constexpr const char* SwitchSound = "audio-ogg/platform/miner/pl_bulb_switch.ogg";

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;

    void setPlatformSprite(eng::Sprite* sprite);
    void setGlowSprite(eng::Sprite* sprite);
    void setLightOnSpriteFrame(eng::SpriteFrame* frame);
    void setGlowOnSpriteFrame(eng::SpriteFrame* frame);
    // Shows the lit frames when on; a landing does the same. Nothing in play calls it.
    void setLightEnabled(bool enabled);
    bool isLightEnabled() const { return _lightEnabled; }

private:
    void showLitFrames();

    bool _lightEnabled = false;
    eng::RefPtr<eng::Sprite> _platformSprite;
    eng::RefPtr<eng::Sprite> _glowSprite;
    eng::RefPtr<eng::SpriteFrame> _lightOnSpriteFrame;
    eng::RefPtr<eng::SpriteFrame> _glowOnSpriteFrame;
};

static_assert(LightPlatformBehaviorComponent::TypeId == 0x6e1f6c1eu);

} // namespace kz2

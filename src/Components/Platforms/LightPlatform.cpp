/*
 * Runs a lamp with two independent parts, an endless glow pulse and a one-time switch to lit
 * frames. The setters must supply the glow sprite before awake, because the pulse is started only
 * there. A landing and setLightEnabled share the flag and showLitFrames, but only the landing
 * plays the sound.
 */
#include "Components/Platforms/LightPlatform.h"

#include "Actions/CompositeActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/Message.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"

namespace kz2 {
namespace {

constexpr std::uint8_t DimGlow = 155;
constexpr std::uint8_t FullGlow = 255;
constexpr float PulseHalfSeconds = 1.0f;

} // namespace

void LightPlatformBehaviorComponent::awake()
{
    if (_glowSprite) {
        // One cycle lasts two seconds, from 255 down to 155 and back, so the glow never goes out
        // fully.
        _glowSprite->runAction(eng::RepeatForeverAction::create(
            eng::Sequence::create({eng::FadeTo::create(PulseHalfSeconds, DimGlow),
                eng::FadeTo::create(PulseHalfSeconds, FullGlow)})));
    }
}

void LightPlatformBehaviorComponent::setPlatformSprite(eng::Sprite* sprite)
{
    _platformSprite = sprite;
}

void LightPlatformBehaviorComponent::setGlowSprite(eng::Sprite* sprite)
{
    _glowSprite = sprite;
}

void LightPlatformBehaviorComponent::setLightOnSpriteFrame(eng::SpriteFrame* frame)
{
    _lightOnSpriteFrame = frame;
}

void LightPlatformBehaviorComponent::setGlowOnSpriteFrame(eng::SpriteFrame* frame)
{
    _glowOnSpriteFrame = frame;
}

void LightPlatformBehaviorComponent::destruct()
{
    _platformSprite = nullptr;
    _glowSprite = nullptr;
    _lightOnSpriteFrame = nullptr;
    _glowOnSpriteFrame = nullptr;
}

void LightPlatformBehaviorComponent::handleMessage(Message& message)
{
    // The flag may also come from setLightEnabled, in which case the first landing is silent.
    if (message.id != Msg_Jumped_On || _lightEnabled) {
        return;
    }
    _lightEnabled = true;
    showLitFrames();
    playSoundFile(SwitchSound);
}

void LightPlatformBehaviorComponent::setLightEnabled(bool enabled)
{
    _lightEnabled = enabled;
    // Passing false clears the flag and leaves the frames as they are.
    if (enabled) {
        showLitFrames();
    }
}

void LightPlatformBehaviorComponent::showLitFrames()
{
    // Sprite and glow are checked separately, so either pair may be absent.
    if (_platformSprite && _lightOnSpriteFrame) {
        _platformSprite->setSpriteFrame(_lightOnSpriteFrame.get());
    }
    if (_glowSprite && _glowOnSpriteFrame) {
        _glowSprite->setSpriteFrame(_glowOnSpriteFrame.get());
    }
}

} // namespace kz2

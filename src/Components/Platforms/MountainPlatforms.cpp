/*
 * Reacts to messages with two independent components. One draws a chance for each child, starts
 * the fall of those that lose and then asks by message for their detachment; it keeps no record,
 * so children that stayed are drawn again at the next trigger. The other plays its crumble
 * animation once and remembers that in a flag.
 */
#include "Components/Platforms/MountainPlatforms.h"

#include "Actions/Animate.h"
#include "Base/Random.h"
#include "Components/Platforms/FallBehavior.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/SplashSprites.h"
#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/Message.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Render/Sprite.h"

#include <cstdint>
#include <vector>

namespace kz2 {
namespace {

constexpr double UnitDraw = 1.0 / 4294967296.0; // one 32-bit draw onto [0, 1)

// Stays below 1, so a fall probability of 1 drops every child that has a FallBehaviorComponent.
double drawUnit()
{
    return static_cast<double>(eng::randomEngine()()) * UnitDraw;
}

} // namespace

void MakeChildrenFallOnContactComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Jumped_On || message.id == Msg_Shake_Children_Off) {
        shakeOff();
    }
}

void MakeChildrenFallOnContactComponent::shakeOff() const
{
    // A copy: each child that falls leaves the list.
    const auto children = Entity::getChildren(_owner);
    for (const EntityId child : children) {
        // Drawn for every child, so that each trigger spends the same draws.
        const bool falls = drawUnit() <= _fallProbability;
        auto* fall = Entity::getComponent<FallBehaviorComponent>(child);
        if (!falls || !fall) {
            continue;
        }
        fall->makeFall();
        MsgWithEntity detach(Msg_Detach_Entity, child);
        sendMessage(detach);
    }
}

void CrumblePlatformBehaviorComponent::handleMessage(Message& message)
{
    if (message.id != Msg_Jumped_On || _crumbled) {
        return;
    }
    // Leaving before the flag is set lets a later landing try again once there is a sprite;
    // missing frames, by contrast, still count as crumbled.
    eng::Sprite* sprite = entitySprite(_owner);
    if (!sprite) {
        return;
    }
    const std::vector<eng::SpriteFrame*> frames = themedFrameSeries(FrameFormat, 1, Frames);
    if (!frames.empty()) {
        sprite->runAction(eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, FrameSeconds)));
    }
    _crumbled = true;
}

} // namespace kz2

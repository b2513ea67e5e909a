/*
 * Sways platforms sideways and makes them jump aside after a landing. The landing only sends out
 * Msg_Warp with no addressee; a platform jumps on receiving that message, not on the landing
 * itself. The sway pauses while _warping is set. The sprite and the screen width are read in
 * awake, so warping and recolouring depend on it having run.
 */
#include "Components/Platforms/WarpPlatform.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Director.h"

#include <cmath>

namespace kz2 {
namespace {

constexpr float PhaseRange = 3.1416f; // radians of the first sway phase
constexpr float PhaseStep = 0.25f; // radians a reference frame
constexpr int ShortestJump = 100; // points
constexpr int LongestJump = 250; // points
constexpr float LeftwardBelow = 0.5f; // of a draw in [0, 1)
constexpr float SideMargin = 60; // points kept clear at each screen side
constexpr float JumpSeconds = 0.33f;

} // namespace

float warpJumpDistance(float x, float jump, float screenWidth)
{
    const float landing = x + jump;
    // On a 640-point screen, x = 500 with a jump of 200 would land at 700, beyond 580, so -200 is
    // returned and the landing is at 300. On screens wider than 620 points (2 × 250 + 2 × 60) a
    // reversed jump of up to 250 also clears both margins.
    return landing > SideMargin && landing < screenWidth - SideMargin ? jump : -jump;
}

void WarpPlatformBehaviorComponent::awake()
{
    _screenWidth = eng::Director::getInstance()->getVisibleSize().width;
    // A random start keeps platforms from all swaying in step.
    _phase = eng::randomReal(0, 1) * PhaseRange;
    auto* sprite = Entity::getComponent<SpriteComponent>(_owner);
    _sprite = sprite ? sprite->getSprite() : nullptr;
}

void WarpPlatformBehaviorComponent::destruct()
{
    _sprite = nullptr;
}

void WarpPlatformBehaviorComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Jumped_On) {
        Message warp(Msg_Warp);
        sendMessage(warp);
        playSoundFile(WarpSound);
    } else if (message.id == Msg_Warp) {
        startWarp();
    }
}

void WarpPlatformBehaviorComponent::performBehavior()
{
    if (!_warping) {
        oscillate();
    }
}

void WarpPlatformBehaviorComponent::oscillate()
{
    eng::Node* node = entityNode(_owner);
    if (!node) {
        return;
    }
    _phase += PhaseStep * CoreTime::fpsFactor;
    const eng::Vec2 at = node->getPosition();
    // The sine is added to the current position, so the amplitude is a step per call, not the
    // width of the sway: at an fpsFactor of 1 a cycle takes about 25 calls and spans about 8
    // amplitudes.
    node->setPosition({at.x + _swayAmplitude * std::sin(_phase), at.y});
}

void WarpPlatformBehaviorComponent::startWarp()
{
    eng::Node* node = entityNode(_owner);
    // A platform still on its way ignores the next warp.
    if (!_sprite || !node || _sprite->getNumberOfRunningActions() > 0) {
        return;
    }
    _warping = true;
    const auto distance = static_cast<float>(eng::randomInt(ShortestJump, LongestJump));
    const float jump = eng::randomReal(0, 1) < LeftwardBelow ? -distance : distance;
    const float h = warpJumpDistance(node->getPosition().x, jump, _screenWidth);
    _sprite->runAction(
        eng::Sequence::create({eng::EaseCubicInOut::create(eng::MoveBy::create(JumpSeconds, {h, 0})),
            eng::CallFunc::create(componentCallback(*this, &WarpPlatformBehaviorComponent::endWarp))}));
}

void WarpPlatformBehaviorComponent::setPlatformColor(eng::Color3B color)
{
    eng::SpriteFrame* frame = resourceHelper::getSpriteFrameForTheme("platforms/custom-platform.png");
    // The tint comes only with the custom frame; when the theme lacks it, the platform keeps its
    // picture and colour.
    if (_sprite && frame) {
        _sprite->setSpriteFrame(frame);
        _sprite->setColor(color);
    }
}

} // namespace kz2

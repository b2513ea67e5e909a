/*
 * Runs the miner's coal dust and head-lamp, two components that work apart but both react when the
 * fall to the menu starts. The helmet turns each contact with a coal rock into a small loss of
 * climb and, unless a puff is still playing, into a puff and a fresh coat of fading dust. The lamp
 * is moved by a per-frame step that reads the facing direction, while its flicker renews itself
 * through a chain of actions. At the fall, the dust switches to falling frames for the rest of its
 * fade, and the lamp flickers out.
 */
#include "Components/Player/MinerAddOns.h"

#include "Actions/Animate.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Platforms/SplashSprites.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Resources/ResourceHelper.h"

#include <span>
#include <vector>

namespace kz2 {
namespace {

constexpr const char* PuffFirstFrame = "coal-dust/puff-coal/puff-coal-0001.png";
constexpr const char* PuffFrames = "coal-dust/puff-coal/puff-coal-00{:02d}.png";
constexpr int PuffFrameCount = 38;
constexpr float PuffFrameSeconds = 0.01667f;
constexpr float PuffHoldSeconds = 1.0f; // after the puff, before another hit may start one
constexpr const char* FallingDustFolder = "coal-dust/falling/";
constexpr std::uint8_t FullOpacity = 255;

// Which frame of dust covers which of the hero's sprites, side view first.
struct DustPlace {
    const char* node;
    const char* frame;
};
constexpr DustPlace DustPlaces[] = {
    {heroNodes::Left, "coal-dust/coal-dust-left.png"},
    {heroNodes::LeftBounce, "coal-dust/coal-dust-left.png"},
    {heroNodes::Puca, "coal-dust/coal-dust-puca.png"},
    {heroNodes::PucaBounce, "coal-dust/coal-dust-puca.png"},
    {heroNodes::Nose, "coal-dust/coal-dust-nose.png"},
};

// The head-lamp's flicker: opacities, each reached over a short fade.
constexpr float FlickerFadeSeconds = 1.0f / 24;
// Both blink patterns end at 255, so the lamp stays at full brightness through the pause that
// follows. Four fades of 1/24 second make the double one last about 0.17 seconds.
constexpr std::uint8_t DoubleFlicker[] = {60, 255, 140, 255};
constexpr std::uint8_t SingleFlicker[] = {70, 255};
constexpr float BlinkPauseSeconds = 0.5f; // and up to 1.5 more at random
constexpr float BlinkPauseSpread = 1.5f;
constexpr std::uint8_t SwitchOffFlicker[] = {91, 205, 21, 105};
// Four fades at this length take 0.8 seconds before the lamp is hidden.
constexpr float SwitchOffFadeSeconds = 0.2f;
constexpr eng::Vec2 SideAnchor {0.5f, 0.5f};
constexpr eng::Vec2 FrontAnchor {0.5f, 0.656f}; // the beam of the front view starts lower on the glow

eng::FiniteTimeAction* flicker(std::span<const std::uint8_t> opacities, float fadeSeconds)
{
    std::vector<eng::FiniteTimeAction*> steps;
    for (const std::uint8_t opacity : opacities) {
        // Each fade starts from the opacity the one before it reached, so the order of the list is
        // the shape of the flicker.
        steps.push_back(eng::FadeTo::create(fadeSeconds, opacity));
    }
    return eng::Sequence::create(steps);
}

// A hidden sprite of the frame over the hero's named sprite, from its lower-left corner; null when
// the theme lacks the frame or the hero the node.
eng::Sprite* addSpriteToPlayerNode(eng::Node* heroRoot, const char* nodeName, const char* frame)
{
    eng::Node* parent = findFirstNodeWithName(nodeName, heroRoot);
    if (!parent || !resourceHelper::containsSpriteFrameForTheme(frame, false)) {
        return nullptr;
    }
    eng::Sprite* sprite = resourceHelper::getSpriteForTheme(frame);
    sprite->setAnchorPoint({0, 0});
    sprite->setVisible(false);
    parent->addChild(sprite, 0);
    return sprite;
}

} // namespace

void MinerHelmetComponent::awake()
{
    // The sprites hang on the hero, not on this component's owner, so destruct has to take them
    // off one by one.
    eng::Node* heroRoot = getEntityRootNode(Globals::getPlayerEntityId());
    if (!heroRoot) {
        return;
    }
    _coalPuffSprite = resourceHelper::getSpriteForTheme(PuffFirstFrame);
    if (_coalPuffSprite) {
        heroRoot->addChild(_coalPuffSprite.get());
        _coalPuffSprite->setVisible(false);
    }
    _coalPuffAction = themedAnimationOnce(PuffFrames, 1, PuffFrameCount, PuffFrameSeconds);
    addDustSprites(heroRoot);
    _fallingWithCoalAction = createFallingAnimation(FallingDustFolder, false);
}

void MinerHelmetComponent::addDustSprites(eng::Node* heroRoot)
{
    for (const DustPlace& place : DustPlaces) {
        eng::Sprite* dust = addSpriteToPlayerNode(heroRoot, place.node, place.frame);
        if (!dust) {
            continue;
        }
        _dustSprites.emplace_back(dust);
        // The first sprite that could be made becomes the reference. That is the side view as long
        // as its node and frame exist, since the table lists it first.
        if (!_referenceSprite) {
            _referenceSprite = dust;
        }
    }
}

void MinerHelmetComponent::destruct()
{
    if (_coalPuffSprite) {
        // Stopping the actions also drops the pending endPuff call, which would otherwise reach a
        // component that is being taken down.
        _coalPuffSprite->stopAllActions();
        _coalPuffSprite->removeFromParent();
        _coalPuffSprite = nullptr;
    }
    _coalPuffAction = nullptr;
    _fallingWithCoalAction = nullptr;
    for (const eng::RefPtr<eng::Sprite>& dust : _dustSprites) {
        dust->removeFromParent();
    }
    _dustSprites.clear();
    // It is one of the dust sprites, already removed from its parent by the loop above, so only
    // the reference is left to drop.
    _referenceSprite = nullptr;
}

void MinerHelmetComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Fall_To_Menu_Started) {
        finishCoalDustAnimation();
        return;
    }
    const auto* contact = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (!contact || contact->event.typeA != EntityType::PlayerHelmet
        || contact->event.typeB != EntityType::CoalRock) {
        return;
    }
    const EntityId hero = Globals::getPlayerEntityId();
    // The brake applies to every contact message, even while a puff is playing: three of them take
    // a JumpOffset of 10 down to 9.7. Only the dust below waits for the puff to end.
    Entity::setFloatProperty(
        hero, Key::JumpOffset, Entity::getFloatProperty(hero, Key::JumpOffset) - CoalBrake);
    if (!_coalDustRunning) {
        makeCoalDustAnimation(_coalDustDuration);
    }
}

void MinerHelmetComponent::makeCoalDustAnimation(float duration)
{
    _coalDustRunning = true;
    if (_coalPuffSprite && _coalPuffAction) {
        // The stored animation serves as a template; each puff runs a clone of it.
        _coalPuffSprite->runAction(
            eng::Sequence::create({_coalPuffAction->clone(), eng::DelayTime::create(PuffHoldSeconds),
                eng::CallFunc::create(componentCallback(*this, &MinerHelmetComponent::endPuff))}));
        _coalPuffSprite->setVisible(true);
    }
    for (const eng::RefPtr<eng::Sprite>& dust : _dustSprites) {
        dust->setVisible(true);
        dust->setOpacity(FullOpacity);
        // A hit can come while the last coat is still fading, since the puff ends long before the
        // dust does. The old fade must go first, or two fades would set the opacity of one sprite.
        // Stopping by tag leaves other actions alone.
        dust->stopAllActionsByTag(coalDustActionTag);
        eng::Action* fade = eng::FadeOut::create(duration);
        fade->setTag(coalDustActionTag);
        dust->runAction(fade);
    }
}

void MinerHelmetComponent::endPuff()
{
    // This opens the way for the next puff although the dust may still be fading.
    _coalDustRunning = false;
    if (_coalPuffSprite) {
        _coalPuffSprite->setVisible(false);
    }
}

void MinerHelmetComponent::finishCoalDustAnimation()
{
    const auto* fading = _referenceSprite
        ? dynamic_cast<const eng::ActionInterval*>(_referenceSprite->getActionByTag(coalDustActionTag))
        : nullptr;
    // Has to be read before the loop below stops the fades, because the elapsed time is taken from
    // the running action.
    const float elapsed = fading ? fading->getElapsed() : 0.0f;
    for (const eng::RefPtr<eng::Sprite>& dust : _dustSprites) {
        dust->stopAllActionsByTag(coalDustActionTag);
    }
    // The new fade gets only the time that was left: 10 seconds into a 40-second fade, the falling
    // dust has 30 more. Without a running fade elapsed is 0 and the frames start anyway, but a
    // sprite that was never dusted stays hidden, as nothing here shows it.
    if (!_referenceSprite || !_fallingWithCoalAction || elapsed >= _coalDustDuration) {
        return;
    }
    // The side view is all that shows while the hero falls; its dust falls along with it.
    eng::Action* falling = eng::Spawn::create(
        {_fallingWithCoalAction->clone(), eng::FadeOut::create(_coalDustDuration - elapsed)});
    falling->setTag(coalDustActionTag);
    _referenceSprite->runAction(falling);
}

void MinerFlashlightComponent::setPositions(eng::Vec2 left, eng::Vec2 right, eng::Vec2 front)
{
    _leftPosition = left;
    _rightPosition = right;
    _frontPosition = front;
}

void MinerFlashlightComponent::awake()
{
    eng::Node* heroRoot = getEntityRootNode(_owner);
    _leftRoot = findFirstNodeWithName(heroNodes::LeftRoot, heroRoot);
    _flashlight = findFirstNodeWithName(FlashlightName, heroRoot);
    if (!_flashlight) {
        return;
    }
    _centerLight = _flashlight->getChildByName(CenterLightName);
    _flashlight->setVisible(true);
    // Uses the positions given to setPositions, so they should be set before awake; a later change
    // shows at the next per-frame step.
    applyLightForFacingState();
    blinkHeadlight();
}

void MinerFlashlightComponent::destruct()
{
    if (_flashlight) {
        // Breaks the blink chain, whose last step calls back into this component.
        _flashlight->stopAllActions();
    }
    _flashlight = nullptr;
    _centerLight = nullptr;
    _leftRoot = nullptr;
}

void MinerFlashlightComponent::applyLightForFacingState()
{
    // Once the hero has fallen this step leaves the lamp alone, so the place chosen by
    // switchOffHeadlight stands.
    if (!_flashlight || Entity::getBoolProperty(_owner, Key::PlayerDidFall)) {
        return;
    }
    switch (Entity::getIntegerProperty(_owner, Key::FacingDirection)) {
    case -1:
        placeLight(_leftPosition, SideAnchor);
        break;
    case 1:
        placeLight(_rightPosition, SideAnchor);
        break;
    case 0:
        placeLight(_frontPosition, FrontAnchor);
        break;
    // Any other value keeps the last placement.
    default:
        break;
    }
}

void MinerFlashlightComponent::placeLight(eng::Vec2 position, eng::Vec2 centerAnchor)
{
    _flashlight->setPosition(position);
    if (_centerLight) {
        _centerLight->setAnchorPoint(centerAnchor);
    }
}

void MinerFlashlightComponent::blinkHeadlight()
{
    // Negative in half of the draws, so single and double flickers are equally likely.
    const bool twice = eng::randomReal(-1, 1) < 0;
    // The closing callback starts this method again with new random values, so the flicker goes on
    // until the lamp's actions are stopped. The pause runs from 0.5 to 2 seconds; a draw of 0.4
    // gives 1.1.
    _flashlight->runAction(eng::Sequence::create(
        {twice ? flicker(DoubleFlicker, FlickerFadeSeconds) : flicker(SingleFlicker, FlickerFadeSeconds),
            eng::DelayTime::create(BlinkPauseSeconds + BlinkPauseSpread * eng::randomReal(0, 1)),
            eng::CallFunc::create(componentCallback(*this, &MinerFlashlightComponent::blinkHeadlight))}));
}

void MinerFlashlightComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Fall_To_Menu_Started && _flashlight) {
        switchOffHeadlight();
    }
}

void MinerFlashlightComponent::switchOffHeadlight()
{
    // Ends the blink chain first; otherwise its fades would work against the switch-off and go on
    // after it. The caller has already checked that the lamp exists.
    _flashlight->stopAllActions();
    _flashlight->runAction(
        eng::Sequence::create({flicker(SwitchOffFlicker, SwitchOffFadeSeconds), eng::Hide::create()}));
    // The falling hero always shows the side view; a positive scale is the view facing left.
    const bool facesLeft = _leftRoot && _leftRoot->getScaleX() > 0;
    placeLight(facesLeft ? _leftPosition : _rightPosition, SideAnchor);
}

} // namespace kz2

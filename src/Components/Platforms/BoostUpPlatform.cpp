/*
 * Launches the hero when its feet touch the platform, and keeps a light running along the
 * platform's arrows. A collision passes the landed, boosting and feet checks before boost() hands
 * a speed and a height limit to the hero's jump component, then holds off further boosts for a
 * delay. The arrow light is a chain of callbacks sharing one index, independent of the boosting.
 * Arrows and boost height have to be set before awake(), which derives the speed and starts the
 * chain.
 */
#include "Components/Platforms/BoostUpPlatform.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Platforms/HeroContact.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/JumpBehaviorComponent.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"

#include <cmath>
#include <string_view>

namespace kz2 {
namespace {

constexpr float CaughtFallingWithin = 40; // points of the hero above the platform
constexpr float FallingLimitOffset = 120; // points above the platform
constexpr float RisingLimitOffset = 80; // points above the platform
constexpr float ArrowTintSeconds = 0.14f;

struct BoostColors {
    std::string_view character;
    eng::Color3B platform;
    eng::Color3B highlight;
    eng::Color3B idle;
};

constexpr BoostColors CharacterColors[] = {
    {"headphones", {210, 229, 131}, {161, 229, 185}, {49, 132, 172}},
    {"aviator", {239, 207, 106}, {247, 243, 116}, {216, 89, 83}},
    {"desert", {234, 175, 146}, {234, 229, 169}, {196, 83, 83}},
    {"stoneage", {247, 227, 141}, {244, 218, 110}, {237, 112, 62}},
    {"space", {206, 224, 144}, {161, 219, 86}, {49, 122, 73}},
};
constexpr BoostColors OtherCharacterColors {"", {172, 149, 209}, {112, 207, 225}, {107, 112, 228}};

// An unlisted name gets the fallback colours, so there is always a result. The reference stays
// valid because it points into constants.
const BoostColors& colorsFor(std::string_view character)
{
    for (const BoostColors& colors : CharacterColors) {
        if (colors.character == character) {
            return colors;
        }
    }
    return OtherCharacterColors;
}

} // namespace

// Solves v * v = 2 * g * h for v: 650 points under a gravity of 0.5 need about 25.5 points a
// frame. The product must not be negative, or the root is not a number.
float boostSpeedForHeight(float height, float gravity)
{
    return std::sqrt(2 * height * gravity);
}

// With the platform at 1000, a hero falling at 1030 gets the limit 1120, one falling at 1041 gets
// none, and a rising one gets 1080 wherever it is. Exactly 40 above still counts as caught.
std::optional<float> boostLimitOffset(bool comingDown, float heroAbovePlatform)
{
    if (!comingDown) {
        return RisingLimitOffset;
    }
    if (heroAbovePlatform > CaughtFallingWithin) {
        return std::nullopt;
    }
    return FallingLimitOffset;
}

void BoostUpPlatformBehaviorComponent::awake()
{
    _platformEntity = _owner;
    _boostSpeed = boostSpeedForHeight(_boostHeight, Globals::GravityOffset);
    // The colours have to be set first, because the arrow's tints are created from them.
    colorifyComponentsForTheme();
    animateArrow();
}

void BoostUpPlatformBehaviorComponent::destruct()
{
    _arrows.clear();
}

void BoostUpPlatformBehaviorComponent::colorifyComponentsForTheme()
{
    const BoostColors& colors = colorsFor(Globals::ActiveCharacter);
    _arrowHighlightColor = colors.highlight;
    _arrowIdleColor = colors.idle;
    if (eng::Sprite* sprite = entitySprite(_platformEntity)) {
        sprite->setColor(colors.platform);
    }
    for (const auto& arrow : _arrows) {
        arrow->setColor(_arrowIdleColor);
    }
}

void BoostUpPlatformBehaviorComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Jumped_On) {
        // Nothing clears this again, so one landing ends the boosting for the component's whole
        // life.
        _landed = true;
        return;
    }
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (!collision || _landed || _boosting) {
        return;
    }
    const bool comingDown = heroIsComingDown(collision->other);
    if (isFeetContact(*collision)) {
        boost(collision->other, comingDown);
    }
}

void BoostUpPlatformBehaviorComponent::boost(EntityId hero, bool comingDown)
{
    const eng::Node* heroNode = entityNode(hero);
    const eng::Node* platformNode = entityNode(_owner);
    if (!heroNode || !platformNode) {
        return;
    }
    const float platformY = platformNode->getPosition().y;
    const std::optional<float> limit = boostLimitOffset(comingDown, heroNode->getPosition().y - platformY);
    if (!limit) {
        return;
    }
    // Set only after the limit check, so a hero refused for falling too high up can still be
    // boosted by a later contact.
    _boosting = true;
    if (auto* jump = Entity::getComponent<JumpBehaviorComponent>(hero)) {
        jump->setJumpOffsetBooster(_boostSpeed, platformY + *limit);
    }
    // The re-enabling delay runs on the top chevron, the first child the recipe adds; a platform whose
    // chevrons are missing keeps it on its own picture so that it still boosts again.
    eng::Node* timer = entitySprite(_platformEntity);
    if (timer && !timer->getChildren().empty()) {
        timer = timer->getChildren().front();
    }
    if (timer) {
        timer->stopAllActions();
        timer->runAction(eng::Sequence::create({eng::DelayTime::create(_reenableDelay),
            eng::CallFunc::create(componentCallback(*this, &BoostUpPlatformBehaviorComponent::endBoost))}));
    } else {
        // With no node to run the delay on, endBoost() would never be called and the platform
        // would stay locked.
        _boosting = false;
    }
    playSoundFile(BoostSound);
}

// The callback sits between the two tints, so the next arrow lights up while this one fades. Three
// arrows start at 0, 0.14 and 0.28 seconds, and the first starts again at 0.56.
void BoostUpPlatformBehaviorComponent::animateArrow()
{
    if (_arrowIndex >= _arrows.size()) {
        return;
    }
    _arrows[_arrowIndex]->runAction(
        eng::Sequence::create({eng::TintTo::create(ArrowTintSeconds, _arrowHighlightColor),
            eng::CallFunc::create(componentCallback(*this, &BoostUpPlatformBehaviorComponent::advanceArrow)),
            eng::TintTo::create(ArrowTintSeconds, _arrowIdleColor)}));
}

void BoostUpPlatformBehaviorComponent::advanceArrow()
{
    ++_arrowIndex;
    if (_arrowIndex < _arrows.size()) {
        animateArrow();
        return;
    }
    _arrowIndex = 0;
    animateIdleArrow();
}

void BoostUpPlatformBehaviorComponent::animateIdleArrow()
{
    // Also covers a platform without arrows, where index 0 is already past the end.
    if (_arrowIndex >= _arrows.size()) {
        return;
    }
    _arrows[_arrowIndex]->runAction(eng::Sequence::create({eng::DelayTime::create(ArrowTintSeconds),
        eng::CallFunc::create(componentCallback(*this, &BoostUpPlatformBehaviorComponent::animateArrow))}));
}

} // namespace kz2

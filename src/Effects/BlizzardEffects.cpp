#include "Effects/BlizzardEffects.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Player/PlayerInputComponents.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Game/SceneMessages.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ResourceLibrary.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Director.h"
#include "Utils/NodeFunctions.h"

#include <fmt/format.h>

#include <algorithm>

namespace kz2 {
namespace {

constexpr eng::Color4B PaleTint {209, 238, 240, 0};
constexpr std::uint8_t TintOpacity = 75;
constexpr std::uint8_t StormOpacity = 255;
constexpr float LeavingTimes = 2.0f; // suit transitions the storm takes to fade out
constexpr int SnowLooks = 3; // frames 1 to 3

constexpr const char* SnowBrokenLeft = "platforms/snow-broken-left-platform.png";
constexpr const char* SnowBrokenRight = "platforms/snow-broken-right-platform.png";
constexpr const char* SnowTopPattern = "platforms/top-snow-{}.png";
constexpr const char* SnowStaticPattern = "platforms/static-snow-{}.png";
constexpr const char* SnowMovingPattern = "platforms/moving-snow-{}.png";

std::string snowLook(const char* pattern)
{
    return fmt::format(fmt::runtime(pattern), eng::randomInt(1, SnowLooks));
}

void showFrame(EntityId entity, const char* frameName)
{
    if (auto* sprite = Entity::getComponent<SpriteComponent>(entity)) {
        sprite->loadWithSpriteFrameForTheme(frameName);
    }
}

eng::Action* tagged(eng::Action* action)
{
    action->setTag(BlizzardEffects::FadeTag);
    return action;
}

} // namespace

void BlizzardEffects::awake()
{
    _blizzardParticles.prepare(StormParticles);
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    _tintLayer = eng::LayerColor::create(PaleTint, visible.width, visible.height);
    _tintLayer->setAnchorPoint({0, 0});
    _tintLayer->setPosition({0, 0});
    _stormLayer = _blizzardParticles.getLayer();
}

void BlizzardEffects::destruct()
{
    // The tint's fade calls back into this object: none may outlive it.
    for (eng::Node* layer :
        {static_cast<eng::Node*>(_tintLayer.get()), static_cast<eng::Node*>(_stormLayer.get())}) {
        if (layer) {
            layer->stopAllActions();
        }
    }
    _stormLayer = nullptr;
    _tintLayer = nullptr;
}

void BlizzardEffects::handleMessage(Message& message)
{
    if (message.id != Msg_Transition_Suit) {
        return;
    }
    const auto* suit = message.as<MsgTranstionSuit>();
    if (!suit) {
        return;
    }
    const bool ours = suit->suit.theme == ThemeKey;
    // Once in, any suit message sends the storm away. While it comes in, only another world's does, so
    // that the storm never stays under that world; while it goes, its own key brings it back.
    if (_state == State::Active || (isEntering() && !ours)) {
        leave();
    } else if (ours && (_state == State::Idle || _state == State::Leaving)) {
        enter(suit->sceneLoading);
    }
}

void BlizzardEffects::enter(bool sceneLoading)
{
    const bool fromIdle = _state == State::Idle;
    _tintLayer->stopActionByTag(FadeTag);
    _stormLayer->stopActionByTag(FadeTag);
    _blizzardParticles.reset();
    _state = sceneLoading ? State::EnteringWhileLoading : State::Entering;
    _heroId = Globals::getPlayerEntityId();
    if (Entity::isValid(_heroId) && !Entity::getComponent<HorizontalForceComponent>(_heroId)) {
        createComponent<HorizontalForceComponent>(_heroId)->awake();
    }
    Entity::setFloatProperty(_heroId, Key::HorzForce, 0);
    if (eng::Node* front = getSceneLayerNode(SceneLayerIndex::WorldFront)) {
        addNodeToLayerWithCameraMask(_stormLayer.get(), front, 0);
    }
    if (eng::Node* back = getSceneLayerNode(SceneLayerIndex::Background)) {
        addNodeToLayerWithCameraMask(_tintLayer.get(), back, 0);
    }
    // Coming back while it went, the storm thickens again from where its fade had brought it.
    if (fromIdle) {
        _tintLayer->setOpacity(0);
        _stormLayer->setOpacity(0);
    }
    const float seconds = Globals::SuitTransitionTime;
    _tintLayer->runAction(tagged(eng::Sequence::create({eng::FadeTo::create(seconds, TintOpacity),
        eng::CallFunc::create([this] { _state = State::Active; })})));
    _stormLayer->runAction(tagged(eng::FadeTo::create(seconds, StormOpacity)));
}

void BlizzardEffects::leave()
{
    // A fade still coming in would mark the storm in again.
    _tintLayer->stopActionByTag(FadeTag);
    _stormLayer->stopActionByTag(FadeTag);
    _state = State::Leaving;
    auto* fadeOut = eng::FadeOut::create(LeavingTimes * Globals::SuitTransitionTime);
    _stormLayer->runAction(tagged(fadeOut));
    _tintLayer->runAction(tagged(fadeOut->clone()));
    _blizzardParticles.dissipateStorm();
}

void BlizzardEffects::moveWithOffset(float offset)
{
    if (_state == State::Idle) {
        return;
    }
    _blizzardParticles.moveWithOffset(std::max(offset, 0.0f));
    blowOnHero();
    if (_state == State::Leaving && _blizzardParticles.isStormDissipated()) {
        calmDown();
    }
}

void BlizzardEffects::blowOnHero()
{
    Entity::setFloatProperty(_heroId, Key::HorzForce, _blizzardParticles.getWindForce());
}

void BlizzardEffects::calmDown()
{
    if (Entity::getComponent<HorizontalForceComponent>(_heroId)) {
        Entity::removeComponent<HorizontalForceComponent>(_heroId);
    }
    _state = State::Idle;
    _tintLayer->removeFromParent();
    _stormLayer->removeFromParent();
    _blizzardParticles.stopAudio();
}

void BlizzardEffects::onEntityCreated(EntityId entity)
{
    if ((_state != State::EnteringWhileLoading && _state != State::Active)
        || Entity::getIntegerProperty(entity, Key::Class) != EntityClass::Platform) {
        return;
    }
    if (Entity::getIntegerProperty(entity, Key::Type) == EntityType::BrokenPlatform) {
        snowOnBrokenPlatform(entity);
    } else {
        snowOnPlatform(entity);
    }
}

void BlizzardEffects::snowOnBrokenPlatform(EntityId platform) const
{
    const ChildList pieces = Entity::getChildren(platform);
    if (pieces.size() != 2) {
        return;
    }
    const bool firstIsRight
        = Entity::getIntegerProperty(pieces[0], Key::Type) == EntityType::BrokenPlatformPiece2;
    showFrame(pieces[firstIsRight ? 1 : 0], SnowBrokenLeft);
    showFrame(pieces[firstIsRight ? 0 : 1], SnowBrokenRight);
}

void BlizzardEffects::snowOnPlatform(EntityId platform) const
{
    const auto* look = Entity::getComponent<MonoNodeComponent>(platform);
    eng::Node* node = look ? look->getNode() : nullptr;
    if (!node) {
        return;
    }
    // The gold platform keeps its look and gets snow on top.
    if (Entity::getBoolProperty(platform, Key::IsGoldPlatform)) {
        if (eng::Sprite* snow = resourceHelper::getSpriteForTheme(snowLook(SnowTopPattern).c_str())) {
            snow->setAnchorPoint({0, 0});
            node->addChild(snow, 0);
        }
        return;
    }
    const std::int32_t type = Entity::getIntegerProperty(platform, Key::Type);
    if (type == EntityType::StaticPlatform) {
        showFrame(platform, snowLook(SnowStaticPattern).c_str());
    } else if (type == EntityType::MovingPlatform || type == EntityType::MovingLoopPlatform) {
        showFrame(platform, snowLook(SnowMovingPattern).c_str());
    }
}

} // namespace kz2

#include "Effects/BlizzardEffects.h"

#include "Base/Random.h"
#include "Components/Player/PlayerInputComponents.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ResourceLibrary.h"
#include "Scene/Director.h"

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

// The right half is the piece of that type, whichever child comes first.
void snowOnBrokenPlatform(EntityId platform)
{
    const ChildList pieces = Entity::getChildren(platform);
    if (pieces.size() != 2) {
        return;
    }
    const bool firstIsRight = kindOf(pieces[0]).type == EntityType::BrokenPlatformPiece2;
    showThemedFrame(pieces[firstIsRight ? 1 : 0], SnowBrokenLeft);
    showThemedFrame(pieces[firstIsRight ? 0 : 1], SnowBrokenRight);
}

void snowOnPlatform(EntityId platform)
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
    const std::int32_t type = kindOf(platform).type;
    if (type == EntityType::StaticPlatform) {
        showThemedFrame(platform, snowLook(SnowStaticPattern).c_str());
    } else if (type == EntityType::MovingPlatform || type == EntityType::MovingLoopPlatform) {
        showThemedFrame(platform, snowLook(SnowMovingPattern).c_str());
    }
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
    _callbacks.revoke();
    _overlay.release();
    _stormLayer = nullptr;
    _tintLayer = nullptr;
}

void BlizzardEffects::handleMessage(Message& message)
{
    const SuitCall call = readSuitCall(message, ThemeKey);
    if (call == SuitCall::NotASuitChange) {
        return;
    }
    // Once in, any suit message sends the storm away. While it comes in, only another world's does, so
    // that the storm never stays under that world; while it goes, its own key brings it back.
    if (_state == State::Active || (isEntering() && call == SuitCall::OtherKey)) {
        leave();
    } else if (call == SuitCall::OwnKey && (_state == State::Idle || _state == State::Leaving)) {
        enter(message.as<MsgTranstionSuit>()->sceneLoading);
    }
}

void BlizzardEffects::enter(bool sceneLoading)
{
    _blizzardParticles.reset();
    _state = sceneLoading ? State::EnteringWhileLoading : State::Entering;
    _heroId = Globals::getPlayerEntityId();
    if (Entity::isValid(_heroId) && !Entity::getComponent<HorizontalForceComponent>(_heroId)) {
        attachAndWake<HorizontalForceComponent>(_heroId);
    }
    Entity::setFloatProperty(_heroId, Key::HorzForce, 0);
    // The scene's layers are asked for on the first entering; the storm keeps them from then on.
    if (_overlay.empty()) {
        _overlay.add(_stormLayer.get(), fetchLayer(SceneLayerIndex::WorldFront).get(), 0, StormOpacity);
        _overlay.add(_tintLayer.get(), fetchLayer(SceneLayerIndex::Background).get(), 0, TintOpacity);
    }
    // Unlike a world's look, the storm blows in even when a scene loads in it: it rises from calm
    // over its schedule, and the platforms dealt while it fades in are snowed already.
    _overlay.fadeIn(Globals::SuitTransitionTime, _callbacks.guard([this] { _state = State::Active; }));
}

void BlizzardEffects::leave()
{
    _state = State::Leaving;
    // The new fade stops the one coming in, whose end would mark the storm in again.
    _overlay.fadeOut(LeavingTimes * Globals::SuitTransitionTime, {});
    _blizzardParticles.dissipateStorm();
}

void BlizzardEffects::moveWithOffset(float offset)
{
    if (_state == State::Idle) {
        return;
    }
    _blizzardParticles.moveWithOffset(std::max(offset, 0.0f));
    Entity::setFloatProperty(_heroId, Key::HorzForce, _blizzardParticles.getWindForce());
    if (_state == State::Leaving && _blizzardParticles.isStormDissipated()) {
        calmDown();
    }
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
        || kindOf(entity).entityClass != EntityClass::Platform) {
        return;
    }
    if (kindOf(entity).type == EntityType::BrokenPlatform) {
        snowOnBrokenPlatform(entity);
    } else {
        snowOnPlatform(entity);
    }
}

} // namespace kz2

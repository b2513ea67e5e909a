#include "Effects/RainyEffects.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Boosters/PropellerHat.h"
#include "Components/Boosters/SpringsAndTrampolines.h"
#include "Components/Platforms/LandingEffects.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/SpikesPlatform.h"
#include "Components/Platforms/SplashSprites.h"
#include "Components/Platforms/WaterSurfaces.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/SceneUtilityRecipes.h"
#include "Game/BackgroundScroller.h"
#include "Game/SceneMessages.h"
#include "Render/TextureCache.h"
#include "Resources/ResourceLibrary.h"
#include "Scene/Director.h"
#include "Utils/NodeFunctions.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr const char* RainParticlesFile = "res/Rain.plist";
constexpr const char* RainTexture = "res/droplet.png";
constexpr float RainVolume = 1.0f;
constexpr float RainSpreadShare = 395.0f / 640.0f; // of the visible width, either side of its middle
constexpr float RainVerticalSpread = 1200.0f; // points above and below the emitter
constexpr float RainAbove = 150.0f; // points above the top of the screen
constexpr float FullOpacity = 255.0f;

constexpr eng::Vec2 TrampolineSplashPlace {39, 29}; // points in the trampoline's sprite
constexpr float TrampolineSplashScale = 0.75f;
constexpr int TrampolineSplashZOrder = 100;

constexpr eng::Color3B WetSpikes {98, 171, 183};

// The share of a fade that `elapsed` seconds of `total` give, as an opacity.
std::uint8_t fadeOpacity(float elapsed, float total, bool rising)
{
    const float done = total > 0 ? std::clamp(elapsed / total, 0.0f, 1.0f) : 1.0f;
    return static_cast<std::uint8_t>((rising ? done : 1.0f - done) * FullOpacity);
}

// The backdrop goes back to the classic paper; without a background scroller it stays as it is.
void transitBackgroundToClassic()
{
    MsgGetComponent scroller(Msg_Get_Background_Scroller);
    sendMessage(scroller);
    if (auto* background = ComponentAllocator<BackgroundScrollerComponent>::get(scroller.component)) {
        constexpr std::int32_t ClassicBackground = 0;
        constexpr eng::Color4B White {255, 255, 255, 255};
        background->transiteTo(ClassicBackground, Globals::SuitTransitionTime, White, 0, {});
    }
}

} // namespace

void RainyEffects::awake()
{
    MsgGetNode front(Msg_Get_Layer_Node, static_cast<std::int32_t>(SceneLayerIndex::WorldFront));
    if (Scene* scene = Globals::getActiveScene()) {
        scene->handleMessage(front);
    }
    _frontLayer = front.node;
    _rainLayer = eng::Layer::create();
    RaindropSplashBehaviorComponent::setSplashEnabled(false);
}

void RainyEffects::destruct()
{
    // The fades call back into this object: none may outlive it.
    if (_rainLayer) {
        _rainLayer->stopAllActions();
    }
    _frontLayer = nullptr;
    _rainLayer = nullptr;
    _splashAnimation = nullptr;
}

void RainyEffects::handleMessage(Message& message)
{
    if (message.id != Msg_Transition_Suit) {
        return;
    }
    const auto* suit = message.as<MsgTranstionSuit>();
    if (!suit) {
        return;
    }
    const bool ours = suit->suit.theme == ThemeKey;
    if (ours && (_state == State::Idle || _state == State::Leaving)) {
        enter();
    } else if (!ours && (_state == State::Entering || _state == State::Active)) {
        leave();
    }
}

void RainyEffects::enter()
{
    _state = State::Entering;
    MsgWithEntity music(Msg_Add_Entity_To_Scene, createBackgroundMusicEntity(RainSound, RainVolume));
    sendMessage(music);
    _fadeTime = 0;
    if (!_rainParticles) {
        makeRain();
    }
    transitBackgroundToClassic();
    fadeRainLayer(eng::FadeIn::create(Globals::SuitTransitionTime), &RainyEffects::rainArrived);
}

void RainyEffects::leave()
{
    _fadeTime = 0;
    _state = State::Leaving;
    RaindropSplashBehaviorComponent::setSplashEnabled(false);
    fadeRainLayer(eng::FadeOut::create(Globals::SuitTransitionTime), &RainyEffects::rainGone);
    Message stop(Msg_Stop_Background_Music);
    sendMessage(stop);
}

void RainyEffects::makeRain()
{
    ParticleSystemQuadCustom* rain = ParticleSystemQuadCustom::createCustom(RainParticlesFile);
    if (!rain) {
        return;
    }
    rain->setTexture(eng::TextureCache::getInstance()->addImage(RainTexture));
    rain->setCascadeOpacityEnabled(true);
    rain->setOpacityModifyRGB(true);
    rain->setOpacity(0);
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    const float middle = visible.width * RainSpreadShare;
    rain->setPosVar({middle, RainVerticalSpread});
    rain->setPosition({middle, visible.height + RainAbove});
    _particleKeeper.setParticleSystem(rain);
    _rainParticles = rain;
    addNodeToLayerWithCameraMask(rain, _rainLayer.get(), 0);
    if (_frontLayer) {
        addNodeToLayerWithCameraMask(_rainLayer.get(), _frontLayer.get(), 0);
    }
}

void RainyEffects::fadeRainLayer(eng::FiniteTimeAction* fade, void (RainyEffects::*done)())
{
    _rainLayer->stopActionByTag(RainFadeTag);
    // destruct stops this sequence, so the call never outlives the theme.
    eng::Action* steps
        = eng::Sequence::create({fade, eng::CallFunc::create([this, done] { (this->*done)(); })});
    steps->setTag(RainFadeTag);
    _rainLayer->runAction(steps);
}

void RainyEffects::rainArrived()
{
    _state = State::Active;
    RaindropSplashBehaviorComponent::setSplashEnabled(true);
}

void RainyEffects::rainGone()
{
    _rainLayer->removeFromParent();
    if (_rainParticles) {
        _rainParticles->removeFromParent();
    }
    _rainParticles = nullptr;
    _state = State::Idle;
}

void RainyEffects::moveWithOffset(float offset)
{
    if (_state == State::Entering || _state == State::Leaving) {
        _fadeTime += CoreTime::deltaTime;
        if (_rainParticles) {
            _rainParticles->setOpacity(
                fadeOpacity(_fadeTime, Globals::SuitTransitionTime, _state == State::Entering));
        }
    }
    // The rain keeps still while it fades in, and never climbs back with the camera.
    if ((_state == State::Active || _state == State::Leaving) && offset > 0 && _rainParticles) {
        _rainParticles->moveWithOffset(-offset);
    }
}

void RainyEffects::onEntityCreated(EntityId entity)
{
    if (_state == State::Idle) {
        return;
    }
    const std::int32_t type = Entity::getIntegerProperty(entity, Key::Type);
    if (Entity::getIntegerProperty(entity, Key::Class) == EntityClass::Platform) {
        wetPlatform(entity);
    } else if (type == EntityType::Trampoline && Entity::getComponent<TrampolineBehaviorComponent>(entity)) {
        splashTrampoline(entity);
    } else if (type == EntityType::PropellerHat) {
        if (auto* hat = Entity::getComponent<PropellerHatComponent>(entity)) {
            hat->setAudioNames(PropellerHatSounds[0], PropellerHatSounds[1], PropellerHatSounds[2]);
        }
    }
}

void RainyEffects::wetPlatform(EntityId platform) const
{
    Entity::removeComponent<PlayerJumpContactDustComponent>(platform);
    createComponent<RaindropSplashBehaviorComponent>(platform)->awake();
    if (Entity::getIntegerProperty(platform, Key::Type) == EntityType::StaticSpikesPlatform) {
        if (auto* spikes = Entity::getComponent<SpikesPlatformBehaviorComponent>(platform)) {
            spikes->setPlatformColor(WetSpikes);
        }
    }
}

void RainyEffects::splashTrampoline(EntityId trampoline)
{
    if (!_splashAnimation) {
        _splashAnimation = PuddleSplashComponent::createSplashAnimation();
    }
    Entity::getComponent<TrampolineBehaviorComponent>(trampoline)
        ->setActionOnJump([trampoline, splash = _splashAnimation] {
            playSplashOnce(entitySprite(trampoline), PuddleSplashComponent::SplashFirstFrame, *splash,
                TrampolineSplashPlace, TrampolineSplashZOrder, {0.5f, 0.5f}, TrampolineSplashScale);
        });
}

} // namespace kz2

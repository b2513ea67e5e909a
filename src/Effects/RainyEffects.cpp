/*
 * Runs a rain theme through four states: suit messages start a timed fade in or out, and the
 * guarded callbacks at its end settle the state as active or idle. The overlay fades the rain
 * layer, while the per-frame step works out the particles' own opacity from the same duration.
 * Entities created in any state but idle are given wet looks or sounds as they appear. The layers
 * come from waking, so that has to happen before the first suit message.
 */
#include "Effects/RainyEffects.h"

#include "Components/Boosters/SpringsAndTrampolines.h"
#include "Components/Platforms/LandingEffects.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/SplashSprites.h"
#include "Components/Platforms/WaterSurfaces.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Render/TextureCache.h"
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
// The paper turns the grey-blue of an overcast day.
constexpr BackgroundLook Overcast {0, {205, 222, 245, 255}, 0};

// The share of a fade that `elapsed` seconds of `total` give, as an opacity.
std::uint8_t fadeOpacity(float elapsed, float total, bool rising)
{
    // A total of zero counts as finished, which avoids dividing by zero. Half a second of two
    // gives 0.25: opacity 63 when rising and 191 when falling, fractions cut off.
    const float done = total > 0 ? std::clamp(elapsed / total, 0.0f, 1.0f) : 1.0f;
    return static_cast<std::uint8_t>((rising ? done : 1.0f - done) * FullOpacity);
}

// A platform in the rain splashes now and then in place of its landing dust.
void wetPlatform(EntityId platform)
{
    Entity::removeComponent<PlayerJumpContactDustComponent>(platform);
    attachAndWake<RaindropSplashBehaviorComponent>(platform);
    if (kindOf(platform).type == EntityType::StaticSpikesPlatform) {
        tintSpikes(platform, WetSpikes);
    }
}

} // namespace

void RainyEffects::awake()
{
    _frontLayer = fetchLayer(SceneLayerIndex::WorldFront, LayerQuery::AskScene);
    _rainLayer = eng::Layer::create();
    _overlay.add(_rainLayer.get(), _frontLayer.get(), 0);
    // This switch is shared by all splash components, so platforms made during the fade in can
    // already carry one yet stay dry until the rain has arrived.
    RaindropSplashBehaviorComponent::setSplashEnabled(false);
}

void RainyEffects::destruct()
{
    // Revoked before anything is let go, so a fade callback still queued cannot run on a theme
    // that has been taken down.
    _callbacks.revoke();
    _overlay.release();
    _frontLayer = nullptr;
    _rainLayer = nullptr;
    _splashAnimation = nullptr;
}

void RainyEffects::handleMessage(Message& message)
{
    followUsualSuitStep(
        message, ThemeKey, _state, [this](float seconds) { enter(seconds); }, [this] { leave(); });
}

void RainyEffects::enter(float seconds)
{
    _state = ThemeState::Entering;
    startThemeMusic(RainSound, RainVolume);
    _fadeTime = 0;
    _fadeSeconds = seconds;
    // Rain that was still leaving is reused; only a finished departure clears the pointer and
    // makes a new emitter necessary.
    if (!_rainParticles) {
        makeRain();
    }
    transitBackground(Overcast, seconds);
    _overlay.fadeIn(seconds, _callbacks.guard([this] { rainArrived(); }));
}

void RainyEffects::leave()
{
    _fadeTime = 0;
    _fadeSeconds = Globals::SuitTransitionTime;
    _state = ThemeState::Leaving;
    RaindropSplashBehaviorComponent::setSplashEnabled(false);
    _overlay.fadeOut(Globals::SuitTransitionTime, _callbacks.guard([this] { rainGone(); }));
    stopThemeMusic();
}

void RainyEffects::makeRain()
{
    // Without a particle system the theme still runs its states, music and background, which is
    // why later uses of the pointer check for null.
    ParticleSystemQuadCustom* rain = ParticleSystemQuadCustom::createCustom(RainParticlesFile);
    if (!rain) {
        return;
    }
    rain->setTexture(eng::TextureCache::getInstance()->addImage(RainTexture));
    rain->setCascadeOpacityEnabled(true);
    rain->setOpacityModifyRGB(true);
    rain->setOpacity(0);
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // In a view 640 points wide this is 395, used as both the emitter's x and its spread, so drops
    // start between 0 and 790.
    const float middle = visible.width * RainSpreadShare;
    rain->setPosVar({middle, RainVerticalSpread});
    rain->setPosition({middle, visible.height + RainAbove});
    _particleKeeper.setParticleSystem(rain);
    _rainParticles = rain;
    addNodeToLayerWithCameraMask(rain, _rainLayer.get(), 0);
}

void RainyEffects::rainArrived()
{
    _state = ThemeState::Active;
    RaindropSplashBehaviorComponent::setSplashEnabled(true);
    // The frames of the fade may end short of it, and a run that opens in the rain has none.
    if (_rainParticles) {
        _rainParticles->setOpacity(static_cast<std::uint8_t>(FullOpacity));
    }
}

void RainyEffects::rainGone()
{
    if (_rainParticles) {
        _rainParticles->removeFromParent();
    }
    _rainParticles = nullptr;
    _state = ThemeState::Idle;
}

void RainyEffects::moveWithOffset(float offset)
{
    if (_state == ThemeState::Entering || _state == ThemeState::Leaving) {
        // Counts time rather than climb, so the fade advances even in a frame with no offset.
        _fadeTime += CoreTime::deltaTime;
        if (_rainParticles) {
            _rainParticles->setOpacity(fadeOpacity(_fadeTime, _fadeSeconds, _state == ThemeState::Entering));
        }
    }
    // The rain keeps still while it fades in, and never climbs back with the camera.
    if ((_state == ThemeState::Active || _state == ThemeState::Leaving) && offset > 0 && _rainParticles) {
        _rainParticles->moveWithOffset(-offset);
    }
}

void RainyEffects::onEntityCreated(EntityId entity)
{
    if (_state == ThemeState::Idle) {
        return;
    }
    const EntityKind kind = kindOf(entity);
    if (kind.entityClass == EntityClass::Platform) {
        wetPlatform(entity);
    } else if (kind.type == EntityType::Trampoline) {
        splashTrampoline(entity);
    } else {
        applyThemedBoosterSounds(entity, ThemeKey);
    }
}

void RainyEffects::splashTrampoline(EntityId trampoline)
{
    auto* bounce = Entity::getComponent<TrampolineBehaviorComponent>(trampoline);
    if (!bounce) {
        return;
    }
    // Built for the first trampoline and then shared. Each jump action holds its own reference, so
    // the animation outlives the theme's, and it looks the sprite up by entity id at the jump.
    if (!_splashAnimation) {
        _splashAnimation = PuddleSplashComponent::createSplashAnimation();
    }
    bounce->setActionOnJump([trampoline, splash = _splashAnimation] {
        playSplashOnce(entitySprite(trampoline), PuddleSplashComponent::SplashFirstFrame, *splash,
            TrampolineSplashPlace, TrampolineSplashZOrder, {0.5f, 0.5f}, TrampolineSplashScale);
    });
}

} // namespace kz2

/*
 * Shows the water effects of platforms and pipes: splashes in puddles, random droplets in the rain
 * and drops that fall from a pipe. Puddles react to messages, droplets to a roll made on each
 * performBehavior() call, and drips to a repeating action on the pipe's sprite that calls back
 * into the component. awake() has to come first, because it builds the animations and sprites that
 * the later steps test for. Droplets and drips also need the owner's sprite at that moment and
 * stay idle without it.
 */
#include "Components/Platforms/WaterSurfaces.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Platforms/SplashSprites.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Message.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Recipes/PlumberRecipes.h"
#include "Resources/ResourceHelper.h"
#include "Utils/NodeFunctions.h"
#include "Utils/Random.h"
#include "kz2/ShapeNames.h"

#include <cmath>

namespace kz2 {
namespace {

constexpr const char* PuddlePattern = "puddle-splash/puddle-splash-{:02d}.png";
// Eighteen frames of 0.01667 s make a splash of about 0.3 s.
constexpr int PuddleFrames = 18;
constexpr float PuddleFrameSeconds = 0.01667f; // one frame a display frame
constexpr eng::Vec2 PuddleSplashPlace {68, 38}; // points in the platform's sprite
constexpr int PuddleSplashZOrder = 100;

constexpr const char* WavePattern = "big-splash-wave-{}.png";
constexpr const char* WaveFirstFrame = "big-splash-wave-1.png";
constexpr int WaveFrames = 3;
constexpr float WaveFrameSeconds = 0.07f;
constexpr eng::Vec2 WavePlace {68, 50}; // points in the platform's sprite

constexpr const char* DropletPattern = "splash/droplets-splash-{:02d}.png";
constexpr int DropletFrames = 17;
constexpr float DropletFrameSeconds = 0.01667f;
constexpr eng::Size SplashArea {120, 36}; // points: the platform's top strip
constexpr float SplashMargin = 20.0f; // points kept clear of either end
constexpr float SplashChance = 0.01f; // a frame, per platform: one splash every 100 frames or so
constexpr float SplashScaleSpread = 0.5f; // splashes grow up to half again
constexpr float FastRandScale = 1.0f / 2147483648.0f; // 2^-31

constexpr const char* SwellingDropFrame = "drop-0.png";
constexpr eng::Vec2 RightDropPlace {118, 20}; // points in the pipe's sprite
constexpr eng::Vec2 LeftDropPlace {0, 20};
constexpr float SwellSeconds = 0.2f;
constexpr float LetGoSeconds = 0.02f;
constexpr float PauseSpread = 0.5f; // seconds added at most to the base pause
constexpr float PauseShortening = 0.2f; // seconds taken off it
// The shortest cycle at the default interval is 0.2 + 0.02 + 0.05 = 0.27 s, so this many repeats
// last at least 7.5 hours.
constexpr unsigned DripRepeats = 100000;
constexpr float DropReach = 58.0f; // points beside the pipe's position where drops fall
constexpr float DropBelow = 6.0f; // points below it

// A quick random fraction from 0 to 1. The mask drops the sign bit, so a negative draw cannot give
// a negative fraction. 1 itself can come up: the largest masked value, 2147483647, rounds to 2^31
// when it becomes a float.
float fastFraction()
{
    return static_cast<float>(fast_rand() & 0x7fffffff) * FastRandScale;
}

void playPuddleSound()
{
    // randomInt includes both bounds, hence the - 1: two sounds give the indices 0 and 1.
    const int last = static_cast<int>(PuddleSplashComponent::puddleSplashAudio.size()) - 1;
    playSoundNamed(
        PuddleSplashComponent::puddleSplashAudio[static_cast<std::size_t>(eng::randomInt(0, last))]);
}

} // namespace

eng::Animate* PuddleSplashComponent::createSplashAnimation()
{
    return themedAnimationOnce(PuddlePattern, 1, PuddleFrames, PuddleFrameSeconds);
}

// Both animations are built once and held by reference, so that repeated splashes can share them.
void PuddleSplashComponent::awake()
{
    _splashAnimation = createSplashAnimation();
    _bigSplashAnimation = themedAnimationOnce(WavePattern, 1, WaveFrames, WaveFrameSeconds);
}

void PuddleSplashComponent::destruct()
{
    _splashAnimation = nullptr;
    _bigSplashAnimation = nullptr;
}

void PuddleSplashComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Jumped_On) {
        createAnimateAndRemoveSplashSprite();
        return;
    }
    // The message is cast only after its id matches; any other id leaves the pointer null and
    // falls through without effect.
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    // Both shapes have to match, so a drop touching another shape of the platform, or another
    // object touching the slab, makes no splash here.
    if (collision && collision->ownShape == shapes::platformShape
        && collision->otherShape == shapes::waterDropShape) {
        createAnimateAndRemoveSplashSprite();
        // `other` is the drop, as the shape test has just established; the platform itself stays
        // in the scene.
        MsgWithEntity swallow(Msg_Remove_Entity_From_Scene, collision->other);
        sendMessage(swallow);
    }
}

// The sound depends on playSplashOnce() reporting success, so a call that starts no splash is
// silent too. Before awake() or after destruct() the animation is null and nothing happens.
void PuddleSplashComponent::createAnimateAndRemoveSplashSprite()
{
    if (_splashAnimation
        && playSplashOnce(entitySprite(_owner), SplashFirstFrame, *_splashAnimation, PuddleSplashPlace,
            PuddleSplashZOrder)) {
        playPuddleSound();
    }
}

void PuddleSplashComponent::createAnimateAndRemoveBigSplashSprite()
{
    if (_bigSplashAnimation
        && playSplashOnce(entitySprite(_owner), WaveFirstFrame, *_bigSplashAnimation, WavePlace, 0)) {
        playPuddleSound();
    }
}

// Draws from 20 to trunc(areaWidth - splashWidth) - 20, both included. On a strip of 120, a splash
// 30 wide draws from 20 to 70 and one 80 wide can only get 20. At 90 wide the upper bound falls to
// 10, below the lower one, and the result is 60. The draw function is a parameter, so a caller can
// supply fixed numbers.
float raindropSplashX(float areaWidth, float splashWidth, int (*drawInclusive)(int, int))
{
    const int low = static_cast<int>(SplashMargin);
    const int high = static_cast<int>(std::trunc(areaWidth - splashWidth)) - low;
    // A splash too wide for the strip stands in its middle rather than off one end.
    if (high < low) {
        return areaWidth / 2;
    }
    return static_cast<float>(drawInclusive(low, high));
}

void RaindropSplashBehaviorComponent::awake()
{
    // The theme wakes the component as it attaches it, and the scene may wake it again: one splash
    // sprite a platform is enough.
    if (_splashSprite) {
        return;
    }
    eng::Sprite* platform = entitySprite(_owner);
    if (!platform) {
        return;
    }
    _splashSprite = eng::Sprite::create();
    _splashSprite->setAnchorPoint({0.5f, 0.5f});
    _splashAnimation = themedAnimationOnce(DropletPattern, 1, DropletFrames, DropletFrameSeconds);
    _splashArea = SplashArea;
    // Hidden until the first roll succeeds; startSplash() makes it visible.
    _splashSprite->setVisible(false);
    addNodeToLayerWithCameraMask(_splashSprite.get(), platform, 0);
}

void RaindropSplashBehaviorComponent::destruct()
{
    _splashSprite = nullptr;
    _splashAnimation = nullptr;
}

void RaindropSplashBehaviorComponent::performBehavior()
{
    if (!_splashSprite) {
        return;
    }
    if (!_splashEnabled) {
        // A splash under way finishes out of sight.
        if (_splashSprite->isVisible()) {
            _splashSprite->setVisible(false);
        }
        return;
    }
    // The running-action test comes first, so no number is drawn while a splash plays. It also
    // keeps the single shared animation from being started a second time on the same sprite.
    if (_splashSprite->getNumberOfRunningActions() > 0 || fastFraction() >= SplashChance) {
        return;
    }
    startSplash();
}

void RaindropSplashBehaviorComponent::startSplash()
{
    _splashSprite->setVisible(true);
    const float width = _splashSprite->getContentSize().width;
    // The scale is set afresh between 1 and 1.5, not multiplied onto the last one, so splashes do
    // not grow from one to the next.
    _splashSprite->setScale(1.0f + SplashScaleSpread * fastFraction());
    _splashSprite->setPosition(
        {raindropSplashX(_splashArea.width, width, eng::randomInt), _splashArea.height});
    _splashSprite->runAction(_splashAnimation.get());
}

// Hangs a drop sprite on the pipe and leaves the whole rhythm to one repeated sequence: swell, let
// go, call drip(), wait. The sprite is reused for each round; the falling drop is a separate
// entity.
void DrippingWaterComponent::awake()
{
    eng::Sprite* pipe = entitySprite(_owner);
    eng::Sprite* drop = pipe ? resourceHelper::getSpriteForTheme(SwellingDropFrame) : nullptr;
    if (!drop) {
        return;
    }
    // The side is read here for the swelling drop and again in drip() for the falling one, so
    // changing _leftSide after awake() would separate the two.
    const bool left = _leftSide != 0;
    drop->setAnchorPoint({0.5f, 0.5f});
    drop->setPosition(left ? LeftDropPlace : RightDropPlace);
    addNodeToLayerWithCameraMask(drop, pipe, 0);
    // Each pipe keeps the rhythm it draws here.
    const float pause = _dripInterval + PauseSpread * eng::randomReal(0, 1) - PauseShortening;
    // With the default interval of 0.25 the pause lies between 0.05 and 0.55 s. An interval below
    // 0.2 could make it negative.
    drop->runAction(eng::Repeat::create(
        eng::Sequence::create({eng::FadeIn::create(SwellSeconds), eng::FadeOut::create(LetGoSeconds),
            eng::CallFunc::create(componentCallback(*this, &DrippingWaterComponent::drip)),
            eng::DelayTime::create(pause)}),
        DripRepeats));
}

// Runs once the swelling drop has faded out, so the falling one takes its place. For a pipe at
// (200, 300) the drop starts at (258, 294) on the right or (142, 294) on the left.
void DrippingWaterComponent::drip()
{
    const Transform* pipe = Entity::getTransform(_owner);
    if (!pipe) {
        return;
    }
    const eng::Vec2 at = pipe->getWorldPosition();
    const EntityId drop = createWaterDrop();
    if (eng::Node* node = entityNode(drop)) {
        node->setPosition({at.x + (_leftSide != 0 ? -DropReach : DropReach), at.y - DropBelow});
    }
    // The position is set before this message, so the drop is already in place when it is handed
    // to the scene.
    MsgWithEntity add(Msg_Add_Entity_To_Scene, drop);
    sendMessage(add);
}

} // namespace kz2

/*
 * Runs a platform's fuse from idle hiss to blast. While waiting, performBehavior tests the hero's
 * position and calls light, which queues one tagged action sequence on the node; its callbacks
 * start the burning, draw the blast, hide the spark, announce the explosion and finish it, while
 * burnSpark moves the spark each frame. Collisions can cut in: a shot cancels that sequence for a
 * shorter one, and a helmet touch cancels it for good. The state decides which of these paths is
 * open, and the two action tags are what lets one path stop another.
 */
#include "Components/Platforms/FusePlatforms.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Platforms/HeroContact.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Platforms/SplashSprites.h"
#include "Components/Player/JumpModel.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/EntityBroadcast.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Resources/ResourceHelper.h"
#include "Scene/Director.h"
#include "Utils/Curves.h"
#include "Utils/NodeFunctions.h"
#include "kz2/ShapeNames.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kz2 {
namespace {

constexpr float HissFadeHeight = 600; // points above the screen's middle at which the hiss is silent
constexpr float BurningVolume = 0.8f;
constexpr float FrameSeconds = 0.0167f; // of the idle spark and the smoke
constexpr float BurningFrameSeconds = 0.05f;
constexpr float CordFrameSeconds = 0.054f;
constexpr float FlickerPause = 0.4f; // seconds, and as much again at random, between two flickers
constexpr float HideStepSeconds = 0.0333333f; // from the drawn blast to the spark going out
constexpr float AnnounceStepSeconds = 0.0466667f; // from there to the charge vanishing
constexpr float ProcessStepSeconds = 0.03f; // from the announcement to the blast itself
constexpr float ShotAnnounceSeconds = 0.08f;
constexpr float SparkGrownAt = 0.6f; // of the cord: the spark grows with the burn from here on
constexpr float SparkFlicker = 0.2f; // share of its size that the spark flickers by
constexpr float FullTurn = 360; // degrees
constexpr eng::Vec2 SparkRest {100, 32}; // on the TNT sprite
constexpr eng::Vec2 CordPlace {53, 16};
// The cord on the TNT sprite, from its tip to the stick.
constexpr eng::Vec2 CordTip {93, 10};
constexpr eng::Vec2 CordBend1 {103, 15};
constexpr eng::Vec2 CordBend2 {87, 25};
constexpr eng::Vec2 CordEnd {77, 20};
constexpr const char* IdleFrames = "platforms/exploding/tntfuse/smooth/{:02d}.png";
constexpr int IdleFrameCount = 85;
constexpr const char* BurningFrames = "platforms/exploding/fuse/0{:02d}.png";
constexpr const char* CordFrames = "platforms/exploding/tntfuse/fuze/{:02d}.png";
constexpr const char* FirstCordFrame = "platforms/exploding/tntfuse/fuze/01.png";
constexpr int CordFrameCount = 28;
constexpr const char* SmokeFrames = "platforms/exploding/tntfuse/fog/{:02d}.png";
constexpr int SmokeFrameCount = 33;
constexpr const char* Invisible = "invisible.png";
constexpr std::uint32_t EndlessLoops = std::numeric_limits<std::int32_t>::max();

// The frames are wanted in falling order, so each is fetched as a series of one and appended: 9,
// 8, 7, a round of 3 x 0.05 = 0.15 s.
eng::Animate* burningLoop()
{
    std::vector<eng::SpriteFrame*> frames;
    for (const int number : {9, 8, 7}) {
        std::vector<eng::SpriteFrame*> one = themedFrameSeries(BurningFrames, number, number);
        frames.insert(frames.end(), one.begin(), one.end());
    }
    return eng::Animate::create(
        eng::Animation::createWithSpriteFrames(frames, BurningFrameSeconds, EndlessLoops));
}

} // namespace

float fuseHissVolume(float platformY, float screenHeight)
{
    // On a screen 960 tall the middle is 480: a platform at 780 is 300 above it and hisses at 0.5,
    // one at 1080 is silent. Below the middle the share is negative and clamps to 0, which gives
    // full volume.
    return 1.0f - std::clamp((platformY - screenHeight / 2) / HissFadeHeight, 0.0f, 1.0f);
}

eng::Vec2 fuseSparkPoint(float progress)
{
    return bezierPointAt(CordBend1, CordTip, CordEnd, CordBend2, progress);
}

// Call it before awake, which places the spark and adds the cord only if the sprite is there.
// awake also replaces the animation given here with the idle series.
void FuseExplodingPlatformComponent::setFuseSprite(eng::Sprite* spark, eng::Animate* animation)
{
    _chargeSprite = spark;
    _sparkAnimation = animation;
}

void FuseExplodingPlatformComponent::awake()
{
    _state = State::Waiting;
    const auto* holder = Entity::getComponent<MonoNodeComponent>(_owner);
    _node = holder ? holder->getNode() : nullptr;
    _player = Globals::getPlayerEntityId();
    _sparkAnimation = eng::Animate::create(eng::Animation::createWithSpriteFrames(
        themedFrameSeries(IdleFrames, 1, IdleFrameCount), FrameSeconds));
    if (_chargeSprite) {
        _chargeSprite->setPosition(SparkRest);
        eng::Node* stick = _chargeSprite->getParent();
        // The cord is drawn only in themes that have its first frame; elsewhere _fuzeSprite stays
        // null and startBurning skips the cord's animation.
        if (stick && resourceHelper::containsSpriteFrameForTheme(FirstCordFrame, false)) {
            _fuzeSprite = resourceHelper::getSpriteForTheme(FirstCordFrame);
            addNodeToLayerWithCameraMask(_fuzeSprite.get(), stick, 0);
            _fuzeSprite->setPosition(CordPlace);
        }
    }
    playWickAnimation();
}

void FuseExplodingPlatformComponent::destruct()
{
    _chargeSprite = nullptr;
    _node = nullptr;
    _sparkAnimation = nullptr;
    _fuzeSprite = nullptr;
}

// One round of the idle fuse: a hiss and a flicker, then a pause, then this method again through
// the callback. With all 85 frames a round takes 1.42 s plus a pause of 0.4 to 0.8 s. Without a
// spark sprite or animation there is no callback, so the hiss is started just once.
void FuseExplodingPlatformComponent::playWickAnimation()
{
    _soundId = playSoundFile(HissSound);
    if (!_chargeSprite || !_sparkAnimation) {
        return;
    }
    eng::Action* flicker = eng::Sequence::create({_sparkAnimation->clone(),
        eng::DelayTime::create(FlickerPause + FlickerPause * eng::randomReal(0, 1)),
        eng::CallFunc::create(familyCallback(*this, &FuseExplodingPlatformComponent::playWickAnimation))});
    // Stopping this tag also drops the callback at the end of the sequence, which is what ends the
    // idle rounds.
    flicker->setTag(wickSparkActionTag);
    _chargeSprite->runAction(flicker);
}

void FuseExplodingPlatformComponent::performBehavior()
{
    const eng::Node* hero = entityNode(_player);
    const eng::Node* own = entityNode(_owner);
    if (_state == State::Waiting && hero && own) {
        const eng::Vec2 at = own->getPosition();
        const eng::Vec2 heroAt = hero->getPosition();
        // playWickAnimation stores a new sound id each round, so the volume is set every frame and
        // follows both the new sound and the platform's height.
        if (_soundId != AudioManager::INVALID_SOUND_ID) {
            if (AudioManager* audio = AudioManager::getInstance()) {
                audio->setEffectVolume(
                    _soundId, fuseHissVolume(at.y, eng::Director::getInstance()->getWinSize().height));
            }
        }
        const float jump = Entity::getFloatProperty(_player, Key::JumpOffset);
        // Being in range is not enough: unless _triggerWhenUnreachable is set, the hero's feet
        // must also need at least one frame to reach the platform's height.
        if (heroArmsPlatform(heroAt, at, jump, _triggerDistanceBelow)
            && (_triggerWhenUnreachable || framesToReachTarget(at.y, jump, heroAt.y - HeroFeetBelow) >= 1)) {
            light();
        }
    } else if (_state == State::CountingDown) {
        burnSpark();
    }
}

// Replaces the base step and does not call it: the box around the platform is the whole test, with
// no check of the jump, and the hiss volume is left alone until the fuse is lit.
void TimerFuseExplodingPlatformComponent::performBehavior()
{
    const eng::Node* hero = entityNode(_player);
    const eng::Node* own = entityNode(_owner);
    if (_state == State::Waiting && hero && own
        && heroSetsOffTimedPlatform(
            hero->getPosition(), own->getPosition(), _triggerDistanceBelow, _triggerDistanceAcross)) {
        light();
    } else if (_state == State::CountingDown) {
        burnSpark();
    }
}

void FuseExplodingPlatformComponent::light()
{
    // Leaving Waiting at once keeps the next frame from queueing a second sequence. Triggered
    // lasts until the sequence calls startBurning, and burnSpark does not run before that.
    _state = Triggered;
    if (_soundId != AudioManager::INVALID_SOUND_ID) {
        if (AudioManager* audio = AudioManager::getInstance()) {
            audio->setEffectVolume(_soundId, 1);
        }
    }
    executeExplosion(0);
    // 72 reference frames at 60 a second are 1.2 s, the same as BurnSeconds, so the spark reaches
    // the end of the cord as the blast is drawn. Change the two constants together.
    _wickSpeed = 1 / BurnFrames;
    _wickProgress = 0;
}

void FuseExplodingPlatformComponent::burnSpark()
{
    // A long frame could carry the share past 1 and the spark beyond the end of the cord, hence
    // the cap.
    _wickProgress = std::min(_wickProgress + _wickSpeed * CoreTime::fpsFactor, 1.0f);
    if (!_chargeSprite) {
        return;
    }
    _chargeSprite->setRotation(FullTurn * eng::randomReal(0, 1));
    // The size is held at 0.6 until that share of the cord has burnt, then equals the share. The
    // flicker takes off up to a fifth: at 0.3 burnt the scale is 0.48 to 0.6, at 0.8 burnt it is
    // 0.64 to 0.8.
    const float size = _wickProgress < SparkGrownAt ? SparkGrownAt : _wickProgress;
    _chargeSprite->setScale(size * (1 - SparkFlicker + SparkFlicker * eng::randomReal(0, 1)));
    _chargeSprite->setPosition(fuseSparkPoint(_wickProgress));
}

// Queues the whole burn as one sequence. Counted from the end of the delay, burning starts at 0 s,
// the blast is drawn at 1.2 s, the spark goes out at 1.233 s, the explosion is announced at 1.28 s
// and finished at 1.31 s.
void FuseExplodingPlatformComponent::executeExplosion(float delay)
{
    if (!_node) {
        return;
    }
    using Self = FuseExplodingPlatformComponent;
    eng::Action* fuse = eng::Sequence::create(
        {eng::DelayTime::create(delay), eng::CallFunc::create(familyCallback(*this, &Self::startBurning)),
            eng::DelayTime::create(BurnSeconds),
            eng::CallFunc::create(familyCallback(*this, &Self::playExplodeAnimation)),
            eng::DelayTime::create(HideStepSeconds),
            eng::CallFunc::create(familyCallback(*this, &Self::hideSpark)),
            eng::DelayTime::create(AnnounceStepSeconds),
            eng::CallFunc::create(familyCallback(*this, &Self::blastCharge)),
            eng::DelayTime::create(ProcessStepSeconds),
            eng::CallFunc::create(familyCallback(*this, &Self::finishExplosion))});
    // takeShot and putOut cancel the pending steps by this tag; without it a fuse that was put out
    // would still blow up.
    fuse->setTag(fuseSequenceActionTag);
    _node->runAction(fuse);
}

void FuseExplodingPlatformComponent::startBurning()
{
    _state = State::CountingDown;
    _sparkAnimation = burningLoop();
    if (_chargeSprite) {
        // The idle round has to go first: its callback would otherwise start another flicker and
        // hiss during the burn.
        _chargeSprite->stopAllActionsByTag(wickSparkActionTag);
        eng::Action* burning = _sparkAnimation->clone();
        burning->setTag(wickSparkActionTag);
        _chargeSprite->runAction(burning);
        if (_chargeSprite->getParent() && _fuzeSprite) {
            _fuzeSprite->runAction(eng::Animate::create(eng::Animation::createWithSpriteFrames(
                themedFrameSeries(CordFrames, 1, CordFrameCount), CordFrameSeconds)));
        }
    }
    // Stop the hiss before its id is overwritten, or nothing here could stop it any more.
    stopSound();
    _soundId = playSoundFile(BurnSound);
    if (_soundId != AudioManager::INVALID_SOUND_ID) {
        if (AudioManager* audio = AudioManager::getInstance()) {
            audio->setEffectVolume(_soundId, BurningVolume);
        }
    }
}

void FuseExplodingPlatformComponent::hideSpark()
{
    // From here on performBehavior no longer calls burnSpark, shots and helmet touches are
    // ignored, and a landing can make the pieces fall.
    _state = State::Exploded;
    _sparkAnimation = nullptr;
    if (_chargeSprite) {
        // Stopped before the frame is changed, since the running loop would draw its next frame
        // over the invisible one.
        _chargeSprite->stopAllActionsByTag(wickSparkActionTag);
        _chargeSprite->setSpriteFrame(resourceHelper::getSpriteFrameForTheme(Invisible));
    }
}

void FuseExplodingPlatformComponent::blastCharge()
{
    if (eng::Node* stick = _chargeSprite ? _chargeSprite->getParent() : nullptr) {
        stick->setOpacity(0);
    }
    broadcastEntityMessage(Msg_Explosion, _owner);
}

// The last step of both the burnt-down and the shot sequence, so either way the sound ends before
// the inherited explosion process starts.
void FuseExplodingPlatformComponent::finishExplosion()
{
    stopSound();
    startExplosionProcess();
}

void FuseExplodingPlatformComponent::stopSound()
{
    // The namespace must be named: inside the class the plain name finds this member, which takes
    // no argument.
    kz2::stopSound(_soundId);
}

void FuseExplodingPlatformComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Jumped_On) {
        if (_state == State::Exploded && !_throwPieces) {
            makePiecesFall();
        }
        // Set by a landing in any state. It closes only the collision branch below, so a fuse
        // already burning goes on to its blast.
        _landed = true;
    } else if (message.id == Msg_Collision && !_landed) {
        if (const auto* contact = message.as<MsgOnCollision>()) {
            onContact(*contact);
        }
    }
}

void FuseExplodingPlatformComponent::onContact(const MsgOnCollision& contact)
{
    if (Entity::getIntegerProperty(contact.other, Key::Class) == EntityClass::Projectile) {
        // A shot that touched two of the platform's bodies in one pass is used up by the first.
        if (_state != State::Exploded && !Entity::getBoolProperty(contact.other, Key::IsContactDisabled)) {
            takeShot(contact.other);
        }
        return;
    }
    // The helmet works only on a waiting or burning fuse; in the short Triggered state between
    // them the touch is ignored.
    if ((_state != State::Waiting && _state != State::CountingDown)
        || contact.otherShape != shapes::playerHelmetShape) {
        return;
    }
    // The helmet carries nothing of the jump: the hero that wears it does.
    const EntityId wearer = Entity::getParent(contact.other);
    // A hero on the way down leaves the fuse alone. If the helmet has no valid parent, the
    // touching entity itself is asked.
    if (!heroIsComingDown(Entity::isValid(wearer) ? wearer : contact.other)) {
        putOut();
    }
}

void FuseExplodingPlatformComponent::takeShot(EntityId projectile)
{
    broadcastEntityMessage(Msg_Remove_Entity_From_Scene, projectile);
    // Marks the shot as spent, which onContact reads before it counts another touch of the same
    // projectile.
    Entity::setBoolProperty(projectile, Key::IsContactDisabled, true);
    const std::int32_t before = _hitsToExplode--;
    // With 3 hits to go, the first two shots leave 2 and 1 and return here; the third leaves 0 and
    // goes on. A count that starts at 0 or below fails the second test, so the first shot sets the
    // platform off.
    if (_hitsToExplode != 0 && before > 0) {
        return;
    }
    if (_chargeSprite) {
        _chargeSprite->stopAllActionsByTag(wickSparkActionTag);
    }
    if (_node) {
        // A burn under way has its own blast queued; left running, it would explode the platform a
        // second time.
        _node->stopAllActionsByTag(fuseSequenceActionTag);
    }
    stopSound();
    // Set before the blast plays out, so a further shot during the next 0.11 s cannot start
    // another one.
    _state = State::Exploded;
    playExplodeAnimation();
    if (!_node) {
        return;
    }
    using Self = FuseExplodingPlatformComponent;
    // The blast is already drawn, so only the end of the burn is repeated: announced after 0.08 s
    // and finished 0.03 s later.
    eng::Action* blast = eng::Sequence::create({eng::DelayTime::create(ShotAnnounceSeconds),
        eng::CallFunc::create(familyCallback(*this, &Self::announceExplosion)),
        eng::DelayTime::create(ProcessStepSeconds),
        eng::CallFunc::create(familyCallback(*this, &Self::finishExplosion))});
    blast->setTag(fuseSequenceActionTag);
    _node->runAction(blast);
}

void FuseExplodingPlatformComponent::announceExplosion()
{
    broadcastEntityMessage(Msg_Explosion, _owner);
}

// Ends the fuse without a blast. performBehavior has no branch for the PutOut state, so the hero
// cannot light it again.
void FuseExplodingPlatformComponent::putOut()
{
    if (_node) {
        _node->stopAllActionsByTag(fuseSequenceActionTag);
    }
    if (_chargeSprite) {
        _chargeSprite->stopAllActionsByTag(wickSparkActionTag);
        // Burning left the spark somewhere along the cord with a random turn and size; the smoke
        // starts from the rest pose instead.
        _chargeSprite->setPosition(SparkRest);
        _chargeSprite->setRotation(0);
        _chargeSprite->setScale(1);
        _chargeSprite->runAction(seriesThenInvisible(SmokeFrames, 1, SmokeFrameCount));
    }
    _state = PutOut;
    stopSound();
    // The id of this sound is not kept, so a later stopSound does not cut it short.
    playSoundFile(PutOutSound);
}

} // namespace kz2

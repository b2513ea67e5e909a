/*
 * Opens the monster's mouth as the hero approaches, and swallows a hero that touches the mouth,
 * which ends the run. A collision leads to capture, which takes away the hero's control and starts
 * the shrinking; performBehavior then calls pull step by step until swallow closes the mouth, and
 * the closing clip leads on to playFinishAnimation and sendLost. If the component is destroyed
 * before the loss is sent, releaseHero gives the hero back.
 */
#include "Components/Monsters/PillowMonster.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Resources/SceneFileCache.h"
#include "kz2/ShapeNames.h"

namespace kz2 {
namespace {

constexpr const char* SceneName = "sleepy-pillow-monster";
constexpr const char* DozeClip = "mouthclosedidle";
constexpr const char* ReopenClip = "mouthreopentoidle";
constexpr const char* IdleClip = "idle";
constexpr const char* OpensClip = "mouthopens";
constexpr const char* WideClip = "mouthwide";
constexpr const char* ClosesClip = "mouthcloses";
constexpr const char* SuctionSound = "audio-ogg/monster/mo_pillow_monster_suction.ogg";
constexpr float FullTurn = 360.0f; // degrees the hero's figure turns while it shrinks
constexpr int ShrinkActionTag = 12501; // the shrink and turn of the caught hero's figure

void setHeroControl(EntityId hero, bool free)
{
    Entity::setBoolProperty(hero, Key::PlayerCanMove, free);
    Entity::setBoolProperty(hero, Key::PlayerCanShoot, free);
    Entity::setBoolProperty(hero, Key::CollisionsDisabled, !free);
}

void announceCapture(bool captured)
{
    MsgWithFlag message(Msg_Player_Captured, captured);
    sendMessage(message);
}

// The hero's figure: the node its sprite draws.
eng::Node* figureOf(EntityId hero)
{
    const auto* sprite = Entity::getComponent<SpriteComponent>(hero);
    return sprite ? sprite->getNode() : entityNode(hero);
}

} // namespace

void PillowMonsterBehaviorComponent::awake()
{
    rootNode = getEntityRootNode(_owner);
    timeline = SceneFileCache::getInstance().createTimeline(SceneName);
    if (rootNode && timeline) {
        rootNode->runAction(timeline.get());
        timeline->play(getUserFlag() == StaticMark ? IdleClip : DozeClip, true);
    }
}

void PillowMonsterBehaviorComponent::destruct()
{
    // A monster that goes while it holds the hero lets the hero go, or the run could never end.
    if (capturedNode && !lostSent) {
        // capturedNode stays set after swallow has cleared hasCaptured, so this also covers a
        // monster destroyed while it closes its mouth or waits to send the loss.
        releaseHero();
    }
    if (rootNode && timeline) {
        rootNode->stopAction(timeline.get());
    }
    timeline = nullptr;
    capturedNode = nullptr;
    rootNode = nullptr;
}

void PillowMonsterBehaviorComponent::handleMessage(Message& message)
{
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (collision && canCapture(*collision)) {
        capture(collision->other);
    }
}

bool PillowMonsterBehaviorComponent::canCapture(const MsgOnCollision& collision) const
{
    const EntityId other = collision.other;
    // The state is not asked, so a hero touching the mouth shape is caught even before the mouth
    // has opened. The propeller hat, which prevents the catch, is looked up on the parent of the
    // colliding entity.
    return Entity::getIntegerProperty(other, Key::Type) == EntityType::Player
        && !Entity::hasFlagIntegerProperty(
            Entity::getParent(other), Key::HasPowerUp, PowerUpBit::PropellerHat)
        && !getBoolProperty(Key::IsNeutralized) && !hasCaptured
        && collision.ownShape == shapes::pillowMouthShape;
}

void PillowMonsterBehaviorComponent::capture(EntityId hero)
{
    const eng::Node* monster = entityNode(_owner);
    eng::Node* figure = figureOf(hero);
    if (!monster || !figure) {
        return;
    }
    // Set before the broadcast, while hasCaptured is still false, so that canCapture refuses a
    // collision arriving in between.
    setBoolProperty(Key::IsNeutralized, true);
    setHeroControl(hero, false);
    Entity::setIntegerProperty(hero, Key::KillerType, EntityType::SleepyPillowMonster);
    // The broadcast may create or remove components: this one is found again by its id.
    const ComponentId self = getComponentId();
    announceCapture(true);
    auto* live = ComponentAllocator<PillowMonsterBehaviorComponent>::get(self);
    if (live == nullptr) {
        return;
    }
    live->state = State::Sucking;
    if (live->timeline) {
        live->timeline->setAnimationEndCallFunc(
            OpensClip, componentCallback(*live, &PillowMonsterBehaviorComponent::mouthOpened));
        live->timeline->play(OpensClip, false);
    }
    live->capturedNode = figure;
    // Scale and rotation are read before the shrink starts, as releaseHero restores these values.
    live->capturedScale = {figure->getScaleX(), figure->getScaleY()};
    live->capturedRotation = figure->getRotation();
    playSoundFile(SuctionSound);
    live->capturedEntity = hero;
    live->hasCaptured = true;
    live->pullStepsLeft = PullFrames;
    const eng::Vec2 mouth = monster->getPosition() - eng::Vec2 {0.0f, MouthDepth};
    // The way to the mouth is split evenly: if PullFrames were 30, a gap of 60 points would give
    // steps of 2 points.
    live->pullStep = (mouth - figure->getPosition()) * (1.0f / static_cast<float>(PullFrames));
    eng::Action* shrink = eng::Spawn::create(
        {eng::ScaleTo::create(ShrinkSeconds, 0.0f), eng::RotateBy::create(ShrinkSeconds, FullTurn)});
    shrink->setTag(ShrinkActionTag);
    figure->runAction(shrink);
}

void PillowMonsterBehaviorComponent::performBehavior()
{
    if (hasCaptured) {
        pull();
        return;
    }
    if (state != State::MouthClosed) {
        return;
    }
    const Transform* own = Entity::getTransform(_owner);
    const eng::Node* hero = entityNode(Globals::getPlayerEntityId());
    // Just the height difference counts, so a hero above the monster, where it is negative, opens
    // the mouth too.
    if (own && hero && own->getWorldPosition().y - hero->getPosition().y < OpenDistance) {
        openMouth();
    }
}

// pullStepsLeft counts down past zero as the clock of the whole catch. From PullFrames to 1 the
// figure is put n steps short of the mouth, so the first call leaves it in place if the monster
// stands still. At 0 it is not moved, then it is held at the mouth for HeldFrames calls, and the
// next call swallows it. The mouth is worked out anew each time, so the figure follows a moving
// monster.
void PillowMonsterBehaviorComponent::pull()
{
    const eng::Node* monster = entityNode(_owner);
    const std::int32_t n = pullStepsLeft;
    pullStepsLeft = n - 1;
    if (monster && capturedNode) {
        const eng::Vec2 mouth = monster->getPosition() - eng::Vec2 {0.0f, MouthDepth};
        if (n >= 1) {
            capturedNode->setPosition(mouth - pullStep * static_cast<float>(n));
        } else if (n <= -1 && n >= -HeldFrames) {
            capturedNode->setPosition(mouth);
        }
    }
    if (n <= -(HeldFrames + 1)) {
        swallow();
    }
    // Nothing of the component is touched after this: a broadcast may release it.
    if (n == PullFrames) {
        MsgWithEntity caught(Msg_Player_Caught, _owner);
        sendMessage(caught);
    }
}

void PillowMonsterBehaviorComponent::swallow()
{
    state = State::Swallowing;
    hasCaptured = false;
    if (capturedNode) {
        capturedNode->stopAllActions();
        capturedNode->setVisible(false);
    }
    if (timeline) {
        timeline->setAnimationEndCallFunc(
            ClosesClip, componentCallback(*this, &PillowMonsterBehaviorComponent::playFinishAnimation));
        timeline->play(ClosesClip, false);
    } else {
        // Without a timeline there is no closing clip to wait for; the finish is called directly
        // so that the run still ends.
        playFinishAnimation();
    }
}

void PillowMonsterBehaviorComponent::openMouth()
{
    state = State::MouthOpen;
    if (timeline) {
        // The callback is stored in the timeline it plays, so it holds a plain pointer: a counted
        // one would make the timeline keep itself alive.
        timeline->setAnimationEndCallFunc(
            ReopenClip, [line = timeline.get()] { line->play(IdleClip, true); });
        timeline->play(ReopenClip, false);
    }
}

void PillowMonsterBehaviorComponent::mouthOpened()
{
    if (timeline) {
        timeline->play(WideClip, true);
    }
    state = State::MouthWide;
}

void PillowMonsterBehaviorComponent::playFinishAnimation()
{
    state = State::Finished;
    const auto lost = componentCallback(*this, &PillowMonsterBehaviorComponent::sendLost);
    // The root node sends the loss after a delay; without a root node the end of the doze clip
    // sends it, and without both it is sent at once.
    if (rootNode) {
        rootNode->runAction(
            eng::Sequence::create({eng::DelayTime::create(LostDelaySeconds), eng::CallFunc::create(lost)}));
    } else if (timeline) {
        timeline->setAnimationEndCallFunc(DozeClip, lost);
    } else {
        lost();
        return;
    }
    if (timeline) {
        timeline->play(DozeClip, false);
    }
}

void PillowMonsterBehaviorComponent::sendLost()
{
    if (lostSent) {
        return;
    }
    // Set before the broadcast: if that destroys the monster, destruct must already see the loss
    // as sent, or it would hand the hero back.
    lostSent = true;
    Message lost(Msg_Player_Lost);
    sendMessage(lost);
}

void PillowMonsterBehaviorComponent::releaseHero()
{
    // Moving the reference out clears capturedNode and keeps the figure alive here. The caller has
    // checked that it is not null.
    eng::RefPtr<eng::Node> figure = std::move(capturedNode);
    hasCaptured = false;
    figure->stopActionByTag(ShrinkActionTag);
    figure->setScale(capturedScale.x, capturedScale.y);
    figure->setRotation(capturedRotation);
    figure->setVisible(true);
    if (Entity::isValid(capturedEntity)) {
        setHeroControl(capturedEntity, true);
        // A hero let go was not taken by the monster; a later fall ends the run as any fall does.
        Entity::setIntegerProperty(capturedEntity, Key::KillerType, 0);
    }
    announceCapture(false);
}

} // namespace kz2

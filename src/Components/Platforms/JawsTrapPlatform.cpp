/*
 * Snaps an open trap shut on a feet contact and plays the outcome as a chain of timed steps.
 * handleMessage filters the collision and measures the hero's offset, jawsReaction turns that into
 * a decision without touching any state, and clampJawsTrap creates the closed trap and queues the
 * steps. On a catch these freeze the hero, jolt the world and end in releaseHero, which frees the
 * hero before knocking it out. Once _closed is set, further contacts are ignored.
 */
#include "Components/Platforms/JawsTrapPlatform.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Platforms/FallBehavior.h"
#include "Components/Platforms/HeroContact.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/PlayerMessages.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/SceneUtilityRecipes.h"

#include <cmath>

namespace kz2 {
namespace {

constexpr float LowContactBelow = 100; // points of the hero above the platform
constexpr float CatchWithin = 50; // points of the hero beside the platform's centre
constexpr float ClosedTrapRise = 28; // points above the open jaws' lower edge
constexpr float CatchShift = 0.5f; // of the hero's distance from the centre
constexpr eng::Vec2 JoltBy {0, -10}; // points the world jolts
constexpr float JoltSeconds = 0.25f;
constexpr float JoltElasticPeriod = 0.1f;
// The closed trap's tumble: vertical acceleration, sideways drift and spin, scaled by the hero's facing.
constexpr float TumbleFall = -0.9f;
constexpr float TumbleDrift = 4.75f;
constexpr float TumbleSpin = -7.35f;
constexpr eng::Vec2 TumbleHop {0, 8}; // points a frame

void setHeroFree(EntityId hero, bool free)
{
    Entity::setBoolProperty(hero, Key::PlayerCanMove, free);
    Entity::setBoolProperty(hero, Key::PlayerCanShoot, free);
}

// The hero is let go, knocked out, and the closed trap it kicked tumbles away; either may be gone by now.
void releaseHero(EntityId hero, EntityId closedTrap)
{
    // This runs after the jolt, so both entities are looked up afresh by id. A missing hero ends
    // everything, while a missing trap only skips the tumble.
    if (!entityNode(hero)) {
        return;
    }
    setHeroFree(hero, true);
    // The negated jump speed turns the usual upward bounce into a downward push of equal size.
    MsgKnockOutPlayer knockOut(-Entity::getFloatProperty(hero, Key::JumpOffset));
    sendMessage(hero, knockOut);
    if (!entityNode(closedTrap)) {
        return;
    }
    const auto facing = static_cast<float>(Entity::getIntegerProperty(hero, Key::FacingDirection));
    auto* fall = createComponent<FallBehaviorComponent>(closedTrap);
    // Facing mirrors the sideways parts only: 1 gives drift 4.75 and spin -7.35, -1 gives -4.75
    // and 7.35, and the fall is the same for both.
    fall->configure(TumbleFall, TumbleDrift * facing, TumbleSpin * facing);
    fall->setInitSpeed(TumbleHop);
    fall->makeFall();
}

} // namespace

// Height is tested first, then the side distance. Coming down at dy 80, dx 30 is a catch and dx 60
// an empty snap, while dy 120 does nothing yet. Not coming down, dy 80 marks the entry from below,
// and dy 120 snaps empty unless that mark is already set. The limits are uneven: dy of exactly 100
// counts as high, dx of exactly 50 is still caught.
JawsReaction jawsReaction(bool comingDown, bool enteredFromBelow, float dx, float dy)
{
    const bool low = dy < LowContactBelow;
    if (!comingDown) {
        if (low) {
            return JawsReaction::MarkEnteredFromBelow;
        }
        return enteredFromBelow ? JawsReaction::Nothing : JawsReaction::SnapEmpty;
    }
    if (!low) {
        return JawsReaction::Nothing;
    }
    return std::fabs(dx) > CatchWithin ? JawsReaction::SnapEmpty : JawsReaction::Catch;
}

void JawsTrapPlatformBehaviorComponent::awake()
{
    const eng::Sprite* sprite = entitySprite(_owner);
    // The open jaws are taken to be the sprite's first child, so the children's order matters.
    // With no sprite or no child the reference stays null and the later steps skip the jaws.
    _jawsNode = sprite && !sprite->getChildren().empty() ? sprite->getChildren().front() : nullptr;
}

void JawsTrapPlatformBehaviorComponent::destruct()
{
    _jawsNode = nullptr;
}

void JawsTrapPlatformBehaviorComponent::handleMessage(Message& message)
{
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (!collision || _closed || !isFeetContact(*collision) || collision->ownShape != shapes::jawsTrapShape) {
        return;
    }
    const eng::Node* hero = entityNode(collision->other);
    const eng::Node* own = entityNode(_owner);
    if (!hero || !own) {
        return;
    }
    // Both positions are relative to their parents, so the offset is meaningful only while hero
    // and platform share a coordinate space.
    const eng::Vec2 offset = hero->getPosition() - own->getPosition();
    switch (jawsReaction(heroIsComingDown(collision->other), _enteredFromBelow, offset.x, offset.y)) {
    case JawsReaction::MarkEnteredFromBelow:
        // Kept across contacts: a hero rising through the platform is first seen low, and this
        // mark stops the later high contact from snapping the jaws.
        _enteredFromBelow = true;
        break;
    case JawsReaction::SnapEmpty:
        clampJawsTrap(false);
        break;
    case JawsReaction::Catch:
        _enteredFromBelow = false;
        clampJawsTrap(true);
        break;
    case JawsReaction::Nothing:
        break;
    }
}

void JawsTrapPlatformBehaviorComponent::clampJawsTrap(bool catchHero)
{
    // Set before anything else, since handleMessage relies on it to start one snap per trap.
    _closed = true;
    const EntityId closedTrap = createSpriteObject("platforms/jawstrap/jawstrap-02.png");
    playSoundFile(_snapSound);
    eng::Vec2 at = entityNode(_owner) ? entityNode(_owner)->getPosition() : eng::Vec2 {};
    if (_jawsNode) {
        const eng::Node* holder = _jawsNode->getParent();
        // The jaws' own origin in world space, moved by half the holder's width. An origin at
        // (100, 200) in a holder 120 wide gives (160, 228).
        at = _jawsNode->convertToWorldSpace({0, 0})
            + eng::Vec2 {holder ? holder->getContentSize().width / 2 : 0, ClosedTrapRise};
    }
    std::vector<eng::FiniteTimeAction*> steps {
        eng::CallFunc::create(componentCallback(*this, &JawsTrapPlatformBehaviorComponent::removeOpenJaws))};
    if (catchHero) {
        const EntityId hero = Globals::getPlayerEntityId();
        const eng::Node* heroNode = entityNode(hero);
        const eng::Node* own = entityNode(_owner);
        if (heroNode && own) {
            // The closed trap moves halfway towards the hero: caught 30 points right of the
            // centre, it appears 15 points further right.
            at.x += (heroNode->getPosition().x - own->getPosition().x) * CatchShift;
        }
        auto* jolt = eng::MoveBy::create(JoltSeconds, JoltBy);
        // The steps capture entity ids instead of node pointers, because a node may be destroyed
        // while the sequence is still running.
        steps.push_back(eng::CallFunc::create([hero] {
            setHeroFree(hero, false);
            Entity::setIntegerProperty(hero, Key::KillerType, EntityType::StaticJawsTrapPlatform);
        }));
        // The move and its reverse cancel out, so the world ends where it began; one elastic ease
        // spans the whole half second.
        steps.push_back(
            eng::EaseElasticOut::create(eng::Sequence::create({jolt, jolt->reverse()}), JoltElasticPeriod));
        steps.push_back(eng::CallFunc::create([hero, closedTrap] { releaseHero(hero, closedTrap); }));
    } else {
        Entity::setIntegerProperty(closedTrap, Key::Layer, EntityLayer::Platforms);
    }
    if (eng::Node* node = entityNode(closedTrap)) {
        node->setPosition(at);
    }
    MsgWithEntity add(Msg_Add_Entity_To_Scene, closedTrap);
    sendMessage(add);
    // The world container jolts; outside a game scene the platform carries the steps itself.
    eng::Node* world = getSceneLayerNode(SceneLayerIndex::World);
    if (eng::Node* container = world ? world : entityNode(_owner)) {
        container->runAction(eng::Sequence::create(steps));
    }
}

void JawsTrapPlatformBehaviorComponent::removeOpenJaws()
{
    if (_jawsNode) {
        // The reference is held until destruct, so the node outlives its removal from the parent.
        _jawsNode->removeFromParent();
    }
}

} // namespace kz2

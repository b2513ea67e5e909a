/*
 * Lets a pick-up flee from the hero and animates the chasing star. A touch of the item's sensor
 * shape starts an escape: a target is taken from the generated path or searched for in the scene,
 * a flight action runs on the item's node, and its last step clears the busy flag and sets where
 * the next search begins. A touch of the collect shape, once no escapes are left or none could be
 * found, broadcasts that the item is taken. The star component listens for that broadcast and
 * swaps its idle animations for the closing one.
 */
#include "Components/Boosters/ChasingObjects.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/EntityBroadcast.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Scene.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/PathActions.h"
#include "Utils/SafePlatformSearch.h"
#include "kz2/ShapeNames.h"

#include <algorithm>
#include <array>
#include <random>

namespace kz2 {
namespace {

constexpr float ApexMargin = 40.0f; // points the item must lie below the hero's jump apex
constexpr float PathEntryRise = 10.0f; // points a path entry must stand above the item
constexpr float ShortOfPlace = 100.0f; // points a free-place flight stops short before it settles
constexpr float PlaceFlightSpeed = 2000.0f; // points a second
constexpr float PlaceSettleSpeed = 2500.0f; // points a second
constexpr float PlatformFlightSeconds = 0.4f / 460.0f; // seconds a point of the way
constexpr float ArcHeight = 250.0f; // points the curve's control points rise
constexpr float ScreenWidth = 640.0f; // points, the width the flight wraps across
constexpr float FailedSearchStep = 50.0f; // points higher the next search starts
constexpr std::int32_t PlaceSearchFrom = 450, PlaceSearchTo = 500; // points above, after a free place
constexpr std::int32_t PlatformSearchFrom = 350, PlatformSearchTo = 400; // after a platform

constexpr const char* StarCollectSound = "audio-ogg/collect.ogg";
constexpr float NearHero = 100.0f; // points at which the star turns lively
constexpr std::int32_t LivelyFrom = 71; // of 0 to 100: the draws that pick a lively animation far away
constexpr float SwitchSeconds = 0.25f; // seconds, and as much again at random, between animations
constexpr std::array StarAnimations {
    "full_spin", "shooting_star", "wiggle_1", "wiggle_2", "wiggle_3", "pulse", "jump_1", "jump_2", "jump_3"};
constexpr const char* CalmAnimation = "pulse";
constexpr const char* ShootingStar = "shooting_star";

eng::Vec2 worldPositionOf(EntityId id)
{
    const Transform* transform = Entity::getTransform(id);
    return transform ? transform->getWorldPosition() : eng::Vec2 {};
}

eng::Timeline* timelineOf(eng::Node* node)
{
    return node ? static_cast<eng::Timeline*>(node->getActionByTag(timelineActionTag)) : nullptr;
}

} // namespace

// Draws the number of escapes, both bounds included; low must not exceed high. Call it before
// awake, which reads the count to decide whether the item joins the chase at all.
void ChasingObjectBehaviorComponent::setProjectedChasesRange(std::int32_t low, std::int32_t high)
{
    projectedEscapes = std::uniform_int_distribution<std::int32_t>(low, high)(randomEngine);
    escapesLeft = projectedEscapes;
}

std::int32_t ChasingObjectBehaviorComponent::getProjectedChases() const
{
    // The item itself is the first path entry, and the added 1 makes up for it: with 3 escapes and
    // a path of the item and one platform, 3 - 2 + 1 leaves 2 to find. An entry erased because its
    // entity left the scene raises the result again.
    return projectedEscapes - static_cast<std::int32_t>(generatedPath.size()) + 1;
}

EntityId ChasingObjectBehaviorComponent::getTopEntityOfGeneratedPath() const
{
    // Before awake has put the item on its path, the item itself stands in, so a caller still gets
    // an entity to build on.
    return generatedPath.empty() ? _owner : generatedPath.back();
}

// The order of the calls matters: targetOnPath takes the first entry that is high enough, so
// platforms should be added from the bottom up.
void ChasingObjectBehaviorComponent::addEntityToGeneratedPath(EntityId id)
{
    if (Entity::isValid(id)) {
        generatedPath.push_back(id);
    }
}

void ChasingObjectBehaviorComponent::awake()
{
    // The item follows the shared sequence from here on without drawing from it.
    randomEngine = Globals::Randomizer;
    rootNode = getEntityRootNode(_owner);
    const EntityId host = Entity::getParent(_owner);
    // Only an item standing on a host keeps its place over the platforms it flees to; the position
    // of one that stands alone is already a world position and would throw every target off.
    hostOffset = rootNode && Entity::isValid(host) ? rootNode->getPosition() : eng::Vec2 {};
    escapesLeft = projectedEscapes;
    // An item without escapes stays on its host and off the path; onContact then lets it be taken
    // at the first touch.
    if (projectedEscapes < 1) {
        return;
    }
    // Measures the offset from the middle of the host's content instead of its origin, since it is
    // later added to a platform's world position. In a parent of 100 by 40, an item at (50, 60)
    // gets the offset (0, 40).
    if (const eng::Node* parent = rootNode && Entity::isValid(host) ? rootNode->getParent() : nullptr) {
        hostOffset
            = hostOffset - eng::Vec2 {parent->getContentSize().width, parent->getContentSize().height} * 0.5f;
    }
    // Host, offset and height are read before the detach message goes out, so none of them depends
    // on what the item hangs from afterwards.
    height = Entity::getFloatProperty(Entity::isValid(host) ? host : _owner, Key::ObjectGlobalHeight);
    broadcastEntityMessage(Msg_Detach_Entity, _owner);
    // The item joins its path before it is announced, so a listener that asks for the top entity
    // or the remaining count finds it included.
    generatedPath.push_back(_owner);
    broadcastEntityMessage(Msg_Add_Chasing_Object, _owner);
}

void ChasingObjectBehaviorComponent::destruct()
{
    // The flag is shared with onContact, so the removal is broadcast once, whether the item was
    // taken or just destroyed.
    if (!removed) {
        removed = true;
        broadcastEntityMessage(Msg_Remove_Chasing_Object, _owner);
    }
    generatedPath.clear();
}

void ChasingObjectBehaviorComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Entity_Removed_From_Scene) {
        if (const auto* gone = message.as<MsgWithEntity>()) {
            // A platform that has left the scene must not remain as a flight target.
            std::erase(generatedPath, gone->entity);
        }
    } else if (message.id == Msg_Collision) {
        if (const auto* touch = message.as<MsgOnCollision>()) {
            onContact(*touch);
        }
    }
}

// Sorts a touch by which of the item's own shapes was hit: the collect shape takes it, the sensor
// shape makes it flee. While a flight runs, busy blocks both, so the item is neither taken in the
// air nor sent on a second flight.
void ChasingObjectBehaviorComponent::onContact(const MsgOnCollision& touch)
{
    const EntityId hero = touch.other;
    // A hero flying with anything but a shield neither chases nor takes these items.
    if (Entity::getIntegerProperty(hero, Key::Type) != EntityType::Player
        || (Entity::getIntegerProperty(hero, Key::HasPowerUp) & ~PowerUpBit::Shield) != 0
        || touch.event.classB != EntityClass::Bonus || busy) {
        return;
    }
    if (touch.ownShape == shapes::collectShape) {
        // Escapes still left protect the item, except while it is waiting: its last search found
        // nowhere to go, so it gives itself up.
        if (escapesLeft >= 1 && !waiting) {
            return;
        }
        broadcastEntityMessage(Msg_Chased_Item_Taken, _owner);
        if (!removed) {
            removed = true;
            broadcastEntityMessage(Msg_Remove_Chasing_Object, _owner);
        }
    } else if (touch.ownShape == shapes::chaseSensorShape && escapesLeft >= 1 && !removed) {
        escape();
    }
}

EntityId ChasingObjectBehaviorComponent::targetOnPath(eng::Vec2 from) const
{
    for (const EntityId entry : generatedPath) {
        const eng::Node* node = entityNode(entry);
        // The rise skips the item's own entry, which lies at its own height, and platforms it has
        // already passed.
        if (node && node->getPositionY() - from.y > PathEntryRise) {
            return entry;
        }
    }
    return EntityId {};
}

void ChasingObjectBehaviorComponent::escape()
{
    // Cleared first, so that only a failed search in this very call can leave the item open to
    // being taken with escapes left.
    waiting = false;
    const EntityId hero = Globals::getPlayerEntityId();
    const Scene* scene = Globals::getActiveScene();
    // Compares the tracked height with the hero's reach: with an apex of 500, an item at height
    // 539 still flees, while one at 540 stays where it is.
    if (!rootNode || !scene || height - ApexMargin >= Entity::getFloatProperty(hero, Key::JumpApexHeight)) {
        return;
    }
    const eng::Vec2 from = worldPositionOf(_owner);
    const eng::Vec2 searchFrom = from + searchOffset;
    EntityId platform = targetOnPath(from);
    // The prepared path comes first; the scene is searched only when no entry lies high enough.
    if (!Entity::isValid(platform)) {
        platform = findNearestSafePlatformAbovePositionWithOffsetAndDistance(
            *scene, searchFrom, hostOffset.y, PlatformSearchDistance);
    }
    eng::Vec2 to = Entity::isValid(platform) ? worldPositionOf(platform) + hostOffset
                                             : findNearestSafePlaceAbovePositionWithRadius(
                                                 *scene, searchFrom, PlaceRadius, PlatformSearchDistance);
    // A zero vector counts as nothing found. The item stays put without using up an escape, and
    // the next sensor touch searches 50 points higher, for instance from 500 instead of 450.
    if (to == eng::Vec2 {}) {
        waiting = true;
        searchOffset.y += FailedSearchStep;
        return;
    }
    // Taken before the target may be moved across the screen edge, so a flight through the edge
    // lasts as long as the direct one.
    const float distance = (to - from).length();
    const Escape kind = Entity::isValid(platform) ? Escape::ToPlatform : Escape::ToPlace;
    eng::FiniteTimeAction* flight = nullptr;
    if (kind == Escape::ToPlace) {
        // Over 300 points the item covers 200 at an even pace in 0.15 seconds, then eases through
        // the last 100 in 0.12; both times come from the full distance. A distance of zero would
        // divide by zero, hence the separate case.
        const eng::Vec2 shortOf
            = distance > 0.0f ? from + (to - from) * ((distance - ShortOfPlace) / distance) : from;
        flight = eng::Sequence::create({eng::MoveTo::create(distance / PlaceFlightSpeed, shortOf),
            eng::EaseQuadOut::create(eng::MoveBy::create(distance / PlaceSettleSpeed, to - shortOf))});
    } else {
        const eng::Node* heroNode = entityNode(hero);
        // The item flees through the screen edge away from a hero who is above it.
        if (heroNode && heroNode->getPositionY() > from.y) {
            // With the hero at x 400, the item at 300 and the target at 500, the target becomes
            // -140: the same spot one screen width to the left, reached by moving away from the
            // hero.
            if (heroNode->getPositionX() >= from.x && to.x > from.x) {
                to.x -= ScreenWidth;
            } else if (heroNode->getPositionX() <= from.x && to.x < from.x) {
                to.x += ScreenWidth;
            }
        }
        // Both control points lie above the ends of the way, so the item first rises and then
        // comes down onto the platform.
        flight = BezierToCustom::create(distance * PlatformFlightSeconds,
            {to, from + eng::Vec2 {0.0f, ArcHeight}, to + eng::Vec2 {0.0f, ArcHeight}});
    }
    // The callback keeps the component's id instead of a pointer and looks it up on landing,
    // because the component may be gone before the flight ends.
    rootNode->runAction(eng::Sequence::create(
        {flight, eng::CallFunc::create([id = getComponentId(), kind] {
             if (auto* live = ComponentAllocator<ChasingObjectBehaviorComponent>::get(id)) {
                 live->escapeEnded(kind);
             }
         })}));
    // Set only now that a flight runs; the early returns above leave the item free to try again.
    // The escape is spent and the height raised at the start of the flight, not on landing.
    busy = true;
    --escapesLeft;
    height += to.y - from.y;
}

// Draws the height of the next search, which also drops the steps added by failed searches. After
// a free place it starts 450 to 500 points up, after a platform 350 to 400.
void ChasingObjectBehaviorComponent::escapeEnded(Escape kind)
{
    busy = false;
    const bool place = kind == Escape::ToPlace;
    const std::int32_t rise = std::uniform_int_distribution<std::int32_t>(
        place ? PlaceSearchFrom : PlatformSearchFrom, place ? PlaceSearchTo : PlatformSearchTo)(randomEngine);
    searchOffset = {0.0f, static_cast<float>(rise)};
}

// Finds the star's parts by name and puts them in their starting state. It has to run before
// awake, which starts the timelines found here. A part that is missing stays null, and the other
// methods check for that.
void ChasingStarAnimationBehaviorComponent::setNode(eng::Node* node)
{
    starNode = node;
    if (!node) {
        return;
    }
    eng::Node* chase = findFirstNodeWithName("star-chase", node);
    bodyNode = chase ? findFirstNodeWithName("chubby", chase) : nullptr;
    if (bodyNode) {
        bodyNode->setVisible(true);
    }
    chaseTimeline = timelineOf(chase);
    if (chaseTimeline) {
        // Paused, the timeline counts as not playing, so the first autoSwitchAnimation can pick an
        // animation at once.
        chaseTimeline->gotoFrameAndPause(0);
    }
    eng::Node* shootEnd = findFirstNodeWithName("star-shoot-end", node);
    shootingStarsNode = shootEnd ? findFirstNodeWithName("random_shooting-stars", shootEnd) : nullptr;
    if (shootingStarsNode) {
        shootingStarsNode->setVisible(false);
    }
    shootEndTimeline = timelineOf(shootEnd);
    eng::Node* shine = findFirstNodeWithName("star-shine", node);
    rayNode = shine ? findFirstNodeWithName("Ray-shine", shine) : nullptr;
    if (rayNode) {
        rayNode->setVisible(true);
    }
    shineTimeline = timelineOf(shine);
    if (shineTimeline) {
        shineTimeline->gotoFrameAndPlay(0, true);
    }
}

void ChasingStarAnimationBehaviorComponent::awake()
{
    // A timeline that no node runs yet plays on the part it animates.
    for (auto [node, timeline] : {std::pair {bodyNode.get(), chaseTimeline.get()},
             {shootingStarsNode.get(), shootEndTimeline.get()}, {rayNode.get(), shineTimeline.get()}}) {
        if (node && timeline && !timeline->getTarget() && !node->getActionByTag(timelineActionTag)) {
            node->runAction(timeline);
        }
    }
    autoSwitchAnimation();
}

void ChasingStarAnimationBehaviorComponent::destruct()
{
    // Also drops the delayed call that autoSwitchAnimation left on this node, which would
    // otherwise come back to a destroyed component.
    if (starNode) {
        starNode->stopAllActions();
    }
    chaseTimeline = nullptr;
    shineTimeline = nullptr;
    shootEndTimeline = nullptr;
    starNode = nullptr;
    bodyNode = nullptr;
    rayNode = nullptr;
    shootingStarsNode = nullptr;
}

void ChasingStarAnimationBehaviorComponent::performBehavior()
{
    if (rayNode && bodyNode) {
        // The body moves within its own animation, so the shine has to be brought after it.
        rayNode->setPosition(bodyNode->getPosition());
    }
}

// Keeps itself going: each run plans the next one 0.25 to 0.5 seconds later on the star node,
// until the star is taken. A running animation is not cut off; the run then just plans the next
// look.
void ChasingStarAnimationBehaviorComponent::autoSwitchAnimation()
{
    if (taken || !starNode) {
        return;
    }
    if (chaseTimeline && !chaseTimeline->isPlaying()) {
        const eng::Node* hero = entityNode(Globals::getPlayerEntityId());
        const eng::Node* item = entityNode(_owner);
        // Without a hero or item node the distance counts as exactly 100, which is not below the
        // limit, so the star acts as if the hero were far away.
        const float distance = hero && item ? (hero->getPosition() - item->getPosition()).length() : NearHero;
        const auto lively = [] {
            return StarAnimations[static_cast<std::size_t>(
                eng::randomInt(0, static_cast<int>(StarAnimations.size()) - 1))];
        };
        // Far from the hero, draws of 71 to 100 out of 0 to 100 pick from the whole list, about
        // three in ten; the others pulse. The list holds the pulse too, so a lively draw can also
        // give it.
        const char* next = distance < NearHero     ? lively()
            : eng::randomInt(0, 100) >= LivelyFrom ? lively()
                                                   : CalmAnimation;
        if (shineTimeline) {
            // Restarting the shine would jump to its first frame, so the frame it had reached is
            // put back.
            const int frame = shineTimeline->getCurrentFrame();
            shineTimeline->gotoFrameAndPlay(0, true);
            shineTimeline->setCurrentFrame(frame);
        }
        chaseTimeline->play(next, false);
    }
    starNode->runAction(eng::Sequence::create(
        {eng::DelayTime::create(SwitchSeconds + SwitchSeconds * eng::randomReal(0.0f, 1.0f)),
            eng::CallFunc::create(
                componentCallback(*this, &ChasingStarAnimationBehaviorComponent::autoSwitchAnimation))}));
}

void ChasingStarAnimationBehaviorComponent::handleMessage(Message& message)
{
    const auto* about = message.id == Msg_Chased_Item_Taken ? message.as<MsgWithEntity>() : nullptr;
    // The message is broadcast for whichever item was taken, so the owner is compared; the flag
    // keeps the sound and closing animation from starting twice.
    if (!about || about->entity != _owner || taken) {
        return;
    }
    playSoundFile(StarCollectSound);
    for (eng::Node* hidden : {bodyNode.get(), rayNode.get()}) {
        if (hidden) {
            hidden->setVisible(false);
        }
    }
    if (shootingStarsNode) {
        shootingStarsNode->setVisible(true);
    }
    if (shootEndTimeline) {
        shootEndTimeline->play(ShootingStar, false);
    }
    // Ends the chain of idle animations at its next run.
    taken = true;
}

} // namespace kz2

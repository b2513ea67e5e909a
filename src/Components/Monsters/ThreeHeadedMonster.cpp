/*
 * Takes the monster through sleeping, waking and awake. awake picks up the timeline already
 * running on the entity's root node and schedules a height check there; the first check that finds
 * the hero near enough unschedules itself and plays the wake clip. The end of that clip starts the
 * awake loop and swaps the sleeping physics body for the awake one, so collisions keep the old
 * shape while the monster is waking.
 */
#include "Components/Monsters/ThreeHeadedMonster.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/GameActions.h"
#include "EngineExt/NodeHelpers.h"
#include "Utils/SceneQueries.h"
#include "kz2/ShapeNames.h"

namespace kz2 {
namespace {

constexpr const char* ProximityKey = "proximityCheck";
constexpr const char* SleepClip = "idlesleep";
constexpr const char* WakeClip = "wake";
constexpr const char* AwakeClip = "loop";

} // namespace

void ClassicThreeHeadedMonsterComponent::awake()
{
    rootNode = getEntityRootNode(_owner);
    if (!rootNode) {
        return;
    }
    timeline = static_cast<eng::Timeline*>(rootNode->getActionByTag(timelineActionTag));
    // This variant schedules no check, and its state stays Idle until wakeEnded makes it Awake.
    if (getUserFlag() == StaticMark) {
        wakeUp();
        return;
    }
    if (timeline) {
        timeline->play(SleepClip, true);
    }
    state = State::Sleeping;
    rootNode->schedule([check = componentCallback(*this,
                            &ClassicThreeHeadedMonsterComponent::checkProximityToPlayer)](float) { check(); },
        ProximityKey);
}

void ClassicThreeHeadedMonsterComponent::destruct()
{
    // The check is scheduled on the node, not on the component, so it has to be removed here under
    // the same key.
    if (rootNode) {
        rootNode->unschedule(ProximityKey);
    }
    rootNode = nullptr;
    timeline = nullptr;
}

void ClassicThreeHeadedMonsterComponent::checkProximityToPlayer()
{
    if (state != State::Sleeping || isEditorScene()) {
        return;
    }
    const Transform* own = Entity::getTransform(_owner);
    const eng::Node* hero = entityNode(Globals::getPlayerEntityId());
    // Only height counts: a monster at 900 wakes for a hero at 550 (350 apart) but not at 500,
    // where the gap is exactly 400. A hero above it gives a negative gap and wakes it too.
    if (!own || !hero || own->getWorldPosition().y - hero->getPosition().y >= WakeDistance) {
        return;
    }
    state = State::Waking;
    if (rootNode) {
        rootNode->unschedule(ProximityKey);
    }
    wakeUp();
}

void ClassicThreeHeadedMonsterComponent::wakeUp()
{
    // Without a timeline the monster never finishes waking and keeps its sleeping body.
    if (!timeline || !rootNode) {
        return;
    }
    rootNode->runAction(eng::Sequence::create({TimelineAction::create(timeline.get(), WakeClip),
        eng::CallFunc::create(componentCallback(*this, &ClassicThreeHeadedMonsterComponent::wakeEnded))}));
}

void ClassicThreeHeadedMonsterComponent::wakeEnded()
{
    if (timeline) {
        timeline->play(AwakeClip, true);
    }
    state = State::Awake;
    takeAwakeBody();
}

void ClassicThreeHeadedMonsterComponent::takeAwakeBody()
{
    const EntityId monster = _owner;
    const auto* sleeping = Entity::getComponent<PhysicsComponent>(monster);
    const ComponentId sleepingId = sleeping ? sleeping->getComponentId() : ComponentId {};
    eng::RefPtr<eng::Node> follows = sleeping ? sleeping->getNode() : nullptr;
    // The new body may move every physics component in its pool: only ids are kept across it.
    auto* awakeBody = createComponent<PhysicsComponent>(monster);
    awakeBody->configureForCollisions(
        shapes::threeHeadedMonsterAwakeShape, CollisionType::Kinematic, false, false, false);
    awakeBody->setNode(follows.get());
    Entity::setIntegerProperty(
        monster, Key::HeadBounceShape, static_cast<std::int32_t>(awakeBody->getShapeHash()));
    // The old body is looked up again by id because its pointer may be stale after
    // createComponent. It goes last, once the new body has its shape and node and HeadBounceShape
    // no longer refers to the old one.
    if (sleepingId.resolve()) {
        Entity::removeComponent(monster, sleepingId);
    }
}

} // namespace kz2

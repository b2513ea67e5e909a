/*
 * Makes a beaver drop its child acorns when the hero is near, then laugh. The state goes from
 * Holding through Dropping to Laughing. A check scheduled on the root node starts the drop through
 * a delayed message; dropNuts sets the acorns' bodies falling and plays the arms clip, and the end
 * of that clip detaches the acorns and starts the laugh. The acorns are thus still the beaver's
 * children when they begin to fall.
 */
#include "Components/Monsters/NutBeaver.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Base/Random.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/PhysicsComponent.h"
#include "EngineExt/GameActions.h"
#include "EngineExt/NodeHelpers.h"
#include "Resources/SceneFileCache.h"
#include "Utils/SceneQueries.h"

#include <box2d/box2d.h>

namespace kz2 {
namespace {

constexpr const char* ProximityKey = "proximityCheck";
constexpr const char* IdleClip = "idle";
constexpr const char* OpenArmsClip = "openarms";
constexpr const char* GiggleClip = "giggle";

void broadcastForEachChild(EntityId parent, std::int32_t messageId)
{
    // The list is copied: each message may take a child away.
    for (const EntityId child : Entity::getChildren(parent)) {
        MsgWithEntity message(messageId, child);
        sendMessage(message);
    }
}

// A held acorn starts to fall with a little spin and drift of its own.
void letFall(b2Body* body)
{
    body->SetGravityScale(NutBeaverMonsterBehaviorComponent::AcornGravityScale);
    // Both draws come before the static check, so a static acorn uses up as many random numbers as
    // a moving one.
    const float spinDraw = eng::randomReal(0.0f, 1.0f);
    const float driftDraw = eng::randomReal(0.0f, 1.0f);
    if (body->GetType() == b2_staticBody) {
        return;
    }
    constexpr float Half = 0.5f;
    // Subtracting a half centres the draws on 0: a draw of 0.75 gives about 0.17 radians per
    // second of spin, or 4 metres per second of drift, and 0.25 gives the opposite.
    body->SetAngularVelocity(NutBeaverMonsterBehaviorComponent::AcornSpinRange * (spinDraw - Half));
    body->SetLinearVelocity({NutBeaverMonsterBehaviorComponent::AcornDriftRange * (driftDraw - Half), 0.0f});
    // Box2D does not simulate a sleeping body, so a resting acorn has to be woken to fall.
    body->SetAwake(true);
}

} // namespace

void NutBeaverMonsterBehaviorComponent::awake()
{
    _rootNode = getEntityRootNode(_owner);
    _timeline = SceneFileCache::getInstance().createTimeline(SceneName);
    // Without a root node the state stays Idle and no check is scheduled, so the hero's approach
    // does nothing.
    if (!_rootNode) {
        return;
    }
    if (_timeline) {
        _rootNode->runAction(_timeline.get());
        _timeline->play(IdleClip, true);
    }
    _state = State::Holding;
    _rootNode->schedule([check = componentCallback(*this,
                             &NutBeaverMonsterBehaviorComponent::checkProximityToPlayer)](float) { check(); },
        ProximityKey);
}

void NutBeaverMonsterBehaviorComponent::destruct()
{
    if (_rootNode) {
        _rootNode->unschedule(ProximityKey);
    }
    _rootNode = nullptr;
    _timeline = nullptr;
}

void NutBeaverMonsterBehaviorComponent::handleMessage(Message& message)
{
    const auto* removed = message.id == Msg_Remove_Entity_From_Scene ? message.as<MsgWithEntity>() : nullptr;
    if (removed && removed->entity == _owner) {
        // Acorns still held leave with the beaver.
        broadcastForEachChild(_owner, Msg_Remove_Entity_From_Scene);
    }
}

void NutBeaverMonsterBehaviorComponent::checkProximityToPlayer()
{
    if (_state != State::Holding || isEditorScene()) {
        return;
    }
    const Transform* own = Entity::getTransform(_owner);
    const eng::Node* hero = entityNode(Globals::getPlayerEntityId());
    // Just the height counts: with the beaver at y 1000, a hero at 551 is 449 below and sets off
    // the drop, one at 550 does not. A hero above gives a negative difference and sets it off too.
    if (!own || !hero || own->getWorldPosition().y - hero->getPosition().y >= DropDistance) {
        return;
    }
    // The state changes and the check is unscheduled before the message is sent, so the approach
    // asks for one drop.
    _state = State::Dropping;
    _rootNode->unschedule(ProximityKey);
    // The drop starts a frame later.
    MsgWithFunction drop([id = getComponentId()] {
        if (auto* live = ComponentAllocator<NutBeaverMonsterBehaviorComponent>::get(id)) {
            live->dropNuts();
        }
    });
    sendDelayedMessage(drop);
}

void NutBeaverMonsterBehaviorComponent::dropNuts()
{
    if (_rootNode) {
        _rootNode->runAction(eng::Sequence::create({clipOnce(_timeline.get(), SceneName, OpenArmsClip),
            eng::CallFunc::create(
                componentCallback(*this, &NutBeaverMonsterBehaviorComponent::armsOpened))}));
    }
    playSoundFile(ArmsOpenSound);
    for (const EntityId acorn : Entity::getChildren(_owner)) {
        const auto* physics = Entity::getComponent<PhysicsComponent>(acorn);
        if (b2Body* body = physics ? physics->getBody() : nullptr) {
            letFall(body);
        }
    }
}

void NutBeaverMonsterBehaviorComponent::rebaseNuts() const
{
    broadcastForEachChild(_owner, Msg_Detach_Entity);
}

void NutBeaverMonsterBehaviorComponent::armsOpened()
{
    // The detaches may move this component: it is found again by its id.
    const ComponentId self = getComponentId();
    rebaseNuts();
    auto* live = ComponentAllocator<NutBeaverMonsterBehaviorComponent>::get(self);
    // If detaching the acorns released the beaver, there is no one left to laugh.
    if (!live) {
        return;
    }
    if (live->_timeline) {
        live->_timeline->play(GiggleClip, true);
    }
    live->_state = State::Laughing;
    playSoundFile(LaughSound);
}

} // namespace kz2

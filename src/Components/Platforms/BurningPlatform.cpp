/*
 * Drives a platform's fire as a small state machine: Igniting becomes Burning in catchFire, and
 * Burning becomes PutOut through a projectile hit or the component's end. awake binds the timeline
 * to the flames node, then either plays the ignition first or goes straight to the burn loop.
 * handleMessage acts on landings and collisions while the state is Burning, so _burnState decides
 * whether the platform can hurt the hero. The timeline is optional: the state changes, sounds and
 * messages go ahead without it.
 */
#include "Components/Platforms/BurningPlatform.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Base/Report.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/PlayerMessages.h"
#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/EntityBroadcast.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/GameActions.h"
#include "EngineExt/NodeHelpers.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"

namespace kz2 {
namespace {

constexpr std::int32_t OneFire = 1; // burning sources a platform adds when it catches fire

} // namespace

void BurningPlatformComponent::awake()
{
    eng::Node* root = getEntityRootNode(_owner);
    eng::Node* flames = root ? findFirstNodeWithName(TimelineNodeName, root) : nullptr;
    _timeline = SceneFileCache::getInstance().createTimeline(SceneName);
    if (!flames || !_timeline) {
        // The fire's look is the content's; without it the platform still burns on time.
        eng::reportfOnce("skeno/{}.scene: no node \"{}\" or no timeline", SceneName, TimelineNodeName);
        // Dropping the timeline when the node is missing lets later code test one pointer for both
        // failures.
        _timeline = nullptr;
    } else {
        flames->runAction(_timeline.get());
    }
    if (_burnState != BurnState::Igniting) {
        if (_timeline) {
            _timeline->play(BurnClip, true);
        }
        return;
    }
    playSoundFile(IgniteSound);
    // With no ignition clip there is no clip end to wait for, so the fire takes at once.
    if (!_timeline || !_timeline->hasAnimationInfo(IgniteClip)) {
        catchFire();
        return;
    }
    // The callback holds the component's id, not its address, and looks it up when the clip ends;
    // if the lookup finds nothing, nothing happens.
    const ComponentId id = getComponentId();
    flames->runAction(eng::Sequence::create(
        {TimelineAction::create(_timeline.get(), IgniteClip), eng::CallFunc::create([id] {
             if (auto* live = ComponentAllocator<BurningPlatformComponent>::get(id)) {
                 live->catchFire();
             }
         })}));
}

void BurningPlatformComponent::catchFire()
{
    if (_timeline) {
        _timeline->play(BurnClip, true);
    }
    _burnState = BurnState::Burning;
    MsgWithInt fire(Msg_Add_Fire_Sound, OneFire);
    sendMessage(fire);
}

void BurningPlatformComponent::destruct()
{
    _timeline = nullptr;
    // A fire put out earlier has already sent Msg_Fire_Extinguished, so this removal message is
    // for one that is still burning.
    if (_burnState == BurnState::Burning) {
        _burnState = BurnState::PutOut;
        Message removed(Msg_Fire_Removed);
        sendMessage(removed);
    }
}

void BurningPlatformComponent::handleMessage(Message& message)
{
    if (_burnState != BurnState::Burning) {
        return;
    }
    if (message.id == Msg_Jumped_On) {
        MsgKnockOutPlayer knockOut(KnockOutFallSpeed);
        sendMessage(Globals::getPlayerEntityId(), knockOut);
    } else if (message.id == Msg_Collision) {
        const auto* collision = message.as<MsgOnCollision>();
        if (collision
            && Entity::getIntegerProperty(collision->other, Key::Class) == EntityClass::Projectile) {
            putOut(collision->other);
        }
    }
}

// The state changes before anything is sent: a second shot in the same frame finds the fire out,
// and what the messages set off may remove this platform.
void BurningPlatformComponent::putOut(EntityId projectile)
{
    _burnState = BurnState::PutOut;
    if (_timeline && _timeline->hasAnimationInfo(PutOutClip)) {
        _timeline->play(PutOutClip, false);
    }
    Message extinguished(Msg_Fire_Extinguished);
    sendMessage(extinguished);
    playSoundFile(PutOutSound);
    // The projectile gets its splash message before the broadcast that asks for its removal from
    // the scene.
    Message splash(Msg_Projectile_Splash);
    sendMessage(projectile, splash);
    broadcastEntityMessage(Msg_Remove_Entity_From_Scene, projectile);
}

} // namespace kz2

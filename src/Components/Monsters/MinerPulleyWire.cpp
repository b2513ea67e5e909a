/*
 * Runs the miner's swing clip until a stomp or a removal ends it, then drops or fades its body.
 * awake finds or makes the timeline and remembers the body's place; handleMessage picks the
 * ending. Both endings pass through neutralize, which sets finished, so whichever comes second
 * returns at once. destruct undoes what the ending did to the pooled nodes.
 */
#include "Components/Monsters/MinerPulleyWire.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Game/SoundComponents.h"
#include "Resources/SceneFileCache.h"
#include "Utils/SceneQueries.h"

namespace kz2 {
namespace {

constexpr std::uint8_t FullOpacity = 255;

} // namespace

void MinerPulleyWireMonsterComponent::awake()
{
    rootNode = getEntityRootNode(_owner);
    if (!rootNode) {
        return;
    }
    // A timeline already running on the root is taken over. One is made here just when there is
    // none, and ownTimeline records that, so destruct does not stop a timeline it merely found.
    timeline = dynamic_cast<eng::Timeline*>(rootNode->getActionByTag(timelineActionTag));
    if (!timeline) {
        timeline = SceneFileCache::getInstance().createTimeline(SceneName);
        ownTimeline = timeline != nullptr;
        if (timeline) {
            rootNode->runAction(timeline.get());
        }
    }
    bodyNode = findFirstNodeWithName(BodyName, rootNode.get());
    if (bodyNode) {
        bodyHomePosition = bodyNode->getPosition();
    }
    if (timeline) {
        timeline->play(HangClip, true);
    }
}

// The scene is pooled: the next miner to hang from it finds its body where it was drawn, and shown.
void MinerPulleyWireMonsterComponent::destruct()
{
    if (timeline) {
        timeline->pause();
        if (ownTimeline && rootNode) {
            rootNode->stopAction(timeline.get());
        }
    }
    if (bodyNode) {
        bodyNode->stopAllActions();
        bodyNode->setOpacity(FullOpacity);
        bodyNode->setPosition(bodyHomePosition);
    }
    timeline = nullptr;
    rootNode = nullptr;
    bodyNode = nullptr;
}

void MinerPulleyWireMonsterComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Stomped) {
        onMonsterBounced();
    } else if (message.id == Msg_Remove_Entity_From_Scene) {
        // The message names the entity that leaves, so it is compared with the owner: another
        // entity's removal must not fade this miner.
        if (const auto* removed = message.as<MsgWithEntity>(); removed && removed->entity == _owner) {
            onMonsterDestroyed();
        }
    }
}

void MinerPulleyWireMonsterComponent::onMonsterBounced()
{
    if (finished) {
        return;
    }
    playSoundFile(BounceSound);
    neutralize();
    if (bodyNode) {
        // The clip may have moved the body since awake. neutralize has paused it by now, and
        // destruct puts the body back here after the drop.
        bodyHomePosition = bodyNode->getPosition();
        bodyNode->runAction(eng::EaseSineIn::create(eng::MoveBy::create(DropSeconds, {0.0f, -DropDistance})));
    }
}

void MinerPulleyWireMonsterComponent::onMonsterDestroyed()
{
    if (finished) {
        return;
    }
    if (bodyNode) {
        // Opacity has to cascade, or nodes below the body would stay opaque while it fades. With
        // the default times the fade ends 0.05 + 0.1 = 0.15 seconds after the removal.
        bodyNode->setCascadeOpacityEnabled(true);
    }
    neutralize();
    if (bodyNode) {
        bodyNode->runAction(
            eng::Sequence::create({eng::DelayTime::create(fadeDelay), eng::FadeOut::create(fadeDuration)}));
    }
}

// Stops the swing and makes the miner harmless and no longer stompable; its nearby sound forgets it.
void MinerPulleyWireMonsterComponent::neutralize()
{
    if (timeline) {
        timeline->pause();
    }
    setBoolProperty(Key::IsNeutralized, true);
    Entity::setIntegerProperty(_owner, Key::HeadBounceShape, 0);
    if (auto* nearby = Entity::getComponent<AudioNearbyComponent>(_owner)) {
        nearby->objectDestroyed();
    }
    finished = true;
}

} // namespace kz2

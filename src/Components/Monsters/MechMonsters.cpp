/*
 * Runs two mech monsters from their scene timelines. The gray one loops its closed clip while a
 * scheduled check compares its height with the hero's; once that check succeeds it is cancelled,
 * the opening clip plays with a sound, and the idle loop follows when the clip ends. The green one
 * goes straight to its idle loop. Both set their starting state in awake and drop their references
 * in destruct.
 */
#include "Components/Monsters/MechMonsters.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "EngineExt/GameActions.h"
#include "EngineExt/NodeHelpers.h"
#include "Resources/SceneFileCache.h"
#include "Utils/SceneQueries.h"

namespace kz2 {
namespace {

constexpr const char* ProximityKey = "proximityCheck";
constexpr const char* ClosedClip = "closed";
constexpr const char* OpeningClip = "opening";
constexpr const char* IdleClip = "idle";
constexpr const char* OpenSound = "audio-ogg/mech-monster-open.ogg";

// A fresh copy of the scene's timeline running on the node; null when the scene has none.
eng::RefPtr<eng::Timeline> runOwnTimeline(eng::Node* node, const char* sceneName)
{
    eng::RefPtr<eng::Timeline> timeline = SceneFileCache::getInstance().createTimeline(sceneName);
    if (node && timeline) {
        node->runAction(timeline.get());
    }
    return timeline;
}

} // namespace

void MechGrayMonsterComponent::awake()
{
    rootNode = getEntityRootNode(_owner);
    timeline = runOwnTimeline(rootNode.get(), SceneName);
    if (timeline) {
        timeline->play(ClosedClip, true);
    }
    state = State::Closed;
    if (rootNode) {
        // The key lets both the opening and destruct cancel this check.
        rootNode->schedule([check = componentCallback(*this,
                                &MechGrayMonsterComponent::checkProximityToPlayer)](float) { check(); },
            ProximityKey);
    }
}

void MechGrayMonsterComponent::destruct()
{
    if (rootNode) {
        rootNode->unschedule(ProximityKey);
    }
    rootNode = nullptr;
    timeline = nullptr;
}

void MechGrayMonsterComponent::checkProximityToPlayer()
{
    if (state != State::Closed || isEditorScene()) {
        return;
    }
    const Transform* own = Entity::getTransform(_owner);
    const eng::Node* hero = entityNode(Globals::getPlayerEntityId());
    // Only height counts, and the gap is signed. With the mech at 1000, a hero at 650 leaves it
    // closed, while one at 651 or anywhere higher opens it.
    if (!own || !hero || own->getWorldPosition().y - hero->getPosition().y >= OpenDistance) {
        return;
    }
    // Set before the clip starts, so a further check returns at the top and the opening cannot
    // begin twice.
    state = State::Opening;
    if (rootNode) {
        rootNode->unschedule(ProximityKey);
        auto done = eng::CallFunc::create(componentCallback(*this, &MechGrayMonsterComponent::opened));
        // Without a timeline the callback runs alone, so the state still reaches Open.
        if (timeline) {
            rootNode->runAction(
                eng::Sequence::create({TimelineAction::create(timeline.get(), OpeningClip), done}));
        } else {
            rootNode->runAction(done);
        }
    }
    playSoundFile(OpenSound);
}

void MechGrayMonsterComponent::opened()
{
    if (timeline) {
        timeline->play(IdleClip, true);
    }
    state = State::Open;
}

void MechGreenMonsterComponent::awake()
{
    rootNode = getEntityRootNode(_owner);
    timeline = runOwnTimeline(rootNode.get(), SceneName);
    state = 1;
    if (timeline) {
        timeline->play(IdleClip, true);
    }
}

void MechGreenMonsterComponent::destruct()
{
    rootNode = nullptr;
    timeline = nullptr;
}

} // namespace kz2

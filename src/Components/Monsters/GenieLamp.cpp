/*
 * Takes a lamp from waiting to letting out one genie, then runs that genie's cycle of casts. The
 * lamp's evaluate() notices that it has come into view and either plays the smoke or lets a
 * running wiggle finish; both ways end in spawnIntoView(), which creates the genie's entity. The
 * genie moves from state to state as its clips end, while a scheduled check looks for a hero in
 * range. Bonuses are switched off when a lamp awakes, and its destruct() switches them on again
 * unless a genie is still ahead or the hero is under a spell.
 */
#include "Components/Monsters/GenieLamp.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Monsters/GenieShared.h"
#include "Core/ComponentPool.h"
#include "Core/EntityBroadcast.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Recipes/DesertRecipes.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Utils/SceneQueries.h"

namespace kz2 {
namespace {

constexpr const char* WiggleClip = "lampwiggle";
constexpr const char* SmokeClip = "smoke";
constexpr const char* SmokePopClip = "smokepop";
constexpr const char* PopClip = "geniepop";
constexpr const char* FloatClip = "genieloop";
constexpr const char* SpellClip = "sparklespell";
constexpr const char* HandsDownClip = "handsdown";
// The lamp has no loop of its own: its sound switch starts nothing.
constexpr const char* LampLoop = "";
constexpr double UnitFromBits = 0x1p-32; // a 32-bit draw to [0, 1)

float visibleWidth()
{
    return eng::Director::getInstance()->getVisibleSize().width;
}

// A hero who is already under a spell still qualifies, and so does one who wears a power-up
// outside GenieBonusMask. Being knocked, having fallen, or wearing a hat or jetpack rules the cast
// out.
bool heroCanBeCastUpon(EntityId hero)
{
    const std::int32_t worn = Entity::getIntegerProperty(hero, Key::HasPowerUp);
    return !Entity::getBoolProperty(hero, Key::PlayerIsKnocked)
        && !Entity::getBoolProperty(hero, Key::PlayerDidFall) && (worn & GenieBonusMask) == 0;
}

void copyOriginScene(EntityId from, EntityId to)
{
    Entity::setIntegerProperty(to, Key::OriginSceneId, Entity::getIntegerProperty(from, Key::OriginSceneId));
}

// Sets the position in the parent's space, though the callers pass world points, so the parent the
// entity ends up under must share the world's coordinates. Without a transform or a node nothing
// happens.
void placeAt(EntityId id, eng::Vec2 at)
{
    if (Transform* transform = Entity::getTransform(id); transform && transform->getNode()) {
        transform->getNode()->setPosition(at);
    }
}

} // namespace

void GenieLampComponent::awake()
{
    timeline = SceneFileCache::getInstance().createTimeline(SceneName);
    rootNode = getEntityRootNode(_owner);
    if (rootNode && entityWorldPosition(_owner).x > MirrorFromX) {
        rootNode->setScaleX(-1.0f);
    }
    if (rootNode && timeline) {
        rootNode->runAction(timeline.get());
        // Set once for the lamp's whole life. A wiggle that ends while the lamp still waits does
        // nothing here; one that ends after evaluate() chose Releasing lets the genie out.
        timeline->setAnimationEndCallFunc(WiggleClip, [id = getComponentId()] {
            auto* live = ComponentAllocator<GenieLampComponent>::get(id);
            if (live && live->state == GenieLampState::Releasing) {
                live->spawnIntoView();
            }
        });
    }
    playLampWiggleAnimation();
    sendGenieBonuses(Msg_Disable_Bonuses);
}

// Repeats by queuing itself: each round wiggles, pauses and calls this method again, so the pause
// is drawn afresh every time. The chain dies out as soon as the state leaves Waiting.
void GenieLampComponent::playLampWiggleAnimation()
{
    if (state != GenieLampState::Waiting || !rootNode) {
        return;
    }
    const ComponentId id = getComponentId();
    // A draw of 0x80000000 becomes 0.5, which gives 0.5 + 1.0 * 0.5 = 1 second. The pause counts
    // from the wiggle's start, because the sequence does not wait for the clip.
    const float pause = WiggleSeconds
        + WiggleSpread * static_cast<float>(static_cast<double>(eng::randomEngine()()) * UnitFromBits);
    // Wraps a step so that the component is looked up by id when the step runs; by then the lamp
    // may have moved in its pool, gone away or stopped waiting.
    auto whileWaiting = [id](void (GenieLampComponent::*step)()) {
        return eng::CallFunc::create([id, step] {
            auto* live = ComponentAllocator<GenieLampComponent>::get(id);
            if (live && live->state == GenieLampState::Waiting) {
                (live->*step)();
            }
        });
    };
    rootNode->runAction(eng::Sequence::create({eng::CallFunc::create([id] {
                                                   auto* live
                                                       = ComponentAllocator<GenieLampComponent>::get(id);
                                                   if (live && live->state == GenieLampState::Waiting) {
                                                       live->wiggleOnce();
                                                   }
                                               }),
        eng::DelayTime::create(pause), whileWaiting(&GenieLampComponent::playLampWiggleAnimation)}));
}

void GenieLampComponent::wiggleOnce() const
{
    if (timeline) {
        timeline->play(WiggleClip, false);
    }
}

void GenieLampComponent::evaluate()
{
    if (state != GenieLampState::Waiting || isEditorScene()) {
        return;
    }
    // On a visible height of 960 the limit is 960 - 110 = 850: a lamp at 850 goes on waiting, one
    // at 849 starts the release.
    if (entityWorldPosition(_owner).y
        >= eng::Director::getInstance()->getVisibleSize().height - ReleaseBelowTop) {
        return;
    }
    // A clip that is already running is not cut off. After a wiggle, the end callback set in
    // awake() does the spawning.
    if (timeline && timeline->isPlaying()) {
        state = GenieLampState::Releasing;
    } else {
        // The state is still Waiting after this call. If the next evaluate() finds the smoke
        // playing, it moves the lamp to Releasing, which also stops further wiggles.
        playSmokeAnimation();
    }
}

// Without a timeline or a smoke clip the genie comes out within this very call.
void GenieLampComponent::playSmokeAnimation()
{
    playClipThen(timeline.get(), SmokeClip, componentCallback(*this, &GenieLampComponent::spawnIntoView));
}

void GenieLampComponent::spawnIntoView()
{
    // The smoke and a wiggle's end may both ask; the lamp holds one genie.
    if (genieReleased) {
        return;
    }
    const eng::Vec2 at = entityWorldPosition(_owner);
    // The argument tells whether the lamp stands in the right half of the screen: with a visible
    // width of 640, x = 400 gives true and x = 320 gives false.
    genieEntity = createGenieLampMonster(at.x > visibleWidth() * 0.5f);
    copyOriginScene(_owner, genieEntity);
    placeAt(genieEntity, at);
    broadcastEntityMessage(Msg_Add_Entity_To_Scene, genieEntity);
    genieReleased = true;
    // The lamp is still Waiting here when the smoke was missing or ended before another
    // evaluate(). Leaving that state keeps a queued wiggle from cutting into the next clip.
    if (state == GenieLampState::Waiting) {
        state = GenieLampState::Releasing;
    }
    playClipThen(timeline.get(), SmokePopClip, [id = getComponentId()] {
        if (auto* live = ComponentAllocator<GenieLampComponent>::get(id)) {
            live->state = GenieLampState::Released;
        }
    });
}

bool GenieLampComponent::isGenieAhead() const
{
    if (!genieReleased) {
        return true;
    }
    // A genie that is gone counts as passed. This has to come before the height test, since a
    // stale id would be placed at the origin and compared as if it stood there.
    if (!genieEntity.isSet() || !Entity::isValid(genieEntity)) {
        return false;
    }
    return heroPosition().y <= entityWorldPosition(genieEntity).y;
}

bool isGenieMonsterAhead(const ComponentId* ending)
{
    bool ahead = false;
    // The walk may move lamps within their pool: the ending one is known by its id.
    ComponentAllocator<GenieLampComponent>::getInstances().forEach([&](const GenieLampComponent& lamp) {
        // A lamp that goes before it let its genie out leaves nothing ahead.
        if (ending && lamp.getComponentId().sameAs(*ending) && !lamp.genieReleased) {
            return;
        }
        // The walk visits every lamp, but once one is ahead the others' positions are no longer
        // looked up. With no lamps in play the answer is false.
        ahead = ahead || lamp.isGenieAhead();
    });
    return ahead;
}

void GenieLampComponent::destruct()
{
    timeline = nullptr;
    rootNode = nullptr;
    loopSound.stop();
    // Nothing of this component is touched after the walk, which may move it.
    const ComponentId own = getComponentId();
    // Under a spell the bonuses stay off here; returnFromSpell() makes the same check for genies
    // ahead and switches them on when the spell ends.
    if (Entity::getBoolProperty(Globals::getPlayerEntityId(), Key::IsUnderSpell)
        || isGenieMonsterAhead(&own)) {
        return;
    }
    sendGenieBonuses(Msg_Enable_Bonuses);
}

void GenieLampComponent::handleMessage(Message& message)
{
    followLoopMessages(message, *this, loopSound);
}

void GenieLampComponent::startAudioEffect()
{
    loopSound.start(LampLoop, *this);
}

void GenieLampComponent::stopAudioEffect()
{
    loopSound.stop();
}

void GenieLampMonsterComponent::awake()
{
    timeline = SceneFileCache::getInstance().createTimeline(SceneName);
    rootNode = getEntityRootNode(_owner);
    if (rootNode) {
        if (timeline) {
            rootNode->runAction(timeline.get());
        }
        rootNode->schedule(
            [id = getComponentId()](float) {
                if (auto* live = ComponentAllocator<GenieLampMonsterComponent>::get(id)) {
                    live->checkProximityToPlayer();
                }
            },
            ProximityKey);
    }
    spawnIntoView();
}

void GenieLampMonsterComponent::spawnIntoView()
{
    playSoundFile(InSound);
    playClipThen(timeline.get(), PopClip, componentCallback(*this, &GenieLampMonsterComponent::popped));
}

// Ready is set here for the first time, so the proximity check, though already scheduled, cannot
// cast while the genie is still popping out.
void GenieLampMonsterComponent::popped()
{
    playClipLooped(timeline.get(), FloatClip);
    state = GenieLampMonsterState::Ready;
    loopSound.start(TailLoop, *this);
}

void GenieLampMonsterComponent::checkProximityToPlayer()
{
    if (state != GenieLampMonsterState::Ready || isEditorScene()) {
        return;
    }
    const EntityId hero = Globals::getPlayerEntityId();
    const float below = entityWorldPosition(_owner).y - heroPosition().y;
    // Both limits are exclusive. With the genie at 700, a hero at 400 is 300 below and in range;
    // one at 660 is exactly 40 below and is not.
    if (below <= NearestBelow || below >= FarthestBelow || !heroCanBeCastUpon(hero)) {
        return;
    }
    // A spell already on the hero keeps its return until the new one lands: a cast that never
    // arrives (the genie shot, no hand to throw from) must not leave the hero a creature for good.
    state = GenieLampMonsterState::Casting;
    // Casting has to be set before this call: if the clip is missing, dropSparkle() runs at once,
    // and a later assignment would overwrite the state it leaves.
    playClipThen(
        timeline.get(), SpellClip, componentCallback(*this, &GenieLampMonsterComponent::dropSparkle));
    attackSoundId = playSoundFile(AttackSound);
}

void GenieLampMonsterComponent::dropSparkle()
{
    state = GenieLampMonsterState::DroppingSparkle;
    // Without a hand node no sparkle is thrown, yet the genie still lowers its hands and
    // recharges.
    if (eng::Node* hand = rootNode ? findFirstNodeWithName(HandNode, rootNode.get()) : nullptr) {
        const EntityId sparkle = createGenieLampMonsterSparkle();
        copyOriginScene(_owner, sparkle);
        // The place is set before the entity joins the scene because the sparkle's awake() works
        // out its flight from where it stands.
        placeAt(sparkle, hand->convertToWorldSpace(SparkleInHand));
        broadcastEntityMessage(Msg_Add_Entity_To_Scene, sparkle);
    }
    playClipThen(
        timeline.get(), HandsDownClip, componentCallback(*this, &GenieLampMonsterComponent::handsDown));
}

void GenieLampMonsterComponent::handsDown()
{
    playClipLooped(timeline.get(), FloatClip);
    startRecharging();
}

void GenieLampMonsterComponent::startRecharging()
{
    state = GenieLampMonsterState::Recharging;
    // Staying in Recharging does no harm without a root node, since the proximity check is
    // scheduled on that same node and would not be running either.
    if (!rootNode) {
        return;
    }
    rootNode->runAction(eng::Sequence::create({eng::DelayTime::create(RechargeSeconds),
        eng::CallFunc::create(componentCallback(*this, &GenieLampMonsterComponent::recharged))}));
}

void GenieLampMonsterComponent::destruct()
{
    if (rootNode) {
        // Has to happen while rootNode is still held; the key must be the one awake() scheduled
        // with.
        rootNode->unschedule(ProximityKey);
    }
    timeline = nullptr;
    rootNode = nullptr;
    stopAudioEffect();
}

void GenieLampMonsterComponent::handleMessage(Message& message)
{
    followLoopMessages(message, *this, loopSound);
}

void GenieLampMonsterComponent::startAudioEffect()
{
    loopSound.start(TailLoop, *this);
}

void GenieLampMonsterComponent::stopAudioEffect()
{
    loopSound.stop();
    // A cast's sound plays apart from the loop, so it is stopped by its own id. startAudioEffect()
    // brings back the loop but not this sound.
    stopSound(attackSoundId);
}

} // namespace kz2

/*
 * Gives the miners their small reactions: stamping steps, a blink, a fall after a stomp and a
 * swing in the wagon. The blink and the swing test the hero's distance whenever they are called,
 * and a flag lets each happen once. The fall is set off by a message and then moved on by the
 * per-step behaviour. Where a timeline is used, awake starts it on a found node and destruct cuts
 * its callbacks before letting go of both.
 */
#include "Components/Monsters/MinerMonsters.h"

#include "Actions/Animate.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Base/Random.h"
#include "Components/Monsters/FootstepShake.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Platforms/SplashSprites.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Node.h"
#include "Utils/SceneQueries.h"

namespace kz2 {
namespace {

constexpr const char* IdleClip = "idle";
constexpr const char* SwingClip = "swingloop";
constexpr const char* BasketFrontName = "basketSprite";
constexpr const char* HandleName = "handleSprite";
constexpr float HalfScale = 2.0f; // the basket miner moves in half-scale points

eng::Vec2 worldPosition(const eng::Node* node)
{
    return node->convertToWorldSpaceAR({0, 0});
}

const eng::Node* heroNode()
{
    return entityNode(Globals::getPlayerEntityId());
}

// The creature's own copy of its timeline, running on the node; null without either.
eng::RefPtr<eng::Timeline> runTimeline(const char* sceneName, eng::Node* node)
{
    eng::RefPtr<eng::Timeline> timeline(
        node ? SceneFileCache::getInstance().createTimeline(sceneName) : nullptr);
    if (timeline) {
        node->runAction(timeline.get());
    }
    return timeline;
}

void setVisibleIfFound(const char* name, eng::Node* under, bool visible)
{
    if (eng::Node* node = under ? findFirstNodeWithName(name, under) : nullptr) {
        node->setVisible(visible);
    }
}

} // namespace

void MinerRockMonsterShakeComponent::awake()
{
    // The scene mode is read once, at awake, and that answer serves for every later stamp.
    inGameplay = getSceneMode() == static_cast<std::int32_t>(GameSceneMode::Gameplay);
    stepSoundIndex = eng::randomInt(0, 1);
    node = findFirstNodeWithName(NodeName, _owner);
    timeline = runTimeline(SceneName, node.get());
    if (timeline) {
        timeline->setFrameEventCallFunc(
            componentCallback(*this, &MinerRockMonsterShakeComponent::onFrameEvent));
        timeline->setLastFrameCallFunc(
            componentCallback(*this, &MinerRockMonsterShakeComponent::onLastFrame));
        timeline->setTimeSpeed(TimeSpeed);
        timeline->gotoFrameAndPlay(0, true);
    }
}

void MinerRockMonsterShakeComponent::destruct()
{
    if (timeline) {
        timeline->clearFrameEventCallFunc();
        timeline->clearLastFrameCallFunc();
        // The node needs no check of its own: runTimeline gives a timeline only when there was a
        // node to run it on.
        node->stopAction(timeline.get());
    }
    timeline = nullptr;
    node = nullptr;
}

void MinerRockMonsterShakeComponent::handleMessage(Message& message)
{
    stampOnMessage(*this, message, inGameplay);
}

void MinerRockMonsterShakeComponent::onFrameEvent(const eng::FrameEvent& event, eng::Node* /*node*/)
{
    stampOnFrameEvent(event.name, inGameplay, isActive(), stepSoundIndex, monsterAudio);
}

void MinerRockMonsterShakeComponent::onLastFrame()
{
    // Picks the sound index anew at the end of each round; awake picks the one for the first
    // round.
    stepSoundIndex = eng::randomInt(0, 1);
}

void MinerMonsterBlinkEyeComponent::awake()
{
    // Uses spritePrefix as it stands now, so the prefix has to be set before awake.
    blinkAnimation = themedAnimationOnce(spritePrefix + "{}.png", 1, 3, SecondsPerFrame);
    // Basket miners are drawn by a sprite, not a scene: the search starts at the entity's own node.
    eng::Node* own = entityNode(_owner);
    eyesSprite = own ? findFirstNodeWithName(EyesName, own) : nullptr;
}

void MinerMonsterBlinkEyeComponent::destruct()
{
    blinkAnimation = nullptr;
    eyesSprite = nullptr;
}

void MinerMonsterBlinkEyeComponent::startBlink()
{
    const eng::Node* own = entityNode(_owner);
    const eng::Node* hero = heroNode();
    // Only height counts, not sideways distance. A miner level with or below the hero gives a gap
    // of zero or less, which is under any positive BlinkDistance.
    if (blinked || !blinkAnimation || !eyesSprite || !own || !hero
        || worldPosition(own).y - hero->getPositionY() >= BlinkDistance) {
        return;
    }
    // The eyes run through the frames forwards and then backwards. The stored animation serves as
    // a pattern: a clone and a reversed copy are run in its place.
    eyesSprite->runAction(eng::Sequence::create({blinkAnimation->clone(), blinkAnimation->reverse()}));
    blinked = true;
}

void MinerMonsterHeadBounceComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Stomped && !stomped) {
        knockOut();
    }
}

void MinerMonsterHeadBounceComponent::knockOut()
{
    setBoolProperty(Key::IsNeutralized, true);
    MsgWithEntity detach(Msg_Detach_Entity, _owner);
    sendMessage(detach);
    eng::Node* own = entityNode(_owner);
    setVisibleIfFound(BasketFrontName, own, false);
    setVisibleIfFound(HandleName, own, false);
    playSoundFile(BounceSound);
    // From now on performBehavior moves the miner, and further stomps are ignored.
    stomped = true;
}

void MinerMonsterHeadBounceComponent::performBehavior()
{
    eng::Node* own = stomped ? entityNode(_owner) : nullptr;
    if (!own) {
        return;
    }
    const float f = CoreTime::fpsFactor;
    const float a = -gravity * f;
    // The position moves on the old speed plus half of this step's change, so the fall does not
    // depend on the step length. With speed 4 and gravity 0.5, two steps of f = 1 move 7.5 and 6.5
    // points; one step of f = 2 moves 14, and both end at speed 3.
    own->setPositionY(own->getPositionY() + HalfScale * (speed * f + 0.5f * f * a));
    speed += a;
}

void MinerMonsterInWagonComponent::awake()
{
    wagonNode = findFirstNodeWithName(SceneName, _owner);
    timeline = runTimeline(SceneName, wagonNode.get());
    if (timeline) {
        timeline->play(IdleClip, true);
    }
}

// The wagon's scene is pooled: the next miner to ride it finds it as drawn, with its wire showing and
// without the body anchor this one's recipe added.
void MinerMonsterInWagonComponent::destruct()
{
    if (timeline) {
        timeline->clearLastFrameCallFunc();
    }
    if (wagonNode) {
        wagonNode->stopAllActions();
        setVisibleIfFound(WireName, wagonNode.get(), true);
        if (eng::Node* monster = findFirstNodeWithName(MonsterName, wagonNode.get())) {
            // Each look-up finds one anchor, so it is repeated until no child of that name is
            // left.
            while (eng::Node* anchor = monster->getChildByName(BodyAnchorName)) {
                anchor->removeFromParent();
            }
        }
    }
    timeline = nullptr;
    wagonNode = nullptr;
}

void MinerMonsterInWagonComponent::startSwingLoop()
{
    const eng::Node* own = entityNode(_owner);
    const eng::Node* hero = heroNode();
    // Compares squared lengths, which gives the same answer as the distances without a square
    // root.
    if (swingArmed || !timeline || !wagonNode || !own || !hero
        || (worldPosition(own) - hero->getPosition()).lengthSquared() >= SwingDistance * SwingDistance) {
        return;
    }
    // The swing is only armed here; it waits for the running idle round to reach its last frame,
    // so that the clip is not cut off midway.
    timeline->setLastFrameCallFunc(componentCallback(*this, &MinerMonsterInWagonComponent::swingAtLastFrame));
    swingArmed = true;
}

void MinerMonsterInWagonComponent::swingAtLastFrame()
{
    if (!timeline || !wagonNode) {
        return;
    }
    // The change of clip is handed to an action on the node, not made inside the timeline's own
    // callback. It looks the component up by id, as that may be gone when the action runs.
    wagonNode->runAction(eng::CallFunc::create([id = getComponentId()] {
        if (auto* live = ComponentAllocator<MinerMonsterInWagonComponent>::get(id); live && live->timeline) {
            live->timeline->play(SwingClip, true);
        }
    }));
    // One call is enough: left in place, the callback would restart the swing at the end of each
    // of its rounds.
    timeline->clearLastFrameCallFunc();
}

} // namespace kz2

/*
 * Runs two monsters that take destroyable platforms, each a small state machine moved along by
 * chains of actions on its nodes. One picks a platform at random, turns its gun and fires a
 * projectile; the other glides to the nearest platform above it and has it removed while its
 * eating clip plays. Both draw targets from the same search of the active scene and come back to
 * evaluateState when a chain ends, so the last callback of a chain is what keeps a monster going.
 * lastTargetId stops either from choosing the same platform twice running.
 */
#include "Components/Monsters/PlatformMonsters.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Base/Report.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/GameActions.h"
#include "EngineExt/NodeHelpers.h"
#include "Recipes/SpaceMonsterRecipes.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Node.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kz2 {
namespace {

constexpr std::size_t MaxCandidates = 32;
constexpr float DegreesPerRadian = 180.0f / std::numbers::pi_v<float>;

// Up to 32 platforms that a monster may take, without allocating.
struct Candidates {
    // An index means the same platform in both arrays, and only the first `count` entries are
    // filled.
    std::array<EntityId, MaxCandidates> ids;
    std::array<eng::Vec2, MaxCandidates> positions;
    std::size_t count = 0;

    // A 33rd platform is dropped silently, so `count` can't run past the arrays; as entities come
    // in scene order, the later ones are lost.
    void add(EntityId id, eng::Vec2 at)
    {
        if (count < MaxCandidates) {
            ids[count] = id;
            positions[count] = at;
            ++count;
        }
    }
};

// The active scene's destroyable platforms that pass `accept`, in its order.
template<class Accept> Candidates destroyablePlatforms(Accept accept)
{
    Candidates found;
    Scene* scene = Globals::getActiveScene();
    if (!scene) {
        return found;
    }
    for (const EntityId id : scene->getActiveEntities()) {
        const Transform* transform = Entity::getTransform(id);
        // The node is checked before its position is read, so `accept` is called only for entities
        // that have one.
        if (transform && transform->getNode()
            && Entity::getBoolProperty(id, Key::IsMonsterDestroyablePlatform)
            && accept(id, transform->getNode()->getPosition())) {
            found.add(id, transform->getNode()->getPosition());
        }
    }
    return found;
}

void playClip(eng::Timeline* timeline, const char* clip, bool loop)
{
    if (timeline) {
        timeline->play(clip, loop);
    }
}

// Like the two helpers below, this does nothing without an audio manager or a valid id, so callers
// needn't check whether a loop was ever started.
void setVolume(AudioManager::SoundId id, float volume)
{
    AudioManager* audio = AudioManager::getInstance();
    if (audio && id != AudioManager::INVALID_SOUND_ID) {
        audio->setEffectVolume(id, volume);
    }
}

void pauseSound(AudioManager::SoundId id)
{
    AudioManager* audio = AudioManager::getInstance();
    if (audio && id != AudioManager::INVALID_SOUND_ID) {
        audio->pauseEffect(id);
    }
}

void resumeSound(AudioManager::SoundId id)
{
    AudioManager* audio = AudioManager::getInstance();
    if (audio && id != AudioManager::INVALID_SOUND_ID) {
        audio->resumeEffect(id);
    }
}

// The point a node turns about, in world space. Turning the gun leaves it in place, so it serves
// both for aiming and for placing the shot.
eng::Vec2 worldAnchor(const eng::Node* node)
{
    return node->convertToWorldSpace(node->getAnchorPointInPoints());
}

// The timeline is itself an action: its clips advance only while it runs on the root. The result
// is null when none could be made, which playClip accepts.
eng::RefPtr<eng::Timeline> runOwnTimeline(const char* sceneName, eng::Node* root)
{
    eng::RefPtr<eng::Timeline> timeline(SceneFileCache::getInstance().createTimeline(sceneName));
    if (timeline) {
        root->runAction(timeline.get());
    }
    return timeline;
}

} // namespace

// With the gun at (0, 100) and the target at (100, 0) both distances are 100, so the angle is 45
// and the result -45, as the target is to the right.
float platformMonsterAimAngle(eng::Vec2 gun, eng::Vec2 target)
{
    const float off = std::atan2(std::fabs(target.x - gun.x), std::fabs(target.y - gun.y)) * DegreesPerRadian;
    return gun.x < target.x ? -off : off;
}

// Turning (0, -10) by 90 degrees gives (10, 0): down becomes right.
eng::Vec2 turnedBy(eng::Vec2 vector, float degrees)
{
    const float radians = degrees / DegreesPerRadian;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {vector.x * c - vector.y * s, vector.x * s + vector.y * c};
}

void SpacePlatformDestroyingMonsterComponent::awake()
{
    rootNode = getEntityRootNode(_owner);
    if (!rootNode) {
        return;
    }
    gunNode = findSceneNode(rootNode.get(), SceneName, GunNodeName);
    eyeNode = findSceneNode(rootNode.get(), SceneName, EyeNodeName);
    state = State::Aim;
    timeline = runOwnTimeline(SceneName, rootNode.get());
    // The loops must exist before the first idle pass, which resumes the keyboard loop that
    // startAudioEffects leaves paused.
    startAudioEffects();
    playIdleAnimationForDelay();
}

void SpacePlatformDestroyingMonsterComponent::destruct()
{
    stopAudioEffects();
    rootNode = nullptr;
    eyeNode = nullptr;
    gunNode = nullptr;
    timeline = nullptr;
}

void SpacePlatformDestroyingMonsterComponent::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Entity_Hidden:
        // The computer loop plays on unheard, so showing the monster again only has to restore its
        // volume.
        setVolume(computerLoopSoundId, 0.0f);
        pauseSound(keyboardLoopSoundId);
        setActive(false);
        break;
    case Msg_Entity_Shown:
        // The keyboard waits for the next idle pass.
        setVolume(computerLoopSoundId, computerLoopVolume);
        setActive(true);
        break;
    case Msg_Sound_Off:
        stopAudioEffects();
        break;
    case Msg_Sound_On:
        startAudioEffects();
        break;
    default:
        break;
    }
}

// An id that is still valid means the loop is already there, so a repeated call doesn't start a
// second one. A loop started while the component is inactive begins silent.
void SpacePlatformDestroyingMonsterComponent::startAudioEffects()
{
    if (computerLoopSoundId == AudioManager::INVALID_SOUND_ID) {
        computerLoopSoundId = playSoundFile(ComputerLoop, true);
        setVolume(computerLoopSoundId, isActive() ? computerLoopVolume : 0.0f);
    }
    if (keyboardLoopSoundId == AudioManager::INVALID_SOUND_ID) {
        keyboardLoopSoundId = playSoundFile(KeyboardLoop, true);
        setVolume(keyboardLoopSoundId, keyboardLoopVolume);
        pauseSound(keyboardLoopSoundId);
    }
}

void SpacePlatformDestroyingMonsterComponent::stopAudioEffects()
{
    stopSound(keyboardLoopSoundId);
    stopSound(computerLoopSoundId);
}

// The idle pass used at the start and after each shot. Its length is idleDelay and not the clip's,
// so the clip loops until endDelayedIdle pauses it.
void SpacePlatformDestroyingMonsterComponent::playIdleAnimationForDelay()
{
    playClip(timeline.get(), IdleClip, true);
    rootNode->runAction(eng::Sequence::create({eng::DelayTime::create(idleDelay),
        eng::CallFunc::create(
            componentCallback(*this, &SpacePlatformDestroyingMonsterComponent::endDelayedIdle))}));
    if (isActive()) {
        resumeSound(keyboardLoopSoundId);
    }
}

// The idle pass used when aim finds no target. The state stays Aim, so the search is repeated once
// the clip has played.
void SpacePlatformDestroyingMonsterComponent::playIdleAnimation()
{
    rootNode->runAction(eng::Sequence::create({clipOnce(timeline.get(), SceneName, IdleClip),
        eng::CallFunc::create(componentCallback(*this, &SpacePlatformDestroyingMonsterComponent::endIdle))}));
    if (isActive()) {
        resumeSound(keyboardLoopSoundId);
    }
}

void SpacePlatformDestroyingMonsterComponent::endDelayedIdle()
{
    if (timeline) {
        timeline->pause();
    }
    pauseSound(keyboardLoopSoundId);
    evaluateState();
}

void SpacePlatformDestroyingMonsterComponent::endIdle()
{
    pauseSound(keyboardLoopSoundId);
    evaluateState();
}

// Reached when an idle pass ends, where the state is Aim, and when the gun has finished turning,
// where it is Fire.
void SpacePlatformDestroyingMonsterComponent::evaluateState()
{
    if (!rootNode) {
        return;
    }
    if (state == State::Aim) {
        aim();
    } else if (state == State::Fire) {
        fire();
    }
}

void SpacePlatformDestroyingMonsterComponent::aim()
{
    const Candidates targets = destroyablePlatforms([](EntityId, eng::Vec2) { return true; });
    // Without a gun the alien only idles: its scene was reported.
    if (!gunNode || targets.count == 0 || (targets.count == 1 && targets.ids[0] == lastTargetId)) {
        playIdleAnimation();
        return;
    }
    const int last = static_cast<int>(targets.count) - 1;
    auto index = static_cast<std::size_t>(eng::randomInt(0, last));
    // This ends because at least two platforms are left here and only one can be the last target.
    // With three candidates and the last one at index 1, it draws from 0 to 2 until it gets 0 or
    // 2.
    while (targets.ids[index] == lastTargetId) {
        index = static_cast<std::size_t>(eng::randomInt(0, last));
    }
    const float angle = platformMonsterAimAngle(worldAnchor(gunNode.get()), targets.positions[index]);
    gunNode->runAction(eng::Sequence::create({eng::RotateTo::create(TurnSeconds, angle),
        eng::CallFunc::create(
            componentCallback(*this, &SpacePlatformDestroyingMonsterComponent::evaluateState))}));
    if (eyeNode) {
        // The eye turns less far than the gun: at an aim of -75 degrees the gun goes to -75 and
        // the eye stops at -60.
        eyeNode->runAction(eng::RotateTo::create(TurnSeconds, std::clamp(angle, -EyeLimit, EyeLimit)));
    }
    playClip(timeline.get(), ShootClip, false);
    lastTargetId = targets.ids[index];
    // The turn takes 0.4 seconds, so its callback finds Fire already set and goes on to fire().
    state = State::Fire;
}

// Relies on aim having checked gunNode, since only aim sets the Fire state.
void SpacePlatformDestroyingMonsterComponent::fire()
{
    const EntityId shot = createSpacePlatformDestroyingMonsterProjectileEntity();
    const float rotation = gunNode->getRotation();
    if (eng::Node* node = Entity::getTransform(shot)->getNode()) {
        // Node rotation runs clockwise and turnedBy counter-clockwise, hence the minus sign. At a
        // rotation of -45 the shot starts about (23.3, -23.3) from the gun and flies about (9.9,
        // -9.9) a frame, down to the right.
        node->setPosition(worldAnchor(gunNode.get()) + turnedBy({0.0f, -MuzzleDistance}, -rotation));
        node->setRotation(rotation);
    }
    MsgWithEntity add(Msg_Add_Entity_To_Scene, shot);
    sendMessage(add);
    if (auto* flight = Entity::getComponent<ConstantTrajectoryProjectileBehaviorComponent>(shot)) {
        flight->setTrajectory(turnedBy({0.0f, -ShotSpeed}, -rotation));
    }
    playSoundFile(ShotSound);
    state = State::Aim;
    playIdleAnimationForDelay();
}

void SpacePlatformEatingMonsterComponent::awake()
{
    rootNode = getEntityRootNode(_owner);
    if (!rootNode) {
        return;
    }
    timeline = runOwnTimeline(SceneName, rootNode.get());
    if (timeline) {
        timeline->setFrameEventCallFunc(
            componentCallback(*this, &SpacePlatformEatingMonsterComponent::onFrameEvent));
    }
    state = State::Search;
    // A visible height of 1000 with a margin of 5 percent gives a limit of 950.
    heightLimit
        = eng::Director::getInstance()->getVisibleSize().height * (100.0f - topMarginPercent) / 100.0f;
    loopSoundId = playSoundFile(Loop, true);
    evaluateState();
}

void SpacePlatformEatingMonsterComponent::destruct()
{
    stopSound(loopSoundId);
    if (timeline) {
        // The root also holds the timeline as a running action, so it can outlast this component's
        // reference and must not keep the callback.
        timeline->clearFrameEventCallFunc();
    }
    rootNode = nullptr;
    timeline = nullptr;
}

// lastTargetId is still the platform being eaten, because search can't run again until the eating
// clip has ended.
void SpacePlatformEatingMonsterComponent::onFrameEvent(const eng::FrameEvent& event, eng::Node* /*node*/)
{
    if (event.name != ConsumedEvent) {
        return;
    }
    MsgWithEntity remove(Msg_Remove_Entity_From_Scene, lastTargetId);
    sendMessage(remove);
    playSoundFile(EatSound);
}

void SpacePlatformEatingMonsterComponent::playIdleAnimation()
{
    rootNode->runAction(eng::Sequence::create({clipOnce(timeline.get(), SceneName, IdleClip),
        eng::CallFunc::create(
            componentCallback(*this, &SpacePlatformEatingMonsterComponent::evaluateState))}));
}

// Only Search and EatRequested lead to work here. Eating is set before the clip starts, so a
// further call during the meal can't start it again.
void SpacePlatformEatingMonsterComponent::evaluateState()
{
    if (!rootNode) {
        return;
    }
    if (state == State::Search) {
        search();
    } else if (state == State::EatRequested) {
        state = State::Eating;
        rootNode->runAction(eng::Sequence::create({clipOnce(timeline.get(), SceneName, EatClip),
            eng::CallFunc::create(componentCallback(*this, &SpacePlatformEatingMonsterComponent::eaten))}));
    }
}

void SpacePlatformEatingMonsterComponent::search()
{
    const eng::Vec2 own = rootNode->getPosition();
    const std::int32_t scene = Entity::getIntegerProperty(_owner, Key::OriginSceneId);
    const Candidates targets = destroyablePlatforms([&](EntityId id, eng::Vec2 at) {
        // Once the monster sits 6.35 points above a platform's middle, that platform no longer
        // counts as above it, so a monster that keeps eating climbs.
        return own.y < at.y && at.y < heightLimit
            && Entity::getIntegerProperty(id, Key::OriginSceneId) == scene;
    });
    std::size_t nearest = 0;
    const auto distance = [&](std::size_t i) {
        // Squared distances give the same order as real ones and need no square root.
        const eng::Vec2 d = targets.positions[i] - own;
        return d.x * d.x + d.y * d.y;
    };
    for (std::size_t i = 1; i < targets.count; ++i) {
        if (distance(i) < distance(nearest)) {
            nearest = i;
        }
    }
    // The count is tested first, as index 0 holds nothing when the list is empty. If the nearest
    // platform is the last target, the monster idles and doesn't take the second nearest.
    if (targets.count == 0 || targets.ids[nearest] == lastTargetId) {
        playIdleAnimation();
        return;
    }
    const eng::Vec2 to = targets.positions[nearest];
    // The offset is fixed now, so the glide goes to where the platform stood at the search. From
    // (100, 200) to a platform at (160, 500) it is (60, 306.35).
    rootNode->runAction(
        eng::Sequence::create({eng::MoveBy::create(GlideSeconds, {to.x - own.x, to.y + BiteHeight - own.y}),
            eng::CallFunc::create(componentCallback(*this, &SpacePlatformEatingMonsterComponent::arrived))}));
    playClip(timeline.get(), IdleClip, true);
    lastTargetId = targets.ids[nearest];
    state = State::Approach;
}

void SpacePlatformEatingMonsterComponent::arrived()
{
    state = State::EatRequested;
    evaluateState();
}

void SpacePlatformEatingMonsterComponent::eaten()
{
    state = State::Search;
    evaluateState();
}

} // namespace kz2

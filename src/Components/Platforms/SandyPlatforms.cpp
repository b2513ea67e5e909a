/*
 * Answers landings on sand platforms with a puff of sand under the hero and, for the kind that
 * gives way, a timed collapse. Both components wait for Msg_Jumped_On and share createSandyPuff().
 * The collapsing one acts once: it turns its shapes off, then crumble() plays the frames on the
 * sprite while two timed broadcasts announce the release of the riders and the removal of the
 * entity.
 */
#include "Components/Platforms/SandyPlatforms.h"

#include "Actions/Animate.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Platforms/SplashSprites.h"
#include "Core/EntityBroadcast.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/MessageIds.h"
#include "EngineExt/NodeHelpers.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "kz2/ShapeNames.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr const char* PuffFormat = "sand-puff/sand-puff-{}.png";
constexpr const char* PuffFirstFrame = "sand-puff/sand-puff-1.png";
constexpr int PuffFrames = 8;
constexpr float PuffFrameSeconds = 0.05f;
constexpr float PuffLeftmost = 40.0f; // points from the platform's left edge
constexpr float PuffRightmost = 80.0f;
constexpr float PuffHeight = 26.0f; // points above the platform's bottom edge
constexpr eng::Vec2 PuffAnchor {0.5f, 0.0f};

} // namespace

void createSandyPuff(eng::Node* parent)
{
    const eng::Node* hero = entityNode(Globals::getPlayerEntityId());
    if (!parent || !hero) {
        return;
    }
    // The hero's position is taken into the platform's own space and then held between 40 and 80:
    // a landing at x 10 puffs at 40, one at 65 stays at 65.
    const float x = parent->convertToNodeSpace(hero->getPosition()).x;
    const eng::Animate* puff = themedAnimationOnce(PuffFormat, 1, PuffFrames, PuffFrameSeconds);
    playSplashOnce(parent, PuffFirstFrame, *puff, {std::clamp(x, PuffLeftmost, PuffRightmost), PuffHeight}, 0,
        PuffAnchor);
}

void SandyPlatformBehaviorComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Jumped_On) {
        createSandyPuff(getEntityRootNode(_owner));
    }
}

void SandyDisapperingPlatformBehaviorComponent::handleMessage(Message& message)
{
    // The flag lets one landing through, however many follow. The sprite is checked here because
    // crumble() uses it without a test of its own.
    if (message.id != Msg_Jumped_On || _crumbled || !entitySprite(_owner)) {
        return;
    }
    _crumbled = true;
    const AudioManager::SoundId sound = playSoundNamed(sandyPlatformAudio[static_cast<std::size_t>(
        eng::randomInt(0, static_cast<int>(sandyPlatformAudio.size()) - 1))]);
    // The volume drops when a jump audio override is set and the sound really started; an invalid
    // id has no volume to change.
    if (AudioManager* audio = AudioManager::getInstance();
        audio && !Globals::JumpAudioOverride.empty() && sound != AudioManager::INVALID_SOUND_ID) {
        audio->setEffectVolume(sound, QuietVolume);
    }
    for (const std::uint64_t shape :
        {std::uint64_t {shapes::platformTopShape}, std::uint64_t {shapes::platformShape}}) {
        MsgWithShape disable(Msg_Disable_Shape_Collisions, shape);
        sendMessage(_owner, disable);
    }
    crumble();
}

// The crumble's picture is only its look: without the frames the platform still goes on time.
void SandyDisapperingPlatformBehaviorComponent::crumble()
{
    eng::Sprite* sprite = entitySprite(_owner);
    const std::vector<eng::SpriteFrame*> frames = themedFrameSeries(FrameFormat, 1, CrumbleFrames);
    if (eng::SpriteFrame* first = resourceHelper::getSpriteFrameForTheme(FirstFrame)) {
        sprite->setSpriteFrame(first);
    }
    const float crumbleSeconds = FrameSeconds * static_cast<float>(CrumbleFrames);
    eng::FiniteTimeAction* crumbling = frames.empty()
        ? static_cast<eng::FiniteTimeAction*>(eng::DelayTime::create(crumbleSeconds))
        : eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, FrameSeconds));
    const EntityId id = _owner;
    // Both sequences start together: the rebase goes out at 0.25 s and the removal when the
    // crumble ends, at 0.6 s with all 10 frames. The callbacks hold the entity id and not this, so
    // they do not need the component to be there still.
    sprite->runAction(eng::Spawn::create(
        {eng::Sequence::create({crumbling,
             eng::CallFunc::create([id] { broadcastEntityMessage(Msg_Remove_Entity_From_Scene, id); })}),
            eng::Sequence::create({eng::DelayTime::create(ReleaseSeconds),
                eng::CallFunc::create([id] { broadcastEntityMessage(Msg_Rebase_Children, id); })})}));
    createSandyPuff(sprite);
}

} // namespace kz2

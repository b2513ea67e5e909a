/*
 * Gives entities their sounds: loops that last as long as the entity lets them, and single sounds
 * set off by distance, contact or a bounce. Loops begin in startEffect and end in stopEffect;
 * _soundId tells whether one runs, and Globals::AudioInstances holds the type of each loop started
 * and not yet stopped. Messages mute, stop or restart a loop while its file and volume stay
 * stored. The nearby component plays nothing and only announces that a source has come or gone.
 */
#include "Game/SoundComponents.h"

#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/AudioFade.h"
#include "Resources/ResourceHelper.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Utils/Random.h"
#include "Utils/SceneQueries.h"

#include <algorithm>
#include <utility>

namespace kz2 {
namespace {

constexpr float TriggerMargin = 600.0f; // points below the top of the screen at which a sound source speaks
constexpr float SilentMargin = 100.0f; // points above full volume at which a distance loop falls silent

AudioManager* audio()
{
    return AudioManager::getInstance();
}

float visibleHeight()
{
    return eng::Director::getInstance()->getVisibleSize().height;
}

float worldHeight(EntityId entity)
{
    Transform* transform = Entity::getTransform(entity);
    return transform ? transform->getWorldPosition().y : 0.0f;
}

// Fades run on the scene's node so that they pause with it and outlive the component.
void fadeSound(AudioManager::SoundId id, float seconds, float to, bool stopAtEnd)
{
    Scene* scene = Globals::getActiveScene();
    eng::Node* node = scene ? scene->getSceneNode() : nullptr;
    // With no scene node to run the fade, its end state is applied at once: the sound stops or
    // takes the target volume.
    if (node) {
        node->runAction(AudioFade::create(seconds, to, id, stopAtEnd));
    } else if (stopAtEnd) {
        audio()->stopEffect(id);
    } else {
        audio()->setEffectVolume(id, to);
    }
}

} // namespace

// Only stores the values, so it must come before awake, which starts nothing while the path is
// empty. A loop already running keeps its sound.
void AudioLoopComponent::setAudioFile(const std::string& path, float fullVolume)
{
    _audioFile = path;
    _volume = fullVolume;
}

void AudioLoopComponent::awake()
{
    startEffect();
}

void AudioLoopComponent::destruct()
{
    stopEffect();
    // Without a path, a late Msg_Sound_On cannot start the loop again.
    _audioFile.clear();
}

void AudioLoopComponent::startEffect()
{
    AudioManager* manager = audio();
    // A second start would overwrite _soundId and leave the first loop with nobody to stop it.
    if (_soundId != AudioManager::INVALID_SOUND_ID || !manager || _audioFile.empty()) {
        return;
    }
    const std::int32_t type = Entity::getIntegerProperty(_owner, Key::Type);
    auto& playing = Globals::AudioInstances;
    // Only a loop with onePerType gives way, but every loop that starts is listed. With type 3
    // listed, another type 3 loop still starts if its flag is off.
    if (onePerType && std::find(playing.begin(), playing.end(), type) != playing.end()) {
        return;
    }
    _soundId = manager->playEffect(_audioFile, true);
    // Leaves before the type is listed, so a failed start does not keep others of its type silent.
    if (_soundId == AudioManager::INVALID_SOUND_ID) {
        return;
    }
    // A hidden entity still starts its loop, at volume zero, so that Msg_Entity_Shown has a sound
    // to raise.
    if (!_active) {
        manager->setEffectVolume(_soundId, 0.0f);
    } else if (fadeInDuration > 0.0f) {
        manager->setEffectVolume(_soundId, 0.0f);
        fadeSound(_soundId, fadeInDuration, _volume, false);
    } else {
        manager->setEffectVolume(_soundId, _volume);
    }
    playing.push_back(type);
}

void AudioLoopComponent::stopEffect()
{
    AudioManager* manager = audio();
    if (_soundId == AudioManager::INVALID_SOUND_ID || !manager) {
        return;
    }
    if (fadeOutDuration > 0.0f) {
        fadeSound(_soundId, fadeOutDuration, 0.0f, true);
    } else {
        manager->stopEffect(_soundId);
    }
    // From here a fade in progress owns the old sound and stops it at its end. The component is
    // free to start a new loop meanwhile.
    _soundId = AudioManager::INVALID_SOUND_ID;
    auto& playing = Globals::AudioInstances;
    const auto found
        = std::find(playing.begin(), playing.end(), Entity::getIntegerProperty(_owner, Key::Type));
    // Removes a single entry, so other loops of the type stay listed: {3, 3} becomes {3}. The
    // entity's type must be the same as at the start for its entry to be found.
    if (found != playing.end()) {
        playing.erase(found);
    }
}

void AudioLoopComponent::stopPlaying()
{
    stopEffect();
}

void MusicLoopComponent::awake()
{
    // Set before the base awake, which reads the fade-in time as it starts the loop.
    fadeInDuration = FadeSeconds;
    fadeOutDuration = FadeSeconds;
    AudioLoopComponent::awake();
}

void MusicLoopComponent::destruct()
{
    // Cleared first so that the base destruct cuts the sound at once. After
    // startDetachingFromEntity there is no id left to stop, and the fade already begun runs on.
    fadeOutDuration = 0.0f;
    AudioLoopComponent::destruct();
}

void MusicLoopComponent::startDetachingFromEntity()
{
    fadeOutDuration = FadeSeconds;
    stopEffect();
}

void AudioLoopComponent::handleMessage(Message& message)
{
    AudioManager* manager = audio();
    switch (message.id) {
    case Msg_Stomped:
        // Does not stop the loop; it makes the next stop immediate.
        fadeOutDuration = 0.0f;
        break;
    // Mutes but does not stop, so the loop keeps its place in the list. _active is recorded even
    // without a sound, for a later startEffect.
    case Msg_Entity_Hidden:
        if (_soundId != AudioManager::INVALID_SOUND_ID && manager) {
            manager->setEffectVolume(_soundId, 0.0f);
        }
        _active = false;
        break;
    case Msg_Entity_Shown:
        if (_soundId != AudioManager::INVALID_SOUND_ID && manager) {
            manager->setEffectVolume(_soundId, _volume);
        }
        _active = true;
        break;
    case Msg_Sound_Off:
        stopEffect();
        break;
    case Msg_Sound_On:
        startEffect();
        break;
    default:
        break;
    }
}

// Falls in a straight line from full volume to zero between the two heights, which must differ.
// With volume 0.8, full at 400 and silent at 800, a y of 600 gives 0.8 * (1 - 200 / 400) = 0.4.
float distanceLoopVolume(float volume, float y, float fullVolumeHeight, float silentHeight)
{
    if (y < fullVolumeHeight) {
        return volume;
    }
    return volume * (1.0f - (y - fullVolumeHeight) / (silentHeight - fullVolumeHeight));
}

void AudioLoopDistanceComponent::awake()
{
    // The waking height becomes the silent height, so the entity must be placed before it wakes.
    _silentHeight = worldHeight(_owner);
    _fullVolumeHeight = visibleHeight() * 0.5f;
    // Keeps the silent height above the full one, or the volume formula could divide by zero. On a
    // view 960 high, full volume is at 480; an entity waking at 300 gets a silent height of 580.
    if (_silentHeight <= _fullVolumeHeight) {
        _silentHeight = _fullVolumeHeight + SilentMargin;
    }
    startEffect();
    // startEffect may have set full volume; the loop stays silent until the first distance check.
    if (_soundId != AudioManager::INVALID_SOUND_ID) {
        audio()->setEffectVolume(_soundId, 0.0f);
    }
}

void AudioLoopDistanceComponent::performDistanceCheck()
{
    if (!_active || _soundId == AudioManager::INVALID_SOUND_ID) {
        return;
    }
    audio()->setEffectVolume(
        _soundId, distanceLoopVolume(_volume, worldHeight(_owner), _fullVolumeHeight, _silentHeight));
}

void AudioDistanceComponent::awake()
{
    // A view 960 high gives 360, so with the hero at 200 the sound plays once the object is below
    // 560.
    _triggerDistance = visibleHeight() - TriggerMargin;
}

void AudioDistanceComponent::performDistanceCheck()
{
    if (_played || _audioFiles.empty()) {
        return;
    }
    Transform* own = Entity::getTransform(_owner);
    Transform* hero = Entity::getTransform(Globals::getPlayerEntityId());
    if (!own || !hero || !own->getNode() || !hero->getNode()
        || own->getNode()->getPositionY() - hero->getNode()->getPositionY() >= _triggerDistance) {
        return;
    }
    // The shared index may come from a longer list. If a list of five left it at 4, a list of two
    // starts again at 0.
    if (nextAudioFileIndex >= _audioFiles.size()) {
        nextAudioFileIndex = 0;
    }
    if (AudioManager* manager = audio()) {
        manager->playEffect(resourceHelper::getAudioFile(_audioFiles[nextAudioFileIndex]));
    }
    nextAudioFileIndex = (nextAudioFileIndex + 1) % _audioFiles.size();
    _played = true;
}

void AudioNearbyComponent::awake()
{
    // Other scene modes are not counted, and then no departure is announced either.
    if (getSceneMode() == static_cast<std::int32_t>(GameSceneMode::Gameplay)) {
        _counted = true;
        announce(+1);
    }
}

void AudioNearbyComponent::destruct()
{
    objectDestroyed();
}

void AudioNearbyComponent::objectDestroyed()
{
    // Clears the flag as it reads it, so objectDestroyed followed by destruct sends one -1 for the
    // one +1.
    if (std::exchange(_counted, false)) {
        announce(-1);
    }
}

void AudioNearbyComponent::announce(std::int32_t delta)
{
    MsgNearbySoundSource source(Entity::getIntegerProperty(_owner, Key::Class), delta);
    sendMessage(source);
}

void AudioOnceOnCollisionComponent::handleMessage(Message& message)
{
    if (message.id != Msg_Collision || _played) {
        return;
    }
    if (AudioManager* manager = audio(); manager && !_audioFile.empty()) {
        manager->playEffect(_audioFile);
    }
    // The first contact uses the component up, even when no file was set.
    _played = true;
}

void AudioOnJumpContactComponent::handleMessage(Message& message)
{
    if (message.id != Msg_Jumped_On || audioFiles.empty() || !Globals::JumpAudioOverride.empty()) {
        return;
    }
    if (AudioManager* manager = audio()) {
        manager->playEffect(getRandomFromArray(audioFiles));
    }
}

// Pins the component ids, so a change that alters one stops the build here.
static_assert(AudioLoopComponent::TypeId == 0x0de5da5du);
static_assert(AudioLoopDistanceComponent::TypeId == 0xdc78b0d2u);
static_assert(AudioDistanceComponent::TypeId == 0xa70cedeeu);
static_assert(AudioNearbyComponent::TypeId == 0x80489bf8u);
static_assert(AudioOnceOnCollisionComponent::TypeId == 0x20906241u);
static_assert(AudioOnJumpContactComponent::TypeId == 0xb017c7c0u);

} // namespace kz2

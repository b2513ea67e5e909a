/*
 * Loops one sound effect as a track and fades it in and out. The stored sound id doubles as the
 * playing flag: while it is invalid, there is nothing to stop, fade out or adjust. Messages and
 * the component's own start and end drive the same start and stop methods, and the fades run as
 * actions on the background layer's node.
 */
#include "Game/BackgroundMusic.h"

#include "Core/CommonPayloads.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "EngineExt/AudioFade.h"
#include "Scene/Node.h"

#include <algorithm>
#include <cmath>

namespace kz2 {
namespace {

// The background layer's node, on which the fades run; null outside a game scene.
eng::Node* fadeNode()
{
    MsgGetNode query(Msg_Get_Layer_Node, static_cast<std::int32_t>(SceneLayerIndex::Background));
    sendMessage(query);
    return query.node;
}

} // namespace

void BackgroundMusicComponent::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Sound_On:
        startEffect();
        break;
    case Msg_Sound_Off:
        stopEffect();
        break;
    case Msg_Stop_Background_Music:
        startDetachingFromEntity();
        break;
    default:
        break;
    }
}

void BackgroundMusicComponent::awake()
{
    startEffect();
}

void BackgroundMusicComponent::destruct()
{
    stopEffect();
}

void BackgroundMusicComponent::setEffectVolume(float volume)
{
    // NaN needs its own test because std::clamp would let it through: all its comparisons with NaN
    // are false.
    _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    AudioManager* audio = AudioManager::getInstance();
    // With no track playing, the volume is just stored, and the next start fades up to it.
    if (audio != nullptr && _soundId != AudioManager::INVALID_SOUND_ID) {
        audio->setEffectVolume(_soundId, _volume);
    }
}

void BackgroundMusicComponent::startEffect()
{
    AudioManager* audio = AudioManager::getInstance();
    // A repeated Msg_Sound_On stops here, so a second copy of the track is not layered over the
    // first.
    if (_soundId != AudioManager::INVALID_SOUND_ID || audio == nullptr || audio->muted) {
        return;
    }
    _soundId = audio->playEffect(_audioEffectName, true);
    if (_soundId == AudioManager::INVALID_SOUND_ID) {
        return;
    }
    // Silenced straight after starting, so the fade-in climbs from zero to the stored volume.
    audio->setEffectVolume(_soundId, 0.0f);
    if (eng::Node* node = fadeNode()) {
        node->runAction(AudioFade::create(FadeSeconds, _volume, _soundId, false));
    }
}

void BackgroundMusicComponent::stopEffect()
{
    AudioManager* audio = AudioManager::getInstance();
    if (audio != nullptr && _soundId != AudioManager::INVALID_SOUND_ID) {
        audio->stopEffect(_soundId);
    }
    _soundId = AudioManager::INVALID_SOUND_ID;
}

void BackgroundMusicComponent::startDetachingFromEntity()
{
    if (_soundId != AudioManager::INVALID_SOUND_ID) {
        if (eng::Node* node = fadeNode()) {
            node->runAction(AudioFade::create(FadeSeconds, 0.0f, _soundId, true));
        } else if (AudioManager* audio = AudioManager::getInstance()) {
            // With no node to run the fade on, the track would otherwise loop for ever.
            audio->stopEffect(_soundId);
        }
        // Giving up the id leaves the track to the fade: a later destruct or Msg_Sound_Off finds
        // nothing to stop and cannot cut the fade short.
        _soundId = AudioManager::INVALID_SOUND_ID;
    }
    // Sent whether or not a track was playing, so the entity also leaves the scene when the sound
    // is off.
    sendDelayedMessage(MsgWithEntity(Msg_Remove_Entity_From_Scene, _owner));
}

} // namespace kz2

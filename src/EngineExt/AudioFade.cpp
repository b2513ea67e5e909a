/*
 * Moves one sound's volume in a straight line over the action's duration, looking up the audio
 * manager at each use and skipping the work when there is none.
 */
#include "EngineExt/AudioFade.h"

namespace kz2 {

AudioFade* AudioFade::create(
    float duration, float targetVolume, AudioManager::SoundId soundId, bool stopAtEnd)
{
    return eng::createAutoreleased<AudioFade>(duration, targetVolume, soundId, stopAtEnd);
}

bool AudioFade::initWithDuration(
    float duration, float targetVolume, AudioManager::SoundId soundId, bool stopAtEnd)
{
    _targetVolume = targetVolume;
    _soundId = soundId;
    _stopAtEnd = stopAtEnd;
    return ActionInterval::initWithDuration(duration);
}

void AudioFade::startWithTarget(eng::Node* target)
{
    ActionInterval::startWithTarget(target);
    AudioManager* audio = AudioManager::getInstance();
    // Read here and not in `create`, so that a fade queued behind another begins at the volume
    // that one left.
    _startVolume = audio ? audio->getEffectVolume(_soundId) : 0.0f;
}

void AudioFade::update(float t)
{
    if (AudioManager* audio = AudioManager::getInstance()) {
        // A fade from 0.8 to 0.2 sets 0.5 at t = 0.5.
        audio->setEffectVolume(_soundId, _startVolume + (_targetVolume - _startVolume) * t);
    }
}

void AudioFade::stop()
{
    if (_stopAtEnd) {
        if (AudioManager* audio = AudioManager::getInstance()) {
            audio->stopEffect(_soundId);
        }
    }
    ActionInterval::stop();
}

} // namespace kz2

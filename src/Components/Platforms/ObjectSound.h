#pragma once

#include "Platform/AudioManager.h"
#include "Resources/ResourceHelper.h"

#include <string>

namespace kz2 {

// Plays a sound file once; nothing without a sound system or a path.
inline AudioManager::SoundId playSoundFile(const std::string& path, bool loop = false)
{
    AudioManager* audio = AudioManager::getInstance();
    return audio && !path.empty() ? audio->playEffect(path, loop) : AudioManager::INVALID_SOUND_ID;
}

// The same for a bare sound name, found through the theme ("audio-ogg/" + name + ".ogg").
inline AudioManager::SoundId playSoundNamed(const std::string& name, bool loop = false)
{
    return name.empty() ? AudioManager::INVALID_SOUND_ID
                        : playSoundFile(resourceHelper::getAudioFile(name), loop);
}

inline void stopSound(AudioManager::SoundId& id)
{
    if (id != AudioManager::INVALID_SOUND_ID) {
        if (AudioManager* audio = AudioManager::getInstance()) {
            audio->stopEffect(id);
        }
        id = AudioManager::INVALID_SOUND_ID;
    }
}

} // namespace kz2

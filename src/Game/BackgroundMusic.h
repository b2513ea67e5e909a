#pragma once

#include "Core/Component.h"
#include "Platform/AudioManager.h"

#include <string>

namespace kz2 {

// A theme's ambient track: loops it with a fade-in while sound is on, and on
// `Msg_Stop_Background_Music` fades it out and takes its entity out of the scene.
class BackgroundMusicComponent : public ComponentType<BackgroundMusicComponent, "BackgroundMusicComponent"> {
public:
    static constexpr float FadeSeconds = 1.0f;

    void handleMessage(Message& message) override;
    void awake() override;
    void destruct() override;

    void setAudioEffectName(std::string name) { _audioEffectName = std::move(name); }
    // Clamped to [0, 1]; a value that is not a number gives 0.
    void setEffectVolume(float volume);
    void startEffect();
    void stopEffect();
    void startDetachingFromEntity();

    AudioManager::SoundId getSoundId() const { return _soundId; }
    float getVolume() const { return _volume; }

private:
    std::string _audioEffectName;
    AudioManager::SoundId _soundId = AudioManager::INVALID_SOUND_ID;
    float _volume = 1.0f;
};

} // namespace kz2

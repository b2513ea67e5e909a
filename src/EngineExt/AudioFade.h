#pragma once

#include "Actions/Action.h"
#include "Platform/AudioManager.h"

namespace kz2 {

// Ramps a sound's volume from wherever it is when the fade starts to a target, and can stop the
// sound when the fade ends or is removed early, so that a looping sound never outlives its fade.
class AudioFade : public eng::ActionInterval {
public:
    static AudioFade* create(
        float duration, float targetVolume, AudioManager::SoundId soundId, bool stopAtEnd);
    bool initWithDuration(float duration, float targetVolume, AudioManager::SoundId soundId, bool stopAtEnd);
    bool init(float duration, float targetVolume, AudioManager::SoundId soundId, bool stopAtEnd)
    {
        return initWithDuration(duration, targetVolume, soundId, stopAtEnd);
    }

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    void stop() override;
    AudioFade* clone() const override { return create(_duration, _targetVolume, _soundId, _stopAtEnd); }

    float getStartVolume() const { return _startVolume; }

private:
    float _targetVolume = 0;
    float _startVolume = 0;
    AudioManager::SoundId _soundId = AudioManager::INVALID_SOUND_ID;
    bool _stopAtEnd = false;
};

} // namespace kz2

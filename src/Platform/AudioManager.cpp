/*
 * Plays sound effects by passing paths and ids on to the engine's audio, while a map from id to
 * volume remembers what the game set. Starting a sound adds an entry, setting a volume updates it
 * and stopping the sound removes it; pausing and resuming leave it alone. The mute switch is
 * looked at only when a sound starts, so sounds that are already playing go on.
 */
#include "Platform/AudioManager.h"

#include "Audio/AudioEngine.h"
#include "Base/Random.h"

namespace kz2 {
namespace {

constexpr float FullVolume = 1.0f;
constexpr float MaxLoadFactor = 1.0f;
constexpr std::string_view NumberPlaceholder = "%d";

int engineId(AudioManager::SoundId id)
{
    return static_cast<int>(id);
}

} // namespace

const AudioManager::SoundId AudioManager::INVALID_SOUND_ID
    = static_cast<AudioManager::SoundId>(eng::AudioEngine::INVALID_AUDIO_ID);

std::unique_ptr<AudioManager> AudioManager::_instance;

AudioManager* AudioManager::createInstance()
{
    // Assigning the new manager destroys any earlier one along with its volumes, so a pointer
    // taken from getInstance before this call must not be used after it.
    _instance = std::make_unique<AudioManager>();
    return _instance.get();
}

AudioManager::AudioManager()
{
    // The load factor is set first because reserve works out its bucket count from it; the map
    // then does not rehash until it holds more than ExpectedSounds ids.
    _volumes.max_load_factor(MaxLoadFactor);
    _volumes.reserve(ExpectedSounds);
}

std::string randomEffectPath(const std::string& format, int number)
{
    // The number replaces the placeholder as text, so a format can never be read as more than that.
    std::string path = format;
    // For "hit%d.ogg" and 3 the result is "hit3.ogg". A format without the placeholder comes back
    // unchanged.
    const std::size_t at = path.find(NumberPlaceholder);
    if (at != std::string::npos) {
        path.replace(at, NumberPlaceholder.size(), std::to_string(number));
    }
    return path;
}

AudioManager::SoundId AudioManager::playEffect(
    const std::string& path, bool loop, float /*pitch*/, float /*pan*/, float /*gain*/)
{
    if (muted) {
        return INVALID_SOUND_ID;
    }
    const auto id = static_cast<SoundId>(eng::AudioEngine::play2d(path, loop, FullVolume));
    // A failed start leaves no entry, so getEffectVolume answers 0 for it.
    if (id != INVALID_SOUND_ID) {
        _volumes[id] = FullVolume;
    }
    return id;
}

AudioManager::SoundId AudioManager::playRandomEffect(const std::string& format, int low, int high)
{
    if (muted) {
        return 0;
    }
    return playEffect(randomEffectPath(format, eng::randomInt(low, high)));
}

void AudioManager::setEffectVolume(SoundId id, float volume)
{
    eng::AudioEngine::setVolume(engineId(id), volume);
    // The engine is told about any id, but only an id that playEffect recorded is updated here, so
    // the map never gains sounds that this manager did not start.
    if (auto found = _volumes.find(id); found != _volumes.end()) {
        found->second = volume;
    }
}

float AudioManager::getEffectVolume(SoundId id) const
{
    const auto found = _volumes.find(id);
    return found == _volumes.end() ? 0.0f : found->second;
}

void AudioManager::stopEffect(SoundId id)
{
    eng::AudioEngine::stop(engineId(id));
    _volumes.erase(id);
}

void AudioManager::pauseEffect(SoundId id)
{
    eng::AudioEngine::pause(engineId(id));
}

void AudioManager::resumeEffect(SoundId id)
{
    eng::AudioEngine::resume(engineId(id));
}

void AudioManager::pauseAllEffects()
{
    eng::AudioEngine::pauseAll();
}

void AudioManager::resumeAllEffects()
{
    eng::AudioEngine::resumeAll();
}

void AudioManager::stopAllEffects()
{
    eng::AudioEngine::stopAll();
    _volumes.clear();
}

void AudioManager::preloadEffect(const std::string& path, bool /*loop*/)
{
    eng::AudioEngine::preload(path);
}

void AudioManager::unloadEffect(const std::string& path)
{
    eng::AudioEngine::uncache(path);
}

bool AudioManager::isAudioEffectLoaded(const std::string& /*path*/) const
{
    return false;
}

void AudioManager::playBackgroundMusic(const std::string& /*path*/, bool /*loop*/) { }

void AudioManager::stopBackgroundMusic(bool /*release*/) { }

void AudioManager::setBackgroundMusicVolume(float /*volume*/) { }

void setEffectVolume(int audioId, float volume)
{
    eng::AudioEngine::setVolume(audioId, volume);
}

void preloadLoopingEffect(const std::string& path)
{
    eng::AudioEngine::preload(path);
}

bool isAudioEffectLoaded(const std::string& path)
{
    return eng::AudioEngine::isCached(path);
}

} // namespace kz2

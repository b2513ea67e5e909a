#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace kz2 {

// The game's one way to play sounds: effects by id over the engine's audio, the volumes that the
// game gave them, and the menus' mute switch. Music calls are here for the callers and do nothing.
class AudioManager {
public:
    using SoundId = std::uint32_t;
    static const SoundId INVALID_SOUND_ID;

    AudioManager();

    static AudioManager* createInstance();
    static AudioManager* getInstance() { return _instance.get(); }

    // Plays once or looped at full volume; pitch, pan and gain are not used. The invalid id when
    // muted or when the file cannot be played.
    SoundId playEffect(
        const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f);
    // Plays the path that `format` gives with its "%d" replaced by a number drawn from low to high;
    // 0 when muted.
    SoundId playRandomEffect(const std::string& format, int low, int high);

    void setEffectVolume(SoundId id, float volume);
    // The volume that the game gave a sound it started and has not stopped; 0 for any other id.
    float getEffectVolume(SoundId id) const;

    void stopEffect(SoundId id);
    void pauseEffect(SoundId id);
    void resumeEffect(SoundId id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();

    void preloadEffect(const std::string& path, bool loop = false);
    void unloadEffect(const std::string& path);
    bool isAudioEffectLoaded(const std::string& path) const;

    void playBackgroundMusic(const std::string& path, bool loop);
    void stopBackgroundMusic(bool release);
    void setBackgroundMusicVolume(float volume);

    bool muted = false; // set by the sound options, which stop every effect first

private:
    static constexpr std::size_t ExpectedSounds = 25;

    static std::unique_ptr<AudioManager> _instance;
    std::unordered_map<SoundId, float> _volumes;
};

// The engine's own per-sound calls, for code that holds the engine's sound ids rather than the
// manager's.
void setEffectVolume(int audioId, float volume);
void preloadLoopingEffect(const std::string& path);
bool isAudioEffectLoaded(const std::string& path);

// The path that a random-sound format names for one number: its first "%d" becomes the number.
std::string randomEffectPath(const std::string& format, int number);

} // namespace kz2

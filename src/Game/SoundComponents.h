#pragma once

#include "Core/Component.h"
#include "Platform/AudioManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kz2 {

// Loops one sound while its entity is in the scene, with optional fades. `onePerType` keeps a
// second entity of the same `type` silent while one already plays.
class AudioLoopComponent : public ComponentType<AudioLoopComponent, "AudioLoopComponent"> {
public:
    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;

    // The asset path as it stands ("audio-ogg/platform/pl_propeller_loop.ogg") and the full volume.
    void setAudioFile(const std::string& path, float fullVolume);
    void startEffect();
    void stopEffect();
    // Called when the object dies or is caught while its entity stays for a while.
    void stopPlaying();

    AudioManager::SoundId getSoundId() const { return _soundId; }

    float fadeInDuration = 0.0f; // seconds; 0 sets the volume at once
    float fadeOutDuration = 0.0f; // seconds; 0 stops at once
    bool onePerType = false;

protected:
    AudioManager::SoundId _soundId = AudioManager::INVALID_SOUND_ID;
    float _volume = 1.0f;
    std::string _audioFile;
};

// A loop that an entity carries for a while: it fades in over two seconds as it wakes, fades out
// over two and stops as its entity lets it go, and stops at once when it is destroyed. Nothing in
// the game makes one yet.
class MusicLoopComponent
    : public ComponentType<MusicLoopComponent, "MusicLoopComponent", AudioLoopComponent> {
public:
    static constexpr float FadeSeconds = 2.0f;

    void awake() override;
    void destruct() override;
    void startDetachingFromEntity();
};

// The loop's volume follows the entity's height on screen: silent where it woke, full from
// mid-screen down.
class AudioLoopDistanceComponent
    : public ComponentType<AudioLoopDistanceComponent, "AudioLoopDistanceComponent", AudioLoopComponent> {
public:
    void awake() override;
    void performDistanceCheck();

    float getFullVolumeHeight() const { return _fullVolumeHeight; }
    float getSilentHeight() const { return _silentHeight; }

private:
    float _fullVolumeHeight = 800.0f; // points of world height
    float _silentHeight = 0.0f;
};

// The volume of a distance loop at world height y.
float distanceLoopVolume(float volume, float y, float fullVolumeHeight, float silentHeight);

// Plays the next sound of its list once, when its entity comes within reach above the hero. The
// position in the list is shared by every instance, so like objects take turns.
class AudioDistanceComponent : public ComponentType<AudioDistanceComponent, "AudioDistanceComponent"> {
public:
    static inline std::size_t nextAudioFileIndex = 0;

    void awake() override;
    void performDistanceCheck();
    // Sound names, each played as "audio-ogg/" + name + ".ogg".
    void setAudioFiles(const std::vector<std::string>& names) { _audioFiles = names; }

    float getTriggerDistance() const { return _triggerDistance; }
    bool hasPlayed() const { return _played; }

private:
    float _triggerDistance = 600.0f; // points above the hero
    std::vector<std::string> _audioFiles;
    bool _played = false;
};

// Tells the game scene while its entity is near, so that one shared loop plays for all monsters
// (and one for UFOs) of a run.
class AudioNearbyComponent : public ComponentType<AudioNearbyComponent, "AudioNearbyComponent"> {
public:
    void awake() override;
    void destruct() override;
    // The object is gone although its entity lingers for an animation.
    void objectDestroyed();

private:
    void announce(std::int32_t delta);

    bool _counted = false;
};

// Plays its sound on the entity's first contact.
class AudioOnceOnCollisionComponent
    : public ComponentType<AudioOnceOnCollisionComponent, "AudioOnceOnCollisionComponent"> {
public:
    void handleMessage(Message& message) override;
    void setAudioFile(const std::string& path) { _audioFile = path; }

private:
    bool _played = false;
    std::string _audioFile;
};

// Plays a random sound of its list whenever the hero bounces on the entity, unless the worn suit
// overrides the jump sounds.
class AudioOnJumpContactComponent
    : public ComponentType<AudioOnJumpContactComponent, "AudioOnJumpContactComponent"> {
public:
    void handleMessage(Message& message) override;

    std::vector<std::string> audioFiles; // asset paths as they stand
};

} // namespace kz2

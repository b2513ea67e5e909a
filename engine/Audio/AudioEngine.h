#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace eng {

// Sound effects. Files load on first use (or `preload`) and stay cached until `uncache`; a sound
// that is playing when its file is uncached plays to its end. The latest uncached files stay
// decoded within a bounded number of bytes, so loading one again while its file is unchanged
// costs no decoding; `end` frees them too. Each play gets a new id, counting
// from 1 and never reused; calls with an unknown or finished id do nothing.
//
// The sound device opens on first use. When it cannot be opened the game runs on in silence: every
// call stays safe and plays of existing files still hand out ids.
class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;

    enum class AudioState { Error = -1, Playing = 1, Paused = 2 };

    // The new sound's id, or INVALID_AUDIO_ID for a missing or unplayable file (reported once).
    // The volume is clamped to [0, 1].
    static int play2d(const std::string& path, bool loop = false, float volume = 1.0f);

    static void setVolume(int audioId, float volume);
    // 0 for an unknown id.
    static float getVolume(int audioId);
    // Error for an unknown or finished id.
    static AudioState getState(int audioId);

    static void pause(int audioId);
    static void resume(int audioId);
    static void stop(int audioId);
    static void pauseAll();
    static void resumeAll();
    static void stopAll();
    // Sounds playing or paused now, loops included; 0 in silence.
    static std::size_t playingCount();

    // Scales every sound, for the player's volume setting; clamped to [0, 1]. Kept when the
    // device is closed and opened again.
    static void setMasterVolume(float volume);

    // Loads the file now; the callback, when given, is told whether that worked.
    static void preload(const std::string& path, const std::function<void(bool)>& callback = {});
    static void uncache(const std::string& path);
    // Whether the file is loaded and kept for the next play.
    static bool isCached(const std::string& path);
    // Bytes of decoded samples held: of cached files and of those kept after uncaching.
    static std::size_t decodedBytes();

    // Whether a real sound device is open (false in silence). Opens it on first call.
    static bool hasDevice();
    // Stops everything, frees every file and closes the device; the next call opens it again.
    static void end();
};

} // namespace eng

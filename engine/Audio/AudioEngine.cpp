#include "Audio/AudioEngine.h"

#include "Base/Report.h"
#include "Files/FileStamp.h"
#include "Files/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng {
namespace {

constexpr int SampleRateHz = 44100;
constexpr int OutputChannels = 2; // stereo
constexpr int BufferSamples = 1024;
constexpr int FirstMixChannels = 16;
// A burst of short effects rarely needs more; beyond it a play is dropped.
constexpr int MostMixChannels = 256;

// The game swaps its menu's and its world's sounds at every scene change, so a file uncached now is
// often loaded again within seconds. The latest uncached files stay decoded up to this many bytes of
// samples (about a minute of stereo sound), oldest dropped first.
constexpr std::size_t KeptUncachedBytes = 10 * 1024 * 1024;

using Sound = std::shared_ptr<Mix_Chunk>;

struct Loaded {
    Sound sound;
    FileStamp stamp;
};

struct Kept {
    std::string fullPath;
    Loaded loaded;
};

struct Playing {
    int channel = -1;
    // Held so that uncaching the file does not cut the sound short.
    Sound sound;
    float volume = 1.0f;
};

struct Audio {
    bool opened = false;
    bool device = false;
    int nextId = 1;
    float masterVolume = 1.0f;
    std::unordered_map<std::string, Loaded> cache;
    // Uncached files still decoded, oldest first, and the bytes of their samples.
    std::vector<Kept> kept;
    std::size_t keptBytes = 0;
    // Paths already reported as missing or unplayable, so that each is reported once.
    std::unordered_set<std::string> reported;
    std::map<int, Playing> playing;
};

// Never destroyed: sounds may still be referenced while the process exits.
Audio& audio()
{
    static auto* state = new Audio;
    return *state;
}

float clampedVolume(float volume)
{
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

int mixVolume(float volume)
{
    return static_cast<int>(std::lround(clampedVolume(volume) * MIX_MAX_VOLUME));
}

void openOnce()
{
    auto& state = audio();
    if (state.opened) {
        return;
    }
    state.opened = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reportf("no sound device ({}); the game plays in silence", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(SampleRateHz, MIX_DEFAULT_FORMAT, OutputChannels, BufferSamples) != 0) {
        reportf("no sound device ({}); the game plays in silence", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(FirstMixChannels);
    Mix_MasterVolume(mixVolume(state.masterVolume));
    state.device = true;
}

// Forgets sounds that have ended by themselves; paused ones count as playing.
void forgetFinished()
{
    auto& state = audio();
    std::erase_if(state.playing, [](const auto& entry) { return Mix_Playing(entry.second.channel) == 0; });
}

Playing* find(int audioId)
{
    openOnce();
    if (!audio().device) {
        return nullptr;
    }
    forgetFinished();
    auto found = audio().playing.find(audioId);
    return found == audio().playing.end() ? nullptr : &found->second;
}

void reportOnce(const std::string& path, std::string_view why)
{
    if (audio().reported.insert(path).second) {
        reportf("{}: {}", path, why);
    }
}

std::size_t sampleBytes(const Loaded& loaded)
{
    return loaded.sound ? loaded.sound->alen : 0;
}

void keep(std::string fullPath, Loaded loaded)
{
    auto& state = audio();
    const std::size_t bytes = sampleBytes(loaded);
    if (bytes > KeptUncachedBytes) {
        return;
    }
    state.kept.push_back({std::move(fullPath), std::move(loaded)});
    state.keptBytes += bytes;
    std::size_t dropped = 0;
    while (state.keptBytes > KeptUncachedBytes) {
        state.keptBytes -= sampleBytes(state.kept[dropped++].loaded);
    }
    state.kept.erase(state.kept.begin(), state.kept.begin() + static_cast<std::ptrdiff_t>(dropped));
}

// The kept decoding of the file as it is now, taken out of the kept ones; null when there is none.
Sound takeKept(const std::string& fullPath, const FileStamp& stamp)
{
    auto& state = audio();
    auto found = std::find_if(
        state.kept.begin(), state.kept.end(), [&](const Kept& kept) { return kept.fullPath == fullPath; });
    if (found == state.kept.end()) {
        return nullptr;
    }
    Sound sound = found->loaded.stamp == stamp ? found->loaded.sound : nullptr;
    state.keptBytes -= sampleBytes(found->loaded);
    state.kept.erase(found);
    return sound;
}

void forgetKept()
{
    audio().kept.clear();
    audio().keptBytes = 0;
}

// The cached sound of a file, loading it first; null when it cannot be played.
Sound load(const std::string& path)
{
    auto& state = audio();
    auto fullPath = FileUtils::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) {
        reportOnce(path, "no such sound file");
        return nullptr;
    }
    if (auto cached = state.cache.find(fullPath); cached != state.cache.end()) {
        return cached->second.sound;
    }
    const FileStamp stamp = stampOf(fullPath);
    Sound sound = takeKept(fullPath, stamp);
    if (!sound) {
        Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
        if (!chunk) {
            reportOnce(path, std::string("cannot load the sound: ") + Mix_GetError());
            return nullptr;
        }
        sound = Sound(chunk, Mix_FreeChunk);
    }
    state.cache.emplace(fullPath, Loaded {sound, stamp});
    return sound;
}

bool ownedByAnId(int channel)
{
    const auto& playing = audio().playing;
    return std::any_of(playing.begin(), playing.end(),
        [channel](const auto& entry) { return entry.second.channel == channel; });
}

// Picks the channel itself so that the volume is set before the first samples mix, and never
// takes a channel that an id still names.
int startOnFreeChannel(Mix_Chunk* chunk, bool loop, float volume)
{
    int channels = Mix_AllocateChannels(-1);
    for (;;) {
        for (int channel = 0; channel < channels; ++channel) {
            if (Mix_Playing(channel) == 0 && !ownedByAnId(channel)) {
                Mix_Volume(channel, mixVolume(volume));
                return Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
            }
        }
        if (channels >= MostMixChannels) {
            return -1;
        }
        channels = Mix_AllocateChannels(std::min(channels * 2, MostMixChannels));
    }
}

} // namespace

int AudioEngine::play2d(const std::string& path, bool loop, float volume)
{
    openOnce();
    auto& state = audio();
    if (!state.device) {
        // In silence the file is not decoded, but a missing one still fails as it would with sound.
        if (FileUtils::getInstance().fullPathForFilename(path).empty()) {
            reportOnce(path, "no such sound file");
            return INVALID_AUDIO_ID;
        }
        return state.nextId++;
    }
    forgetFinished();
    auto sound = load(path);
    if (!sound) {
        return INVALID_AUDIO_ID;
    }
    int channel = startOnFreeChannel(sound.get(), loop, volume);
    if (channel < 0) {
        return INVALID_AUDIO_ID;
    }
    int id = state.nextId++;
    state.playing[id] = Playing {channel, std::move(sound), clampedVolume(volume)};
    return id;
}

void AudioEngine::setVolume(int audioId, float volume)
{
    if (auto* sound = find(audioId)) {
        sound->volume = clampedVolume(volume);
        Mix_Volume(sound->channel, mixVolume(volume));
    }
}

float AudioEngine::getVolume(int audioId)
{
    auto* sound = find(audioId);
    return sound ? sound->volume : 0.0f;
}

AudioEngine::AudioState AudioEngine::getState(int audioId)
{
    auto* sound = find(audioId);
    if (!sound) {
        return AudioState::Error;
    }
    return Mix_Paused(sound->channel) ? AudioState::Paused : AudioState::Playing;
}

void AudioEngine::pause(int audioId)
{
    if (auto* sound = find(audioId)) {
        Mix_Pause(sound->channel);
    }
}

void AudioEngine::resume(int audioId)
{
    if (auto* sound = find(audioId)) {
        Mix_Resume(sound->channel);
    }
}

void AudioEngine::stop(int audioId)
{
    if (auto* sound = find(audioId)) {
        Mix_HaltChannel(sound->channel);
        audio().playing.erase(audioId);
    }
}

void AudioEngine::pauseAll()
{
    openOnce();
    if (audio().device) {
        Mix_Pause(-1);
    }
}

void AudioEngine::resumeAll()
{
    openOnce();
    if (audio().device) {
        Mix_Resume(-1);
    }
}

void AudioEngine::stopAll()
{
    openOnce();
    if (audio().device) {
        Mix_HaltChannel(-1);
        audio().playing.clear();
    }
}

std::size_t AudioEngine::playingCount()
{
    openOnce();
    if (!audio().device) {
        return 0;
    }
    forgetFinished();
    return audio().playing.size();
}

void AudioEngine::setMasterVolume(float volume)
{
    auto& state = audio();
    state.masterVolume = clampedVolume(volume);
    if (state.device) {
        Mix_MasterVolume(mixVolume(state.masterVolume));
    }
}

void AudioEngine::preload(const std::string& path, const std::function<void(bool)>& callback)
{
    openOnce();
    bool loaded = audio().device ? load(path) != nullptr
                                 : !FileUtils::getInstance().fullPathForFilename(path).empty();
    if (callback) {
        callback(loaded);
    }
}

void AudioEngine::uncache(const std::string& path)
{
    auto& state = audio();
    state.reported.erase(path);
    auto fullPath = FileUtils::getInstance().fullPathForFilename(path);
    auto cached = state.cache.find(fullPath.empty() ? path : fullPath);
    if (cached == state.cache.end()) {
        return;
    }
    keep(cached->first, std::move(cached->second));
    state.cache.erase(cached);
}

bool AudioEngine::isCached(const std::string& path)
{
    auto fullPath = FileUtils::getInstance().fullPathForFilename(path);
    return !fullPath.empty() && audio().cache.contains(fullPath);
}

std::size_t AudioEngine::decodedBytes()
{
    std::size_t bytes = audio().keptBytes;
    for (const auto& [path, loaded] : audio().cache) {
        bytes += sampleBytes(loaded);
    }
    return bytes;
}

bool AudioEngine::hasDevice()
{
    openOnce();
    return audio().device;
}

void AudioEngine::end()
{
    auto& state = audio();
    if (state.device) {
        Mix_HaltChannel(-1);
        state.playing.clear();
        state.cache.clear();
        forgetKept();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    state.playing.clear();
    state.cache.clear();
    forgetKept();
    state.reported.clear();
    state.opened = false;
    state.device = false;
}

} // namespace eng

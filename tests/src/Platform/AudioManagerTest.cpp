/*
 * Checks playing, volumes, preloading, muting and random picks of sound effects against the real
 * audio engine on SDL's dummy driver. The suite makes three short sound files once in a temporary
 * folder, and the tests share them. Each test gets the manager in SetUp and stops its sounds in
 * TearDown, while the engine itself is ended only after the last test.
 */
#include "Platform/AudioManager.h"

#include "Audio/AudioEngine.h"
#include "Base/Random.h"
#include "Base/Report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace kz2 {
namespace {

constexpr int Picks = 300;

class AudioManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test programs that run side by side out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("kz2-sounds-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // Makes pick1 to pick3 as sine tones of 300, 600 and 900 Hz, each 0.05 seconds long.
        for (int i = 1; i <= 3; ++i) {
            const std::string command = "sox -q -n "
                + (folder / ("pick" + std::to_string(i) + ".ogg")).string() + " synth 0.05 sine "
                + std::to_string(300 * i) + " 2>/dev/null";
            ASSERT_EQ(std::system(command.c_str()), 0) << "the tests make their sounds with sox";
        }
    }
    static void TearDownTestSuite()
    {
        // The engine is shut down before the files it may have loaded are deleted.
        eng::AudioEngine::end();
        std::filesystem::remove_all(folder);
    }
    void SetUp() override { audio = AudioManager::createInstance(); }
    void TearDown() override { audio->stopAllEffects(); }

    static std::string sound(int i) { return (folder / ("pick" + std::to_string(i) + ".ogg")).string(); }

    // Static because the suite-wide setup fills it before any fixture object exists.
    static inline std::filesystem::path folder;
    AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, RemembersTheVolumesOfSoundsItStarted)
{
    const auto id = audio->playEffect(sound(1), true);
    ASSERT_NE(id, AudioManager::INVALID_SOUND_ID);
    EXPECT_FLOAT_EQ(audio->getEffectVolume(id), 1.0f);
    audio->setEffectVolume(id, 0.3f);
    EXPECT_FLOAT_EQ(audio->getEffectVolume(id), 0.3f);
    // The engine has to have the new volume too, not just the manager's own record.
    EXPECT_FLOAT_EQ(eng::AudioEngine::getVolume(static_cast<int>(id)), 0.3f);
    audio->stopEffect(id);
    // A stopped sound is forgotten, and an unknown id reads as volume 0.
    EXPECT_FLOAT_EQ(audio->getEffectVolume(id), 0.0f);

    // An id that was never played is not taken in.
    audio->setEffectVolume(id + 100, 0.5f);
    EXPECT_FLOAT_EQ(audio->getEffectVolume(id + 100), 0.0f);

    const auto first = audio->playEffect(sound(1), true);
    const auto second = audio->playEffect(sound(2), true);
    EXPECT_NE(first, second);
    audio->stopAllEffects();
    EXPECT_FLOAT_EQ(audio->getEffectVolume(first), 0.0f);
    EXPECT_FLOAT_EQ(audio->getEffectVolume(second), 0.0f);
}

TEST_F(AudioManagerTest, APreloadedSoundStaysLoadedUntilItIsUncached)
{
    ASSERT_TRUE(eng::AudioEngine::hasDevice()) << "the dummy driver opens a device";
    // The engine's cache is shared by the whole suite, so another test may already have loaded
    // this sound.
    eng::AudioEngine::uncache(sound(3));
    EXPECT_FALSE(isAudioEffectLoaded(sound(3)));
    preloadLoopingEffect(sound(3));
    EXPECT_TRUE(isAudioEffectLoaded(sound(3)));
    EXPECT_FALSE(isAudioEffectLoaded(folder / "absent.ogg"));
    eng::AudioEngine::uncache(sound(3));
    EXPECT_FALSE(isAudioEffectLoaded(sound(3)));
}

TEST_F(AudioManagerTest, MutedPlaysNothing)
{
    audio->muted = true;
    EXPECT_EQ(audio->playEffect(sound(1)), AudioManager::INVALID_SOUND_ID);
    EXPECT_EQ(audio->playRandomEffect(folder.string() + "/pick%d.ogg", 1, 3), 0u);
}

TEST_F(AudioManagerTest, UnplayableFileIsNotRecorded)
{
    // Loading a missing file may report an error, which is swallowed here. The previous sink is
    // put back before the checks.
    const auto sink = eng::setReportSink([](std::string_view) {});
    const auto id = audio->playEffect((folder / "missing.ogg").string());
    eng::setReportSink(sink);
    EXPECT_EQ(id, AudioManager::INVALID_SOUND_ID);
    // Nothing may be recorded under the invalid id either, or it would read as a playing sound.
    EXPECT_FLOAT_EQ(audio->getEffectVolume(id), 0.0f);
}

TEST_F(AudioManagerTest, RandomEffectDrawsOnlyFromTheRange)
{
    // Only pick1 to pick3 exist, so a number drawn outside 1 to 3 would name a missing file.
    int reports = 0;
    const auto sink = eng::setReportSink([&](std::string_view) { ++reports; });
    // The seed makes the 300 picks repeatable.
    eng::seedRandomEngine(7);
    for (int i = 0; i < Picks; ++i) {
        const auto id = audio->playRandomEffect(folder.string() + "/pick%d.ogg", 1, 3);
        EXPECT_NE(id, AudioManager::INVALID_SOUND_ID);
        // Stopped at once, so that the sounds do not pile up over the draws.
        audio->stopEffect(id);
    }
    // The sink refers to the local counter, so it must be replaced before the test returns.
    eng::setReportSink(sink);
    EXPECT_EQ(reports, 0);
    // A format's other percent signs stay as they are.
    EXPECT_EQ(randomEffectPath("a%s%d%d.ogg", 4), "a%s4%d.ogg");
    EXPECT_EQ(randomEffectPath("plain.ogg", 4), "plain.ogg");
}

} // namespace
} // namespace kz2

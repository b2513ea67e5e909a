/*
 * Plays short generated sounds through the static AudioEngine and checks ids, states, volumes,
 * caching, error reports and running without a device. The suite's setup selects SDL's dummy
 * driver and writes one good and one bad file to a temporary folder that the tests share. The
 * engine is shared too, so what a test leaves in it reaches the next one: stopAll runs after each
 * test, and a test that calls end counts on the next use of the engine opening it again. Sounds
 * play in real time, so their end is awaited by polling the state.
 */
#include "Audio/AudioEngine.h"

#include "FilesTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace eng {
namespace {

using test::ReportCapture;
using test::TemporaryFolder;
using State = AudioEngine::AudioState;

class AudioEngineTest : public ::testing::Test {
protected:
    // The driver name has to be in the environment before the engine first opens a device, so it
    // is set ahead of everything else here.
    static void SetUpTestSuite()
    {
        // The tests need a device that opens on any machine, and hear nothing.
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        folder = new TemporaryFolder;
        shortSound = *folder / "short.ogg";
        // With -n sox reads no input and the synth effect makes the sound: 0.2 seconds of a 440 Hz
        // sine, short enough for a test to wait for its end.
        std::string command = "sox -q -n " + shortSound + " synth 0.2 sine 440 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << "the tests make their sound with sox";
        badSound = *folder / "bad.ogg";
        // The unnamed stream is destroyed at the end of the statement, so the text is flushed and
        // the file closed before a test reads it.
        std::ofstream(badSound) << "this is text, not sound";
    }
    static void TearDownTestSuite()
    {
        // The engine is closed while the folder and the sounds in it still exist.
        AudioEngine::end();
        delete folder;
    }
    void SetUp() override { ASSERT_TRUE(AudioEngine::hasDevice()) << "tests run with a dummy sound device"; }
    void TearDown() override { AudioEngine::stopAll(); }

    // Polls every 10 ms for up to 3 seconds. The state is read once more after the loop, so a
    // change that lands right at the deadline still counts.
    static bool waitForState(int id, State wanted)
    {
        constexpr auto Patience = std::chrono::seconds(3);
        auto deadline = std::chrono::steady_clock::now() + Patience;
        while (AudioEngine::getState(id) != wanted && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return AudioEngine::getState(id) == wanted;
    }

    static inline TemporaryFolder* folder = nullptr;
    static inline std::string shortSound;
    static inline std::string badSound;
};

TEST_F(AudioEngineTest, IdsCountUpAndAreNeverReused)
{
    int first = AudioEngine::play2d(shortSound);
    int second = AudioEngine::play2d(shortSound);
    ASSERT_GE(first, 1);
    EXPECT_EQ(second, first + 1);
    AudioEngine::stop(first);
    // A stopped id reads as Error, just as an unknown one does, so waiting for a sound to end
    // means waiting for Error.
    EXPECT_EQ(AudioEngine::getState(first), State::Error);
    // If the id freed by stop were handed out again, this call would return first and not second +
    // 1.
    EXPECT_EQ(AudioEngine::play2d(shortSound), second + 1);
}

TEST_F(AudioEngineTest, OneShotsEndAndLoopsGoOn)
{
    int once = AudioEngine::play2d(shortSound);
    int looped = AudioEngine::play2d(shortSound, true);
    EXPECT_EQ(AudioEngine::getState(once), State::Playing);
    EXPECT_EQ(AudioEngine::playingCount(), 2u);
    // Both sounds come from the same 0.2 second file, so once the one-shot has ended, the other
    // can still be playing only because it loops.
    EXPECT_TRUE(waitForState(once, State::Error));
    EXPECT_EQ(AudioEngine::getState(looped), State::Playing);
    EXPECT_EQ(AudioEngine::playingCount(), 1u) << "an ended sound is not counted";

    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(looped), State::Paused);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(looped), State::Playing);
    AudioEngine::pause(looped);
    EXPECT_EQ(AudioEngine::getState(looped), State::Paused);
    AudioEngine::resume(looped);
    EXPECT_EQ(AudioEngine::getState(looped), State::Playing);
    AudioEngine::pause(looped);
    EXPECT_EQ(AudioEngine::playingCount(), 1u) << "a paused loop still holds its channel";
    AudioEngine::stop(looped);
    EXPECT_EQ(AudioEngine::playingCount(), 0u);
}

TEST_F(AudioEngineTest, VolumesAreClampedAndUnknownIdsIgnored)
{
    int id = AudioEngine::play2d(shortSound, true, 3.0f);
    EXPECT_EQ(AudioEngine::getVolume(id), 1.0f);
    // Pairs of the volume given and the volume kept. NaN compares false with every number, so it
    // has a row of its own and must end as 0, while infinity is clamped to 1.
    const float settings[][2] = {{0.25f, 0.25f}, {-1.0f, 0.0f}, {NAN, 0.0f}, {INFINITY, 1.0f}};
    for (const auto& [given, kept] : settings) {
        AudioEngine::setVolume(id, given);
        EXPECT_EQ(AudioEngine::getVolume(id), kept) << given;
    }
    // None of these names a sound: the invalid id, zero, and one far past the newest id. The calls
    // must also leave the real sound alone, which the check after the loop confirms.
    for (int unknown : {AudioEngine::INVALID_AUDIO_ID, 0, id + 1000}) {
        AudioEngine::setVolume(unknown, 0.5f);
        AudioEngine::pause(unknown);
        AudioEngine::resume(unknown);
        AudioEngine::stop(unknown);
        EXPECT_EQ(AudioEngine::getVolume(unknown), 0.0f);
        EXPECT_EQ(AudioEngine::getState(unknown), State::Error);
    }
    EXPECT_EQ(AudioEngine::getState(id), State::Playing);
}

TEST_F(AudioEngineTest, UncachingKeepsAPlayingSoundAlive)
{
    int looped = AudioEngine::play2d(shortSound, true);
    AudioEngine::uncache(shortSound);
    EXPECT_EQ(AudioEngine::getState(looped), State::Playing);
    // Longer than the 0.2 second sound, so the loop has to start over at least once after its file
    // was uncached.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(AudioEngine::getState(looped), State::Playing);
    int again = AudioEngine::play2d(shortSound);
    EXPECT_EQ(AudioEngine::getState(again), State::Playing);
    AudioEngine::stop(looped);
    AudioEngine::uncache(shortSound);
    EXPECT_TRUE(waitForState(again, State::Error));
}

TEST_F(AudioEngineTest, UncachedFilesStayDecodedWithinABoundWhileTheirFilesAreUnchanged)
{
    // A fatal assertion needs a function that returns void, and on failure it leaves just this
    // lambda, not the test around it.
    auto makeSound = [](const std::string& path, double seconds, int hertz) {
        std::string command = "sox -q -n " + path + " synth " + std::to_string(seconds) + " sine "
            + std::to_string(hertz) + " 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
    };
    // Closing the engine drops what earlier tests decoded, so the byte counts below belong to this
    // test's files alone.
    AudioEngine::end();
    ASSERT_EQ(AudioEngine::decodedBytes(), 0u);
    const std::string swapped = *folder / "swapped.ogg";
    makeSound(swapped, 0.2, 330);
    AudioEngine::preload(swapped);
    const std::size_t once = AudioEngine::decodedBytes();
    ASSERT_GT(once, 0u);
    AudioEngine::uncache(swapped);
    EXPECT_FALSE(AudioEngine::isCached(swapped));
    EXPECT_EQ(AudioEngine::decodedBytes(), once) << "kept decoded after uncaching";
    {
        // Spoiled in place with its size and time kept: only the kept samples can load it now.
        const auto written = std::filesystem::last_write_time(swapped);
        const auto size = std::filesystem::file_size(swapped);
        std::ofstream(swapped, std::ios::binary) << std::string(size, 'x');
        std::filesystem::last_write_time(swapped, written);
    }
    // Starts as false so that a callback that does not run shows up as a failure. The check that
    // follows also relies on the callback having run by the time preload returns.
    bool loaded = false;
    AudioEngine::preload(swapped, [&](bool worked) { loaded = worked; });
    EXPECT_TRUE(loaded) << "loaded again from what was kept";
    EXPECT_EQ(AudioEngine::decodedBytes(), once);

    AudioEngine::uncache(swapped);
    makeSound(swapped, 0.4, 330);
    AudioEngine::preload(swapped);
    EXPECT_GT(AudioEngine::decodedBytes(), once) << "a changed file is decoded afresh";
    // Twice the length decodes to about 2 * once. With the old samples still held the total would
    // be about 3 * once, so the limit tells the two apart.
    EXPECT_LT(AudioEngine::decodedBytes(), 3 * once) << "and its old samples are gone";

    // Long sounds do not all stay once uncached.
    std::size_t mostHeld = AudioEngine::decodedBytes();
    for (int hertz : {220, 440, 660}) {
        const std::string longSound = *folder / ("long" + std::to_string(hertz) + ".ogg");
        makeSound(longSound, 30, hertz);
        AudioEngine::preload(longSound);
        mostHeld = AudioEngine::decodedBytes();
        AudioEngine::uncache(longSound);
    }
    // mostHeld was last set just after the third long sound loaded. Had uncaching that sound freed
    // nothing, the two amounts would be equal.
    EXPECT_LT(AudioEngine::decodedBytes(), mostHeld);
    AudioEngine::end();
    EXPECT_EQ(AudioEngine::decodedBytes(), 0u) << "closing frees what was kept";
}

TEST_F(AudioEngineTest, BadAndMissingFilesAreReportedOnce)
{
    ReportCapture capture;
    bool preloaded = true;
    AudioEngine::preload(badSound, [&](bool loaded) { preloaded = loaded; });
    EXPECT_FALSE(preloaded);
    EXPECT_EQ(AudioEngine::play2d(badSound), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::play2d(*folder / "missing.ogg"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::play2d(*folder / "missing.ogg"), AudioEngine::INVALID_AUDIO_ID);
    // Four failed loads give two reports: the bad file fails in preload and again in play2d, the
    // missing one twice in play2d.
    ASSERT_EQ(capture.reports.size(), 2U);
    EXPECT_NE(capture.reports[0].find("bad.ogg"), std::string::npos);
    EXPECT_NE(capture.reports[1].find("missing.ogg"), std::string::npos);
}

TEST_F(AudioEngineTest, WithNoDeviceTheGameRunsOnInSilence)
{
    int before = AudioEngine::play2d(shortSound, true);
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string, because the pointer from getenv may not survive the setenv that
    // follows.
    std::string savedDriver = saved ? saved : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Closing makes the next use of the engine open a device again, this time under the driver
    // name that does not exist.
    AudioEngine::end();
    {
        ReportCapture capture;
        EXPECT_FALSE(AudioEngine::hasDevice());
        EXPECT_EQ(capture.reports.size(), 1U);
        int silent = AudioEngine::play2d(shortSound, true);
        EXPECT_GT(silent, before);
        EXPECT_EQ(AudioEngine::playingCount(), 0u) << "nothing plays in silence";
        EXPECT_EQ(AudioEngine::play2d(shortSound), silent + 1);
        EXPECT_EQ(AudioEngine::play2d(*folder / "missing.ogg"), AudioEngine::INVALID_AUDIO_ID);
        AudioEngine::setVolume(silent, 0.5f);
        AudioEngine::pauseAll();
        AudioEngine::resumeAll();
        AudioEngine::stop(silent);
        AudioEngine::stopAll();
        EXPECT_EQ(AudioEngine::getState(silent), State::Error);
    }
    if (saved) {
        ::setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
    } else {
        ::unsetenv("SDL_AUDIODRIVER");
    }
    AudioEngine::end();
    EXPECT_TRUE(AudioEngine::hasDevice());
    // Ids go on across both closings. With before at 5 and silent at 6, the one-shot in silence
    // got 7, so this one must be above 7.
    EXPECT_GT(AudioEngine::play2d(shortSound), before + 2);
}

} // namespace
} // namespace eng

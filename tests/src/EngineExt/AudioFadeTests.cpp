/*
 * Plays a real looping tone through AudioManager and checks how AudioFade moves its volume and
 * whether the sound outlives the fade. The suite makes the tone once in a temporary folder, and
 * the tests share that file and the one manager. Most fades are stepped by hand at sixty frames a
 * second, so the elapsed time is exact; one is handed to a node to be removed early.
 */
#include "EngineExt/AudioFade.h"

#include "Audio/AudioEngine.h"
#include "Base/Report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace kz2 {
namespace {

constexpr float Frame = 1.0f / 60.0f;

class AudioFadeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test runs that overlap on one machine out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("kz2-fade-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const std::string command = "sox -q -n " + loop() + " synth 0.2 sine 440 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << "the tests make their sound with sox";
    }
    static void TearDownTestSuite()
    {
        // The engine ends before its sound file is deleted.
        eng::AudioEngine::end();
        std::filesystem::remove_all(folder);
    }
    void SetUp() override
    {
        audio = AudioManager::createInstance();
        node = eng::Node::create();
    }
    void TearDown() override
    {
        audio->stopAllEffects();
        eng::AutoreleasePool::instance().drain();
    }
    static std::string loop() { return (folder / "loop.ogg").string(); }

    // Runs the fade on the node for `frames` frames, the first of which consumes no time.
    static void run(AudioFade* fade, eng::Node* target, int frames)
    {
        fade->startWithTarget(target);
        for (int i = 0; i < frames && !fade->isDone(); ++i) {
            fade->step(Frame);
        }
    }

    static inline std::filesystem::path folder;
    AudioManager* audio = nullptr;
    eng::RefPtr<eng::Node> node;
};

TEST_F(AudioFadeTest, RampsFromTheVolumeAtItsStartAndStopsTheSoundOnlyWhenAsked)
{
    for (const bool stopAtEnd : {false, true}) {
        AudioManager::SoundId id = audio->playEffect(loop(), true);
        ASSERT_NE(id, AudioManager::INVALID_SOUND_ID);
        audio->setEffectVolume(id, 0.8f);
        eng::RefPtr<AudioFade> fade = AudioFade::create(1.0f, 0.2f, id, stopAtEnd);
        fade->startWithTarget(node);
        EXPECT_FLOAT_EQ(fade->getStartVolume(), 0.8f);
        fade->step(Frame);
        // The step above used no time, so these thirty make 0.5 s of a 1 s fade: half of the 0.6
        // drop, leaving 0.5.
        for (int i = 0; i < 30; ++i) {
            fade->step(Frame);
        }
        EXPECT_NEAR(audio->getEffectVolume(id), 0.8f - 0.6f * 0.5f, 1e-4);
        while (!fade->isDone()) {
            fade->step(Frame);
        }
        EXPECT_FLOAT_EQ(audio->getEffectVolume(id), 0.2f);
        fade->stop();
        // A stopped sound has no volume of its own any more.
        EXPECT_FLOAT_EQ(audio->getEffectVolume(id), stopAtEnd ? 0.0f : 0.2f);
    }
}

TEST_F(AudioFadeTest, AFadeRemovedEarlyStillStopsItsSound)
{
    AudioManager::SoundId id = audio->playEffect(loop(), true);
    ASSERT_NE(id, AudioManager::INVALID_SOUND_ID);
    node->runAction(AudioFade::create(2.0f, 0, id, true));
    // No frame has run yet, so it is the removal itself that must end the sound, not the fade
    // reaching its end.
    node->stopAllActions();
    EXPECT_FLOAT_EQ(audio->getEffectVolume(id), 0);

    // A sound the manager does not know fades from silence and touches nothing.
    eng::RefPtr<AudioFade> unknown = AudioFade::create(0.1f, 1.0f, id + 1000, true);
    // Twenty frames are ample for 0.1 s; run leaves its loop as soon as the fade is done.
    run(unknown, node, 20);
    EXPECT_FLOAT_EQ(unknown->getStartVolume(), 0);
    EXPECT_FLOAT_EQ(audio->getEffectVolume(id + 1000), 0);
}

} // namespace
} // namespace kz2

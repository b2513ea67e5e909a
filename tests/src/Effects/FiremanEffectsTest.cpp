/*
 * Feeds suit changes and fire messages straight to a FiremanEffects theme and checks the hero's
 * shooter and the looping crackle. The suite makes one short sound file with sox, and each test
 * puts its folder on the search paths, unmutes the audio and wakes the theme under a scene that
 * hands out the back layer. Suit changes switch the water shooter, while the fire messages move a
 * count that starts and stops the sound. Time passes only through play, so fades are checked by
 * playing past their end.
 */
#include "Effects/FiremanEffects.h"

#include "Audio/AudioEngine.h"
#include "Components/Player/FiremanShoot.h"
#include "Components/Player/PlayerShootComponent.h"
#include "Core/CommonPayloads.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Files/FileUtils.h"
#include "Platform/AudioManager.h"

#include "../Components/ObjectsFixture.h"
#include "../Factory/RecipeFixture.h"
#include "ThemeFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace kz2 {
namespace {

// The game scene as the theme asks it from `awake`: for its back layer.
struct LayerScene : testing::ObjectsScene {
    eng::Node* backLayer = nullptr;
    void handleMessage(Message& message) override
    {
        // A layer request is answered whatever layer index it carries; other messages leave the
        // pointer null and are ignored.
        if (auto* layer = message.id == Msg_Get_Layer_Node ? message.as<MsgGetNode>() : nullptr) {
            layer->node = backLayer;
        }
    }
};

// The fireman's theme on a stage with the hero; the crackle is a short tone made for the tests and
// found where the game looks for its sounds.
class FiremanEffectsTest : public test::ThemeStageTest<> {
protected:
    static void SetUpTestSuite()
    {
        // The process id keeps test runs that go on side by side from writing to or deleting each
        // other's folder.
        folder = std::filesystem::temp_directory_path() / ("kz2-fireman-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "audio-ogg");
        // The shell discards what sox prints, so the exit code checked below is the one sign that
        // the sound was made.
        const std::string command = "sox -q -n " + (folder / FiremanEffects::BurningSound).string()
            + " synth 0.2 sine 330 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << "the tests make their sound with sox";
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder); }
    void SetUp() override
    {
        ThemeStageTest::SetUp();
        savedPaths = eng::FileUtils::getInstance().getSearchPaths();
        eng::FileUtils::getInstance().addSearchPath(folder.string(), true);
        // An existing audio manager is reused, so its mute flag and the search paths are saved
        // here and restored in TearDown.
        audio = AudioManager::getInstance() ? AudioManager::getInstance() : AudioManager::createInstance();
        wasMuted = audio->muted;
        audio->muted = false;
        layers.backLayer = scene.backLayer.get();
        // Has to come before awake, which is when the theme asks the active scene for its back
        // layer.
        Globals::setActiveScene(&layers);
        theme.awake();
    }
    void TearDown() override
    {
        // The theme goes first, while the scene and the audio it works with are still in place.
        theme.destruct();
        Globals::setActiveScene(nullptr);
        audio->stopAllEffects();
        audio->muted = wasMuted;
        eng::FileUtils::getInstance().setSearchPaths(savedPaths);
        ThemeStageTest::TearDown();
    }
    void send(std::int32_t id)
    {
        Message message(id);
        theme.handleMessage(message);
    }
    void addFires(std::int32_t count)
    {
        MsgWithInt message(Msg_Add_Fire_Sound, count);
        theme.handleMessage(message);
    }
    void switchTo(const std::string& key)
    {
        MsgTranstionSuit message = test::suitChange(key);
        theme.handleMessage(message);
    }
    bool crackles() const { return theme.burningSoundId() != AudioManager::INVALID_SOUND_ID; }
    // Exactly one shooter may be found: a default left beside the water would make two, and the
    // hero would fire both.
    bool sprays() const
    {
        return Entity::getComponent<FiremanShootComponent>(hero) != nullptr
            && Entity::getComponents(hero, PlayerShootComponent::TypeId).size() == 1;
    }

    static inline std::filesystem::path folder;
    LayerScene layers;
    FiremanEffects theme;
    AudioManager* audio = nullptr;
    bool wasMuted = false;
    std::vector<std::string> savedPaths;
};

TEST_F(FiremanEffectsTest, ItsKeyPutsTheWaterOnAndAnySuitChangeAfterTakesItOff)
{
    struct Case {
        std::vector<std::string> keys;
        bool sprays;
    };
    // From the idle state the first fireman key turns the water on and whatever follows turns it
    // off. Three fireman keys therefore go on, off, on, and end spraying.
    for (const Case& c : {Case {{"fireman"}, true}, Case {{"fireman", "fireman"}, false},
             Case {{"fireman", "original"}, false}, Case {{"fireman", "fireman", "fireman"}, true},
             Case {{"original"}, false}}) {
        for (const std::string& key : c.keys) {
            switchTo(key);
        }
        EXPECT_EQ(sprays(), c.sprays) << c.keys.size() << " changes, the last " << c.keys.back();
        EXPECT_NE(Entity::getComponent<PlayerShootComponent>(hero), nullptr) << "the hero always shoots";
        // The cases share one theme, so a case that ends with the water on needs one more change
        // to leave the next an idle start.
        if (!theme.isShooterDetached()) {
            switchTo("original");
        }
    }
}

TEST_F(FiremanEffectsTest, TheCrackleFollowsTheFiresAndStopsAtTheLastOneOut)
{
    // Two fires in one message: the count goes 2, 1, 0 over the two that are put out, and the
    // sound must last until 0.
    addFires(2);
    ASSERT_TRUE(crackles());
    EXPECT_FLOAT_EQ(audio->getEffectVolume(theme.burningSoundId()), 0.0f) << "it fades in";
    play(2.1f);
    EXPECT_FLOAT_EQ(audio->getEffectVolume(theme.burningSoundId()), 1.0f);
    send(Msg_Fire_Extinguished);
    EXPECT_TRUE(crackles());
    EXPECT_EQ(theme.fireSourceCount(), 1);
    send(Msg_Fire_Extinguished);
    EXPECT_FALSE(crackles());
    EXPECT_EQ(theme.fireSourceCount(), 0);

    addFires(1);
    // Kept because the theme gives up its id as soon as the fire is removed, while the sound
    // itself is still fading.
    const AudioManager::SoundId fading = theme.burningSoundId();
    send(Msg_Fire_Removed);
    EXPECT_FALSE(crackles());
    play(2.1f);
    EXPECT_FLOAT_EQ(audio->getEffectVolume(fading), 0.0f) << "the last fire removed fades the crackle out";
}

// A platform that enters burning never adds itself, so its removal may come with no crackle playing.
TEST_F(FiremanEffectsTest, AFireRemovedWithNoCrackleOwesNothingAndTheNextFireIsHeard)
{
    send(Msg_Fire_Removed);
    send(Msg_Fire_Removed);
    // The count stops at zero. Were it to reach -2, the fire added next would only bring it to -1
    // and stay silent.
    EXPECT_EQ(theme.fireSourceCount(), 0);
    addFires(1);
    EXPECT_TRUE(crackles());
}

// Outside a game scene no back layer answers: the crackle comes and goes at once instead of fading.
TEST_F(FiremanEffectsTest, WithNoBackLayerTheCrackleComesAndGoesAtOnce)
{
    Globals::setActiveScene(nullptr);
    // A second theme is needed: the fixture's own has already woken with a back layer to run its
    // fades on.
    FiremanEffects outside;
    outside.awake();
    MsgWithInt fire(Msg_Add_Fire_Sound, 1);
    outside.handleMessage(fire);
    ASSERT_NE(outside.burningSoundId(), AudioManager::INVALID_SOUND_ID);
    // Full volume is read with no play in between, so a fade could not pass here.
    EXPECT_FLOAT_EQ(audio->getEffectVolume(outside.burningSoundId()), 1.0f);
    const AudioManager::SoundId crackle = outside.burningSoundId();
    Message removed(Msg_Fire_Removed);
    outside.handleMessage(removed);
    EXPECT_EQ(outside.burningSoundId(), AudioManager::INVALID_SOUND_ID);
    EXPECT_FLOAT_EQ(audio->getEffectVolume(crackle), 0.0f);
    outside.destruct();
}

} // namespace
} // namespace kz2

/*
 * Drives the sound components by hand, through awake, messages and direct distance checks, and
 * reads the outcome from the audio manager's volumes and sound ids. A short tone made once for the
 * suite stands in for the game's sounds. Looping components also enter their entity's type in a
 * global list while they sound, and several tests check that list along with the audio. The list,
 * the player id and the other globals outlive a test, so whatever a test changes has to be put
 * back.
 */
#include "Game/SoundComponents.h"

#include "../Core/Physics/PhysicsTestShapes.h"
#include "Audio/AudioEngine.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Utils/SceneQueries.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace kz2 {
namespace {

constexpr std::int32_t PropellerType = 42;

class SoundComponentsTest : public ::testing::Test {
protected:
    // Runs once for the suite; the dummy SDL driver lets the tests run on a machine without a
    // sound device.
    static void SetUpTestSuite()
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() / ("kz2-sounds-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The folder must be set and created first, since loop() builds its path from it and sox
        // writes there: 0.2 seconds of a 440 Hz sine.
        const std::string command = "sox -q -n " + loop() + " synth 0.2 sine 440 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << "the tests make their sound with sox";
    }
    static void TearDownTestSuite()
    {
        eng::AudioEngine::end();
        std::filesystem::remove_all(folder);
    }
    void SetUp() override
    {
        audio = AudioManager::createInstance();
        Globals::AudioInstances.clear();
        // The distance test relies on this design height of 960: its mid-screen height is 480.
        eng::Director::getInstance()->setDesignResolutionSize({640, 960});
        eng::Director::getInstance()->setFrameSize({640, 960});
    }
    void TearDown() override
    {
        // Destroying entities can itself stop loops and take entries out of AudioInstances, so the
        // list is cleared after this and not before.
        Entity::clear();
        audio->stopAllEffects();
        audio->muted = false;
        Globals::AudioInstances.clear();
    }
    static std::string loop() { return (folder / "loop.ogg").string(); }
    // Sound ids are never reused, so a probe tells how many sounds started since the last one.
    AudioManager::SoundId probe() { return audio->playEffect(loop()); }

    // Builds the entity but leaves its loop silent: the test calls awake itself, which lets it
    // choose the order in which loops start or mute the manager first.
    EntityId loopingEntity(bool onePerType)
    {
        const EntityId id = Entity::create();
        Entity::setIntegerProperty(id, Key::Type, PropellerType);
        auto* sound = createComponent<AudioLoopComponent>(id);
        sound->setAudioFile(loop(), 0.24f);
        sound->onePerType = onePerType;
        return id;
    }
    // Dereferences the lookup directly, so the entity must carry an AudioLoopComponent and still
    // exist.
    static AudioLoopComponent& loopOf(EntityId id) { return *Entity::getComponent<AudioLoopComponent>(id); }

    static inline std::filesystem::path folder;
    AudioManager* audio = nullptr;
};

TEST_F(SoundComponentsTest, OnePerTypeKeepsASecondLoopSilentUntilTheFirstStops)
{
    const EntityId first = loopingEntity(true);
    const EntityId second = loopingEntity(true);
    // The first to wake claims the type, so the order of these two calls decides which loop is
    // heard.
    loopOf(first).awake();
    loopOf(second).awake();
    ASSERT_NE(loopOf(first).getSoundId(), AudioManager::INVALID_SOUND_ID);
    EXPECT_FLOAT_EQ(audio->getEffectVolume(loopOf(first).getSoundId()), 0.24f);
    EXPECT_EQ(loopOf(second).getSoundId(), AudioManager::INVALID_SOUND_ID);
    EXPECT_EQ(Globals::AudioInstances, (std::vector<std::int32_t> {PropellerType}));
    // Destroying the first entity takes its type off the list, which frees it for another loop.
    Entity::destroy(first);
    EXPECT_TRUE(Globals::AudioInstances.empty());
    Message on(Msg_Sound_On);
    // Asks the silent loop to start again; with the type no longer taken it now gets a sound.
    sendMessage(second, on);
    EXPECT_NE(loopOf(second).getSoundId(), AudioManager::INVALID_SOUND_ID);
}

TEST_F(SoundComponentsTest, WithoutOnePerTypeBothPlayAndEachStopLeavesTheOther)
{
    const EntityId first = loopingEntity(false);
    const EntityId second = loopingEntity(false);
    loopOf(first).awake();
    loopOf(second).awake();
    // Both entities have the same type, so the list holds one entry for each playing loop and not
    // one for each type.
    EXPECT_EQ(Globals::AudioInstances.size(), 2u);
    Message off(Msg_Sound_Off);
    sendMessage(first, off);
    EXPECT_EQ(loopOf(first).getSoundId(), AudioManager::INVALID_SOUND_ID);
    // Stopping removes a single entry of the shared type; removing all that match would lose the
    // loop still playing.
    EXPECT_EQ(Globals::AudioInstances.size(), 1u);
}

TEST_F(SoundComponentsTest, HidingAnEntityMutesItsLoopAndShowingItRestoresTheVolumeAtOnce)
{
    const EntityId id = loopingEntity(false);
    loopOf(id).awake();
    // The id is kept so that the volumes below are read from this same sound: hiding and showing
    // change its volume without starting another.
    const AudioManager::SoundId sound = loopOf(id).getSoundId();
    Message hidden(Msg_Entity_Hidden);
    sendMessage(id, hidden);
    EXPECT_FLOAT_EQ(audio->getEffectVolume(sound), 0);
    Message shown(Msg_Entity_Shown);
    sendMessage(id, shown);
    EXPECT_FLOAT_EQ(audio->getEffectVolume(sound), 0.24f);
    // A loop that starts on a hidden entity plays silently and still counts.
    Message off(Msg_Sound_Off);
    // The loop is stopped while shown and only then hidden, so that the next start happens on an
    // already hidden entity.
    sendMessage(id, off);
    sendMessage(id, hidden);
    Message on(Msg_Sound_On);
    sendMessage(id, on);
    // The restart gave a new sound, so the id is read again and not taken from above.
    EXPECT_FLOAT_EQ(audio->getEffectVolume(loopOf(id).getSoundId()), 0);
    EXPECT_EQ(Globals::AudioInstances.size(), 1u);
}

TEST_F(SoundComponentsTest, AMutedManagerLeavesLoopsSilentAndUnregistered)
{
    // Muted before awake, because the point is that a loop neither gets a sound nor enters the
    // list when it starts.
    audio->muted = true;
    const EntityId id = loopingEntity(false);
    loopOf(id).awake();
    EXPECT_EQ(loopOf(id).getSoundId(), AudioManager::INVALID_SOUND_ID);
    EXPECT_TRUE(Globals::AudioInstances.empty());
}

// With no scene to run a fade on, the carried loop's fades take no time: it plays at full volume
// once awake, stops when let go (once), and a destroyed one leaves nothing playing.
TEST_F(SoundComponentsTest, ACarriedLoopPlaysUntilItsEntityLetsItGoOrGoes)
{
    const EntityId id = Entity::create();
    auto* music = createComponent<MusicLoopComponent>(id);
    music->setAudioFile(loop(), 0.5f);
    music->awake();
    const AudioManager::SoundId sound = music->getSoundId();
    ASSERT_NE(sound, AudioManager::INVALID_SOUND_ID);
    EXPECT_FLOAT_EQ(audio->getEffectVolume(sound), 0.5f);
    EXPECT_FLOAT_EQ(music->fadeInDuration, MusicLoopComponent::FadeSeconds);
    music->startDetachingFromEntity();
    EXPECT_EQ(music->getSoundId(), AudioManager::INVALID_SOUND_ID);
    EXPECT_FLOAT_EQ(audio->getEffectVolume(sound), 0) << "stopped";
    // A second release with nothing playing must change nothing, and the awake after it must still
    // start a new sound.
    music->startDetachingFromEntity();
    music->awake();
    const AudioManager::SoundId again = music->getSoundId();
    ASSERT_NE(again, AudioManager::INVALID_SOUND_ID);
    Entity::destroy(id);
    EXPECT_FLOAT_EQ(audio->getEffectVolume(again), 0) << "stopped with its entity";
    EXPECT_TRUE(Globals::AudioInstances.empty());
}

TEST_F(SoundComponentsTest, ADistanceLoopSwellsFromWhereItWokeToMidScreen)
{
    // 790 lies halfway between full volume at 480 and silence at 1100: (1100 - 790) / (1100 - 480)
    // = 0.5.
    EXPECT_FLOAT_EQ(distanceLoopVolume(1, 790, 480, 1100), 0.5f);
    // Below the full-volume height the result is held at 1, where the bare ratio would be 700 /
    // 620.
    EXPECT_FLOAT_EQ(distanceLoopVolume(1, 400, 480, 1100), 1);
    const EntityId high = Entity::create();
    // Waking at 1100, above mid-screen, makes that height the silent end of the range.
    Entity::getTransform(high)->getNode()->setPosition(100, 1100);
    createComponent<AudioLoopDistanceComponent>(high)->setAudioFile(loop(), 1);
    Entity::getComponent<AudioLoopDistanceComponent>(high)->awake();
    EXPECT_FLOAT_EQ(Entity::getComponent<AudioLoopDistanceComponent>(high)->getFullVolumeHeight(), 480);
    EXPECT_FLOAT_EQ(Entity::getComponent<AudioLoopDistanceComponent>(high)->getSilentHeight(), 1100);
    Entity::getTransform(high)->getNode()->setPositionY(790);
    Entity::getComponent<AudioLoopDistanceComponent>(high)->performDistanceCheck();
    EXPECT_FLOAT_EQ(
        audio->getEffectVolume(Entity::getComponent<AudioLoopDistanceComponent>(high)->getSoundId()), 0.5f);

    const EntityId low = Entity::create();
    Entity::getTransform(low)->getNode()->setPosition(100, 300);
    createComponent<AudioLoopDistanceComponent>(low)->setAudioFile(loop(), 1);
    Entity::getComponent<AudioLoopDistanceComponent>(low)->awake();
    // Woken at 300, below mid-screen, the loop does not take its own height as the silent end; 580
    // keeps that end 100 above the full-volume height of 480.
    EXPECT_FLOAT_EQ(Entity::getComponent<AudioLoopDistanceComponent>(low)->getSilentHeight(), 580);
}

TEST_F(SoundComponentsTest, DistanceSoundsSpeakOnceInTurnWhenTheyComeWithinReach)
{
    const EntityId hero = Entity::create();
    Globals::setPlayerEntityId(hero);
    Entity::getTransform(hero)->getNode()->setPosition(300, 100);
    // The index is static and shared by all these components, so it is reset to make the turns
    // start at the first file.
    AudioDistanceComponent::nextAudioFileIndex = 0;
    std::vector<EntityId> sheep;
    // Four voices share three files, so the last one shows the turn wrapping round.
    for (int i = 0; i < 4; ++i) {
        const EntityId id = Entity::create();
        Entity::getTransform(id)->getNode()->setPosition(300, 100 + 360);
        auto* voice = createComponent<AudioDistanceComponent>(id);
        voice->setAudioFiles({"a", "b", "c"});
        sheep.push_back(id);
    }
    for (EntityId id : sheep) {
        Entity::getComponent<AudioDistanceComponent>(id)->awake();
    }
    auto& first = *Entity::getComponent<AudioDistanceComponent>(sheep[0]);
    EXPECT_FLOAT_EQ(first.getTriggerDistance(), 360);
    first.performDistanceCheck();
    EXPECT_FALSE(first.hasPlayed()); // 360 above is not yet within reach
    std::vector<std::size_t> turns;
    for (EntityId id : sheep) {
        Entity::getTransform(id)->getNode()->setPositionY(100 + 359);
        // Read before the check, so it records the file this voice is about to use. The first
        // voice's earlier check out of reach used up no turn, hence the leading 0.
        turns.push_back(AudioDistanceComponent::nextAudioFileIndex);
        Entity::getComponent<AudioDistanceComponent>(id)->performDistanceCheck();
        EXPECT_TRUE(Entity::getComponent<AudioDistanceComponent>(id)->hasPlayed());
    }
    EXPECT_EQ(turns, (std::vector<std::size_t> {0, 1, 2, 0}));
    // The player id is global and TearDown leaves it alone, so it is cleared here before the
    // hero's entity goes.
    Globals::setPlayerEntityId(EntityId::invalid());
}

TEST_F(SoundComponentsTest, TheFirstContactSoundsOnceAndLandingSoundsYieldToASpell)
{
    const EntityId acorn = Entity::create();
    createComponent<AudioOnceOnCollisionComponent>(acorn)->setAudioFile(loop());
    Message contact(Msg_Collision);
    AudioManager::SoundId before = probe();
    sendMessage(acorn, contact);
    sendMessage(acorn, contact);
    // The closing probe counts as one itself, so a difference of 2 means one sound in between and
    // a difference of 1 means none.
    EXPECT_EQ(probe() - before, 2u); // one sound for two contacts

    const EntityId platform = Entity::create();
    createComponent<AudioOnJumpContactComponent>(platform)->audioFiles = {loop()};
    // While this global list holds a sound, the platform's own landing sound stays silent; it must
    // be emptied again, as it outlives the test.
    Globals::JumpAudioOverride = {"cow-moo"};
    Message jumped(Msg_Jumped_On);
    before = probe();
    sendMessage(platform, jumped);
    EXPECT_EQ(probe() - before, 1u);
    Globals::JumpAudioOverride.clear();
    before = probe();
    sendMessage(platform, jumped);
    EXPECT_EQ(probe() - before, 2u);
}

// Answers the game scene's mode and hears the nearby-sound reports.
class RunningScene : public MessageHandler {
public:
    void handleMessage(Message& message) override
    {
        if (auto* state = message.as<MsgGameState>()) {
            // The asker reads its answer from the message itself, so the mode is written back into
            // it.
            state->mode = mode;
        } else if (const auto* source = message.as<MsgNearbySoundSource>()) {
            // The product folds direction and class into one number: its sign tells arrival from
            // leaving.
            deltas.push_back(source->delta * source->entityClass);
        }
    }
    std::int32_t mode = MsgGameState::NoGameScene;
    std::vector<std::int32_t> deltas;
};

TEST_F(SoundComponentsTest, ANearbySourceCountsOnlyDuringARunAndLeavesOnce)
{
    NotificationCenter centre;
    RunningScene running;
    centre.registerHandler(&running);
    // The global pointer refers to a local object, so it has to be reset before this test returns.
    setGlobalNotificationCenter(&centre);
    const EntityId menuMonster = Entity::create();
    Entity::setIntegerProperty(menuMonster, Key::Class, EntityClass::Monster);
    createComponent<AudioNearbyComponent>(menuMonster)->awake();
    // This source was never counted in, so its end must not be reported either, or the total would
    // go below zero.
    Entity::destroy(menuMonster);
    EXPECT_TRUE(running.deltas.empty());

    running.mode = 3;
    const EntityId monster = Entity::create();
    Entity::setIntegerProperty(monster, Key::Class, EntityClass::Monster);
    createComponent<AudioNearbyComponent>(monster)->awake();
    // The component is told of its end by hand and then destroyed with its entity; only one
    // leaving may be reported for the two.
    Entity::getComponent<AudioNearbyComponent>(monster)->objectDestroyed();
    Entity::destroy(monster);
    EXPECT_EQ(running.deltas, (std::vector<std::int32_t> {9, -9}));
    setGlobalNotificationCenter(nullptr);
}

} // namespace
} // namespace kz2

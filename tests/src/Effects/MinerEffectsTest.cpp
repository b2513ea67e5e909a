#include "Effects/MinerEffects.h"

#include "../../engine/RenderTestSupport.h"
#include "Components/Platforms/FusePlatforms.h"
#include "Components/Platforms/JawsTrapPlatform.h"
#include "Components/Platforms/LandingEffects.h"
#include "Components/Player/MinerAddOns.h"
#include "Components/Player/MinerShoot.h"
#include "Components/Player/PlayerShootComponent.h"
#include "Core/CommonPayloads.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Effects/EffectsSystem.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/OverlayLighting.h"
#include "Factory/PlatformRecipes.h"
#include "Files/FileUtils.h"
#include "Game/SoundComponents.h"
#include "Render/RenderTexture.h"
#include "Render/Sprite.h"
#include "Render/Texture2D.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"
#include "Utils/Hash.h"

#include "../Components/ObjectsFixture.h"
#include "../Recipes/MinerSceneFixtures.h"
#include "ThemeFixture.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kz2 {
namespace {

// A small cave: its right-hand lamp belongs at the right edge of any screen.
constexpr const char* CaveFile = R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "name": "minerbck_0", "children": [
    {"type": "node", "name": "Node_m", "children": [
      {"type": "node", "name": "beam", "position": [100, 300]},
      {"type": "node", "name": "lamp", "position": [500, 900]}]}]}})";

// The coal dust's particle file, whether or not the mine's own is drawn: the landing dust under its
// name, in a folder searched before the content.
class StandInCoal {
public:
    StandInCoal()
    {
        // The folder already exists here, because the member initializer of _folder runs before
        // the constructor's body.
        const std::filesystem::path particles = _folder / "res" / "particles";
        std::filesystem::create_directories(particles);
        const std::filesystem::path built
            = std::filesystem::path(test::builtContentFolder()) / "res" / "particles";
        std::filesystem::copy_file(built / "dust_particle_left.plist", particles / "coal.plist");
        std::filesystem::copy_file(built / "single-smoke.png", particles / "single-smoke.png");
        eng::FileUtils::getInstance().addSearchPath(_folder.string() + "/", true);
    }
    ~StandInCoal() { std::filesystem::remove_all(_folder); }
    // A copy would share the folder, and the first of the two to be destroyed would delete it
    // under the other.
    StandInCoal(const StandInCoal&) = delete;
    StandInCoal& operator=(const StandInCoal&) = delete;

private:
    static std::filesystem::path freshFolder()
    {
        // mkdtemp writes the chosen name over the X characters in place, so the pattern has to be
        // a mutable string and is read again only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "kz2-coal-XXXXXX").string();
        return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
    }

    std::filesystem::path _folder = freshFolder();
};

// The game scene as the mine meets it: what the theme adds goes on the stage and into the scene,
// its calls for the next update wait for it, its bonus switches are kept, and what enters and leaves
// the scene is passed on to the themes.
struct MineScene : test::ThemeScene {
    // The three pointers are borrowed from the fixture, which sets them in beforeTheHero. Until
    // then they are null, and only themes is checked before use.
    eng::Node* stage = nullptr;
    testing::ObjectsScene* entities = nullptr;
    EffectsSystem* themes = nullptr;
    OverlayLightingSystem lighting;
    // Messages unwrapped from MsgDelayed, in the order they came. Nothing here runs until a test
    // calls runNextUpdate.
    std::vector<std::shared_ptr<Message>> nextUpdate;
    // Pairs of message id and value, so a test can tell a disable from an enable and match the two
    // by value.
    std::vector<std::pair<std::int32_t, std::int32_t>> bonusSwitches;

    MineScene() { mode = static_cast<std::int32_t>(GameSceneMode::Gameplay); }
    // Delayed calls and bonus switches stop here and never reach ThemeScene; the rest goes on to
    // it. The lighting and the themes are served after that choice, whichever branch was taken.
    void handleMessage(Message& message) override
    {
        if (auto* delayed = message.as<MsgDelayed>()) {
            nextUpdate.push_back(delayed->message);
        } else if (const auto* bonuses = message.as<MsgWithInt>();
                   bonuses && (message.id == Msg_Disable_Bonuses || message.id == Msg_Enable_Bonuses)) {
            bonusSwitches.emplace_back(message.id, bonuses->value);
        } else {
            ThemeScene::handleMessage(message);
        }
        lighting.handleMessage(message);
        // Themes is null before the fixture links it and again during teardown, when entities and
        // effects may still send messages.
        if (themes
            && (message.id == Msg_Add_Entity_To_Scene || message.id == Msg_Entity_Removed_From_Scene)) {
            themes->handleMessage(message);
        }
    }
    // The base class handles the entity first. Its node goes on the stage only if it has no parent
    // yet, so a node already hung on another one stays where it is.
    void add(EntityId entity) override
    {
        ThemeScene::add(entity);
        if (eng::Node* node = Entity::getTransform(entity)->getNode(); node && !node->getParent()) {
            stage->addChild(node);
        }
        entities->addEntityToScene(entity);
        entities->evaluateActiveEntities();
    }
    void runNextUpdate()
    {
        // The list is swapped for an empty one before any call runs. A call that delays another
        // message therefore adds to the new list, for the following update, and cannot disturb
        // this loop.
        for (const std::shared_ptr<Message>& message : std::exchange(nextUpdate, {})) {
            if (const auto* call = message->as<MsgWithFunction>()) {
                call->function();
            }
        }
    }
    // Keeps the order in which the entities were added, which lets a test compare the result
    // directly with the theme's own list. The type is read at the time of this call, not when the
    // entity was added.
    std::vector<EntityId> addedOfType(std::int32_t type) const
    {
        std::vector<EntityId> found;
        std::copy_if(added.begin(), added.end(), std::back_inserter(found),
            [type](EntityId id) { return Entity::getIntegerProperty(id, Key::Type) == type; });
        return found;
    }
};

class MinerTest : public test::ThemeStageTest<MineScene> {
protected:
    void beforeTheHero() override
    {
        Globals::ActiveCharacter = MinerEffects::ThemeKey;
        Globals::setActiveScene(&entities);
        scene.stage = stage();
        scene.entities = &entities;
        scene.themes = themes.get();
        // The small cave is cached under the name of the mine's own cave scene, so the theme finds
        // it there when it looks that scene up.
        SceneFileCache::getInstance().addSceneNodeWithFileContent(MinerEffects::CaveScene, CaveFile);
        addFrames({"flashglow/glow-medium-2.png", "flashglow/glow-headlight.png"});
        coal.emplace();
        testing::addMinerScenes();
    }
    // The order matters. The scene lets go of the effects system before that system is destroyed,
    // so messages sent on the way out are not passed to a dying object. The entities go next, then
    // the cached scenes and frames, and the base fixture is torn down last.
    void TearDown() override
    {
        scene.themes = nullptr;
        themes.reset();
        entities.destroyAllEntities();
        SceneFileCache::getInstance().remove(MinerEffects::CaveScene);
        testing::removeMinerScenes();
        coal.reset();
        for (const std::string& frame : frames) {
            eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName(frame);
        }
        Globals::setActiveScene(nullptr);
        Globals::ActiveCharacter.clear();
        ThemeStageTest::TearDown();
    }
    // The frames have a size of 40 by 40 but no texture, which is enough wherever nothing is
    // drawn. Each full name is remembered so that TearDown can take it out of the shared cache
    // again.
    void addFrames(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            frames.push_back(std::string("original/") + name);
            eng::SpriteFrameCache::getInstance()->addSpriteFrame(
                eng::SpriteFrame::createWithTexture(nullptr, {0, 0, 40, 40}), frames.back());
        }
    }
    void switchTo(const std::string& theme)
    {
        MsgTranstionSuit message = test::suitChange(theme);
        themes->handleMessage(message);
    }
    // Valid once enterMine has run. The pointer is kept after the mine leaves, so a test can still
    // look at the idle theme.
    MinerEffects& mine() const { return *held; }
    // Sends the mine's key, which toggles: with the mine already on, this sends it away. The
    // effect is looked up only the first time, and the cast is unchecked, so that first call must
    // make the mine the active effect.
    void enterMine()
    {
        switchTo(MinerEffects::ThemeKey);
        if (held == nullptr) {
            held = static_cast<MinerEffects*>(themes->getActiveEffect());
        }
    }
    void send(Message& message) { themes->handleMessage(message); }
    void sceneLoaded()
    {
        Message loaded(Msg_Game_Scene_Loaded);
        send(loaded);
    }
    void setMode(GameSceneMode mode) { scene.mode = static_cast<std::int32_t>(mode); }
    bool wearsLamp() const { return Entity::getComponent<MinerFlashlightComponent>(hero) != nullptr; }
    // The timer is looked up by the effect as its target together with the key, so enterMine has
    // to come first.
    bool rocksScheduled() const
    {
        return eng::Director::getInstance()->getScheduler()->isScheduled(
            held, MinerFallingRocks::ScheduleKey);
    }

    testing::ObjectsScene entities;
    std::unique_ptr<EffectsSystem> themes = std::make_unique<EffectsSystem>();
    MinerEffects* held = nullptr;
    std::vector<std::string> frames;
    std::optional<StandInCoal> coal;
};

TEST_F(MinerTest, TheMineComesInWithItsCaveHelmetPickRocksAndMusicAndTakesThemAway)
{
    enterMine();
    EXPECT_EQ(mine().state(), ThemeState::Entering);
    const auto* shooter = Entity::getComponent<MinerShootComponent>(hero);
    ASSERT_NE(shooter, nullptr);
    EXPECT_EQ(shooter->getAudioEffects(),
        (std::vector<std::string> {"projectile/caveman_shot_1", "projectile/caveman_shot_2"}));
    const EntityId helmet = mine().helmet();
    EXPECT_EQ(scene.addedOfType(EntityType::PlayerHelmet), std::vector<EntityId> {helmet});
    EXPECT_NE(Entity::getComponent<MinerHelmetComponent>(helmet), nullptr);
    EXPECT_EQ(scene.addedOfType(EntityType::BackgroundMusic).size(), 1u);
    EXPECT_EQ(scene.bonusSwitches,
        (std::vector<std::pair<std::int32_t, std::int32_t>> {{Msg_Disable_Bonuses, 1037}}));
    EXPECT_TRUE(rocksScheduled());
    eng::Node* cave = mine().backgroundNode();
    ASSERT_NE(cave, nullptr);
    ASSERT_NE(cave->getParent(), nullptr);
    EXPECT_EQ(cave->getParent()->getName(), "detailsNode");
    // A tenth of a second past the transition, so that rounding in the played frames cannot leave
    // the theme still Entering.
    play(Globals::SuitTransitionTime + 0.1f);
    EXPECT_EQ(mine().state(), ThemeState::Active);
    EXPECT_EQ(cave->getOpacity(), MinerEffects::FullOpacity);

    switchTo("original");
    EXPECT_EQ(mine().state(), ThemeState::Leaving);
    EXPECT_EQ(Entity::getComponent<MinerShootComponent>(hero), nullptr);
    EXPECT_NE(Entity::getComponent<PlayerShootComponent>(hero), nullptr) << "the default throw is back";
    EXPECT_FALSE(rocksScheduled());
    EXPECT_EQ(scene.musicStops, 1);
    EXPECT_EQ(
        scene.bonusSwitches.back(), std::make_pair(std::int32_t {Msg_Enable_Bonuses}, std::int32_t {1037}));
    EXPECT_FALSE(scene.wasRemoved(helmet)) << "the helmet goes at the next update";
    // The helmet's removal was sent as a delayed call, so it happens only when the held messages
    // are run.
    scene.runNextUpdate();
    EXPECT_TRUE(scene.wasRemoved(helmet));
    play(Globals::SuitTransitionTime + 0.1f);
    EXPECT_EQ(mine().state(), ThemeState::Idle);
    EXPECT_EQ(cave->getParent(), nullptr);
}

TEST_F(MinerTest, ItsOwnKeyAgainSendsTheMineAway)
{
    // No time is played between the calls, so the key turns the theme round in the middle of a
    // transition as well.
    enterMine();
    enterMine();
    EXPECT_EQ(mine().state(), ThemeState::Leaving);
    enterMine();
    EXPECT_EQ(mine().state(), ThemeState::Entering);
}

// A return within the same update: the leave's delayed removals must not take what the return put
// on, nor the lamp of a hero whose mine is back.
TEST_F(MinerTest, AReturnBeforeTheNextUpdateKeepsTheNewHelmetAndTheLamp)
{
    enterMine();
    sceneLoaded();
    ASSERT_TRUE(wearsLamp());
    const EntityId first = mine().helmet();
    // The leave queues its removals and the return puts on a second helmet before they run. The
    // removal must therefore be tied to the first helmet and not to whichever one is worn when it
    // runs.
    switchTo("original");
    enterMine();
    const EntityId second = mine().helmet();
    ASSERT_NE(first, second);
    scene.runNextUpdate();
    EXPECT_TRUE(scene.wasRemoved(first));
    EXPECT_FALSE(scene.wasRemoved(second)) << "the mine is on, so its helmet stays";
    EXPECT_TRUE(wearsLamp());

    // The same leave without a return: now the queued calls do take both the helmet and the lamp.
    switchTo("original");
    scene.runNextUpdate();
    EXPECT_TRUE(scene.wasRemoved(second));
    EXPECT_FALSE(wearsLamp());
}

TEST_F(MinerTest, TheLampAndTheCoalDustAreReadiedAsTheRunsSceneLoads)
{
    sceneLoaded();
    EXPECT_FALSE(wearsLamp()) << "an idle mine lights nothing";
    enterMine();
    sceneLoaded();
    ASSERT_TRUE(wearsLamp());
    sceneLoaded();
    MsgGetCachedParticles coal(MinerShootComponent::ParticlesName);
    send(coal);
    // Three loads were sent, but the first found the mine idle and readied nothing. The other two
    // give 2 x 5 = 10 systems.
    EXPECT_EQ(coal.systems.size(), 10u) << "five more systems with each load";
    // The message carries a name and comes back with its list filled. A name the mine does not
    // keep leaves the list empty.
    MsgGetCachedParticles other("jetpack");
    send(other);
    EXPECT_TRUE(other.systems.empty());
    auto* lamp = Entity::getComponent<MinerFlashlightComponent>(hero);
    const eng::Node* glow = findFirstNodeWithName(MinerFlashlightComponent::FlashlightName, hero);
    ASSERT_NE(glow, nullptr);
    // Facing left or right puts the glow 17 points to either side of x 62, both at y 87. Facing 0
    // brings it to x 61 and 15 points lower.
    for (const auto& [facing, at] : {std::pair {-1, eng::Vec2 {45, 87}}, std::pair {1, eng::Vec2 {79, 87}},
             std::pair {0, eng::Vec2 {61, 72}}}) {
        Entity::setIntegerProperty(hero, Key::FacingDirection, facing);
        lamp->applyLightForFacingState();
        EXPECT_EQ(glow->getPosition(), at) << facing;
    }
}

// During a run the world lies under a dim veil that only the head-lamp lights; it lifts as the mine
// leaves, and the menus have none.
TEST_F(MinerTest, TheHeadLampIsWhatLightsTheDarkOfARun)
{
    if (!eng::test::GLContext::get().ok()) {
        GTEST_SKIP() << "no GLES2 context";
    }
    // An opaque white square of 32 x 32 pixels at 4 bytes each. It takes the place of the frame
    // without a texture that the fixture registered under this name, since this test reads back
    // what is really drawn.
    const std::vector<std::uint8_t> white(32 * 32 * 4, 255);
    eng::RefPtr<eng::Texture2D> glow = eng::Texture2D::createWithPixels(white.data(), 32, 32, false);
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(
        eng::SpriteFrame::createWithTexture(glow.get(), {0, 0, 32, 32}),
        "original/flashglow/glow-medium-2.png");
    // Keeps the lamp well away from the pixel at 20, 20, which is read below as the unlit cave.
    Entity::getTransform(hero)->getNode()->setPosition({200, 300});
    enterMine();
    sceneLoaded();
    eng::RenderTexture* dark = mine().darkness().texture();
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(scene.lighting.getRenderTexture(), dark);
    ASSERT_NE(mine().darkness().veil(), nullptr);
    EXPECT_EQ(mine().darkness().veil()->getParent(), scene.backLayer.get()) << "the layer the scene answers";
    // The lights are drawn into the texture by this call, so it has to come before the pixels are
    // read.
    scene.lighting.applyLights();
    const std::vector<std::uint8_t> pixels = dark->readPixels();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(dark->getPixelsWide() * dark->getPixelsHigh() * 4));
    // Pixels lie row by row with 4 bytes each, red first. At x 20, y 20 in a texture W wide, the
    // byte read is (20 * W + 20) * 4.
    const auto red
        = [&](int x, int y) { return pixels[static_cast<std::size_t>((y * dark->getPixelsWide() + x) * 4)]; };
    const eng::Node* lamp = findFirstNodeWithName(MinerFlashlightComponent::FlashlightName, hero);
    ASSERT_NE(lamp, nullptr);
    // The glow's position is relative to its parent, so it is the parent that converts it to the
    // world.
    const eng::Vec2 shown = lamp->getParent()->convertToWorldSpace(lamp->getPosition());
    EXPECT_GT(red(static_cast<int>(shown.x), static_cast<int>(shown.y)), 250) << "where the lamp shows";
    // Dim holds its colour from 0 to 1 and the pixels from 0 to 255; the 2 allows for rounding.
    EXPECT_NEAR(red(20, 20), MinerCaveDarkness::Dim.r * 255, 2) << "the unlit cave";

    switchTo("original");
    play(Globals::SuitTransitionTime + 0.1f);
    EXPECT_EQ(scene.lighting.getRenderTexture(), nullptr);
    EXPECT_EQ(mine().darkness().veil()->getParent(), nullptr);

    // The mode is set before the mine comes in, so the entry itself must decide against the
    // darkness.
    setMode(GameSceneMode::MenuStart);
    enterMine();
    EXPECT_EQ(scene.lighting.getRenderTexture(), nullptr) << "the menus stay lit";
}

TEST_F(MinerTest, TheCaveIsAsWideAsTheScreenAndWrapsByWholeHeightsBothWays)
{
    enterMine();
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    ASSERT_NE(mine().backgroundSprite(), nullptr);
    EXPECT_FLOAT_EQ(mine().backgroundSprite()->getContentSize().width, visible.width);
    const auto height = static_cast<float>(mine().backgroundTextureHeight());
    // The second picture stands exactly one height above the first, so together they cover two
    // heights from the cave's own y.
    EXPECT_FLOAT_EQ(mine().secondBackgroundSprite()->getPositionY(), height);
    eng::Node* cave = mine().backgroundNode();
    float climbed = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        mine().moveWithOffset(40.0f);
        climbed += 40.0f;
        // The upper edge of the pair must stay at least 40 points above the screen, and the check
        // below keeps the lower edge at or under its bottom. Together they mean that no gap shows
        // in any frame.
        ASSERT_GE(cave->getPositionY() + 2.0f * height, visible.height + 40.0f) << frame;
        ASSERT_LE(cave->getPositionY(), 0.0f) << frame;
        // Only whole heights are added: the cave has moved by half the climb.
        const float drift = std::fmod(-cave->getPositionY() - climbed * 0.5f, height);
        // A remainder just under a full height is as good as one just over zero, so the shorter
        // way round is measured: height - 0.001 counts as 0.001.
        ASSERT_NEAR(std::min(std::abs(drift), height - std::abs(drift)), 0.0f, 0.01f) << frame;
    }
    for (int frame = 0; frame < 600; ++frame) {
        mine().moveWithOffset(-40.0f);
        ASSERT_LE(cave->getPositionY(), -40.0f) << frame;
        // The extra 20 is one frame's movement of the cave, half of the 40 points climbed.
        ASSERT_GE(cave->getPositionY() + height, -40.0f - 20.0f) << frame;
    }
}

TEST_F(MinerTest, ABurstDropsItsRocksOneAFrameFromAboveTheScreenOnlyWhileTheMineIsOnInARun)
{
    enterMine();
    MinerFallingRocks& rocks = mine().rocks();
    // No shake node answers, so a shaken event rumbles a little later; either way it rumbles.
    while (rocks.burstsToDrop() == 0) {
        rocks.shakeBeforeFallingRocks();
        play(MinerFallingRocks::RumbleDelay + 0.05f);
    }
    const int bursts = rocks.burstsToDrop();
    EXPECT_GE(bursts, 3);
    EXPECT_LE(bursts, 5);
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    int frames = 0;
    int started = 0;
    while (rocks.burstsToDrop() > 0 || rocks.rocksInBurst() > 0) {
        // Both counts are taken before the step, because the step changes them and the checks
        // compare the two sides of it.
        const std::size_t before = scene.addedOfType(EntityType::FallingRock).size();
        const int waiting = rocks.rocksInBurst();
        mine().moveWithOffset(0.0f);
        ++frames;
        // With no rock waiting, the step only opens the next burst: it picks the place and the
        // number of rocks and drops nothing. Each later step drops one rock.
        if (waiting == 0) {
            ++started;
            EXPECT_GE(rocks.rocksInBurst(), 4);
            EXPECT_LE(rocks.rocksInBurst(), 8);
            EXPECT_FLOAT_EQ(rocks.burstPosition().y, visible.height + 60.0f);
            EXPECT_EQ(scene.addedOfType(EntityType::FallingRock).size(), before) << "the first rock waits";
        } else {
            ASSERT_EQ(scene.addedOfType(EntityType::FallingRock).size(), before + 1);
            const eng::Vec2 at = Entity::getTransform(scene.added.back())->getNode()->getPosition();
            EXPECT_NEAR(at.x, rocks.burstPosition().x, 20.0f);
            EXPECT_FLOAT_EQ(at.y, rocks.burstPosition().y);
        }
        // Stops a burst that never ends. The most a sound event can need is 5 bursts of 1 + 8
        // frames, which is 45.
        ASSERT_LT(frames, 100);
    }
    const std::vector<EntityId> dropped = scene.addedOfType(EntityType::FallingRock);
    EXPECT_EQ(started, bursts);
    // One opening frame for each burst and one frame for each rock. Bursts of 4, 5 and 6 rocks
    // would take 3 + 15 = 18 frames.
    EXPECT_EQ(frames, bursts + static_cast<int>(dropped.size()));
    EXPECT_EQ(rocks.fallingRocks(), dropped) << "every rock in the scene is kept";
    MsgWithEntity gone(Msg_Entity_Removed_From_Scene, dropped.front());
    send(gone);
    EXPECT_EQ(rocks.fallingRocks().size(), dropped.size() - 1);

    // A pending event never resumes once the run or the mine is over.
    for (const auto& [mode, leaves] :
        {std::pair {GameSceneMode::MenuStart, false}, std::pair {GameSceneMode::Gameplay, true}}) {
        // Each pass needs a fresh event that is still pending. The pass that sends the mine away
        // comes last, since this loop relies on the mine being on.
        while (rocks.burstsToDrop() == 0) {
            rocks.shakeBeforeFallingRocks();
            play(MinerFallingRocks::RumbleDelay + 0.05f);
        }
        setMode(mode);
        if (leaves) {
            switchTo("original");
        }
        const std::size_t before = scene.addedOfType(EntityType::FallingRock).size();
        mine().moveWithOffset(0.0f);
        EXPECT_EQ(rocks.burstsToDrop(), 0);
        // Back in a run, twenty more steps show that the event was dropped and not just paused.
        setMode(GameSceneMode::Gameplay);
        for (int frame = 0; frame < 20; ++frame) {
            mine().moveWithOffset(0.0f);
        }
        EXPECT_EQ(scene.addedOfType(EntityType::FallingRock).size(), before);
    }
}

TEST_F(MinerTest, AScreenThatHoldsTheMostRocksDropsNoMoreUntilOneHasGone)
{
    enterMine();
    MinerFallingRocks& rocks = mine().rocks();
    // Rocks at rest on the ledges of a screen that the hero does not climb.
    std::vector<EntityId> resting;
    for (std::size_t i = 0; i < MinerFallingRocks::MostRocksInScene; ++i) {
        resting.push_back(Entity::create());
        Entity::setIntegerProperty(resting.back(), Key::Type, EntityType::FallingRock);
        // Sent straight to the themes and not through the scene, so these rocks fill the mine's
        // list without counting among the scene's added ones.
        MsgWithEntity add(Msg_Add_Entity_To_Scene, resting.back());
        send(add);
    }
    const auto dropsDuringAnEvent = [&] {
        while (rocks.burstsToDrop() == 0) {
            rocks.shakeBeforeFallingRocks();
            play(MinerFallingRocks::RumbleDelay + 0.05f);
        }
        const std::size_t before = scene.addedOfType(EntityType::FallingRock).size();
        // Sixty steps are more than the 45 that the longest event takes, so the event is over when
        // the rocks are counted.
        for (int frame = 0; frame < 60; ++frame) {
            mine().moveWithOffset(0.0f);
        }
        EXPECT_EQ(rocks.burstsToDrop(), 0) << "the event is over";
        return scene.addedOfType(EntityType::FallingRock).size() - before;
    };
    // The event still runs to its end with the screen full; only its rocks are left out.
    EXPECT_EQ(dropsDuringAnEvent(), 0u);
    EXPECT_EQ(rocks.fallingRocks().size(), MinerFallingRocks::MostRocksInScene);

    MsgWithEntity gone(Msg_Entity_Removed_From_Scene, resting.front());
    send(gone);
    EXPECT_GT(dropsDuringAnEvent(), 0u);
    // These were never put in the entity scene that TearDown empties, so the test that made them
    // destroys them.
    for (const EntityId rock : resting) {
        Entity::destroy(rock);
    }
}

TEST_F(MinerTest, ARockEventWaitsForTheMineToBeInAndARunToBeOn)
{
    enterMine();
    MinerFallingRocks& rocks = mine().rocks();
    for (int tick = 0; tick < 200; ++tick) {
        // The state is passed in, so the test can try each one without playing the theme into it.
        rocks.tick(ThemeState::Entering);
    }
    setMode(GameSceneMode::MenuStart);
    for (int tick = 0; tick < 200; ++tick) {
        rocks.tick(ThemeState::Active);
    }
    // A rumble can come a little after its event starts, so time is played before the count is
    // trusted to be zero.
    play(1.0f);
    EXPECT_EQ(rocks.burstsToDrop(), 0);
    setMode(GameSceneMode::Gameplay);
    // A tick starts an event only by chance, so up to 200 are tried, each followed by enough time
    // for a delayed rumble.
    for (int tick = 0; tick < 200 && rocks.burstsToDrop() == 0; ++tick) {
        rocks.tick(ThemeState::Active);
        play(MinerFallingRocks::RumbleDelay + 0.05f);
    }
    EXPECT_GT(rocks.burstsToDrop(), 0);
}

TEST_F(MinerTest, FusePlatformsStandInForTheExplodingOnesAndTheTrapTakesTheMinesLook)
{
    enterMine();
    const EntityId boom = mine().createObject(constexpr_sdbm("boom"));
    EXPECT_NE(Entity::getComponent<FuseExplodingPlatformComponent>(boom), nullptr);
    EXPECT_EQ(Entity::getComponent<TimerFuseExplodingPlatformComponent>(boom), nullptr);
    const EntityId timer = mine().createObject(constexpr_sdbm("timer"));
    EXPECT_NE(Entity::getComponent<TimerFuseExplodingPlatformComponent>(timer), nullptr);
    const EntityId trap = mine().createObject(constexpr_sdbm("jawstrappl"));
    EXPECT_EQ(Entity::getIntegerProperty(trap, Key::Type), EntityType::StaticJawsTrapPlatform);
    // An invalid id means that the mine has nothing of its own for this name.
    EXPECT_EQ(mine().createObject(constexpr_sdbm("broken")), EntityId::invalid());
}

// Lanterns and centipedes stand in for some plain platforms, each kept a climb apart from the last,
// never outside a run and no centipede while a scene is laid out.
TEST_F(MinerTest, LanternsAndCentipedesStandInForSomePlainPlatformsAClimbApart)
{
    enterMine();
    const auto plain = constexpr_sdbm("static");
    const auto standIns = [&](int asks) {
        std::vector<std::int32_t> types;
        for (int i = 0; i < asks; ++i) {
            if (const EntityId id = mine().createObject(plain); Entity::isValid(id)) {
                types.push_back(Entity::getIntegerProperty(id, Key::Type));
            }
        }
        return types;
    };
    EXPECT_TRUE(standIns(200).empty()) << "the first lantern waits 100 points, the first centipede 200";
    setMode(GameSceneMode::MenuStart);
    mine().moveWithOffset(300.0f);
    EXPECT_TRUE(standIns(200).empty()) << "nothing stands in outside a run";
    setMode(GameSceneMode::Gameplay);
    const std::vector<std::int32_t> first = standIns(400);
    ASSERT_EQ(first.size(), 2u) << "one lantern and one centipede, then each waits for a climb";
    EXPECT_EQ(std::count(first.begin(), first.end(), EntityType::MinerLightPlatform), 1);

    MsgWithInt sceneLaidOut(Msg_Generation_State, 2);
    send(sceneLaidOut);
    // Two screens and 100 points make the lantern due again. The centipede stays out because of
    // the generation state sent just before.
    mine().moveWithOffset(2.0f * eng::Director::getInstance()->getVisibleSize().height + 100.0f);
    const std::vector<std::int32_t> blocked = standIns(400);
    EXPECT_EQ(blocked, std::vector<std::int32_t> {EntityType::MinerLightPlatform});
}

TEST_F(MinerTest, PlatformsRingHollowAndRaiseNoDust)
{
    enterMine();
    const EntityId plain = createStaticPlatform();
    const EntityId spikes = createStaticSpikesPlatform();
    for (const EntityId platform : {plain, spikes}) {
        // Called by hand, as these platforms are made directly and not through the scene.
        mine().onEntityCreated(platform);
        const auto* sounds = Entity::getComponent<AudioOnJumpContactComponent>(platform);
        ASSERT_NE(sounds, nullptr);
        EXPECT_EQ(sounds->audioFiles.size(), 3u);
        EXPECT_EQ(sounds->audioFiles.front(), "audio-ogg/platform/caveman/pl_default_1.ogg");
        EXPECT_TRUE(Entity::getBoolProperty(platform, Key::HasOwnJumpAudio));
        EXPECT_EQ(Entity::getComponent<PlayerJumpContactDustComponent>(platform), nullptr);
    }
}

TEST_F(MinerTest, GoldNuggetsLieOnSomeHighPlainPlatformsOfTheClimbAndEnterTheScene)
{
    enterMine();
    // A screen and 100 points up, so the platform lies above the top edge.
    const float high = eng::Director::getInstance()->getVisibleSize().height + 100.0f;
    const auto platformAt = [&](float y, std::int32_t sceneId) {
        const EntityId platform = createStaticPlatform();
        Entity::getTransform(platform)->getNode()->setPosition({320.0f, y});
        Entity::setIntegerProperty(platform, Key::OriginSceneId, sceneId);
        return platform;
    };
    // Climbed before any platform is offered, so that a nugget is already due. The 300 refusals
    // that follow then come from the scene id alone.
    mine().moveWithOffset(400.0f);
    for (int i = 0; i < 300; ++i) {
        const EntityId designed = platformAt(high, 7);
        mine().onEntityCreated(designed);
        ASSERT_FALSE(Entity::getBoolProperty(designed, Key::HasCollectible))
            << "a designed scene keeps its own";
    }
    EntityId carrier;
    // The nugget comes by chance, so plain platforms are offered until one takes it. A thousand
    // tries bound the loop if none does.
    for (int i = 0; i < 1000 && !Entity::isValid(carrier); ++i) {
        const EntityId platform = platformAt(high, 0);
        mine().onEntityCreated(platform);
        if (Entity::getBoolProperty(platform, Key::HasCollectible)) {
            carrier = platform;
        }
    }
    ASSERT_TRUE(Entity::isValid(carrier));
    const std::vector<EntityId> coins = scene.addedOfType(EntityType::SceneCoin);
    ASSERT_EQ(coins.size(), 1u);
    // The nugget hangs on its platform as a child and is also added to the scene as an entity of
    // its own.
    EXPECT_EQ(Entity::getParent(coins.front()), carrier);
    // No climb since the first nugget, so none of these 300 platforms may get another.
    for (int i = 0; i < 300; ++i) {
        mine().onEntityCreated(platformAt(high, 0));
    }
    EXPECT_EQ(scene.addedOfType(EntityType::SceneCoin).size(), 1u) << "the next waits for a climb";
}

} // namespace
} // namespace kz2

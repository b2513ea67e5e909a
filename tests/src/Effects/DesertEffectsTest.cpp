/*
 * Drives the desert theme through an EffectsSystem on a test stage and checks its states, its
 * platforms, its sandstorm, its blurred hills and its coins. A suit change handed to the system
 * makes the theme, and the fixture then keeps a raw pointer to it for direct calls. Timed changes
 * advance with play(), while the storm and the blur follow the offsets given to moveWithOffset().
 * The scene answers the request for the front layer and holds delayed messages back until a test
 * runs them. Caches and globals outlive a test, so what is put in them before the hero comes is
 * taken out again in TearDown.
 */
#include "Effects/DesertEffects.h"

#include "Base/Random.h"
#include "Components/Platforms/BrokenPlatform.h"
#include "Components/Platforms/FusePlatforms.h"
#include "Components/Platforms/LandingEffects.h"
#include "Components/Platforms/SandyPlatforms.h"
#include "Components/Player/PlayerShootComponent.h"
#include "Core/CommonPayloads.h"
#include "Core/Globals.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Effects/EffectsSystem.h"
#include "Factory/PlatformRecipes.h"
#include "Game/SoundComponents.h"
#include "Render/SpriteFrameCache.h"
#include "Render/Texture2D.h"
#include "Render/TextureCache.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Layer.h"
#include "Utils/Hash.h"

#include "ThemeFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kz2 {
namespace {

// The one list serves both set-up and TearDown, so each texture put in the cache under its path is
// also taken out of it.
constexpr const char* StormTextures[] = {"res/sandstorm/sand-piece.png", "res/sandstorm/sand-fog-tile.png",
    "res/sandstorm/sand-fog-tile-top.png", "res/sandstorm/sand-fog-tile-bottom.png",
    "res/sandstorm/sand-fog-tile-e.png", "res/sandstorm/sand-fog-tile-e-top.png",
    "res/sandstorm/sand-fog-tile-e-bottom.png", "res/sandstorm/sand-blur-top.png",
    "res/sandstorm/sand-blur-middle.png", "res/sandstorm/sand-blur-bottom.png", DesertEffects::SandHills};
// Compared as a whole with a platform's landing sounds, so the order counts as well as the names.
const std::vector<std::string> SandSounds {"audio-ogg/platform/pl_sand_1.ogg",
    "audio-ogg/platform/pl_sand_2.ogg", "audio-ogg/platform/pl_sand_3.ogg"};

// The game scene as the desert meets it: its front layer apart from the back one.
struct DesertScene : test::ThemeScene {
    // The reference held here keeps the layer alive while messages hand it out as a raw pointer.
    eng::RefPtr<eng::Node> frontLayer = eng::Node::create();
    // Messages wait here in the order they were sent, shared so that they outlive the handler that
    // received them.
    std::vector<std::shared_ptr<Message>> nextUpdate;

    // Gameplay is the default because outside a run the theme builds neither a storm nor blurred
    // hills.
    DesertScene() { mode = static_cast<std::int32_t>(GameSceneMode::Gameplay); }
    void handleMessage(Message& message) override
    {
        // A delayed message stops here: the base scene never sees it, and nothing in it happens
        // until runNextUpdate().
        if (auto* delayed = message.as<MsgDelayed>()) {
            nextUpdate.push_back(delayed->message);
            return;
        }
        // The base answers first, so that for the world's front layer the answer below replaces
        // whatever it gave.
        ThemeScene::handleMessage(message);
        // The id is checked before the cast, and any other message leaves a null pointer that
        // skips the answer.
        auto* layer = message.id == Msg_Get_Layer_Node ? message.as<MsgGetNode>() : nullptr;
        if (layer && layer->index == static_cast<std::int32_t>(SceneLayerIndex::WorldFront)) {
            layer->node = frontLayer.get();
        }
    }
    // Stands for the scene's next frame; a test calls it to let postponed work, such as a removal,
    // take place.
    void runNextUpdate()
    {
        // The list is emptied before the loop starts, so a function that delays another message
        // adds it to the following update and does not disturb this walk.
        for (const std::shared_ptr<Message>& message : std::exchange(nextUpdate, {})) {
            // Only messages that carry a function do anything here; others are dropped with the
            // old list.
            if (const auto* call = message->as<MsgWithFunction>()) {
                call->function();
            }
        }
    }
};

// Owns the effects system and follows one desert theme in it. The theme belongs to that system, so
// whoever replaces or resets the system must also stop using the held pointer.
class DesertEffectsTest : public test::ThemeStageTest<DesertScene> {
protected:
    void beforeTheHero() override
    {
        // Level 2 lets the storm be built; at level 1 the theme comes without one.
        Globals::DevicePerformance = 2;
        Globals::MainScreenUpOffset = 0.0f;
        // Four bytes for each pixel of an 8 by 8 image, 256 in all, shared by all the storm
        // textures.
        const std::vector<std::uint8_t> sand(8 * 8 * 4, 200);
        for (const char* texture : StormTextures) {
            eng::TextureCache::getInstance()->addTexture(
                eng::Texture2D::createWithPixels(sand.data(), 8, 8, false), texture);
        }
        // Frame names count from 1 up to and including SandyTopCount. Each is remembered so that
        // TearDown, or a test that wants them missing, can remove exactly these.
        for (int top = 1; top <= DesertEffects::SandyTopCount; ++top) {
            frames.push_back("original/platforms/sandy-top-" + std::to_string(top) + ".png");
            eng::SpriteFrameCache::getInstance()->addSpriteFrame(
                eng::SpriteFrame::createWithTexture(nullptr, {0, 0, 120, 20}), frames.back());
        }
        stage()->addChild(scene.frontLayer.get());
    }
    void TearDown() override
    {
        // The theme goes first, while the stage, the hero and the cached images it uses are still
        // there; the base fixture is torn down last.
        themes.reset();
        for (const std::string& frame : frames) {
            eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName(frame);
        }
        for (const char* texture : StormTextures) {
            eng::TextureCache::getInstance()->removeTextureForKey(texture);
        }
        // Both globals go back to zero so that the next test does not inherit a fast device or a
        // high climb.
        Globals::DevicePerformance = 0;
        Globals::MainScreenUpOffset = 0.0f;
        ThemeStageTest::TearDown();
    }
    // The message is a local passed by reference, and the theme's new state can be read as soon as
    // this returns.
    void switchTo(const std::string& theme)
    {
        MsgTranstionSuit message = test::suitChange(theme);
        themes->handleMessage(message);
    }
    // Enters the desert on first use, so a test that calls this before any suit change starts the
    // theme by doing so.
    DesertEffects& desert()
    {
        if (held == nullptr) {
            enterDesert();
        }
        return *held;
    }
    // The first suit change makes the theme, which then enters.
    void enterDesert()
    {
        switchTo(DesertEffects::ThemeKey);
        // Taken once only. After a change to another world the pointer still leads to the desert,
        // which is how its leaving and idle states can be read.
        if (held == nullptr) {
            // The cast is unchecked; it holds because the desert's own key was sent just before,
            // making the desert the active effect.
            held = static_cast<DesertEffects*>(themes->getActiveEffect());
        }
    }
    // Counts what was ever added to the scene, not what still plays, so a second entry of the
    // theme would show as a second piece of music.
    std::size_t musicAdded() const
    {
        std::size_t count = 0;
        for (const EntityId id : scene.added) {
            count += Entity::getIntegerProperty(id, Key::Type) == EntityType::BackgroundMusic ? 1 : 0;
        }
        return count;
    }
    // Null once the storm is out of the scene, though the theme still holds the layer itself.
    eng::Node* stormParent() { return desert().sandstorm().layer()->getParent(); }

    std::unique_ptr<EffectsSystem> themes = std::make_unique<EffectsSystem>();
    // Not owned. It must be cleared whenever the system is replaced, or desert() would return a
    // theme that is gone.
    DesertEffects* held = nullptr;
    std::vector<std::string> frames;
};

// Follows one full visit: entering, active, leaving, idle. Nodes leave the scene only at the end
// of the leaving, while the music stops at its start.
TEST_F(DesertEffectsTest, TheDesertComesInWithItsHillsStormThrowAndWindAndGoesAgain)
{
    enterDesert();
    EXPECT_EQ(desert().state(), ThemeState::Entering);
    const auto* shooter = Entity::getComponent<PlayerShootComponent>(hero);
    ASSERT_NE(shooter, nullptr);
    EXPECT_EQ(shooter->getAudioEffects(),
        (std::vector<std::string> {"projectile/caveman_shot_1", "projectile/caveman_shot_2"}));
    EXPECT_EQ(musicAdded(), 1u);
    ASSERT_NE(desert().backgroundNode()->getParent(), nullptr);
    EXPECT_EQ(desert().backgroundNode()->getParent()->getName(), "detailsNode");
    EXPECT_EQ(stormParent(), scene.frontLayer.get()) << "the storm passes in front of the world";
    EXPECT_EQ(desert().themeOpacity(), 255u) << "a run opens in the desert's look";
    // A tenth of a second over the transition time, so that the change has surely finished when
    // the state is read.
    play(Globals::SuitTransitionTime + 0.1f);
    EXPECT_EQ(desert().state(), ThemeState::Active);
    EXPECT_EQ(desert().backgroundNode()->getOpacity(), 255);

    switchTo("original");
    EXPECT_EQ(desert().state(), ThemeState::Leaving);
    EXPECT_EQ(scene.musicStops, 1);
    play(Globals::SuitTransitionTime + 0.1f);
    EXPECT_EQ(desert().state(), ThemeState::Idle);
    EXPECT_EQ(desert().backgroundNode()->getParent(), nullptr);
    EXPECT_EQ(stormParent(), nullptr);
    // The same pointer as at the start, so the component was neither removed nor replaced on the
    // way out.
    EXPECT_EQ(Entity::getComponent<PlayerShootComponent>(hero), shooter)
        << "the hero keeps the desert's throw";
}

// Its own key again changes nothing while it comes in or is in, and brings it back while it goes.
TEST_F(DesertEffectsTest, ItsOwnKeyAgainKeepsTheDesertAndBringsBackOneThatLeaves)
{
    enterDesert();
    // The pointer is already held, so this second call does nothing but send the key again.
    enterDesert();
    EXPECT_EQ(desert().state(), ThemeState::Entering);
    play(Globals::SuitTransitionTime + 0.1f);
    enterDesert();
    EXPECT_EQ(desert().state(), ThemeState::Active);
    // Still one piece of music after three keys, which shows that the repeated ones did not start
    // the entry over.
    EXPECT_EQ(musicAdded(), 1u);

    switchTo("original");
    // Half the leaving has passed, so its removal of the nodes is still pending when the key comes
    // again.
    play(Globals::SuitTransitionTime * 0.5f);
    enterDesert();
    EXPECT_EQ(desert().state(), ThemeState::Entering);
    // One and a half transition times after the leaving began, so a removal that had not been
    // cancelled would have happened by now.
    play(Globals::SuitTransitionTime + 0.1f);
    EXPECT_EQ(desert().state(), ThemeState::Active);
    EXPECT_NE(desert().backgroundNode()->getParent(), nullptr) << "the stopped leave removes nothing";
    EXPECT_EQ(stormParent(), scene.frontLayer.get());
}

// Names reach the theme as sdbm hashes. An invalid id means the theme makes nothing for that name,
// as with "moving" at the end.
TEST_F(DesertEffectsTest, ObjectsAskedForByNameComeAsSandFusesAndCrackingWood)
{
    enterDesert();
    for (const char* name : {"static", "fade"}) {
        const EntityId sand = desert().createObject(sdbm(name));
        EXPECT_EQ(Entity::getIntegerProperty(sand, Key::Type), EntityType::SandyDisappearingPlatform) << name;
    }
    for (const char* name : {"boom", "timer"}) {
        const auto* fuse
            = Entity::getComponent<FuseExplodingPlatformComponent>(desert().createObject(sdbm(name)));
        ASSERT_NE(fuse, nullptr) << name;
        EXPECT_EQ(fuse->_hitsToExplode, 2) << name;
    }
    const EntityId coin = desert().createObject(sdbm("scoin"));
    EXPECT_TRUE(Entity::isValid(coin));
    EXPECT_TRUE(Entity::getComponentSet(coin).empty()) << "scene coins by name do not come";
    // The coin's removal was sent as a delayed message, so it takes effect only when the next
    // update is run.
    scene.runNextUpdate();
    EXPECT_TRUE(scene.wasRemoved(coin)) << "nor does their empty stand-in stay";
    const auto* broken
        = Entity::getComponent<BrokenPlatformBehaviorComponent>(desert().createObject(sdbm("broken")));
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->_breakSounds,
        (std::vector<std::string> {"audio-ogg/platform/ot_wood_crack_1.ogg",
            "audio-ogg/platform/ot_wood_crack_2.ogg", "audio-ogg/platform/ot_wood_crack_3.ogg"}));
    EXPECT_FALSE(Entity::isValid(desert().createObject(sdbm("moving"))));
}

// Plain platforms wear a sand top, land on sand and puff; a platform marked static keeps its look, and
// an invisible one only sounds of sand. None throws up the classic dust.
TEST_F(DesertEffectsTest, PlatformsTakeSandTopsSoundsAndPuffsAsTheyCome)
{
    enterDesert();
    // One platform with what it should gain; the name is printed when a check fails.
    struct Case {
        const char* what;
        EntityId platform;
        bool top;
        bool sounds;
        bool puffs;
    };
    const EntityId marked = createStaticPlatform();
    // Marked before the theme is told of the platform, because the mark is read when
    // onEntityCreated() runs.
    Entity::setBoolProperty(marked, Key::IsStatic, true);
    const Case cases[] = {
        {"static", createStaticPlatform(), true, true, true},
        {"warp", createWarpPlatform(), true, true, true},
        {"moving", createMovingPlatformWithDefaultSpeed(), true, true, true},
        {"marked static", marked, false, false, false},
        {"invisible", createRevealedInvisiblePlatform(), false, true, false},
    };
    for (const Case& c : cases) {
        const eng::Sprite* sprite = Entity::getComponent<SpriteComponent>(c.platform)->getSprite();
        // Counted beforehand because a platform's sprite may already have children; only the
        // difference is the sand top.
        const std::size_t before = sprite->getChildren().size();
        desert().onEntityCreated(c.platform);
        EXPECT_EQ(sprite->getChildren().size(), before + (c.top ? 1 : 0)) << c.what;
        if (c.top) {
            // The newest child is the last one, so this looks at the sand top itself.
            EXPECT_EQ(sprite->getChildren().back()->getAnchorPoint(), eng::Vec2(0.0f, 0.0f)) << c.what;
        }
        const auto* landing = Entity::getComponent<AudioOnJumpContactComponent>(c.platform);
        // The component and the property must agree: a platform that sounds of sand is also
        // flagged as having its own jump audio.
        EXPECT_EQ(landing != nullptr, c.sounds) << c.what;
        EXPECT_EQ(Entity::getBoolProperty(c.platform, Key::HasOwnJumpAudio), c.sounds) << c.what;
        if (landing != nullptr) {
            EXPECT_EQ(landing->audioFiles, SandSounds) << c.what;
        }
        EXPECT_EQ(Entity::getComponent<SandyPlatformBehaviorComponent>(c.platform) != nullptr, c.puffs)
            << c.what;
        EXPECT_EQ(Entity::getComponent<PlayerJumpContactDustComponent>(c.platform), nullptr) << c.what;
    }
}

// Without its frames a platform still gets its sand underfoot.
TEST_F(DesertEffectsTest, AMissingSandTopLeavesTheSandUnderfoot)
{
    // The frames are missing on purpose, so reports about them are expected in this test.
    expectReports = true;
    // Removed before the desert is entered, so the theme never gets to see them.
    for (const std::string& frame : frames) {
        eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName(frame);
    }
    enterDesert();
    const EntityId platform = createStaticPlatform();
    const eng::Sprite* sprite = Entity::getComponent<SpriteComponent>(platform)->getSprite();
    const std::size_t before = sprite->getChildren().size();
    desert().onEntityCreated(platform);
    EXPECT_EQ(sprite->getChildren().size(), before);
    EXPECT_NE(Entity::getComponent<AudioOnJumpContactComponent>(platform), nullptr);
    EXPECT_NE(Entity::getComponent<SandyPlatformBehaviorComponent>(platform), nullptr);
}

// A storm is built only for a run on a device that keeps up; the layer is there in every case.
TEST_F(DesertEffectsTest, TheStormIsBuiltOnlyForARunOnANormalDevice)
{
    struct Case {
        const char* what;
        GameSceneMode mode;
        std::int32_t performance;
        bool storm;
    };
    for (const Case& c : {Case {"run", GameSceneMode::Gameplay, 2, true},
             Case {"slow device", GameSceneMode::Gameplay, 1, false},
             Case {"menu", GameSceneMode::MenuStart, 2, false}}) {
        // Mode and performance are set before the new system exists, since its theme reads them
        // when it is made on the first suit change.
        scene.mode = static_cast<std::int32_t>(c.mode);
        Globals::DevicePerformance = c.performance;
        // The old system is destroyed here together with its theme, which leaves the held pointer
        // stale until the next line clears it.
        themes = std::make_unique<EffectsSystem>();
        held = nullptr;
        // With nothing held, this call enters the desert afresh under the case's settings.
        DesertSandstorm& storm = desert().sandstorm();
        ASSERT_NE(storm.layer(), nullptr) << c.what;
        EXPECT_EQ(storm.stripsBuilt(), c.storm) << c.what;
        EXPECT_EQ(storm.particles() != nullptr, c.storm) << c.what;
        EXPECT_EQ(storm.layer()->getChildren().size(), c.storm ? 4u : 0u) << c.what;
        // The blurred hills depend on the mode alone: a slow device in a run has them though it
        // has no storm.
        EXPECT_EQ(desert().blurredBackgroundSprite() != nullptr, c.mode == GameSceneMode::Gameplay) << c.what;
        if (c.storm) {
            const float window = eng::Director::getInstance()->getWinSize().height;
            EXPECT_EQ(storm.stormThickness(), 3) << c.what;
            // The first height varies, so it is checked against a range 3000 points wide that
            // starts well above the window.
            EXPECT_GE(storm.stormY(), window + 2536.0f) << c.what;
            EXPECT_LT(storm.stormY(), window + 5536.0f) << c.what;
        } else {
            // A storm that was not built reports a thickness of 2 and a height of zero.
            EXPECT_EQ(storm.stormThickness(), 2) << c.what;
            EXPECT_EQ(storm.stormY(), 0.0f) << c.what;
        }
    }
}

// The storm falls with the world and comes round again above the screen, thicker and denser high up;
// its strips drift and wrap so that they never run off.
TEST_F(DesertEffectsTest, TheStormPassesAndComesRoundThickerHighUp)
{
    enterDesert();
    DesertSandstorm& storm = desert().sandstorm();
    const float window = eng::Director::getInstance()->getWinSize().height;
    const float start = storm.stormY();
    desert().moveWithOffset(100.0f);
    EXPECT_FLOAT_EQ(storm.stormY(), start - 100.0f);
    EXPECT_FLOAT_EQ(storm.strip(DesertSandstorm::FogStrip)->getPositionY(), storm.stormY());
    // A zero offset keeps the storm at its height, so a thousand frames show the sideways drift
    // alone, and each strip must stay within its own limit.
    for (int frame = 0; frame < 1000; ++frame) {
        desert().moveWithOffset(0.0f);
        for (const auto& [index, limit] :
            {std::pair {DesertSandstorm::FogStrip, 1600.0f}, std::pair {DesertSandstorm::FogStripE, 1280.0f},
                std::pair {DesertSandstorm::BlurStrip, 1280.0f}}) {
            ASSERT_LE(storm.strip(index)->getPositionX(), limit) << index << " at frame " << frame;
        }
    }

    // Raised before the storm comes round, because thickness and opacity are chosen anew at that
    // moment.
    Globals::MainScreenUpOffset = 250000.0f;
    // Takes the storm one point below the threshold. With the storm at 3000 and a threshold of
    // -2000 the offset is 5001, which leads to -2001.
    const float past = storm.stormY() - storm.regenerationThreshold() + 1.0f;
    desert().moveWithOffset(past);
    EXPECT_EQ(storm.stormThickness(), 5);
    // The lowest return height for thickness 5: 1280 + 1024 + 2000, so 4304 points above the
    // window's height.
    const float least = window + (256.0f * 5.0f + 1024.0f) + 2000.0f;
    EXPECT_GE(storm.stormY(), least);
    EXPECT_LT(storm.stormY(), least + 10000.0f);
    EXPECT_EQ(storm.strip(DesertSandstorm::FogStrip)->getOpacity(), 88);
    EXPECT_EQ(storm.strip(DesertSandstorm::FogStripE)->getOpacity(), 88);
    EXPECT_EQ(storm.strip(DesertSandstorm::BlurStrip)->getOpacity(), 50);
    // The sand is placed at the storm's new height and then moved by the same frame's offset, so
    // it ends lower by exactly that much.
    EXPECT_FLOAT_EQ(storm.particles()->anchorY, storm.stormY() - past)
        << "the sand then falls with the frame";
}

// Only the tiles on the screen are drawn: none while the storm is above it, the middles as it fills it.
TEST_F(DesertEffectsTest, OnlyTheStormTilesOnTheScreenAreDrawn)
{
    enterDesert();
    DesertSandstorm& storm = desert().sandstorm();
    const float screen = eng::Director::getInstance()->getVisibleSize().height;
    // Reads the same tile from each strip; tile 0 is the top, 1 the middle and 2 the bottom.
    const auto shown = [&](int tile) {
        std::vector<bool> visible;
        for (int index = 0; index < DesertSandstorm::StripCount; ++index) {
            visible.push_back(storm.strip(index)->getChildren()[static_cast<std::size_t>(tile)]->isVisible());
        }
        return visible;
    };
    // A step of zero lets the theme work out which tiles are visible without moving the storm.
    desert().moveWithOffset(0.0f);
    for (const int tile : {0, 1, 2}) {
        EXPECT_EQ(shown(tile), std::vector<bool>(3, false)) << "tile " << tile << " above the screen";
    }
    // Brings the storm to half the screen's height: on a screen 960 high it ends at 480, whatever
    // height it started from.
    desert().moveWithOffset(storm.stormY() - screen * 0.5f);
    EXPECT_EQ(shown(1), std::vector<bool>(3, true)) << "the middles fill the screen";
    EXPECT_EQ(shown(0), std::vector<bool>(3, false)) << "the tops stay above it";
    EXPECT_EQ(shown(2), std::vector<bool>(3, false)) << "the bottoms stay below it";
}

TEST_F(DesertEffectsTest, TheBlurredHillsShowWhileTheCameraRaces)
{
    enterDesert();
    eng::Sprite* blurred = desert().blurredBackgroundSprite();
    ASSERT_NE(blurred, nullptr);
    // One call is enough to reach each opacity, so it follows the current offset and not time.
    // Moving down or standing still gives 0, and a fast climb stops at 255.
    for (const auto& [offset, opacity] :
        {std::pair {-5.0f, 0}, std::pair {0.0f, 0}, std::pair {3.5f, 124}, std::pair {10.0f, 255}}) {
        desert().moveWithOffset(offset);
        EXPECT_EQ(blurred->getOpacity(), opacity) << offset;
    }
}

// The storm is still in the scene one second after the hero is caught and gone at 2.1 seconds, so
// its removal waits for the fade.
TEST_F(DesertEffectsTest, TheStormFadesAwayWhenTheRunEnds)
{
    enterDesert();
    Message caught(Msg_Player_Caught);
    themes->handleMessage(caught);
    play(1.0f);
    EXPECT_EQ(stormParent(), scene.frontLayer.get());
    play(1.1f);
    EXPECT_EQ(stormParent(), nullptr);
    EXPECT_NE(desert().backgroundNode()->getParent(), nullptr) << "the hills stay";
}

// The theme going must not leave its storm drawing in front of the world.
TEST_F(DesertEffectsTest, TheStormLeavesTheSceneWithTheTheme)
{
    enterDesert();
    // Makes sure the storm was there to begin with; otherwise the empty layer below would prove
    // nothing.
    ASSERT_EQ(scene.frontLayer->getChildren().size(), 1u);
    // Destroys the theme without any leaving, so desert() must not be called after this.
    themes.reset();
    EXPECT_TRUE(scene.frontLayer->getChildren().empty());
    // Lets a little time pass, so that an action left behind by the dead theme would run here.
    play(0.1f);
}

// A coin now and then on a bare moving platform above the screen, then none for a screen's climb.
TEST_F(DesertEffectsTest, SceneCoinsComeNowAndThenOnBareMovingPlatforms)
{
    // Seeded before the desert is entered, so the draws made on the way in are fixed too.
    eng::seedRandomEngine(7);
    enterDesert();
    const float visible = eng::Director::getInstance()->getVisibleSize().height;
    desert().moveWithOffset(300.0f);
    int coins = 0;
    for (int i = 0; i < 200; ++i) {
        const EntityId platform = createMovingPlatformWithDefaultSpeed();
        // Placed before the theme is told of the platform, since a coin is given only above the
        // screen.
        Entity::getTransform(platform)->getNode()->setPosition({320.0f, visible + 100.0f});
        desert().onEntityCreated(platform);
        coins += Entity::getBoolProperty(platform, Key::HasCollectible) ? 1 : 0;
    }
    // The theme does not move during the loop, so the distance set by the first coin never runs
    // down and keeps the remaining platforms bare.
    EXPECT_EQ(coins, 1);
    EXPECT_FLOAT_EQ(desert().sceneGemDistance(), visible + 50.0f);
}

} // namespace
} // namespace kz2

/*
 * Tests the stone age theme by calling it directly, with no effects system between. wake() builds
 * it, switchTo() hands it suit messages and enter() presents entities to it as if they had just
 * been created. The tuning lives in a shared manager, so a test that wants other values calls
 * tune() before wake(). The checks cover the fade states, the drifting and the still wall, the
 * hero's shooter, and the sounds and sprites given to platforms and boosters.
 */
#include "Effects/StoneageEffects.h"

#include "Components/Boosters/PropellerHat.h"
#include "Components/Boosters/Shield.h"
#include "Components/Platforms/BrokenPlatform.h"
#include "Components/Platforms/JawsTrapPlatform.h"
#include "Components/Player/ParabolaShoot.h"
#include "Core/CommonPayloads.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Factory/BoosterRecipes.h"
#include "Factory/HeroRecipes.h"
#include "Factory/PlatformRecipes.h"
#include "Game/SoundComponents.h"
#include "Generation/GeneratorValuesManager.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/SpriteComponent.h"
#include "Utils/SceneQueries.h"

#include "../Factory/RecipeFixture.h"
#include "ThemeFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kz2 {
namespace {

using Sounds = std::vector<std::string>;

// The built tuning with the world's scroll factor and static platforms' index set as given.
void tune(float scrollFactor, float staticPlatformIndex = 0)
{
    // Starts from the full built values, so everything but the two entries below keeps its usual
    // tuning.
    eng::ValueMap values = eng::FileUtils::getInstance().getValueMapFromFile("valuestuning/values.plist");
    // This is a copy: the changes count only once it is stored back under the same key.
    eng::ValueMap shared = values["allthemes"].asValueMap();
    // Wraps a number in a map under "default", the form in which both entries are stored.
    const auto entry = [](float value) { return eng::Value(eng::ValueMap {{"default", eng::Value(value)}}); };
    shared["bckScrollFactorStonegae"] = entry(scrollFactor);
    shared["staticPlatformIndex"] = entry(staticPlatformIndex);
    values["allthemes"] = shared;
    // The manager is a singleton and keeps these values after a test ends; SetUp tunes again so
    // that each test starts from the same ones.
    GeneratorValuesManager::getInstance().loadFromMaps(values, {}, "fixture");
}

class StoneageTest : public test::ThemeStageTest<> {
protected:
    void beforeTheHero() override
    {
        // The sheet loaded here is unloaded in TearDown, after the theme that uses its frames has
        // gone.
        resourceHelper::setThemeFolder(StoneageEffects::ThemeKey);
        resourceHelper::loadSpriteSheetToCache(StoneageEffects::ThemeKey);
    }
    void SetUp() override
    {
        ThemeStageTest::SetUp();
        // A run under way.
        scene.mode = static_cast<std::int32_t>(GameSceneMode::Gameplay);
        // A quarter of the climb, with static platform index 0. Tests that need something else
        // tune again before they wake a theme.
        tune(0.25f);
    }
    void TearDown() override
    {
        if (theme) {
            // destruct() is called explicitly ahead of the reset, and both come before the sheet
            // is unloaded.
            theme->destruct();
        }
        theme.reset();
        resourceHelper::unloadSpriteSheetFromCache(StoneageEffects::ThemeKey);
        ThemeStageTest::TearDown();
    }
    StoneageEffects& wake()
    {
        // A second call deletes the earlier theme, so references returned before it become
        // invalid. Tests that wake twice call destruct() on the first theme beforehand.
        theme = std::make_unique<StoneageEffects>();
        theme->awake();
        return *theme;
    }
    void switchTo(const std::string& key)
    {
        MsgTranstionSuit message = test::suitChange(key);
        theme->handleMessage(message);
    }
    // Wakes the entity's components first and tells the theme afterwards, so the theme meets
    // components that are already awake. Ids that no longer resolve are skipped. The entity is
    // returned so that a recipe call can be wrapped in place.
    EntityId enter(EntityId entity)
    {
        for (const ComponentId& component : Entity::getComponentSet(entity)) {
            if (Component* live = component.resolve()) {
                live->awake();
            }
        }
        theme->onEntityCreated(entity);
        return entity;
    }
    // The holder is reached through the background's parent, so the result is null both without a
    // background and while the background is attached to nothing.
    static eng::Node* details(eng::Node* background)
    {
        return background ? background->getParent() : nullptr;
    }

    std::unique_ptr<StoneageEffects> theme;
};

TEST_F(StoneageTest, ItComesInOverTheBackgroundGoesOutAndComesBackOnItsOwnKey)
{
    StoneageEffects& cave = wake();
    EXPECT_EQ(cave.backgroundNode()->getParent(), nullptr) << "nothing shows before the world is on";
    switchTo(StoneageEffects::ThemeKey);
    EXPECT_EQ(cave.state(), ThemeState::Entering);
    eng::Node* holder = details(cave.backgroundNode());
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getName(), "detailsNode");
    // Opacity on the holder does not reach its children, so the background has to fade by its own
    // opacity, the value read below.
    EXPECT_FALSE(holder->isCascadeOpacityEnabled());
    play(1.1f);
    EXPECT_EQ(cave.state(), ThemeState::Active);
    EXPECT_EQ(cave.backgroundNode()->getOpacity(), 255);
    switchTo(StoneageEffects::ThemeKey);
    // Here the key is no toggle, unlike in the sport themes: an active stone age world stays.
    EXPECT_EQ(cave.state(), ThemeState::Active) << "its own key again changes nothing";

    switchTo("original");
    EXPECT_EQ(cave.state(), ThemeState::Leaving);
    EXPECT_EQ(scene.musicStops, 1) << "no music of its own, but the stop all the same";
    play(0.5f);
    // Its own key while it is on its way out brings it back from where the fade got to.
    switchTo(StoneageEffects::ThemeKey);
    EXPECT_EQ(cave.state(), ThemeState::Entering);
    // Above zero with no time played since the key, so the way back in does not start from
    // nothing.
    EXPECT_GT(cave.backgroundNode()->getOpacity(), 0);
    play(1.1f);
    EXPECT_EQ(cave.state(), ThemeState::Active);

    switchTo("original");
    play(1.1f);
    EXPECT_EQ(cave.state(), ThemeState::Idle);
    EXPECT_EQ(cave.backgroundNode()->getParent(), nullptr);
    switchTo("original");
    // The first leaving made it 1 and the second made it 2; this third "original" reaches an idle
    // theme and adds none.
    EXPECT_EQ(scene.musicStops, 2) << "an idle world has nothing to stop";
    switchTo(StoneageEffects::ThemeKey);
    EXPECT_EQ(details(cave.backgroundNode()), holder) << "re-entered under the same paper";
}

TEST_F(StoneageTest, TheHeroThrowsAxesFromAFloorOfElevenAndAHalf)
{
    wake();
    switchTo(StoneageEffects::ThemeKey);
    const auto* shooter = Entity::getComponent<ParabolaShootComponent>(hero);
    ASSERT_NE(shooter, nullptr);
    // Counted by the base type, so the axe thrower must have replaced the default shooter instead
    // of joining it.
    EXPECT_EQ(Entity::getComponents(hero, PlayerShootComponent::TypeId).size(), 1u);
    EXPECT_FLOAT_EQ(shooter->getMinVerticalSpeed(), 11.5f);
    EXPECT_EQ(
        shooter->getAudioEffects(), (Sounds {"projectile/caveman_shot_1", "projectile/caveman_shot_2"}));
}

// The wall covers the visible area however the window's pixels compare with the design: the window
// here is wider and taller in pixels than the design in points.
TEST_F(StoneageTest, TheCaveWallCoversAWindowOfAnotherSizeInBothModes)
{
    // Set before wake(), so the walls are built for this window.
    eng::Director::getInstance()->setFrameSize({1280, 2100});
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // Guards the premise: if the visible width were also 1280, a wall sized in pixels by mistake
    // would still pass.
    ASSERT_NE(visible.width, 1280.0f);

    StoneageEffects& drifting = wake();
    ASSERT_TRUE(drifting.scrolls());
    eng::Sprite* lower = drifting.backgroundSprite();
    eng::Sprite* upper = drifting.secondBackgroundSprite();
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    const auto height = static_cast<float>(drifting.backgroundHeight());
    EXPECT_GE(height, visible.height);
    EXPECT_FLOAT_EQ(lower->getContentSize().width, visible.width);
    // With the lower wall at the bottom and the upper one starting at its height, the upper can
    // fill the space as the pair moves down.
    EXPECT_FLOAT_EQ(upper->getPositionY(), height) << "the second wall stacks on the first";
    theme->destruct();

    // A factor of 0 selects the still mode. The second sprite then has another role: instead of a
    // wall stacked on top, it is a blurred copy that starts out invisible.
    tune(0);
    StoneageEffects& still = wake();
    ASSERT_FALSE(still.scrolls());
    ASSERT_NE(still.backgroundSprite(), nullptr);
    EXPECT_EQ(still.backgroundSprite()->getContentSize(), visible);
    ASSERT_NE(still.secondBackgroundSprite(), nullptr) << "a run gets the blurred copy";
    EXPECT_EQ(still.secondBackgroundSprite()->getOpacity(), 0);
}

TEST_F(StoneageTest, TheWallDriftsAQuarterOfTheClimbAndWrapsAndTheStillWallBlursWhileItRaces)
{
    StoneageEffects& drifting = wake();
    drifting.moveWithOffset(100);
    EXPECT_FLOAT_EQ(drifting.backgroundNode()->getPositionY(), 0) << "still while the world is off";
    switchTo(StoneageEffects::ThemeKey);
    drifting.moveWithOffset(100);
    // 100 x 0.25 = 25 points downward. The offset of 100 sent while the world was off has left no
    // trace.
    EXPECT_FLOAT_EQ(drifting.backgroundNode()->getPositionY(), -25);
    const auto height = static_cast<float>(drifting.backgroundHeight());
    const float visibleHeight = eng::Director::getInstance()->getVisibleSize().height;
    // Another 200 steps of 25 points make 5000. Without a wrap the background would end at -5025.
    for (int i = 0; i < 200; ++i) {
        drifting.moveWithOffset(100);
        const float y = drifting.backgroundNode()->getPositionY();
        ASSERT_LE(y, 0.0f);
        // y + 2 * height is the top edge of the upper wall. It must stay 15 points above the
        // screen: the margin of 40 less one step of 25.
        ASSERT_GE(y + 2 * height, visibleHeight + 40 - 25) << "the two walls always cover the screen";
    }
    // A fall moves the wall up by 25. It must still end at -40 or lower, so the bottom edge never
    // rises into view.
    drifting.moveWithOffset(-100);
    EXPECT_LE(drifting.backgroundNode()->getPositionY(), -40) << "a fall wraps the other way";
    theme->destruct();

    tune(0);
    StoneageEffects& still = wake();
    switchTo(StoneageEffects::ThemeKey);
    still.moveWithOffset(5);
    EXPECT_NEAR(still.secondBackgroundSprite()->getOpacity(), 102, 1) << "0.08 x 5 x 255";
    // 0.08 x 40 is 3.2, far above 1, so the opacity must stop at 255 instead of overflowing its
    // byte.
    still.moveWithOffset(40);
    EXPECT_EQ(still.secondBackgroundSprite()->getOpacity(), 255);
    // The blur follows the latest offset and not the sum: after 5 and 40 upward, a single step of
    // -3 clears it at once.
    still.moveWithOffset(-3);
    EXPECT_EQ(still.secondBackgroundSprite()->getOpacity(), 0);
}

TEST_F(StoneageTest, PlatformsSoundOfTheirMaterialAndTrapsSpikesHatsAndShieldsTakeTheWorldsLook)
{
    wake();
    // Created before the switch: the theme is told of the platform but must leave it alone while
    // idle.
    const EntityId before = enter(createMovingPlatformWithDefaultSpeed());
    EXPECT_EQ(Entity::getComponent<AudioOnJumpContactComponent>(before), nullptr) << "nothing while off";
    switchTo(StoneageEffects::ThemeKey);
    // Builds the three numbered names of a set: "caveman/" and "pl_default_" give
    // audio-ogg/platform/caveman/pl_default_1.ogg up to _3.ogg. The lists are compared in order,
    // so the numbering has to run the same way.
    const auto sounds = [](const char* folder, const char* stem) {
        Sounds names;
        for (int i = 1; i <= 3; ++i) {
            names.push_back(std::string("audio-ogg/platform/") + folder + stem + std::to_string(i) + ".ogg");
        }
        return names;
    };
    const Sounds earth = sounds("caveman/", "pl_default_");
    struct Case {
        const char* name;
        // A pointer to the recipe, not a finished entity, so each platform is created inside the
        // loop, when the world is already on.
        EntityId (*recipe)();
        Sounds landing;
    };
    const Case cases[] = {
        {"static", createStaticPlatform, earth},
        {"moving", createMovingPlatformWithDefaultSpeed, sounds("caveman/", "pl_default_wood_")},
        {"moving loop", createMovingLoopPlatformWithDefaultSpeed, sounds("caveman/", "pl_default_wood_")},
        {"warp", createWarpPlatform, sounds("caveman/", "pl_default_stone_")},
        {"disappearing", createDisappearingPlatform, sounds("caveman/", "pl_default_stone_")},
        {"spikes", createStaticSpikesPlatform, earth},
        {"jaws", createStaticJawsTrapPlatform, earth},
    };
    for (const Case& c : cases) {
        const EntityId platform = enter(c.recipe());
        // The flag is set along with the component, so both are checked for each kind of platform.
        EXPECT_TRUE(Entity::getBoolProperty(platform, Key::HasOwnJumpAudio)) << c.name;
        const auto* landing = Entity::getComponent<AudioOnJumpContactComponent>(platform);
        ASSERT_NE(landing, nullptr) << c.name;
        EXPECT_EQ(landing->audioFiles, c.landing) << c.name;
    }
    // Kept out of the table because it works the other way round: it gets breaking sounds and must
    // have no landing sound.
    const EntityId broken = enter(createBrokenPlatform());
    EXPECT_EQ(Entity::getComponent<BrokenPlatformBehaviorComponent>(broken)->_breakSounds,
        sounds("", "ot_bone_crack_"));
    EXPECT_EQ(Entity::getComponent<AudioOnJumpContactComponent>(broken), nullptr);
    // A second spikes platform, this time for its tint; its landing sound was checked in the
    // table.
    const EntityId spikes = enter(createStaticSpikesPlatform());
    EXPECT_EQ(Entity::getComponent<SpriteComponent>(spikes)->getSprite()->getColor(),
        StoneageEffects::SpikesColour);
    const EntityId jaws = enter(createStaticJawsTrapPlatform());
    EXPECT_EQ(Entity::getComponent<JawsTrapPlatformBehaviorComponent>(jaws)->_snapSound,
        "audio-ogg/platform/ob_caveman_bear_trap_snap_2.ogg");
    const EntityId hat = enter(createPropellerHat(hero, 1));
    // The order matters: collect, loop, off.
    EXPECT_EQ(Entity::getComponent<PropellerHatComponent>(hat)->getAudioNames(),
        (Sounds {"audio-ogg/powerup/propellerhat_caveman_collect.ogg",
            "audio-ogg/powerup/propellerhat_caveman_loop.ogg",
            "audio-ogg/powerup/propellerhat_caveman_off.ogg"}));
    const EntityId shield = enter(createShield(hero));
    EXPECT_EQ(Entity::getComponent<ShieldComponent>(shield)->getCollectAudioName(),
        "audio-ogg/powerup/shield_caveman_collect.ogg");
}

TEST_F(StoneageTest, StaticPlatformsTakeTheLookOfTheTunedIndex)
{
    struct Case {
        float index;
        const char* frame;
    };
    for (const Case& c :
        {Case {0, "stoneage/platforms/static-platform.png"}, Case {1, "stoneage/platforms/warp-platform.png"},
            Case {2, "stoneage/platforms/disappearing-platform.png"},
            // By its full name: the classic warp look, whatever the theme folders say.
            Case {3, "original/platforms/warp-platform.png"}}) {
        // The index is tuned before wake(), so each case needs a fresh theme; the scroll factor
        // stays at the usual quarter.
        tune(0.25f, c.index);
        wake();
        EXPECT_EQ(theme->staticPlatformIndex(), static_cast<std::int32_t>(c.index));
        switchTo(StoneageEffects::ThemeKey);
        // Created only after the switch, because an idle theme does not dress the entities it is
        // shown.
        const EntityId platform = enter(createStaticPlatform());
        // Compares with the cached frame itself, so the platform must use that exact entry of the
        // sheet.
        EXPECT_EQ(Entity::getComponent<SpriteComponent>(platform)->getSprite()->getSpriteFrame(),
            eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(c.frame))
            << c.frame;
        // Winds this theme down before the next round's wake() replaces it.
        theme->destruct();
    }
}

} // namespace
} // namespace kz2

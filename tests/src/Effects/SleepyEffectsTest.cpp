/*
 * Tests the night theme through the effects system, as the game would hold it: a suit change
 * brings it in, time is played forward, and broadcasts or direct ticks set off the moon, the
 * fireflies and the object changes. What the theme adds goes through a scene double that records
 * it, hangs it on the stage and enters it in an entity scene, so tests can check both the record
 * and the live entities. Tests must enter the theme first, because the typed access to it rests on
 * a pointer set there.
 */
#include "Effects/SleepyEffects.h"

#include "Base/Random.h"
#include "Components/Boosters/PropellerHat.h"
#include "Components/Boosters/SpringsAndTrampolines.h"
#include "Components/Platforms/BrokenPlatform.h"
#include "Components/Platforms/JawsTrapPlatform.h"
#include "Components/Platforms/MovingPlatforms.h"
#include "Components/Platforms/PillowPlatform.h"
#include "Components/Player/PlayerShootComponent.h"
#include "Core/CommonPayloads.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Effects/EffectsSystem.h"
#include "Factory/BoosterRecipes.h"
#include "Factory/HeroRecipes.h"
#include "Factory/PlatformRecipes.h"
#include "Game/BackgroundMusic.h"
#include "Resources/ResourceLibrary.h"
#include "Resources/SpriteComponent.h"
#include "Utils/Hash.h"
#include "Utils/SceneQueries.h"

#include "../Components/ObjectsFixture.h"
#include "../Factory/RecipeFixture.h"
#include "ThemeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kz2 {
namespace {

// The game scene as the night world meets it: what the theme adds goes on the stage and into the
// scene.
struct NightScene : test::ThemeScene {
    eng::Node* stage = nullptr;
    testing::ObjectsScene* entities = nullptr;
    // Starts in play, since the moon and the fireflies are tested there; a test that wants the
    // menus changes the mode itself.
    NightScene() { mode = static_cast<std::int32_t>(GameSceneMode::Gameplay); }
    void add(EntityId entity) override
    {
        ThemeScene::add(entity);
        // Only a node without a parent goes on the stage; one that the theme has already hung
        // somewhere stays where it is.
        if (eng::Node* node = Entity::getTransform(entity)->getNode(); node && !node->getParent()) {
            stage->addChild(node);
        }
        // Evaluated at once, so that a search of the scene right after a tick does not have to
        // wait for a frame.
        entities->addEntityToScene(entity);
        entities->evaluateActiveEntities();
    }
};

class SleepyTest : public test::ThemeStageTest<NightScene> {
protected:
    // The active character, the active scene and the scene double's two pointers are set before
    // there is a hero or a theme change that could need them.
    void beforeTheHero() override
    {
        Globals::ActiveCharacter = SleepyEffects::ThemeKey;
        Globals::setActiveScene(&entities);
        scene.stage = stage();
        scene.entities = &entities;
    }
    void TearDown() override
    {
        // The themes go first, while the entities and the scene they worked on still exist; the
        // entities go next, while their scene is still the active one.
        themes.reset();
        entities.destroyAllEntities();
        Globals::setActiveScene(nullptr);
        Globals::ActiveCharacter.clear();
        ThemeStageTest::TearDown();
    }
    void switchTo(const std::string& theme)
    {
        MsgTranstionSuit message = test::suitChange(theme);
        themes->handleMessage(message);
    }
    // Usable only after enterSleepy: until then the pointer is null, and the cast does not check
    // the type.
    SleepyEffects& sleepy() const { return *static_cast<SleepyEffects*>(held); }
    void enterSleepy()
    {
        switchTo(SleepyEffects::ThemeKey);
        // The effects system keeps ownership; the pointer is good until TearDown resets it.
        held = themes->getActiveEffect();
    }
    void broadcast(std::int32_t id)
    {
        Message message(id);
        themes->handleMessage(message);
    }
    // Gives the first entity of the type that the theme handed to the scene, or the invalid id if
    // there was none, which tests use to show that nothing came.
    EntityId addedOfType(std::int32_t type) const
    {
        for (EntityId id : scene.added) {
            if (Entity::getIntegerProperty(id, Key::Type) == type) {
                return id;
            }
        }
        return EntityId::invalid();
    }
    // Shows an entity to the theme as newly created and returns the same id, so a recipe call can
    // be wrapped in it.
    EntityId enter(EntityId entity)
    {
        held->onEntityCreated(entity);
        return entity;
    }

    testing::ObjectsScene entities;
    Effects* held = nullptr;
    std::unique_ptr<EffectsSystem> themes = std::make_unique<EffectsSystem>();
};

TEST_F(SleepyTest, NightFallsWithStarsAmbienceAndItsShotAndLiftsWhenItLeaves)
{
    enterSleepy();
    EXPECT_EQ(sleepy().state(), ThemeState::Entering);
    eng::Layer* stars = sleepy().starsLayer();
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->getParent(), scene.backLayer.get());
    EXPECT_GT(stars->getChildrenCount(), 20u) << "the sky's stars, without the layout's guide";
    EXPECT_NE(addedOfType(EntityType::BackgroundMusic), EntityId::invalid());
    const auto* shot = Entity::getComponent<PlayerShootComponent>(hero);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getAudioEffects(),
        (std::vector<std::string> {"projectile/sleepy_shot_1", "projectile/sleepy_shot_2"}));
    // A suit change takes less than 1.1 seconds, so the fade in is over and the stars have their
    // full opacity.
    play(1.1f);
    EXPECT_EQ(sleepy().state(), ThemeState::Active);
    EXPECT_EQ(stars->getOpacity(), SleepyEffects::StarsOpacity);
    // The count is taken before the key is repeated, so a second set of stars or music would show
    // as a larger number.
    const std::size_t made = scene.added.size();
    switchTo(SleepyEffects::ThemeKey);
    EXPECT_EQ(scene.added.size(), made) << "its own key again changes nothing";

    switchTo("original");
    EXPECT_EQ(sleepy().state(), ThemeState::Leaving);
    EXPECT_EQ(scene.musicStops, 1);
    play(1.1f);
    EXPECT_EQ(sleepy().state(), ThemeState::Idle);
    EXPECT_EQ(stars->getParent(), nullptr);
}

TEST_F(SleepyTest, TheMoonHangsAboveTheScreenInPlayAndACutTakesRopeAndMoonAwayOnce)
{
    enterSleepy();
    // Kept in a local because the theme forgets the rope as soon as it is cut, while the entity
    // itself lives on for the fall.
    const EntityId rope = sleepy().moonRopeId();
    ASSERT_TRUE(Entity::isValid(rope));
    EXPECT_EQ(addedOfType(EntityType::Rope), rope);
    const eng::Node* node = Entity::getTransform(rope)->getNode();
    // At y 990 the rope hangs 30 points above a screen 960 high.
    EXPECT_EQ(node->getPosition(), (eng::Vec2 {100, 960 + 30}));
    EXPECT_EQ(node->getOpacity(), 190);
    // The child with the rope's half moon type is the anchor and the other is the moon; this
    // sorting relies on the rope having just these two.
    EntityId anchor;
    EntityId moon;
    for (EntityId child : Entity::getChildren(rope)) {
        (Entity::getIntegerProperty(child, Key::Type) == EntityType::HalfMoonOnRope ? anchor : moon) = child;
    }

    broadcast(Msg_Fall_To_Menu_Started);
    EXPECT_FALSE(Entity::isValid(sleepy().moonRopeId()));
    EXPECT_TRUE(scene.wasRemoved(anchor));
    EXPECT_FALSE(scene.wasRemoved(rope)) << "the cut moon falls for a while first";
    // Long enough for the cut moon to finish falling, after which moon and rope are both removed.
    play(2.1f);
    EXPECT_TRUE(scene.wasRemoved(moon));
    EXPECT_TRUE(scene.wasRemoved(rope)) << "nothing of it is left behind to pile up";
    const std::size_t removals = scene.removed.size();
    broadcast(Msg_Fall_To_Menu_Started);
    play(2.1f);
    EXPECT_EQ(scene.removed.size(), removals) << "a second cut has nothing to cut";
}

TEST_F(SleepyTest, FirefliesComeOnlyWhileItIsOnInPlayAndOneSwarmAtATime)
{
    // The fixed seed makes the random draws the same on every run.
    eng::seedRandomEngine(7);
    enterSleepy();
    sleepy().fireflyTick();
    EXPECT_EQ(addedOfType(EntityType::SleepyFireflies), EntityId::invalid()) << "not while entering";
    play(1.1f);
    scene.mode = static_cast<std::int32_t>(GameSceneMode::MenuStart);
    // Twenty ticks, because one tick without a swarm would prove little where chance has a say.
    for (int tick = 0; tick < 20; ++tick) {
        sleepy().fireflyTick();
    }
    EXPECT_EQ(addedOfType(EntityType::SleepyFireflies), EntityId::invalid()) << "not behind the menus";
    scene.mode = static_cast<std::int32_t>(GameSceneMode::Gameplay);
    for (int tick = 0; tick < 20; ++tick) {
        sleepy().fireflyTick();
    }
    // The same twenty ticks that brought none behind the menus leave exactly one in play, as a
    // living swarm holds back the next.
    EXPECT_EQ(findAllEntitiesOfType(EntityType::SleepyFireflies).size(), 1u);
}

TEST_F(SleepyTest, ItsPlatformsArePillowsAndItsTrapsTrampolinesAndHatsTakeItsSounds)
{
    enterSleepy();
    struct Case {
        const char* name;
        std::int32_t type;
        const char* prefix;
    };
    const Case pillows[] = {{"static", EntityType::StaticPlatform, "platforms/pillow/pillow-"},
        {"moving", EntityType::MovingPlatform, "platforms/moving-platform/moving-"},
        {"movingloop", EntityType::MovingLoopPlatform, "platforms/moving-platform/moving-"},
        {"warp", EntityType::WarpPlatform, "platforms/warp-animation/pillow-"},
        {"invisible", EntityType::InvisiblePlatform, "platforms/invisible-animation/pillow-"},
        {"revealed", EntityType::InvisiblePlatform, "platforms/invisible-animation/pillow-"}};
    for (const Case& c : pillows) {
        const EntityId platform = sleepy().createObject(constexpr_sdbm(c.name));
        EXPECT_EQ(Entity::getIntegerProperty(platform, Key::Type), c.type) << c.name;
        const auto* pillow = Entity::getComponent<PillowPlatformComponent>(platform);
        ASSERT_NE(pillow, nullptr) << c.name;
        EXPECT_EQ(pillow->_framePrefix, c.prefix) << c.name;
        EXPECT_TRUE(Entity::getBoolProperty(platform, Key::HasOwnJumpAudio)) << c.name;
    }
    // The table checks type and frames only; the looping movement is a separate setting.
    const EntityId loop = sleepy().createObject(constexpr_sdbm("movingloop"));
    EXPECT_EQ(Entity::getComponent<MovingPlatformBehaviorComponent>(loop)->_moveMode,
        static_cast<std::int32_t>(SlideMode::Loop));
    const EntityId broken = sleepy().createObject(constexpr_sdbm("broken"));
    EXPECT_EQ(Entity::getComponent<BrokenPlatformBehaviorComponent>(broken)->_breakSounds,
        sleepy().featherCrackSounds());
    EXPECT_TRUE(Entity::getBoolProperty(sleepy().createObject(constexpr_sdbm("fade")), Key::HasOwnJumpAudio));
    EXPECT_FALSE(Entity::isValid(sleepy().createObject(constexpr_sdbm("spring"))));

    // Traps and hats are not replaced: the ordinary recipe makes them, and the theme changes their
    // sounds when they are shown to it.
    const EntityId trap = enter(createStaticJawsTrapPlatform());
    EXPECT_EQ(Entity::getComponent<JawsTrapPlatformBehaviorComponent>(trap)->_snapSound,
        "audio-ogg/platform/ob_sleepy_bear_trap_snap_v2.ogg");
    const EntityId hat = enter(createPropellerHat(hero, 1));
    EXPECT_EQ(Entity::getComponent<PropellerHatComponent>(hat)->getAudioNames()[1],
        "audio-ogg/powerup/propellerhat_sleepy_loop.ogg");
}

} // namespace
} // namespace kz2

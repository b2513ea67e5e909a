/*
 * Drives the aviator theme through an effects system and checks its states, its sky, its sounds
 * and the look it gives to new entities. Suit messages switch themes, play() lets time pass, and
 * the fixture's scene records what is added and stopped. The effects system keeps a theme after a
 * switch away, so the tests can go on watching it through a plain pointer while it leaves. An
 * animated change takes about a second, from Entering to Active or from Leaving to Idle.
 */
#include "Effects/AviatorEffects.h"

#include "Components/Boosters/PropellerHat.h"
#include "Components/Boosters/Shield.h"
#include "Core/CommonPayloads.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Effects/EffectsSystem.h"
#include "EngineExt/ScrollingBackgrounds.h"
#include "Factory/BoosterRecipes.h"
#include "Factory/HeroRecipes.h"
#include "Factory/PlatformRecipes.h"
#include "Game/BackgroundMusic.h"
#include "Game/SoundComponents.h"
#include "Render/Sprite.h"
#include "Resources/ResourceLibrary.h"
#include "Resources/SpriteComponent.h"

#include "../Factory/RecipeFixture.h"
#include "ThemeFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kz2 {
namespace {

class AviatorTest : public test::ThemeStageTest<> {
protected:
    void TearDown() override
    {
        // The effects go while the stage and scene of the base fixture still stand.
        themes.reset();
        ThemeStageTest::TearDown();
    }
    void switchTo(const std::string& theme)
    {
        MsgTranstionSuit message = test::suitChange(theme);
        themes->handleMessage(message);
    }
    // The cast is unchecked, so held must first be set from an active aviator theme, as
    // enterAviator() does.
    AviatorEffects& aviator() const { return *static_cast<AviatorEffects*>(held); }
    void enterAviator()
    {
        switchTo(AviatorEffects::ThemeKey);
        held = themes->getActiveEffect();
    }
    // An entity as it enters the scene: on the stage, woken, then shown to the active theme.
    EntityId enter(EntityId entity)
    {
        if (eng::Node* node = Entity::getTransform(entity)->getNode(); node && !node->getParent()) {
            stage()->addChild(node);
        }
        // An id may no longer resolve to a live component, hence the check. Waking comes before
        // the theme sees the entity.
        for (const ComponentId& component : Entity::getComponentSet(entity)) {
            if (Component* live = component.resolve()) {
                live->awake();
            }
        }
        // Before the first suit change no effect is active, and the entity stays as its recipe
        // made it.
        if (Effects* active = themes->getActiveEffect()) {
            active->onEntityCreated(entity);
        }
        return entity;
    }

    Effects* held = nullptr;
    std::unique_ptr<EffectsSystem> themes = std::make_unique<EffectsSystem>();
};

TEST_F(AviatorTest, ItIsOnOnceTheBackgroundHasChangedAndOffASuitChangeAfterLeaving)
{
    enterAviator();
    EXPECT_EQ(aviator().state(), ThemeState::Entering);
    // Entry adds one entity, the wind. The count is checked again after the repeated key to show
    // that no second wind was started.
    ASSERT_EQ(scene.added.size(), 1u);
    EXPECT_NE(Entity::getComponent<BackgroundMusicComponent>(scene.added[0]), nullptr) << "the wind blows";
    play(1.1f);
    EXPECT_EQ(aviator().state(), ThemeState::Active);
    switchTo(AviatorEffects::ThemeKey);
    EXPECT_EQ(aviator().state(), ThemeState::Active) << "its own key again changes nothing";
    EXPECT_EQ(scene.added.size(), 1u);

    switchTo("original");
    EXPECT_EQ(aviator().state(), ThemeState::Leaving);
    EXPECT_EQ(scene.musicStops, 1);
    // Leaving takes between 0.9 and 1.1 seconds: still under way after this step, over after the
    // next 0.2.
    play(0.9f);
    EXPECT_EQ(aviator().state(), ThemeState::Leaving);
    play(0.2f);
    EXPECT_EQ(aviator().state(), ThemeState::Idle);
    switchTo("original");
    EXPECT_EQ(scene.musicStops, 1) << "an idle world has nothing to stop";
}

TEST_F(AviatorTest, ItsSkyLiesOverThePaperWhileItIsOnAndDriftsSlowerThanTheWorld)
{
    enterAviator();
    auto* sky = static_cast<ScrollableTextureSprite*>(aviator().backdrop());
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->getParent(), scene.backLayer.get());
    EXPECT_EQ(sky->getOpacity(), 0);
    play(1.1f);
    EXPECT_EQ(sky->getOpacity(), 255);
    aviator().moveWithOffset(50);
    EXPECT_FLOAT_EQ(sky->getScrollOffset(), -10.0f) << "a fifth of the climb";

    switchTo("original");
    // After the fade the sky is hidden but stays on its layer, so a return needs no new sprite and
    // cannot put it in front of the world.
    play(1.1f);
    EXPECT_FALSE(sky->isVisible());
    EXPECT_EQ(sky->getParent(), scene.backLayer.get()) << "it keeps its place under the world";
    aviator().moveWithOffset(50);
    EXPECT_FLOAT_EQ(sky->getScrollOffset(), -10.0f) << "hidden, it stays still";
    switchTo(AviatorEffects::ThemeKey);
    EXPECT_TRUE(sky->isVisible());
    EXPECT_EQ(aviator().backdrop(), sky) << "made once";
}

TEST_F(AviatorTest, ARunThatOpensInTheWorldShowsItsSkyAtOnce)
{
    MsgTranstionSuit loading;
    loading.suit = {AviatorEffects::ThemeKey, AviatorEffects::ThemeKey, AviatorEffects::ThemeKey};
    // Without the animation two frames of 1/60 second are enough, where the animated change needs
    // about a second.
    loading.animated = false;
    themes->handleMessage(loading);
    held = themes->getActiveEffect();
    play(2.0f / 60);
    EXPECT_EQ(aviator().state(), ThemeState::Active);
    EXPECT_EQ(aviator().backdrop()->getOpacity(), 255);
}

TEST_F(AviatorTest, ComingBackWhileLeavingKeepsItOn)
{
    enterAviator();
    play(1.1f);
    switchTo("original");
    play(0.5f);
    switchTo(AviatorEffects::ThemeKey);
    EXPECT_EQ(aviator().state(), ThemeState::Entering);
    // The returning theme is the one already held, so the count stays at two: aviator and
    // original.
    EXPECT_EQ(themes->themeCount(), 2u);
    // The wait of the leaving, 0.5 seconds old at the return, would run out within this step, at
    // 0.5 + 0.6 = 1.1. The new entering has reached 0.6 by then and needs the next step, up to
    // 1.2, to finish.
    play(0.6f);
    EXPECT_EQ(aviator().state(), ThemeState::Entering) << "the wait of the leaving no longer turns it off";
    play(0.6f);
    EXPECT_EQ(aviator().state(), ThemeState::Active);
}

TEST_F(AviatorTest, WithoutABackgroundItStaysEnteringUntilItLeaves)
{
    // Emptied before the switch, so that the theme finds no scroller during its entry. Two seconds
    // are well over the usual wait: the state is held back, not just late.
    scene.scroller = {};
    enterAviator();
    play(2.0f);
    EXPECT_EQ(aviator().state(), ThemeState::Entering);
    const EntityId warp = enter(createWarpPlatform());
    EXPECT_NE(Entity::getComponent<AudioOnJumpContactComponent>(warp), nullptr) << "it is on all the same";
}

TEST_F(AviatorTest, WarpPlatformsRingLikeMetalAndSpikesHatsAndShieldsTakeTheWorldsLook)
{
    // Entered while no theme is active; the later switch does not reach back to dress it.
    const EntityId before = enter(createWarpPlatform());
    enterAviator();
    EXPECT_EQ(Entity::getComponent<AudioOnJumpContactComponent>(before), nullptr);

    const EntityId warp = enter(createWarpPlatform());
    // The flag and the sound component come together: the plain platform below gets neither.
    EXPECT_TRUE(Entity::getBoolProperty(warp, Key::HasOwnJumpAudio));
    const auto* metal = Entity::getComponent<AudioOnJumpContactComponent>(warp);
    ASSERT_NE(metal, nullptr);
    EXPECT_EQ(metal->audioFiles,
        (std::vector<std::string> {"audio-ogg/platform/aviator/pl_default_metal_1.ogg",
            "audio-ogg/platform/aviator/pl_default_metal_2.ogg",
            "audio-ogg/platform/aviator/pl_default_metal_3.ogg"}));
    const EntityId plain = enter(createStaticPlatform());
    EXPECT_FALSE(Entity::getBoolProperty(plain, Key::HasOwnJumpAudio));
    EXPECT_EQ(Entity::getComponent<AudioOnJumpContactComponent>(plain), nullptr);

    const EntityId spikes = enter(createStaticSpikesPlatform());
    EXPECT_EQ(Entity::getComponent<SpriteComponent>(spikes)->getSprite()->getColor(),
        (eng::Color3B {111, 149, 178}));
    const EntityId hat = enter(createPropellerHat(hero, 1));
    EXPECT_EQ(Entity::getComponent<PropellerHatComponent>(hat)->getAudioNames(),
        (std::vector<std::string> {"audio-ogg/powerup/propellerhat_aviator_collect.ogg",
            "audio-ogg/powerup/propellerhat_aviator_loop.ogg",
            "audio-ogg/powerup/propellerhat_aviator_off.ogg"}));
    const EntityId shield = enter(createShield(hero));
    EXPECT_EQ(Entity::getComponent<ShieldComponent>(shield)->getCollectAudioName(),
        "audio-ogg/powerup/shield_aviator_collect.ogg");

    // Leaving, it still dresses what comes; once off, nothing.
    switchTo("original");
    // Handed straight to the held effect, because enter() would show it to whichever effect is
    // active after the switch.
    const EntityId leaving = createWarpPlatform();
    held->onEntityCreated(leaving);
    EXPECT_NE(Entity::getComponent<AudioOnJumpContactComponent>(leaving), nullptr);
    play(1.1f);
    const EntityId late = createWarpPlatform();
    held->onEntityCreated(late);
    EXPECT_EQ(Entity::getComponent<AudioOnJumpContactComponent>(late), nullptr);
}

} // namespace
} // namespace kz2

/*
 * Checks the building blocks that themes share: reading a suit change, choosing the step that
 * follows from it, matching entities to reskin rows, swapping booster sounds, fading an overlay
 * and guarding callbacks. The pure decisions run as plain tests over tables of cases. Those that
 * need a hero, nodes or running actions use a stage fixture, where play() advances the time.
 */
#include "Effects/ThemeSteps.h"
#include "Components/Boosters/PropellerHat.h"
#include "Components/Boosters/Shield.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/BoosterRecipes.h"
#include "Factory/HeroRecipes.h"
#include "Resources/ResourceLibrary.h"
#include "Scene/Node.h"

#include "../Factory/RecipeFixture.h"
#include "ThemeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kz2 {
namespace {

using test::RecipeStageTest;

TEST(ThemeStepsTest, ASuitChangeIsOwnOnlyForTheExactKey)
{
    struct Case {
        const char* key;
        SuitCall call;
    } cases[] = {{"rainy", SuitCall::OwnKey}, {"Rainy", SuitCall::OtherKey}, {"rain", SuitCall::OtherKey},
        {"rainyy", SuitCall::OtherKey}, {"", SuitCall::OtherKey}};
    for (const Case& c : cases) {
        EXPECT_EQ(readSuitCall(test::suitChange(c.key), "rainy"), c.call) << c.key;
    }
    // A message that is no suit change must not read as OtherKey, since by the usual rule that
    // answer would send an active theme away.
    Message other(Msg_Game_Finished);
    EXPECT_EQ(readSuitCall(other, "rainy"), SuitCall::NotASuitChange);
    // The suit message's id on a payload of another kind carries no key.
    Message bare(Msg_Transition_Suit);
    EXPECT_EQ(readSuitCall(bare, "rainy"), SuitCall::NotASuitChange);
}

// Idle and Leaving count as out, Entering and Active as in. The own key brings a theme in from
// out, another key sends it out from in, and the remaining pairs do nothing, so a repeated message
// restarts no fade.
TEST(ThemeStepsTest, TheUsualRuleEntersFromOutOrLeavingAndLeavesFromComingInOrIn)
{
    using enum ThemeState;
    const struct {
        ThemeState state;
        SuitStep own;
        SuitStep other;
        // Expected for the own key under OwnKeyAgain::Leaves, which makes it a toggle: in Active
        // the same "rainy" message gives None by the default rule and Leave by this one.
        SuitStep ownWhereItLeaves;
    } cases[] = {
        {Idle, SuitStep::Enter, SuitStep::None, SuitStep::Enter},
        {Entering, SuitStep::None, SuitStep::Leave, SuitStep::Leave},
        {Active, SuitStep::None, SuitStep::Leave, SuitStep::Leave},
        {Leaving, SuitStep::Enter, SuitStep::None, SuitStep::Enter},
    };
    Message unrelated(Msg_Game_Finished);
    for (const auto& c : cases) {
        const int state = static_cast<int>(c.state);
        EXPECT_EQ(usualSuitStep(test::suitChange("rainy"), "rainy", c.state), c.own) << state;
        EXPECT_EQ(usualSuitStep(test::suitChange("aviator"), "rainy", c.state), c.other) << state;
        EXPECT_EQ(usualSuitStep(unrelated, "rainy", c.state), SuitStep::None) << state;
        EXPECT_EQ(usualSuitStep(test::suitChange("rainy"), "rainy", c.state, OwnKeyAgain::Leaves),
            c.ownWhereItLeaves)
            << state;
        // The option changes the answer to the own key alone; another world's key must give the
        // same column as without it.
        EXPECT_EQ(usualSuitStep(test::suitChange("aviator"), "rainy", c.state, OwnKeyAgain::Leaves), c.other)
            << state;
    }
}

// Rows are tried in order and the first that fits is applied alone. A trampoline of class Bonus
// fits the second row (not a platform) and the third (any class), yet only "trampoline" is
// recorded. One of class Platform fails the second row and falls through to the third.
TEST(ThemeStepsTest, ReskinRowsTestTheClassAndTheFirstMatchAlone)
{
    // Each action notes its name here, so a second row applied to the same entity would show up as
    // an extra entry.
    std::vector<std::string> applied;
    const ReskinRow rows[] = {
        {ClassTest::Is, EntityClass::Platform, EntityType::StaticSpikesPlatform,
            [&](EntityId) { applied.push_back("spikes"); }},
        {ClassTest::IsNot, EntityClass::Platform, EntityType::Trampoline,
            [&](EntityId) { applied.push_back("trampoline"); }},
        {ClassTest::Any, 0, EntityType::Trampoline, [&](EntityId) { applied.push_back("any trampoline"); }},
    };
    struct Case {
        std::int32_t entityClass;
        std::int32_t type;
        const char* expected; // null when no row takes it
    } cases[] = {
        {EntityClass::Platform, EntityType::StaticSpikesPlatform, "spikes"},
        {EntityClass::Bonus, EntityType::StaticSpikesPlatform, nullptr},
        {EntityClass::Bonus, EntityType::Trampoline, "trampoline"},
        {EntityClass::Platform, EntityType::Trampoline, "any trampoline"},
        {EntityClass::Platform, EntityType::StaticPlatform, nullptr},
    };
    for (const Case& c : cases) {
        applied.clear();
        const EntityId entity = Entity::create();
        Entity::setIntegerProperty(entity, Key::Class, c.entityClass);
        Entity::setIntegerProperty(entity, Key::Type, c.type);
        EXPECT_EQ(applyReskinRows(entity, rows), c.expected != nullptr);
        EXPECT_EQ(applied, c.expected ? std::vector<std::string> {c.expected} : std::vector<std::string> {});
        Entity::destroy(entity);
    }
    // An entity without the properties reads as class 0 and type 0.
    const EntityId bare = Entity::create();
    EXPECT_EQ(kindOf(bare).entityClass, 0);
    EXPECT_EQ(kindOf(bare).type, 0);
    Entity::destroy(bare);
}

class ThemeStepsStageTest : public RecipeStageTest { };

TEST_F(ThemeStepsStageTest, BoosterSoundsFollowTheWorldsRowAndLeaveOtherEntitiesAlone)
{
    const EntityId hero = createPlayer();
    Globals::setPlayerEntityId(hero);
    const EntityId hat = createPropellerHat(hero, 1);
    const EntityId shield = createShield(hero);
    // Both boosters are woken before a name is read or replaced, so that a name set in awake()
    // could not overwrite the theme's afterwards.
    for (EntityId booster : {hat, shield}) {
        for (const ComponentId& component : Entity::getComponentSet(booster)) {
            component.resolve()->awake();
        }
    }
    auto* shieldComponent = Entity::getComponent<ShieldComponent>(shield);
    const std::string ownShieldSound = shieldComponent->getCollectAudioName();

    EXPECT_FALSE(applyThemedBoosterSounds(shield, "rainy")) << "the rainy world keeps the shield's sound";
    EXPECT_EQ(shieldComponent->getCollectAudioName(), ownShieldSound);
    EXPECT_TRUE(applyThemedBoosterSounds(shield, "aviator"));
    EXPECT_EQ(shieldComponent->getCollectAudioName(), "audio-ogg/powerup/shield_aviator_collect.ogg");
    EXPECT_TRUE(applyThemedBoosterSounds(hat, "stoneage"));
    // The hat takes its names as a list in a fixed order: collect, loop, off.
    EXPECT_EQ(Entity::getComponent<PropellerHatComponent>(hat)->getAudioNames(),
        (std::vector<std::string> {"audio-ogg/powerup/propellerhat_caveman_collect.ogg",
            "audio-ogg/powerup/propellerhat_caveman_loop.ogg",
            "audio-ogg/powerup/propellerhat_caveman_off.ogg"}));
    EXPECT_FALSE(applyThemedBoosterSounds(hat, "original")) << "a world without a row";
    EXPECT_FALSE(applyThemedBoosterSounds(hero, "aviator"));
    // The lookup minds the case: "aviator" has a row, "Aviator" finds none and gives null.
    EXPECT_EQ(themedBoosterSounds("Aviator"), nullptr);
}

TEST_F(ThemeStepsStageTest, AnOverlayFadesInOverItsLayersAndOutOffThemCallingBackOnceEachWay)
{
    eng::Node* layer = stage();
    eng::RefPtr<eng::Node> fog(eng::Node::create());
    eng::RefPtr<eng::Node> glow(eng::Node::create());
    eng::RefPtr<eng::Node> backdrop(eng::Node::create());
    int done = 0;
    {
        // The overlay has a scope of its own so that it is destroyed while its last fade is still
        // pending. The nodes are held by the pointers outside and can be examined afterwards.
        ThemeOverlay overlay;
        // The numbers are the z-order and the opacity the fade ends at: fog goes in at order 3 and
        // stops at 200, while glow leaves the second out and reaches 255.
        overlay.add(fog.get(), layer, 3, 200);
        overlay.add(glow.get(), layer, 4);
        overlay.add(backdrop.get(), layer, 0, 255, ThemeOverlay::AfterFadeOut::StayHidden);
        overlay.fadeIn(1.0f, [&] { ++done; });
        EXPECT_EQ(fog->getParent(), layer);
        EXPECT_EQ(fog->getLocalZOrder(), 3);
        EXPECT_EQ(fog->getOpacity(), 0);
        play(1.1f);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(fog->getOpacity(), 200);
        EXPECT_EQ(glow->getOpacity(), 255);

        // A fade out that a new fade in replaces midway never takes the nodes off.
        overlay.fadeOut(1.0f, [&] { done += 10; });
        play(0.5f);
        overlay.fadeIn(1.0f, [&] { ++done; });
        play(1.1f);
        // The count was 1 before the two calls, and the second fade in adds 1. Had the replaced
        // fade out still called back, it would be 12.
        EXPECT_EQ(done, 2);
        EXPECT_EQ(glow->getParent(), layer);

        overlay.fadeOut(1.0f, [&] { done += 10; });
        play(1.1f);
        EXPECT_EQ(done, 12);
        EXPECT_EQ(fog->getParent(), nullptr);
        EXPECT_EQ(glow->getParent(), nullptr);
        EXPECT_EQ(backdrop->getParent(), layer) << "it keeps its place in the layer";
        EXPECT_FALSE(backdrop->isVisible());

        // Gone while fading: the callback never runs.
        overlay.fadeIn(1.0f, [&] { done += 100; });
        // A hidden node is shown again and set to opacity 0 by fadeIn itself, before a frame is
        // played.
        EXPECT_TRUE(backdrop->isVisible());
        EXPECT_EQ(backdrop->getOpacity(), 0);
    }
    // Longer than the dropped fade, so a callback that outlived the overlay would have added its
    // 100 by now.
    play(1.1f);
    EXPECT_EQ(done, 12);
    EXPECT_EQ(fog->getParent(), nullptr);
}

TEST_F(ThemeStepsStageTest, WithoutAGameSceneTheBackgroundAndTheLayersAreLeftAlone)
{
    bool called = false;
    // With nobody to answer, the result is false and the callback does not run, so a caller that
    // waits for it has to look at the result.
    EXPECT_FALSE(transitBackground({}, 1.0f, [&] { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(fetchLayer(SceneLayerIndex::Background).get(), nullptr);
    EXPECT_EQ(fetchLayer(SceneLayerIndex::WorldFront, LayerQuery::AskScene).get(), nullptr);
}

TEST(ThemeStepsTest, GuardedCallbacksDoNothingOnceRevoked)
{
    int calls = 0;
    ThemeCallbacks callbacks;
    const auto callback = callbacks.guard([&] { ++calls; });
    callback();
    // Revoking reaches wrappers handed out earlier: the callback can still be called, but it no
    // longer gets through to the lambda.
    callbacks.revoke();
    callback();
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace kz2

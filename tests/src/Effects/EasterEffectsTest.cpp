/*
 * Checks how the Easter theme comes and goes with suit changes, which weapon the hero holds
 * meanwhile, and how often its leafy platforms turn up. Suit keys go through an EffectsSystem, and
 * the fixture keeps a raw pointer to the theme to read its state and ask it for objects. Its own
 * key works as a switch: it enters from idle, leaves when active, and returns when already
 * leaving. The platform tests seed the shared random engine, so the number and order of draws
 * matter to them.
 */
#include "Effects/EasterEffects.h"

#include "Base/Random.h"
#include "Components/Platforms/BunnyLeavesPlatform.h"
#include "Components/Player/ParabolaShoot.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Effects/EffectsSystem.h"
#include "Factory/HeroRecipes.h"
#include "Utils/Hash.h"

#include "../Factory/RecipeFixture.h"
#include "ThemeFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kz2 {
namespace {

// The pointer to the theme is set by the first switch to its own key, so no test may read the
// state before that.
class EasterTest : public test::ThemeStageTest<> {
protected:
    void TearDown() override
    {
        // The theme is destroyed while the hero and the stage it works on still exist.
        themes.reset();
        ThemeStageTest::TearDown();
    }
    void switchTo(const std::string& theme)
    {
        MsgTranstionSuit message = test::suitChange(theme);
        themes->handleMessage(message);
        // Another world's key leaves the pointer alone, so the theme can still be watched while it
        // leaves and when it is idle.
        if (theme == EasterEffects::ThemeKey) {
            held = static_cast<EasterEffects*>(themes->getActiveEffect());
        }
    }
    ThemeState state() const { return held->state(); }
    // The count matters as much as the egg thrower: a second shooter left beside it would fail the
    // check.
    bool throwsEggs() const
    {
        return Entity::getComponent<ParabolaShootComponent>(hero) != nullptr
            && Entity::getComponents(hero, PlayerShootComponent::TypeId).size() == 1;
    }
    // An egg thrower must be gone and a shooter must remain, so a hero left with no weapon fails
    // too.
    bool shootsSeeds() const
    {
        return Entity::getComponent<ParabolaShootComponent>(hero) == nullptr
            && Entity::getComponent<PlayerShootComponent>(hero) != nullptr;
    }

    EasterEffects* held = nullptr;
    std::unique_ptr<EffectsSystem> themes = std::make_unique<EffectsSystem>();
};

TEST_F(EasterTest, ItComesInThrowingEggsAndItsOwnKeyAgainOrAnotherWorldsSendsItAway)
{
    switchTo(EasterEffects::ThemeKey);
    EXPECT_EQ(state(), ThemeState::Entering);
    EXPECT_TRUE(throwsEggs());
    play(1.1f);
    EXPECT_EQ(state(), ThemeState::Active);

    switchTo(EasterEffects::ThemeKey);
    EXPECT_EQ(state(), ThemeState::Leaving) << "its own key again leaves";
    EXPECT_TRUE(shootsSeeds());
    play(1.1f);
    EXPECT_EQ(state(), ThemeState::Idle);
    switchTo(EasterEffects::ThemeKey);
    EXPECT_EQ(state(), ThemeState::Entering) << "and once more comes back";
    EXPECT_TRUE(throwsEggs());
    play(1.1f);

    switchTo("original");
    EXPECT_EQ(state(), ThemeState::Leaving);
    EXPECT_TRUE(shootsSeeds());
    play(1.1f);
    EXPECT_EQ(state(), ThemeState::Idle);
    // Sent to a theme that is already idle, to show that the hero's weapon is not touched a second
    // time.
    switchTo("original");
    EXPECT_TRUE(shootsSeeds()) << "an idle theme has nothing to hand back";
}

TEST_F(EasterTest, AChangeWhileItComesInAndItsOwnKeyWhileItLeavesAreBothHonoured)
{
    switchTo(EasterEffects::ThemeKey);
    play(0.3f);
    switchTo("original");
    EXPECT_EQ(state(), ThemeState::Leaving) << "a change within the first second sends it away";
    EXPECT_TRUE(shootsSeeds());
    play(1.1f);
    EXPECT_EQ(state(), ThemeState::Idle) << "the background's change does not bring it back";

    switchTo(EasterEffects::ThemeKey);
    play(1.1f);
    switchTo("original");
    play(0.5f);
    switchTo(EasterEffects::ThemeKey);
    EXPECT_EQ(state(), ThemeState::Entering) << "its own key while it leaves brings it back";
    EXPECT_TRUE(throwsEggs());
    // Now 1.1 seconds have passed since the leaving began but only 0.6 since the return, so a wait
    // left over from the leaving would show here as idle.
    play(0.6f);
    EXPECT_EQ(state(), ThemeState::Entering) << "the leaving's wait no longer turns it off";
    play(0.6f);
    EXPECT_EQ(state(), ThemeState::Active);
}

TEST_F(EasterTest, AboutFourInTenPlatformsComeUnderLeavesAndAThirdOfThoseHideAnEgg)
{
    switchTo(EasterEffects::ThemeKey);
    // Seeded after the switch, so draws made while entering do not shift the sequence.
    eng::seedRandomEngine(7);
    constexpr int Requests = 1000;
    int leaves = 0;
    int eggs = 0;
    for (int i = 0; i < Requests; ++i) {
        // Odd requests ask for moving platforms and even ones for static, 500 of each.
        const bool moving = i % 2 == 1;
        const EntityId made = held->createObject(sdbm(moving ? "moving" : "static"));
        // An invalid id means no leaves this time; it is one of the expected outcomes.
        if (!Entity::isValid(made)) {
            continue;
        }
        ++leaves;
        EXPECT_EQ(Entity::getIntegerProperty(made, Key::Type),
            moving ? EntityType::BunnyLeavesMovingPlatform : EntityType::BunnyLeavesPlatform);
        const auto* behaviour = Entity::getComponent<BunnyLeavesPlatformBehaviorComponent>(made);
        ASSERT_NE(behaviour, nullptr);
        eggs += behaviour->eggType() != BunnyEggType::None ? 1 : 0;
        Entity::destroy(made);
    }
    // 45 of 101 first draws, then 35 of 101 second draws; the bounds lie three deviations out.
    EXPECT_NEAR(leaves, Requests * 45 / 101.0, 48);
    // Measured against the leaves really counted, so the spread of the first draw does not add to
    // this one: 446 leaves would give about 155 eggs, 30 either way.
    EXPECT_NEAR(eggs, leaves * 35 / 101.0, 30);
}

TEST_F(EasterTest, AnyOtherNameIsLeftToTheRegistryButStillTakesItsDraws)
{
    switchTo(EasterEffects::ThemeKey);
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        eng::seedRandomEngine(seed);
        // Replays the theme's own draws: one for the leaves and, only if that is low enough, a
        // second for the egg.
        if (eng::randomInt(0, 100) <= EasterEffects::LeavesAtMost) {
            eng::randomInt(0, 100);
        }
        const int next = eng::randomInt(0, 100);

        // The same seed again, so the theme now starts from the state the replay started from.
        eng::seedRandomEngine(seed);
        EXPECT_FALSE(Entity::isValid(held->createObject(sdbm("broken"))));
        // Equal only if the refused name used up as many draws as the replay, one or two depending
        // on the seed.
        EXPECT_EQ(eng::randomInt(0, 100), next) << "seed " << seed;
    }
}

} // namespace
} // namespace kz2

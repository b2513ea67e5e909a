/*
 * Checks platforms that blow up near the hero, in two kinds. The plain kind is armed by a rising
 * hero close enough to it, then counts down and reddens until the hero would arrive. The timed
 * kind goes off on nearness alone, and its colour then runs through a fuse of actions. The pure
 * helper functions are tested first; the fixture then puts a hero into Globals, where the
 * platforms find it, and drives them with performBehavior one frame at a time.
 */
#include "Components/Platforms/ExplodingPlatform.h"

#include "Components/Player/JumpModel.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"

#include "../ObjectsFixture.h"

namespace kz2 {
namespace {

using testing::ObjectsTest;

constexpr float Gravity = 0.6f; // points a frame a frame
constexpr eng::Color3B Start {229, 172, 32};
constexpr eng::Color3B End {191, 54, 22};

TEST(CountdownTint, RunsFromTheStartToTheEndColourAndStopsThere)
{
    EXPECT_EQ(countdownTint(Start, End, 1), Start);
    // The last argument is the share of the countdown still left. At one half each channel is the
    // mean of both colours: (229 + 191) / 2 = 210, (172 + 54) / 2 = 113 and (32 + 22) / 2 = 27.
    EXPECT_EQ(countdownTint(Start, End, 0.5f), (eng::Color3B {210, 113, 27}));
    EXPECT_EQ(countdownTint(Start, End, 0), End);
    // The last frame may take the count past 0, or a slow first one past the whole count.
    EXPECT_EQ(countdownTint(Start, End, -0.4f), End);
    EXPECT_EQ(countdownTint(Start, End, 1.3f), Start);
}

TEST(HeroArmsPlatform, OnlyARisingHeroCloseBelowArmsIt)
{
    const eng::Vec2 hero {300, 400};
    struct Case {
        eng::Vec2 platform;
        float speed;
        bool arms;
    };
    // The hero is at (300, 400), so a platform 240 points higher still arms and one at 241 does
    // not, while 200 points sideways is too far. The platform at y 200 lies beneath the hero and
    // arms too. A speed of exactly 0 doesn't count as rising.
    const Case cases[] = {
        {{450, 640}, 10, true},
        {{450, 641}, 10, false},
        {{500, 500}, 10, false},
        {{300, 200}, 10, true},
        {{300, 500}, 0, false},
        {{300, 500}, -5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(heroArmsPlatform(hero, c.platform, c.speed), c.arms) << c.platform.x << " " << c.platform.y;
    }
    // The timed kind takes no speed. 249 points across and 439 up are inside its range; 440 up or
    // 250 across are already outside.
    EXPECT_TRUE(heroSetsOffTimedPlatform(hero, {549, 839}));
    EXPECT_FALSE(heroSetsOffTimedPlatform(hero, {300, 840}));
    EXPECT_FALSE(heroSetsOffTimedPlatform(hero, {550, 500}));
}

class ExplodingPlatformTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        keepReports(); // the explosion's scene is the content's; these tests stop short of it
        // Gravity is a global that outlives the test, so TearDown sets it back to 0.
        Globals::GravityOffset = Gravity;
        addFrames({"platforms/exploding/white-platform.png"}, {120, 36});
        hero = makeEntity({300, 400}, EntityClass::Player, EntityType::Player);
        Globals::setPlayerEntityId(hero);
        addToScene(hero);
    }
    void TearDown() override
    {
        Globals::GravityOffset = 0;
        ObjectsTest::TearDown();
    }
    template<class Exploding> EntityId platformAt(eng::Vec2 at)
    {
        const EntityId platform = makeEntity(at, EntityClass::Platform, EntityType::ExplodingPlatform);
        createComponent<SpriteComponent>(platform)->loadWithSpriteFrameForTheme(
            "platforms/exploding/white-platform.png");
        nodeOf(platform)->setPosition(at);
        createComponent<Exploding>(platform);
        stage()->addChild(nodeOf(platform));
        addToScene(platform);
        return platform;
    }
    // Returns the frame, counted from 1, at which `platform` is first seen exploded, or -1 if that
    // takes more than `most` frames. Each frame updates every instance of the component type, not
    // just this platform's. The countdown lives in the component, so a second call carries on
    // where the first one stopped.
    template<class Exploding> int framesUntilExploded(EntityId platform, int most)
    {
        for (int frame = 1; frame <= most; ++frame) {
            for (auto& exploding : ComponentAllocator<Exploding>::getInstances()) {
                exploding.performBehavior();
            }
            if (Entity::getComponent<Exploding>(platform)->state()
                == ExplodingPlatformComponent::State::Exploded) {
                return frame;
            }
        }
        return -1;
    }
    static eng::Color3B color(EntityId platform)
    {
        return Entity::getComponent<SpriteComponent>(platform)->getSprite()->getColor();
    }

    EntityId hero;
};

TEST_F(ExplodingPlatformTest, AnArmedPlatformExplodesWhenTheRisingHeroWouldArrive)
{
    const EntityId platform = platformAt<ExplodingPlatformComponent>({320, 500});
    Entity::setFloatProperty(hero, Key::JumpOffset, -4);
    EXPECT_EQ(framesUntilExploded<ExplodingPlatformComponent>(platform, 5), -1);

    Entity::setFloatProperty(hero, Key::JumpOffset, 18);
    // The hero stands at y 400 but enters the calculation as 340, 60 points lower.
    const int arrival = framesToReachTarget(500, 18, 340);
    ASSERT_GT(arrival, 2);
    // The arming frame, then one frame for each reference frame of the hero's way, reddening.
    EXPECT_EQ(framesUntilExploded<ExplodingPlatformComponent>(platform, arrival), -1);
    // Of the `arrival` frames just run, the first only armed the platform and arrival - 1 counted
    // down, so one frame is left and the tint stands at 1 / arrival. The next frame explodes it.
    EXPECT_EQ(color(platform), countdownTint(Start, End, 1.0f / static_cast<float>(arrival)));
    EXPECT_EQ(framesUntilExploded<ExplodingPlatformComponent>(platform, 1), 1);
}

TEST_F(ExplodingPlatformTest, AtHalfTheFrameRateTheCountdownTakesHalfTheUpdates)
{
    setFrame(2);
    const EntityId platform = platformAt<ExplodingPlatformComponent>({320, 500});
    Entity::setFloatProperty(hero, Key::JumpOffset, 18);
    const int arrival = framesToReachTarget(500, 18, 340);
    // Each update now takes two reference frames off the count, so the division rounds up, and one
    // more update does the arming. An arrival of 7 would need 4 + 1 = 5 updates.
    EXPECT_EQ(framesUntilExploded<ExplodingPlatformComponent>(platform, 200), (arrival + 1) / 2 + 1);
}

TEST_F(ExplodingPlatformTest, ATimedPlatformGoesOffWhateverTheHeroDoesAndBlowsAfterItsFuse)
{
    // This platform is 600 points above the hero and must stay waiting; the other, at 400 points,
    // is in range although the hero is falling.
    const EntityId far = platformAt<TimerExplodingPlatformComponent>({300, 1000});
    const EntityId near = platformAt<TimerExplodingPlatformComponent>({300, 800});
    Entity::setFloatProperty(hero, Key::JumpOffset, -10);
    EXPECT_EQ(framesUntilExploded<TimerExplodingPlatformComponent>(near, 1), 1);
    EXPECT_EQ(Entity::getComponent<TimerExplodingPlatformComponent>(far)->state(),
        ExplodingPlatformComponent::State::Waiting);
    // The state already reads Exploded after the first frame; the colour change runs afterwards as
    // actions. It is under way at 0.75 s and has reached the end colour by 1.51 s.
    stepActions(0.75f);
    EXPECT_NE(color(near), Start);
    stepActions(0.76f);
    EXPECT_EQ(color(near), End);
}

} // namespace
} // namespace kz2

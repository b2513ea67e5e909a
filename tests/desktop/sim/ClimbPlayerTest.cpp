#include "JumpModel.h"
#include "Players.h"
#include "ShotAim.h"

#include "Components/Player/BasketballThrow.h"
#include "Components/Player/ProjectileBehaviorComponents.h"

#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Render/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kz2::sim {
namespace {

constexpr JumpSense Sense {}; // 0.6 points a frame squared, touching 90 points above a platform

// A hero that has just left the platform with id 1 at the bottom of the screen.
WorldView bounceOffFloor(float heroX)
{
    WorldView world;
    world.inRun = world.hasHero = true;
    world.hero = {heroX, Sense.contactOffset + 20.0f};
    world.heroVelocity = {0.0f, 20.0f};
    world.platforms.push_back({{heroX, 0.0f}, EntityType::StaticPlatform, 1});
    return world;
}

std::uint64_t chosen(const WorldView& world, const std::set<std::uint64_t>& spent = {},
    const std::optional<Landing>& current = std::nullopt)
{
    const std::optional<Landing> landing = chooseLanding(world, Sense, spent, current);
    return landing ? landing->thing : 0;
}

// The climber saw each platform, monster and hoop at its lower left corner: it aimed at the left end
// of every platform and threw at the corners of monsters, whose middles the throws then missed.
TEST(SimClimb, SeesASpriteWhereItShowsInItsScrolledLayer)
{
    eng::RefPtr<eng::Node> layer = eng::Node::create();
    layer->setPosition({0.0f, -500.0f}); // the world scrolled by the climb
    eng::Sprite* platform = eng::Sprite::create();
    platform->setContentSize({124.0f, 36.0f});
    platform->setPosition({380.0f, 751.0f});
    layer->addChild(platform);
    const eng::Vec2 seen = screenPlace(*platform);
    EXPECT_FLOAT_EQ(seen.x, 380.0f);
    EXPECT_FLOAT_EQ(seen.y, 251.0f);
}

TEST(SimClimb, TakesTheHighestStepInReachAndNothingBeyondTheJump)
{
    WorldView world = bounceOffFloor(320.0f);
    world.platforms.push_back({{200.0f, 150.0f}, EntityType::StaticPlatform, 2});
    world.platforms.push_back({{450.0f, 280.0f}, EntityType::MovingPlatform, 3});
    world.platforms.push_back({{320.0f, 300.0f}, EntityType::BrokenPlatform, 4}); // no step
    world.platforms.push_back({{320.0f, 420.0f}, EntityType::StaticPlatform, 5}); // above the apex
    // Under the apex of a smooth curve, over that of the game's frame steps: the hero never gets there.
    world.platforms.push_back({{320.0f, 345.0f}, EntityType::StaticPlatform, 6});
    EXPECT_EQ(chosen(world), 3u);

    // Coming down, a step is in reach only as far as the hero can steer before it lands.
    WorldView falling = world;
    falling.hero = {100.0f, 300.0f};
    falling.heroVelocity = {0.0f, -10.0f};
    falling.platforms = {
        {{100.0f, 150.0f}, EntityType::StaticPlatform, 2}, {{320.0f, 180.0f}, EntityType::StaticPlatform, 3}};
    EXPECT_EQ(chosen(falling), 2u);
}

TEST(SimClimb, TakesAFreshBoosterAndLeavesAUsedOne)
{
    // The only step up is out of a normal jump's reach; a spring stands beside the hero.
    WorldView world = bounceOffFloor(400.0f);
    world.platforms.push_back({{200.0f, 400.0f}, EntityType::StaticPlatform, 2});
    world.boosters.push_back({{440.0f, 27.0f}, EntityType::Spring, 10});
    const std::optional<Landing> landing = chooseLanding(world, Sense, {}, std::nullopt);
    ASSERT_TRUE(landing);
    EXPECT_EQ(landing->thing, 10u);
    EXPECT_FLOAT_EQ(landing->aim.x, 440.0f) << "lands on the spring, not beside it";
    EXPECT_EQ(chosen(world, {10}), 1u) << "a used spring is just its platform";
}

TEST(SimClimb, TakesAFreshBoostUpPlatformAndFallsPastAUsedOne)
{
    WorldView world = bounceOffFloor(320.0f);
    world.platforms.push_back({{200.0f, 150.0f}, EntityType::StaticPlatform, 2});
    world.platforms.push_back({{440.0f, 250.0f}, EntityType::StaticBoostUpPlatform, 7});
    EXPECT_EQ(chosen(world), 7u);
    EXPECT_EQ(chosen(world, {7}), 2u) << "a used boost-up platform lets the hero through";
}

TEST(SimClimb, TakesATeleporterPadOverAHigherStepAndLeavesAUsedOne)
{
    WorldView world = bounceOffFloor(320.0f);
    world.platforms.push_back({{200.0f, 280.0f}, EntityType::StaticPlatform, 2});
    world.platforms.push_back({{440.0f, 120.0f}, EntityType::TeleporterPlatform, 8});
    EXPECT_EQ(chosen(world), 8u);
    EXPECT_EQ(chosen(world, {8}), 2u) << "a pad fires once";
}

// Bounced once on a platform that gives way under the hero (a cheese or fading one), the climber aims
// at the step beside it the next time down; it came back to the same place and fell through.
TEST(SimClimb, AfterBouncingOnAPlatformThatGivesWayAimsElsewhere)
{
    const auto player = makePlayer(PlayerKind::Climb, 1);
    WorldView world;
    world.inRun = world.hasHero = true;
    world.hero = {320.0f, Sense.contactOffset + 30.0f};
    world.heroVelocity = {0.0f, -5.0f};
    world.platforms.push_back({{320.0f, 0.0f}, EntityType::DisappearingPlatform, 1});
    world.platforms.push_back({{480.0f, 0.0f}, EntityType::StaticPlatform, 2});
    float stick = 0.0f;
    bool bounced = false;
    for (world.frame = 1; world.frame < 120 && stick <= 0.0f; ++world.frame) {
        SimInput input;
        player->act(world, input);
        for (const auto& [axis, value] : input.sticks()) {
            stick = value;
        }
        world.hero.y += world.heroVelocity.y;
        world.heroVelocity.y -= Sense.gravity;
        if (world.hero.y < Sense.contactOffset && !bounced) {
            world.hero.y = Sense.contactOffset;
            world.heroVelocity.y = 20.0f;
            bounced = true;
        }
    }
    EXPECT_TRUE(bounced);
    EXPECT_GT(stick, 0.0f) << "steers for the step at 480";
}

TEST(SimClimb, AimsAtThePartOfAPlatformThatIsOnTheScreen)
{
    WorldView world = bounceOffFloor(100.0f);
    world.platforms.push_back({{-20.0f, 200.0f}, EntityType::StaticPlatform, 2}); // hangs past the left side
    const std::optional<Landing> landing = chooseLanding(world, Sense, {}, std::nullopt);
    ASSERT_TRUE(landing);
    EXPECT_EQ(landing->thing, 2u);
    EXPECT_GT(landing->aim.x, 0.0f);
    EXPECT_LT(landing->aim.x, -20.0f + 60.0f);
}

TEST(SimClimb, KeepsItsWayClearOfMonsters)
{
    WorldView world = bounceOffFloor(320.0f);
    world.platforms.push_back({{160.0f, 150.0f}, EntityType::StaticPlatform, 2});
    world.platforms.push_back({{480.0f, 250.0f}, EntityType::StaticPlatform, 3});
    world.monsters.push_back({{460.0f, 300.0f}, EntityType::ClassicBlueMonster, 20});
    EXPECT_EQ(chosen(world), 2u);
    world.monsters.clear();
    EXPECT_EQ(chosen(world), 3u);
}

// A flier hovering beside the only step up, which the court's ball passes through: the climber kept
// to the safe bounce below it for minutes.
TEST(SimClimb, AfterBouncingInPlaceForAWhilePassesTheMonsterBesideTheStep)
{
    WorldView world = bounceOffFloor(160.0f);
    world.platforms.push_back({{240.0f, 265.0f}, EntityType::StaticPlatform, 2});
    world.monsters.push_back({{300.0f, 410.0f}, EntityType::ClassicFlyingCyclopMonster, 20});
    world.throwsBalls = true;
    const std::unique_ptr<Player> climber = makePlayer(PlayerKind::Climb, 1);
    std::vector<int> bouncesSteeredRight;
    for (int bounce = 1; bounce <= 4; ++bounce) {
        for (const float vy : {-20.0f, 20.0f}) { // down onto the floor, then up off it, with no scroll
            world.heroVelocity.y = vy;
            world.hero.y = Sense.contactOffset + (vy < 0.0f ? 2.0f : 22.0f);
            ++world.frame;
            SimInput input;
            climber->act(world, input);
            for (const auto& [axis, value] : input.sticks()) {
                if (axis == eng::ControllerKey::JoystickLeftX && value > 0.0f) {
                    bouncesSteeredRight.push_back(bounce);
                }
            }
        }
    }
    EXPECT_EQ(bouncesSteeredRight, std::vector<int> {4}) << "three bounces in place, then the step";
}

TEST(SimClimb, HoldsItsAimUntilAClearlyBetterLandingComes)
{
    WorldView world = bounceOffFloor(320.0f);
    world.platforms.push_back({{200.0f, 200.0f}, EntityType::StaticPlatform, 2});
    world.platforms.push_back({{440.0f, 220.0f}, EntityType::StaticPlatform, 3});
    const Landing current {2, {200.0f, 200.0f + Sense.contactOffset}, 200.0f + Sense.contactOffset};
    EXPECT_EQ(chosen(world, {}, current), 2u) << "20 points higher is not worth turning for";
    world.platforms[2].position.y = 290.0f;
    EXPECT_EQ(chosen(world, {}, current), 3u);
}

TEST(SimClimb, ComingDownItKeepsAStepThatIsStillUnderItsFeet)
{
    // The apex just cleared the step: a few points above it and falling, the hero lands on it.
    WorldView world;
    world.inRun = world.hasHero = true;
    world.platforms = {
        {{300.0f, 356.0f}, EntityType::StaticPlatform, 2}, {{100.0f, 0.0f}, EntityType::StaticPlatform, 3}};
    world.hero = {304.0f, 356.0f + Sense.contactOffset + 4.0f};
    world.heroVelocity = {0.0f, -1.6f};
    EXPECT_EQ(chosen(world), 2u);
    world.hero.y -= 6.0f; // now under its top: passed
    EXPECT_EQ(chosen(world), 3u);
}

TEST(SimClimb, AimsWhereASlidingStepWillBeWhenTheHeroComesDown)
{
    WorldView world = bounceOffFloor(320.0f);
    world.platforms.push_back({{200.0f, 250.0f}, EntityType::MovingPlatform, 2});
    world.platforms.push_back({{500.0f, 250.0f}, EntityType::MovingPlatform, 3});
    const std::map<std::uint64_t, eng::Vec2> moved {{2, {3.0f, 0.0f}}, {3, {4.0f, 0.0f}}};
    const WorldView led = ledView(world, Sense, moved);
    // 20 points a frame up, 0.6 down: 250 + 90 - 110 = 230 points above the hero, on the way down.
    const float frames = (20.0f + std::sqrt(20.0f * 20.0f - 2.0f * 0.6f * 230.0f)) / 0.6f;
    EXPECT_NEAR(led.platforms[1].position.x, 200.0f + 3.0f * frames, 0.5f);
    EXPECT_FLOAT_EQ(led.platforms[1].position.y, 250.0f);
    EXPECT_FLOAT_EQ(led.platforms[0].position.x, 320.0f) << "a step that does not move stays";
    EXPECT_FLOAT_EQ(led.platforms[2].position.x, 640.0f)
        << "a sliding step turns at the side, so no lead past it";
    // A step that rises is met sooner, where it will have risen to.
    const WorldView rising = ledView(world, Sense, {{2, {0.0f, 2.0f}}});
    EXPECT_GT(rising.platforms[1].position.y, 250.0f + 2.0f * frames * 0.5f);
    EXPECT_LT(rising.platforms[1].position.y, 250.0f + 2.0f * frames);
}

TEST(SimClimb, StepsOffAStepThatItCannotClimbFromAfterAWhile)
{
    // Bouncing in place under a step out of any jump's reach, as a run can leave the hero.
    const auto player = makePlayer(PlayerKind::Climb, 1);
    WorldView world = bounceOffFloor(320.0f);
    world.frame = 1;
    world.platforms.push_back({{320.0f, 600.0f}, EntityType::StaticPlatform, 2});
    int bounces = 0;
    float stick = 0.0f;
    for (; bounces < 12 && stick == 0.0f; ++world.frame) {
        SimInput input;
        player->act(world, input);
        for (const auto& [axis, value] : input.sticks()) {
            stick = value;
        }
        world.hero.y += world.heroVelocity.y;
        world.heroVelocity.y -= Sense.gravity;
        if (world.hero.y < Sense.contactOffset) {
            world.hero.y = Sense.contactOffset;
            world.heroVelocity.y = 20.0f;
            ++bounces;
        }
    }
    EXPECT_NE(stick, 0.0f) << "bounced in place " << bounces << " times";
    EXPECT_GE(bounces, 8) << "a few bounces in place are a wait, not a stall";
}

TEST(SimClimb, AimsShotsThroughTheTouchAngle)
{
    const eng::Vec2 hero {100.0f, 300.0f};
    EXPECT_FLOAT_EQ(*touchToShoot(hero, {100.0f, 600.0f}), 320.0f) << "straight up from anywhere";
    const float right = std::tan(30.0f / 57.2957795f) * 300.0f;
    EXPECT_NEAR(*touchToShoot(hero, {100.0f + right, 600.0f}), 320.0f + 30.0f / 0.11875f, 0.1f);
    EXPECT_NEAR(*touchToShoot(hero, {100.0f - right, 600.0f}), 320.0f - 30.0f / 0.11875f, 0.1f);
    EXPECT_FALSE(touchToShoot(hero, {400.0f, 500.0f})) << "wider than a shot turns";
    EXPECT_FALSE(touchToShoot(hero, {100.0f, 200.0f})) << "below the hero";
}

// Where the game's own throw for a touch goes: the ball's height at `x`.
float thrownHeightAt(eng::Vec2 hero, float heroVelocityY, float touchX, float x)
{
    const float climb = heroVelocityY * 60.0f / 32.0f;
    const BasketballThrow thrown = basketballThrow(climb, touchX - hero.x, (touchX - 320.0f) * 0.11875f);
    const eng::Vec2 spawn {
        hero.x + 90.0f * std::cos(thrown.direction), hero.y + 70.0f * std::sin(thrown.direction)};
    const float t = (x - spawn.x) / thrown.velocity.x;
    return spawn.y + thrown.velocity.y * t - 0.5f * 2.5f * t * t;
}

TEST(SimClimb, ThrowsTheCourtBallSoThatItFallsOntoTheTarget)
{
    const eng::Vec2 hero {300.0f, 200.0f};
    for (const float heroVelocityY : {0.0f, 18.0f}) {
        for (const eng::Vec2 target : {eng::Vec2 {420.0f, 500.0f}, eng::Vec2 {160.0f, 700.0f}}) {
            const std::optional<float> touch = touchToThrow(hero, heroVelocityY, target);
            ASSERT_TRUE(touch) << target.x;
            EXPECT_NEAR(thrownHeightAt(hero, heroVelocityY, *touch, target.x), target.y, 12.0f)
                << target.x << " rising " << heroVelocityY;
            EXPECT_LT(std::fabs(*touch - 320.0f), std::fabs(*touchToShoot(hero, target) - 320.0f))
                << "it leans less than a straight shot: the ball falls as it goes";
        }
    }
    EXPECT_FALSE(touchToThrow(hero, 0.0f, {640.0f, 260.0f})) << "wider than a throw turns";
    EXPECT_FALSE(touchToThrow(hero, 0.0f, {300.0f, 900.0f})) << "higher than the ball rises";
}

// Where the game's own throw step takes a lobbed shot from the touch until it climbs to `y`: its x.
float lobbedXAt(eng::Vec2 hero, float rise, float touchX, float y)
{
    eng::Vec2 at {hero.x, hero.y + 20.0f};
    const float across = (touchX - 320.0f) * 0.0625f * 0.25f;
    float up = rise;
    for (int frame = 0; frame < 200 && at.y < y && up > 0.0f; ++frame) {
        const ThrowStep step
            = integrateThrow(at, across, up, AppliedGravityProjectileBehaviorComponent::DefaultGravity, 1.0f);
        at = step.position;
        up = step.velocityY;
    }
    return at.y >= y ? at.x : -1.0f;
}

// The same after the throw's apex, when it falls to `y`.
float lobbedXOnTheWayDownAt(eng::Vec2 hero, float rise, float touchX, float y)
{
    eng::Vec2 at {hero.x, hero.y + 20.0f};
    const float across = (touchX - 320.0f) * 0.0625f * 0.25f;
    float up = rise;
    for (int frame = 0; frame < 400 && (up > 0.0f || at.y > y); ++frame) {
        const ThrowStep step
            = integrateThrow(at, across, up, AppliedGravityProjectileBehaviorComponent::DefaultGravity, 1.0f);
        at = step.position;
        up = step.velocityY;
    }
    return at.x;
}

TEST(SimClimb, LobsTheThrownShotThroughTheTargetOnItsWayUpOrDown)
{
    const eng::Vec2 hero {300.0f, 200.0f};
    for (const float rise : {11.5f, 14.0f}) {
        for (const eng::Vec2 target :
            {eng::Vec2 {380.0f, 500.0f}, eng::Vec2 {160.0f, 700.0f}, eng::Vec2 {300.0f, 400.0f}}) {
            const std::optional<float> touch = touchToLob(hero, rise, target, 640.0f);
            ASSERT_TRUE(touch) << target.x << " rising " << rise;
            EXPECT_NEAR(lobbedXAt(hero, rise, *touch, target.y), target.x, 12.0f)
                << target.x << " rising " << rise;
        }
    }
    EXPECT_FALSE(touchToLob(hero, 11.5f, {300.0f, 1200.0f}, 640.0f)) << "higher than the throw rises";
    EXPECT_FALSE(touchToLob(hero, 11.5f, {640.0f, 260.0f}, 640.0f)) << "wider than a touch on the screen";
    // Below where it leaves, it comes down onto the target after its apex.
    const std::optional<float> down = touchToLob(hero, 11.5f, {460.0f, 150.0f}, 640.0f);
    ASSERT_TRUE(down);
    EXPECT_NEAR(lobbedXOnTheWayDownAt(hero, 11.5f, *down, 150.0f), 460.0f, 12.0f);
}

// The ball bounces off platforms: the climber threw at a flier beside its way through the platform
// below it, again and again, and bounced under that platform for minutes.
TEST(SimClimb, ThrowsAtAMonsterOnlyWhenNoPlatformStandsInTheBallsWay)
{
    WorldView world = bounceOffFloor(260.0f);
    world.throwsBalls = true;
    const eng::Vec2 flier {470.0f, 400.0f};
    world.monsters.push_back({flier, EntityType::ClassicFlyingAngryRedMonster, 20});
    const float touch = *touchToThrow(world.hero, world.heroVelocity.y, flier);
    const BallArc arc = ballArc(world.hero, world.heroVelocity.y, touch);
    const float halfway = (flier.x - arc.spawn.x) * 0.5f / arc.velocity.x;
    const eng::Vec2 onTheArc {arc.spawn.x + arc.velocity.x * halfway,
        arc.spawn.y + arc.velocity.y * halfway - 0.5f * 2.5f * halfway * halfway};
    const auto touchesAsked = [](const WorldView& seen) {
        const std::unique_ptr<Player> climber = makePlayer(PlayerKind::Climb, 1);
        SimInput input;
        climber->act(seen, input);
        return input.taps();
    };
    for (const float below : {0.0f, 30.0f, -20.0f}) {
        world.platforms.resize(1);
        world.platforms.push_back({{onTheArc.x, onTheArc.y - below}, EntityType::StaticPlatform, 2});
        EXPECT_TRUE(touchesAsked(world).empty()) << "a platform " << below << " points under the arc";
    }
    world.platforms.back().position.x = onTheArc.x - 160.0f;
    const std::vector<eng::Vec2> taps = touchesAsked(world);
    ASSERT_EQ(taps.size(), 1u) << "the platform stands aside";
    EXPECT_FLOAT_EQ(taps.front().x, touch);
}

TEST(SimClimb, ThrowsOnceAtTheNearestHoopInReachAbove)
{
    WorldView world = bounceOffFloor(320.0f);
    const float heroY = world.hero.y;
    world.hoops = {{{320.0f, heroY + 700.0f}, EntityType::BasketballRimAndNet, 7},
        {{380.0f, heroY + 300.0f}, EntityType::BasketballRimAndNet, 8},
        {{320.0f, heroY + 450.0f}, EntityType::BasketballRimAndNet, 9},
        {{320.0f, heroY + 60.0f}, EntityType::BasketballRimAndNet, 10}};
    const std::optional<HoopThrow> first = throwAtHoop(world, {});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->hoop, 8u) << "the nearest above, past the one too close over the head";
    EXPECT_FLOAT_EQ(first->touchX, *touchToShoot(world.hero, world.hoops[1].position));
    EXPECT_GT(first->touchX, 320.0f) << "leaning toward it";
    EXPECT_EQ(throwAtHoop(world, {8})->hoop, 9u) << "one throw a hoop";
    EXPECT_FALSE(throwAtHoop(world, {8, 9})) << "the highest is out of reach";
    world.hoops[1].position.x = 620.0f;
    EXPECT_EQ(throwAtHoop(world, {})->hoop, 9u) << "one wider than a throw turns is left";
}

// The first button that the player presses on a menu that shows `shownWorld`.
std::optional<eng::ControllerKey> firstPressOnMenu(Player& player, const std::string& shownWorld)
{
    constexpr std::int64_t LongestWait = 10 * MenuLookFrames;
    WorldView menu;
    menu.interactive = true;
    menu.sceneMode = static_cast<std::int32_t>(GameSceneMode::GameOver);
    menu.shownWorld = shownWorld;
    for (menu.frame = 0; menu.frame < LongestWait; ++menu.frame) {
        SimInput input;
        player.act(menu, input);
        if (!input.presses().empty()) {
            return input.presses().front();
        }
    }
    return std::nullopt;
}

TEST(SimClimb, StepsTheCarouselBackToItsWorldBeforeAskingForARun)
{
    using Key = eng::ControllerKey;
    // An unlock turns the carousel to the world that opened; a player asked for a world keeps to it.
    const struct {
        PlayerKind player;
        const char* kept;
        const char* shown;
        Key pressed;
    } cases[] {
        {PlayerKind::Climb, "original", "headphones", Key::DpadLeft},
        {PlayerKind::Climb, "original", "original", Key::ButtonStart},
        {PlayerKind::Climb, "", "headphones", Key::ButtonStart},
        {PlayerKind::Idle, "rainy", "pilot", Key::DpadLeft},
    };
    for (const auto& each : cases) {
        const auto player = makePlayer(each.player, 1, each.kept);
        EXPECT_EQ(firstPressOnMenu(*player, each.shown), each.pressed)
            << "keeping " << each.kept << ", shown " << each.shown;
    }
}

} // namespace
} // namespace kz2::sim

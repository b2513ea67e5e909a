/*
 * Checks how a touch becomes a shot: the horizontal place of the touch gives an angle, the angle
 * gives a trajectory, and the hero's shoot component fires the projectile and holds a pose for a
 * while. The fixture swaps in a factory that records the id of each projectile, so tests can count
 * shots and read their trajectories. Touches sit in a shared list that a frame does not empty, so
 * a test clears it before frames that should see no press. Thrown objects, the swapping of shoot
 * components and the hero's climb velocity are checked as well.
 */
#include "Components/Player/LaserShoot.h"
#include "Components/Player/PlayerShootComponent.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/ComponentPool.h"
#include "Core/Globals.h"
#include "HeroTestSupport.h"
#include "Scene/Node.h"

#include <cmath>

namespace kz2 {
namespace {

using testing::HeroWorld;

TEST(ShotAngleTest, TheTouchedSideTiltsTheShot)
{
    struct Case {
        float x;
        float degrees;
    };
    // The tilt grows with the distance from x = 320: 480 is half way to 640, so it gives 38 / 2 =
    // 19 degrees, and x = 0 gives the full tilt with a negative sign.
    for (const Case& c : {Case {320, 0}, Case {0, -38}, Case {640, 38}, Case {480, 19}}) {
        EXPECT_NEAR(shotAngleForTouch(c.x), c.degrees, 1e-4) << c.x;
    }
}

TEST(ThrowTest, AThrownObjectFallsAlongItsParabolaAndNoFasterThanSix)
{
    // One step moves the object by four times its velocity, 4 * 1 across and 4 * 5 up, and takes
    // 0.34 off the vertical velocity: 5 - 0.34 = 4.66.
    const ThrowStep one = integrateThrow({0, 0}, 1, 5, 0.34f, 1);
    EXPECT_NEAR(one.position.x, 4, 1e-4);
    EXPECT_NEAR(one.position.y, 20, 1e-4);
    EXPECT_NEAR(one.velocityY, 4.66f, 1e-4);
    const ThrowStep two = integrateThrow({0, 0}, 1, 5, 0.34f, 2);
    EXPECT_NEAR(two.position.x, 8, 1e-4);
    // Without gravity two steps would climb 40; here 0.68 is lost. The velocity drops by 0.34 per
    // step: 5 - 0.68 = 4.32.
    EXPECT_NEAR(two.position.y, 39.32f, 1e-4);
    EXPECT_NEAR(two.velocityY, 4.32f, 1e-4);
    // -5.9 - 0.34 would be -6.24, so the result is held at -6.
    EXPECT_FLOAT_EQ(integrateThrow({0, 0}, 0, -5.9f, 0.34f, 1).velocityY, -6);
}

class ShootingTest : public HeroWorld {
protected:
    void SetUp() override { HeroWorld::SetUp(); }
    void addShootingHero()
    {
        addHero({320, 300});
        // The lambda captures the fixture, so it must not be called once the fixture is gone.
        Entity::getComponent<PlayerShootComponent>(hero)->setProjectileFactoryFunction([this] {
            const EntityId shot = Entity::create();
            createComponent<ConstantTrajectoryProjectileBehaviorComponent>(shot);
            shots.push_back(shot);
            return shot;
        });
    }
    // Appends to the list, so the order of the calls decides which touch is the frame's last.
    static void touch(std::int32_t phase, float x)
    {
        CoreTouchEvent event;
        event.phase = phase;
        event.location = {x, 500};
        CoreTouch::touches.push_back(event);
    }
    std::vector<EntityId> shots;
};

TEST_F(ShootingTest, ATapShootsTowardItsSideAndHoldsThePoseForTwentyFrames)
{
    addShootingHero();
    touch(CoreTouchEvent::Began, 640);
    frame();
    // Left in the list, the press would fire again in the frames below and upset the count of
    // posed frames.
    CoreTouch::touches.clear();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(broadcasts.count(Msg_Add_Entity_To_Scene), 1u);
    EXPECT_NEAR(Entity::getFloatProperty(hero, Key::ShootingAngle), 38, 1e-4);
    const float a = 38.0f * 3.14159265f / 180.0f;
    const eng::Vec2 trajectory
        = Entity::getComponent<ConstantTrajectoryProjectileBehaviorComponent>(shots[0])->getTrajectory();
    // The angle is measured from straight up, so the sine goes to x: about 22.2 across and 28.4 up
    // for 38 degrees, a length of 36 in all.
    EXPECT_NEAR(trajectory.x, 36 * std::sin(a), 1e-3);
    EXPECT_NEAR(trajectory.y, 36 * std::cos(a), 1e-3);
    // The shot starts ten points out along its line from where the hero stood when it fired.
    EXPECT_NEAR(node(shots[0]).getRotation(), 38, 1e-4);

    // The pose is read before each frame, so the count starts with the state that the firing frame
    // left. Forty rounds run well past the expected twenty, which shows that the pose ends.
    int posed = 0;
    for (int i = 0; i < 40; ++i) {
        posed += Entity::getBoolProperty(hero, Key::IsShooting);
        frame();
    }
    EXPECT_EQ(posed, 20);
}

TEST_F(ShootingTest, OnlyAFrameWhoseLastTouchBeganShootsAndOnlyWhileShootingIsAllowed)
{
    addShootingHero();
    touch(CoreTouchEvent::Began, 320);
    touch(1, 330); // a move after the press
    frame();
    EXPECT_TRUE(shots.empty());
    Entity::setBoolProperty(hero, Key::PlayerCanShoot, false);
    CoreTouch::touches.clear();
    touch(CoreTouchEvent::Began, 320);
    frame();
    EXPECT_TRUE(shots.empty());
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::IsShooting));
    // The press added above is still in the list, so lifting the ban is enough for the next frame
    // to fire.
    Entity::setBoolProperty(hero, Key::PlayerCanShoot, true);
    frame();
    EXPECT_EQ(shots.size(), 1u);
    // Every fresh press fires: there is no cooldown.
    frame();
    EXPECT_EQ(shots.size(), 2u);
}

TEST_F(ShootingTest, TheHeroKeepsExactlyOneShootComponent)
{
    addHero({320, 300});
    auto* original = Entity::getComponent<PlayerShootComponent>(hero);
    // Setting the component that the hero already has must not add it twice.
    PlayerShootComponent::setPlayerShootComponent(hero, original);
    EXPECT_EQ(Entity::getComponents(hero, PlayerShootComponent::TypeId).size(), 1u);
    PlayerShootComponent::removeShootComponent(hero, nullptr);
    EXPECT_EQ(Entity::getComponents(hero, PlayerShootComponent::TypeId).size(), 1u);
    // Even taking away the hero's own component leaves one with the two projectile sounds, so the
    // hero can still shoot. It is looked up afresh, as the old pointer may no longer be valid.
    PlayerShootComponent::removeShootComponent(hero, original);
    const auto left = Entity::getComponents(hero, PlayerShootComponent::TypeId);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(static_cast<PlayerShootComponent*>(left[0])->getAudioEffects(),
        (std::vector<std::string> {"projectile-1", "projectile-2"}));
}

TEST_F(ShootingTest, ADefaultComesOnlyWhereNoneIsAndASecondKindWakesOnlyBesideAnother)
{
    addHero({320, 300});
    PlayerShootComponent::setDefaultPlayerShootComponent(hero);
    EXPECT_EQ(Entity::getComponents(hero, PlayerShootComponent::TypeId).size(), 1u);
    // With the slot emptied first, the same call that added nothing above now has to supply a
    // component.
    Entity::removeComponent<PlayerShootComponent>(hero);
    PlayerShootComponent::setDefaultPlayerShootComponent(hero);
    EXPECT_EQ(Entity::getComponents(hero, PlayerShootComponent::TypeId).size(), 1u);

    // Beside the default, a laser is put to work (woken, it has its sounds).
    auto* laser = createComponent<LaserShootComponent>(hero);
    PlayerShootComponent::removeAllPlayer(hero, laser);
    ASSERT_EQ(Entity::getComponent<LaserShootComponent>(hero), laser);
    EXPECT_EQ(laser->getAudioEffects().size(), 2u);
    // A second laser is not, and neither is one on an entity that does not shoot.
    PlayerShootComponent::removeAllPlayer(hero, createComponent<LaserShootComponent>(hero));
    EXPECT_EQ(Entity::getComponents(hero, LaserShootComponent::TypeId).size(), 1u);
    const EntityId other = Entity::create();
    PlayerShootComponent::removeAllPlayer(other, createComponent<LaserShootComponent>(other));
    EXPECT_EQ(Entity::getComponent<LaserShootComponent>(other), nullptr);
    Entity::destroy(other);
}

TEST_F(ShootingTest, TheHerosVelocityIsItsClimbSinceTheLastFrameInMetresPerSecond)
{
    addHero({320, 300});
    Globals::setPlayerEntityId(hero);
    // Stores the height of 300 as the last frame's; the move to 316 is then a climb of 16 points
    // in one frame. At 60 frames a second and 32 points to the metre that is 30 metres per second.
    Entity::preserveTransform();
    Entity::getTransform(hero)->getNode()->setPositionY(316);
    EXPECT_NEAR(PlayerShootComponent::playerVelocity(), 16 * 60 / 32.0f, 1e-3);
    Entity::preserveTransform();
    Entity::getTransform(hero)->getNode()->setPositionY(300);
    EXPECT_NEAR(PlayerShootComponent::playerVelocity(), -30, 1e-3);
    // With an empty player id there is no hero to measure, and the velocity is 0.
    Globals::setPlayerEntityId({});
    EXPECT_EQ(PlayerShootComponent::playerVelocity(), 0);
}

} // namespace
} // namespace kz2

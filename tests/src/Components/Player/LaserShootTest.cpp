/*
 * Puts a laser in place of the hero's own shooter and checks the direction and speed of its bolts,
 * how long the pose lasts, and when nothing is fired. A test fills the static touch list and runs
 * a frame; the fixture's factory makes a bare projectile and keeps its id in shots, from which the
 * trajectory and rotation are read back.
 */
#include "Components/Player/LaserShoot.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/ComponentPool.h"
#include "HeroTestSupport.h"

#include <cmath>
#include <numbers>

namespace kz2 {
namespace {

using testing::HeroWorld;

// The hero with a laser in place of its seed shooter, firing bare shots that the test keeps.
class LaserShootTest : public HeroWorld {
protected:
    void SetUp() override
    {
        HeroWorld::SetUp();
        addHero({320, 300});
        auto* laser = createComponent<LaserShootComponent>(hero);
        laser->setProjectileFactoryFunction([this] {
            const EntityId shot = Entity::create();
            createComponent<ConstantTrajectoryProjectileBehaviorComponent>(shot);
            shots.push_back(shot);
            return shot;
        });
        laser->addAudioEffect("projectile/ch_space_shot_3");
        laser->setSpeed(32);
        laser->awake();
        PlayerShootComponent::setPlayerShootComponent(hero, laser);
    }
    static void touch(std::int32_t phase, float x)
    {
        // The list is static and outlives a test, so old events are dropped before the one new
        // event goes in.
        CoreTouch::touches.clear();
        CoreTouchEvent event;
        event.phase = phase;
        event.location = {x, 500};
        CoreTouch::touches.push_back(event);
    }
    // Found anew each time: a pool that grows moves its components.
    static LaserShootComponent* laserOf(EntityId entity)
    {
        return Entity::getComponent<LaserShootComponent>(entity);
    }
    eng::Vec2 trajectory(EntityId shot) const
    {
        return Entity::getComponent<ConstantTrajectoryProjectileBehaviorComponent>(shot)->getTrajectory();
    }

    std::vector<EntityId> shots;
};

// The laser is found under the base shooter's type id, so one lookup covers both kinds and must
// give exactly one result. After the removal that one is the plain base type again.
TEST_F(LaserShootTest, ItTakesTheSeedShootersPlaceAndHandsItBack)
{
    const auto shooters = Entity::getComponents(hero, PlayerShootComponent::TypeId);
    ASSERT_EQ(shooters.size(), 1u);
    EXPECT_EQ(shooters[0], laserOf(hero));
    EXPECT_EQ(laserOf(hero)->getAudioEffects(), std::vector<std::string> {"projectile/ch_space_shot_3"});

    PlayerShootComponent::removeShootComponent(hero, laserOf(hero));
    const auto left = Entity::getComponents(hero, PlayerShootComponent::TypeId);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->getTypeId(), PlayerShootComponent::TypeId);
}

TEST_F(LaserShootTest, ATapFiresAStraightBoltAtItsSpeedAndHoldsThePoseForThirtyFrames)
{
    struct Case {
        float x;
        float degrees;
    };
    // The angle is measured from straight up, and runs from -38 at the left edge to 38 at x = 640.
    // At 38 degrees a speed of 32 splits into about 19.7 sideways and 25.2 up.
    for (const Case& c : {Case {320, 0}, Case {0, -38}, Case {640, 38}}) {
        touch(CoreTouchEvent::Began, c.x);
        frame();
        ASSERT_FALSE(shots.empty()) << c.x;
        const float a = c.degrees * std::numbers::pi_v<float> / 180.0f;
        EXPECT_NEAR(trajectory(shots.back()).x, 32 * std::sin(a), 1e-3) << c.x;
        EXPECT_NEAR(trajectory(shots.back()).y, 32 * std::cos(a), 1e-3) << c.x;
        EXPECT_NEAR(node(shots.back()).getRotation(), c.degrees, 1e-4) << c.x;
        EXPECT_NEAR(Entity::getFloatProperty(hero, Key::ShootingAngle), c.degrees, 1e-4) << c.x;
    }
    EXPECT_EQ(shots.size(), 3u);
    EXPECT_EQ(broadcasts.count(Msg_Add_Entity_To_Scene), 3u);

    CoreTouch::touches.clear();
    // The flag is read before each frame, so the first reading belongs to the last shot's own
    // frame. Fifty rounds leave room to see the pose end.
    int posed = 0;
    for (int i = 0; i < 50; ++i) {
        posed += Entity::getBoolProperty(hero, Key::IsShooting);
        frame();
    }
    EXPECT_EQ(posed, 30) << "the shot's frame and the 29 after it";
}

TEST_F(LaserShootTest, OnlyAFreshPressFiresAndALaserWithoutABoltFiresNothing)
{
    touch(CoreTouchEvent::Began, 320);
    // A press followed by another phase in the same list does not count as a fresh press.
    CoreTouchEvent move;
    move.phase = 1;
    CoreTouch::touches.push_back(move);
    frame();
    EXPECT_TRUE(shots.empty());

    // With an empty factory there is no bolt to launch, so neither the scene message nor the pose
    // may appear.
    laserOf(hero)->setProjectileFactoryFunction({});
    touch(CoreTouchEvent::Began, 320);
    frame();
    EXPECT_TRUE(shots.empty());
    EXPECT_EQ(broadcasts.count(Msg_Add_Entity_To_Scene), 0u);
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::IsShooting));
}

} // namespace
} // namespace kz2

#include "Components/Player/ParabolaShoot.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/ComponentPool.h"
#include "HeroTestSupport.h"

namespace kz2 {
namespace {

using testing::HeroWorld;

class ParabolaShootTest : public HeroWorld {
protected:
    // The hero with a lobbing shooter in place of its own; each throw is a bare entity that either
    // carries the thrown behaviour or only a straight one.
    void addThrowingHero(bool thrownBehaviour = true)
    {
        addHero({320, 300});
        shooter = createComponent<ParabolaShootComponent>(hero);
        shooter->setProjectileFactoryFunction([this, thrownBehaviour] {
            const EntityId shot = Entity::create();
            node(shot).setPosition({0, 0});
            if (thrownBehaviour) {
                createComponent<AppliedGravityProjectileBehaviorComponent>(shot);
            } else {
                createComponent<ConstantTrajectoryProjectileBehaviorComponent>(shot);
            }
            shots.push_back(shot);
            return shot;
        });
        shooter->awake();
        PlayerShootComponent::setPlayerShootComponent(hero, shooter);
    }
    static void touch(std::int32_t phase, float x)
    {
        CoreTouchEvent event;
        event.phase = phase;
        event.location = {x, 500};
        CoreTouch::touches.push_back(event);
    }
    const AppliedGravityProjectileBehaviorComponent& flight(std::size_t shot) const
    {
        return *Entity::getComponent<AppliedGravityProjectileBehaviorComponent>(shots.at(shot));
    }

    ParabolaShootComponent* shooter = nullptr;
    std::vector<EntityId> shots;
};

TEST_F(ParabolaShootTest, AThrowGoesSidewaysTowardTheTouchAndUpWithTheClimbButNeverBelowTheFloor)
{
    addThrowingHero();
    EXPECT_EQ(Entity::getComponents(hero, PlayerShootComponent::TypeId).size(), 1u);
    struct Case {
        float jumpOffset;
        float floor;
        float touchX;
        float velocityX;
        float velocityY;
        float angle;
    };
    const Case cases[] = {
        {20.57f, 8.0f, 320, 0, 9.1425f, 0}, // the start of a normal jump
        {16.0f, 8.0f, 640, 5, 8, 38}, // half the offset is not above the floor
        {-30.0f, 8.0f, 0, -5, 8, -38}, // falling
        {20.57f, 11.5f, 480, 2.5f, 11.5f, 19}, // the stone-age floor
        {35.3804f, 11.5f, 320, 0, 12.8451f, 0}, // off a spring
    };
    for (const Case& c : cases) {
        shooter->setMinVerticalSpeed(c.floor);
        shooter->setCooldownLimit(ParabolaShootComponent::DefaultCooldownLimit);
        Entity::setFloatProperty(hero, Key::JumpOffset, c.jumpOffset);
        CoreTouch::touches.clear();
        touch(CoreTouchEvent::Began, c.touchX);
        const std::size_t before = shots.size();
        shooter->evaluateTouches();
        ASSERT_EQ(shots.size(), before + 1) << c.jumpOffset;
        EXPECT_NEAR(flight(before).velocityX, c.velocityX, 1e-4) << c.touchX;
        EXPECT_NEAR(flight(before).velocityY, c.velocityY, 1e-4) << c.jumpOffset;
        EXPECT_FLOAT_EQ(flight(before).gravity, AppliedGravityProjectileBehaviorComponent::DefaultGravity);
        EXPECT_NEAR(Entity::getFloatProperty(hero, Key::ShootingAngle), c.angle, 1e-4) << c.touchX;
        EXPECT_EQ(node(shots[before]).getPosition(), (eng::Vec2 {320, 320}));
        EXPECT_EQ(node(shots[before]).getRotation(), 0.0f);
    }
    EXPECT_EQ(broadcasts.count(Msg_Add_Entity_To_Scene), std::size(cases));
}

TEST_F(ParabolaShootTest, AHeldFingerThrowsAgainEachTimeTheCooldownRunsOut)
{
    struct Case {
        float limit;
        std::size_t throws; // in 60 frames
    };
    for (const Case& c : {Case {20, 3}, Case {30, 2}}) {
        addThrowingHero();
        shooter->setCooldownLimit(c.limit);
        touch(CoreTouchEvent::Began, 320);
        int posed = 0;
        for (int i = 0; i < 60; ++i) {
            frame();
            posed += Entity::getBoolProperty(hero, Key::IsShooting);
            CoreTouch::touches.clear();
            touch(1, 330); // the finger moves on
        }
        EXPECT_EQ(shots.size(), c.throws) << c.limit;
        // Each throw comes before the last one's 30-frame pose is over.
        EXPECT_EQ(posed, 60) << c.limit;
        CoreTouch::touches.clear();
        shots.clear();
        scene.destroyAllEntities();
    }
}

TEST_F(ParabolaShootTest, NothingIsThrownWhileShootingIsNotAllowedOrNoFingerIsDown)
{
    addThrowingHero();
    frame();
    Entity::setBoolProperty(hero, Key::PlayerCanShoot, false);
    touch(CoreTouchEvent::Began, 320);
    frame();
    EXPECT_TRUE(shots.empty());
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::IsShooting));
}

// A recipe whose projectile lacks the thrown behaviour still makes a shot, placed and added, and the
// throw writes no speed into a component that is not there.
TEST_F(ParabolaShootTest, AProjectileWithoutTheThrownBehaviourIsStillThrown)
{
    addThrowingHero(false);
    touch(CoreTouchEvent::Began, 600);
    frame();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(Entity::getComponent<AppliedGravityProjectileBehaviorComponent>(shots[0]), nullptr);
    EXPECT_EQ(broadcasts.count(Msg_Add_Entity_To_Scene), 1u);
    EXPECT_NEAR(node(shots[0]).getPosition().y, node(hero).getPosition().y + 20, 1e-3);
}

} // namespace
} // namespace kz2

#include "Components/Boosters/MechSuit.h"
#include "Components/Monsters/MechMonsters.h"
#include "Components/Platforms/BrokenPlatform.h"
#include "Components/Platforms/EntityPlacement.h"
#include "Components/Platforms/ShootingPlatform.h"
#include "Components/Player/HeroShapes.h"
#include "Components/Player/JumpModel.h"
#include "Components/Player/LaserShoot.h"
#include "Components/Player/MinerShoot.h"
#include "Components/Player/ParabolaShoot.h"
#include "Components/Player/PlayerShootComponent.h"
#include "Components/Player/PlayerStateComponent.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/CommonPayloads.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Effects/MechEffects.h"
#include "Effects/ThemeSteps.h"
#include "Factory/AttachmentRecipes.h"
#include "Factory/HeroRecipes.h"
#include "Factory/PlatformRecipes.h"
#include "Recipes/MechRecipes.h"
#include "Render/SpriteFrameCache.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"
#include "Storage/EncryptedValueMap.h"
#include "kz2/ShapeNames.h"

#include "../Components/ObjectsFixture.h"
#include "../Components/SceneObjects.h"
#include "MechSceneFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <vector>

namespace kz2 {
namespace {

using testing::SceneObjectsTest;

constexpr float Pi = std::numbers::pi_v<float>;
constexpr int SettleFrames = 30; // more than any shooter's pause between two shots

// Unit vectors of these directions have a float cross or dot product that rounds to 1.00000012.
TEST(TurretAngles, StayFiniteWhereTheRoundedProductsPassOne)
{
    const float tilt = turret::tiltBetween({1, 4}, {-4, 1});
    ASSERT_TRUE(std::isfinite(tilt));
    EXPECT_NEAR(tilt, Pi / 2, 1e-3f);
    const float turn = turret::turnBetween({1, 11}, {3, 33});
    ASSERT_TRUE(std::isfinite(turn));
    EXPECT_NEAR(turn, 0, 1e-3f);
    EXPECT_NEAR(turret::turnBetween({0, 1}, {1, 0}), 3 * Pi / 2, 1e-5f) << "a clockwise quarter";
}

TEST(TurretAngles, TheArmLeansIntoTheTargetsQuadrantAndALevelTargetCountsAsAbove)
{
    struct Case {
        eng::Vec2 toTarget;
        float angle; // counter-clockwise radians
    };
    for (const Case c : {Case {{10, 10}, -Pi / 4}, Case {{10, 0}, -Pi / 4}, Case {{10, -1}, -3 * Pi / 4},
             Case {{-10, 10}, Pi / 4}, Case {{-10, -10}, 3 * Pi / 4}, Case {{0, 0}, -Pi / 4}}) {
        EXPECT_FLOAT_EQ(turret::armAngle(c.toTarget), c.angle) << c.toTarget.x << "," << c.toTarget.y;
    }
}

TEST(MechEffectsClass, IsKnownByItsOwnTypeId)
{
    MechEffects effects;
    EXPECT_EQ(effects.getTypeId(), 0xfc4d37a5u);
    EXPECT_EQ(effects.QueryInterface(Effects::TypeId), &effects);
}

// The mech world's objects from their own recipes in a real physics world over the built shapes,
// with stand-ins for its scenes; the scene adds and removes what they ask for and runs the delayed
// functions at the start of the next frame.
class MechScenariosTest : public SceneObjectsTest {
protected:
    void SetUp() override
    {
        SceneObjectsTest::SetUp();
        testing::addMechScenes();
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/original.plist");
        addFrames({"platforms/static-platform.png", "platforms/target-platform.png"}, {120, 36});
        addFrames(
            {"mech.png", "projectile.png", "mech-projectile.png", "njuska.png", "projectile/projectile2.png"},
            {30, 30});
        addFrames({"shooting-platform/nozzle/NOZZLE-1.png", "shooting-platform/nozzle/NOZZLE-2.png",
                      "shooting-platform/nozzle/NOZZLE-3.png", "shooting-platform/nozzle/NOZZLE-4.png",
                      "shooting-platform/nozzle/NOZZLE-5.png", "shooting-platform/nozzle/NOZZLE-6.png"},
            {20, 20});
        test::loadBuiltShapes();
        world.makeCurrent();
        configureConstantsForJumpPhysics();
        UserSettings::getInstance().setIntegerForKey(BrokenPlatformBehaviorComponent::AchievementKey, 0);
        broadcasts.answer = [this](Message& message) {
            const auto* delayed = message.as<MsgDelayed>();
            if (const auto* run
                = delayed && delayed->message ? delayed->message->as<MsgWithFunction>() : nullptr) {
                due.push_back(run->function);
                return;
            }
            if (message.id == Msg_Add_Gold) {
                ++golds;
            }
            const auto* entity = message.as<MsgWithEntity>();
            if (entity && message.id == Msg_Add_Entity_To_Scene) {
                show(entity->entity);
                scene.addEntityToScene(entity->entity);
                joined.push_back(entity->entity);
            } else if (entity && message.id == Msg_Remove_Entity_From_Scene) {
                ++removals[entity->entity];
                scene.removeEntityFromScene(entity->entity);
            }
        };
    }
    void TearDown() override
    {
        scene.destroyAllEntities();
        setActivePhysicsWorld(nullptr);
        testing::removeMechScenes();
        SceneObjectsTest::TearDown();
    }
    void runDue()
    {
        std::vector<std::function<void()>> now;
        now.swap(due);
        for (const auto& function : now) {
            function();
        }
    }
    void frame()
    {
        runDue();
        stepScene();
        stepActions(testing::ReferenceFrame);
        eng::Director::getInstance()->getScheduler()->update(testing::ReferenceFrame);
        scene.evaluateActiveEntities();
    }
    int runUntil(const std::function<bool()>& done, int limit)
    {
        return runFramesUntil([this] { frame(); }, done, limit);
    }
    EntityId heroAt(eng::Vec2 at)
    {
        hero = createPlayer();
        Globals::setPlayerEntityId(hero);
        put(hero, at);
        Entity::getPreviousTransform(hero)->setPosition(at);
        return hero;
    }
    std::vector<std::uint64_t> bodiesOf(EntityId id) const
    {
        std::vector<std::uint64_t> shapes;
        for (const Component* body : Entity::getComponents(id, PhysicsComponent::TypeId)) {
            shapes.push_back(static_cast<const PhysicsComponent*>(body)->getShapeHash());
        }
        std::sort(shapes.begin(), shapes.end());
        return shapes;
    }
    // The hero's shooter that is not set aside.
    std::uint32_t shooterType() const
    {
        for (const Component* shooter : Entity::getComponents(hero, PlayerShootComponent::TypeId)) {
            if (shooter->isActive()) {
                return shooter->getTypeId();
            }
        }
        return 0;
    }
    static int brokenCount()
    {
        return UserSettings::getInstance().getIntegerForKey(
            BrokenPlatformBehaviorComponent::AchievementKey, 0);
    }
    MechAnimationComponent* legs() const { return Entity::getComponent<MechAnimationComponent>(hero); }
    // The suit lands on the platform and its legs play the landing until the launch event.
    int landAndLaunch(EntityId platform)
    {
        MsgWithEntity landed(Msg_Jumped_On, platform);
        sendMessage(hero, landed);
        return runUntil([this] { return Entity::getBoolProperty(hero, Key::PlayerCanMove); }, 120);
    }

    // Puts the suit on from a pick-up under the hero, and takes it off again after its ten launches.
    void wearTheSuit()
    {
        const EntityId host = put(createMechBonusInScene(), {320, 200});
        sendContact(hero, Entity::getChildren(host).front(), heroShapes::PlayerBody, shapes::mechBonusShape);
        runDue();
    }
    void rideToTheEnd()
    {
        const EntityId platform = put(createStaticPlatform(), {320, 150});
        for (int launch = 1; launch < MechAnimationComponent::LaunchesPerRide; ++launch) {
            ASSERT_GT(landAndLaunch(platform), 0) << launch;
        }
        MsgWithEntity landed(Msg_Jumped_On, platform);
        sendMessage(hero, landed);
        ASSERT_GT(runUntil([this] { return !due.empty(); }, 120), 0);
        runDue();
        ASSERT_EQ(Entity::getIntegerProperty(hero, Key::HasPowerUp), 0);
    }
    // The types of the shots that one tap fires.
    std::vector<std::int32_t> shotsOfATap()
    {
        joined.clear();
        Entity::setIntegerProperty(hero, Key::PlayerCanShoot, 1);
        CoreTouchEvent touch;
        touch.phase = CoreTouchEvent::Began;
        touch.location = {320, 500};
        CoreTouch::touches.push_back(touch);
        frame();
        CoreTouch::touches.clear();
        std::vector<std::int32_t> types;
        for (const EntityId id : joined) {
            if (Entity::getIntegerProperty(id, Key::Class) == EntityClass::Projectile) {
                types.push_back(Entity::getIntegerProperty(id, Key::Type));
            }
        }
        return types;
    }

    EntityId hero;
    int golds = 0;
    std::vector<std::function<void()>> due;
    std::vector<EntityId> joined;
    std::map<EntityId, int, EntityIdLess> removals;
};

// The whole ride: the pick-up puts the suit on one update later with its two legs and its laser;
// each landing sticks the suit to its platform until the jump's launch event; the tenth launch takes
// the suit off after the call-back has returned, drops it into the scene, and leaves the hero with
// exactly the bodies, shooter and control it had before.
TEST_F(MechScenariosTest, AWholeRideEndsWithTheHeroAsItWasBefore)
{
    heroAt({320, 300});
    const std::vector<std::uint64_t> ownBodies = bodiesOf(hero);
    const std::uint32_t ownShooter = shooterType();
    const EntityId host = put(createMechBonusInScene(), {320, 200});
    const EntityId bonus = Entity::getChildren(host).front();
    sendContact(hero, bonus, heroShapes::PlayerBody, shapes::mechBonusShape);
    EXPECT_EQ(removals[bonus], 1) << "the pick-up goes at once";
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::HasPowerUp), 0) << "the suit comes one update later";
    runDue();
    ASSERT_TRUE(Entity::hasFlagIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::MechSuit));
    EXPECT_EQ(bodiesOf(hero).size(), ownBodies.size() + 2);
    EXPECT_EQ(shooterType(), LaserShootComponent::TypeId);
    EXPECT_EQ(Entity::getComponent<LaserShootComponent>(hero)->getSpeed(), 48.0f);
    EXPECT_EQ(Entity::getComponent<PlayerStateComponent>(hero), nullptr);
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::PlayerCanMove)) << "standing until the first launch";

    const EntityId platform = put(createStaticPlatform(), {320, 150});
    for (int launch = 1; launch <= 9; ++launch) {
        ASSERT_GT(landAndLaunch(platform), 0) << launch;
        EXPECT_EQ(legs()->getLaunches(), launch);
        EXPECT_FLOAT_EQ(
            Entity::getFloatProperty(hero, Key::JumpOffset), MechAnimationComponent::LaunchOffset);
    }
    MsgWithEntity landed(Msg_Jumped_On, platform);
    sendMessage(hero, landed);
    ASSERT_GT(runUntil([this] { return !due.empty(); }, 120), 0);
    EXPECT_TRUE(Entity::hasFlagIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::MechSuit))
        << "the suit stays on until the timeline's call-back has returned";
    runDue();
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::HasPowerUp), 0);
    EXPECT_EQ(bodiesOf(hero), ownBodies);
    EXPECT_EQ(shooterType(), ownShooter);
    EXPECT_NE(Entity::getComponent<PlayerStateComponent>(hero), nullptr);
    EXPECT_NE(Entity::getComponent<ZibbetJumpAnimationComponent>(hero), nullptr);
    EXPECT_EQ(Entity::getComponent<MechStateComponent>(hero), nullptr);
    EXPECT_EQ(Entity::getComponent<MirrorPositionBehaviorComponent>(hero), nullptr);
    EXPECT_FLOAT_EQ(Entity::getFloatProperty(hero, Key::JumpOffset), 18.0f);
    ASSERT_FALSE(joined.empty());
    EXPECT_EQ(Entity::getIntegerProperty(joined.back(), Key::Type), EntityType::FallingMechSuit);
    for (int i = 0; i < 30; ++i) {
        frame(); // the dropped suit falls on its own, and nothing of the ride is left to run
    }
}

// In a world whose theme gives the hero its own shooter, the suit's laser alone fires during the
// ride, and the ride's end hands back that very shooter, as its theme made it, beside the hero's own
// bodies. A theme's laser is told apart from the suit's.
TEST_F(MechScenariosTest, ARideHandsBackTheShooterOfTheWorldsTheme)
{
    const std::function<Component*(EntityId)> themeShooters[] = {
        [](EntityId id) -> Component* { return swapInShooter<MinerShootComponent>(id); },
        [](EntityId id) -> Component* {
            auto* laser = swapInShooter<LaserShootComponent>(id);
            laser->setProjectileFactoryFunction(createProjectile);
            return laser;
        },
        [](EntityId id) -> Component* {
            auto* shooter = createComponent<PlayerShootComponent>(id);
            shooter->addAudioEffect("theme-shot");
            shooter->awake();
            swapInShooter(id, shooter);
            return shooter;
        },
    };
    for (std::size_t row = 0; row < std::size(themeShooters); ++row) {
        SCOPED_TRACE(row);
        heroAt({320, 300});
        const ComponentId own = themeShooters[row](hero)->getComponentId();
        const std::vector<std::uint64_t> ownBodies = bodiesOf(hero);
        const std::vector<std::int32_t> ownShots = shotsOfATap();
        ASSERT_EQ(ownShots.size(), 1u);
        Entity::setIntegerProperty(hero, Key::HasPowerUp, 0);

        wearTheSuit();
        ASSERT_TRUE(Entity::hasFlagIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::MechSuit));
        EXPECT_EQ(shotsOfATap().size(), 1u) << "only the suit's laser fires";
        rideToTheEnd();
        for (int i = 0; i < SettleFrames; ++i) {
            frame();
        }

        EXPECT_EQ(bodiesOf(hero), ownBodies);
        const auto shooters = Entity::getComponents(hero, PlayerShootComponent::TypeId);
        ASSERT_EQ(shooters.size(), 1u);
        EXPECT_TRUE(shooters.front()->getComponentId().sameAs(own)) << "the theme's own shooter";
        EXPECT_TRUE(shooters.front()->isActive());
        EXPECT_EQ(shotsOfATap(), ownShots);
        scene.destroyAllEntities();
        due.clear();
    }
}

// A world that changes during the ride hands its shooter in to wait in place of the old world's, and
// the suit's laser keeps firing: the ride's end hands back the shooter of the world the hero is in.
TEST_F(MechScenariosTest, AWorldThatChangesDuringTheRideGetsItsOwnShooterAtTheEnd)
{
    heroAt({320, 300});
    swapInShooter<MinerShootComponent>(hero);
    wearTheSuit();
    ASSERT_TRUE(Entity::hasFlagIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::MechSuit));
    const ComponentId next = swapInShooter<ParabolaShootComponent>(hero)->getComponentId();
    EXPECT_EQ(shooterType(), LaserShootComponent::TypeId);
    EXPECT_EQ(Entity::getComponent<MinerShootComponent>(hero), nullptr) << "the old world's shooter is gone";
    rideToTheEnd();
    const auto shooters = Entity::getComponents(hero, PlayerShootComponent::TypeId);
    ASSERT_EQ(shooters.size(), 1u);
    EXPECT_TRUE(shooters.front()->getComponentId().sameAs(next));
    EXPECT_TRUE(shooters.front()->isActive());
}

// Only the legs of the pose land, only while falling; a broken platform counts once, the platform's
// own count, and every tenth break still gives its gold.
TEST_F(MechScenariosTest, TheSuitLandsWithThePosesLegsAndCountsABrokenPlatformOnce)
{
    heroAt({320, 300});
    const EntityId host = put(createMechBonusInScene(), {320, 200});
    sendContact(hero, Entity::getChildren(host).front(), heroShapes::PlayerBody, shapes::mechBonusShape);
    runDue();
    Entity::setBoolProperty(hero, Key::PlayerIsFalling, true);
    Entity::setBoolProperty(hero, Key::PlayerCanMove, true);

    const EntityId broken = put(createBrokenPlatform(), {320, 250});
    sendContact(broken, hero, shapes::platformTopShape, shapes::mechShootingShape);
    EXPECT_EQ(brokenCount(), 0) << "the shooting legs do not land in the side pose";
    sendContact(broken, hero, shapes::platformTopShape, shapes::mechSideShape);
    EXPECT_EQ(brokenCount(), 1);
    UserSettings::getInstance().setIntegerForKey(BrokenPlatformBehaviorComponent::AchievementKey, 9);
    const EntityId tenth = put(createBrokenPlatform(), {320, 260});
    sendContact(tenth, hero, shapes::platformTopShape, shapes::mechSideShape);
    EXPECT_EQ(brokenCount(), 10);
    EXPECT_EQ(golds, 1);

    const EntityId plain = put(createStaticPlatform(), {320, 200});
    sendContact(plain, hero, shapes::platformShape, shapes::mechSideShape);
    EXPECT_TRUE(Entity::getBoolProperty(hero, Key::PlayerCanMove)) << "a slab is no landing";
    sendContact(plain, hero, shapes::platformTopShape, shapes::mechSideShape);
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::PlayerCanMove)) << "stuck to the platform's top";
}

TEST_F(MechScenariosTest, AHeroWearingSomethingOrOnlyNearDoesNotTakeTheSuit)
{
    heroAt({320, 300});
    const EntityId host = put(createMechBonusInScene(), {320, 200});
    const EntityId bonus = Entity::getChildren(host).front();
    Entity::setIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::Shield);
    sendContact(hero, bonus, heroShapes::PlayerBody, shapes::mechBonusShape);
    Entity::setIntegerProperty(hero, Key::HasPowerUp, 0);
    CollisionEvent near;
    near.entityA = hero;
    near.entityB = bonus;
    near.touching = 0;
    MsgOnCollision contact(near, bonus);
    sendMessage(bonus, contact);
    EXPECT_FALSE(Entity::getComponent<MechBonusComponent>(bonus)->isTaken());
    EXPECT_TRUE(due.empty());
}

// The gray mech opens once the hero is less than 350 points below it, and only then; it opens once.
TEST_F(MechScenariosTest, TheGrayMechOpensWhenTheHeroComesWithinItsDistance)
{
    struct Case {
        float below; // points from the hero up to the mech
        bool opens;
    };
    for (const Case c : {Case {350.0f, false}, Case {349.9f, true}, Case {-20.0f, true}}) {
        // A hero that stays where it is put.
        hero = makeEntity({}, EntityClass::Player, EntityType::Player);
        createComponent<MonoNodeComponent>(hero)->setNode(eng::Node::create(), false);
        put(hero, {320, 300});
        Globals::setPlayerEntityId(hero);
        const EntityId mech = put(createMechGrayMonsterEntity(), {320, 300 + c.below});
        const auto* gray = Entity::getComponent<MechGrayMonsterComponent>(mech);
        ASSERT_EQ(gray->getState(), MechGrayState::Closed);
        ASSERT_EQ(runUntil([gray] { return gray->getState() == MechGrayState::Open; }, 60) > 0, c.opens)
            << c.below;
        EXPECT_EQ(Entity::getIntegerProperty(mech, Key::HeadBounceShape),
            static_cast<std::int32_t>(shapes::mechGrayMonsterShape));
        scene.destroyAllEntities();
    }
}

// A turret fires at the target platform above it, past the hero in the line of fire: its shot
// leaves the muzzle at 10 points a frame, passes the hero untouched and breaks the target with one
// hit. Without targets it only keeps looking.
TEST_F(MechScenariosTest, ATurretShootsPastTheHeroAndBreaksItsTarget)
{
    const EntityId turret = put(createShootingPlatform(), {320, 100});
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    auto* gun = Entity::getComponent<ShootingPlatformBehaviorComponent>(turret);
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(joined.empty()) << "no target, no shot";
    heroAt({322, 400});
    const EntityId target = put(createMechShootingPlatformDestroyablePlatformEntity(), {330, 700});
    int heroHits = 0;
    EntityId shot;
    std::int64_t shotType = 0;
    float shotSpeed = 0;
    const int took = runFramesUntil(
        [&] {
            runDue();
            scene.evaluateActiveEntities();
            Entity::preserveTransform();
            CollisionSystem::preserveTransforms();
            System::performComponentBehaviors();
            world.evaluateCollisions(events);
            for (const CollisionEvent& event : events) {
                heroHits += (event.entityA == hero || event.entityB == hero)
                    && (event.entityA == shot || event.entityB == shot);
            }
            testing::deliverContacts(events);
            stepActions(testing::ReferenceFrame);
            eng::Director::getInstance()->getScheduler()->update(testing::ReferenceFrame);
            if (!Entity::isValid(shot) && !joined.empty() && shotType == 0) {
                shot = joined.front();
                shotType = Entity::getIntegerProperty(shot, Key::Type);
                shotSpeed = Entity::getComponent<ConstantTrajectoryProjectileBehaviorComponent>(shot)
                                ->getTrajectory()
                                .length();
            }
        },
        [&] { return removals[target] > 0; }, 240);
    ASSERT_GT(took, 0) << "the target is broken; turret state " << gun->getState() << ", shots "
                       << joined.size();
    EXPECT_EQ(shotType, EntityType::ShootingPlatformProjectile);
    EXPECT_NEAR(shotSpeed, ShootingPlatformBehaviorComponent::ShotSpeed, 1e-4f);
    EXPECT_EQ(heroHits, 0);
    EXPECT_EQ(removals[target], 1);
}

} // namespace
} // namespace kz2

/*
 * Follows mini copters from creation through being stomped, shot or touched, then their coins
 * until collected, and the spawners that send copters out. A test usually notes added.size() as a
 * mark, sends a message, and examines what was broadcast into the scene after that mark. Stomped
 * copters release coins that collect themselves near the hero, while shot ones release coins that
 * must be touched. Timed effects such as the burst, the arming delay and the pause between shaken
 * coins move on through stepActions.
 */
#include "Components/MiniCopters/MiniCopter.h"

#include "Base/Random.h"
#include "Components/MiniCopters/MiniCopterCollectibles.h"
#include "Components/MiniCopters/MiniCopterSpawner.h"
#include "Components/Player/HeroShapes.h"
#include "Core/ComponentPool.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/VisibilityComponent.h"
#include "EngineExt/NodeHelpers.h"
#include "kz2/ShapeNames.h"

#include "CopterFixture.h"

#include <cmath>

namespace kz2 {
namespace {

using testing::CopterTest;

class CaughtCopterTest : public CopterTest {
protected:
    static MiniCopterStarCollectibleComponent* starOf(EntityId coin)
    {
        return Entity::getComponent<MiniCopterStarCollectibleComponent>(coin);
    }
    // Swapping the usual atan2 arguments measures from the y axis, with right as positive: (0, 1)
    // gives 0, (1, 1) gives 45 and (-1, 1) gives -45.
    static float degreesRightOfUp(eng::Vec2 v) { return std::atan2(v.x, v.y) * 180.0f / 3.14159265f; }
    void stomp(EntityId copter)
    {
        Message stomped(Msg_Stomped);
        sendMessage(copter, stomped);
    }
    void shoot(EntityId copter, EntityId projectile)
    {
        MsgOnCollision hit = contactWith(copter, projectile, shapes::projectileCollision);
        sendMessage(copter, hit);
    }
    // The contact names the hero's body shape, since the hero's feet do not shake coins out.
    void touch(EntityId copter)
    {
        MsgOnCollision touched = contactWith(copter, hero, heroShapes::PlayerBody);
        sendMessage(copter, touched);
    }
};

TEST_F(CaughtCopterTest, CoptersAndTheirCoinsAreBuiltWithTheBodiesTheyFlyBy)
{
    const EntityId copter = createMiniCopter(2);
    const auto* physics = Entity::getComponent<PhysicsComponent>(copter);
    ASSERT_NE(physics, nullptr);
    EXPECT_EQ(copterOf(copter)->kind, 2);
    // The copter component keeps its own pointer to the body, which must be the one its physics
    // component owns, or the two would act on different bodies.
    EXPECT_EQ(copterOf(copter)->body, physics->getBody());
    EXPECT_FLOAT_EQ(physics->getBody()->GetGravityScale(), 6);
    EXPECT_FALSE(physics->getBody()->IsFixedRotation());
    EXPECT_NE(findFirstNodeWithName("burst", copter), nullptr) << "the pink copter's own scene";

    const EntityId coin = createSceneCoinCollectible(5.5f);
    std::vector<std::uint64_t> shapes;
    for (Component* component : Entity::getComponents(coin, PhysicsComponent::TypeId)) {
        shapes.push_back(static_cast<PhysicsComponent*>(component)->getShapeHash());
    }
    // The order counts as well as the content: the sensor comes first and the solid body second,
    // and the carrier below is read from index 1.
    EXPECT_EQ(shapes, (std::vector<std::uint64_t> {coinSensorShape(), coinBodyShape()}));
    const b2Body* carrier
        = static_cast<PhysicsComponent*>(Entity::getComponents(coin, PhysicsComponent::TypeId)[1])->getBody();
    EXPECT_FLOAT_EQ(carrier->GetLinearDamping(), 5.5f);
    // Without gravity, an impulse carries the coin out in a straight line and the linear damping
    // slows it down.
    EXPECT_FLOAT_EQ(carrier->GetGravityScale(), 0);
    EXPECT_TRUE(carrier->IsFixedRotation());
}

TEST_F(CaughtCopterTest, AStompedCopterFlingsThreeCoinsTowardsTheMiddleAndBursts)
{
    // A copter at x 100 must throw its main coin 7 degrees to the right, and one at x 540 must
    // throw it 7 degrees to the left.
    for (const auto& [x, sign] : {std::pair {100.0f, 1.0f}, std::pair {540.0f, -1.0f}}) {
        SCOPED_TRACE(x);
        const EntityId copter = loneCopter({x, 500});
        // Taken anew for each copter, so coins from the previous round are not counted.
        const std::size_t mark = added.size();
        stomp(copter);
        const std::vector<EntityId> coins = coinsSince(mark);
        ASSERT_EQ(coins.size(), 3u);
        const eng::Vec2 main = starOf(coins[0])->getImpulse();
        EXPECT_NEAR(main.length(), 120, 1e-3f);
        EXPECT_NEAR(degreesRightOfUp(main), sign * 7, 1e-3f);
        for (std::size_t i = 1; i < 3; ++i) {
            // The two side coins leave with nine tenths of the main impulse: 120 * 0.9 = 108.
            EXPECT_NEAR(starOf(coins[i])->getImpulse().length(), 108, 1e-3f);
        }
        for (EntityId coin : coins) {
            const auto* autoCollect = Entity::getComponent<MiniCopterStarAutoCollectComponent>(coin);
            ASSERT_NE(autoCollect, nullptr);
            EXPECT_FLOAT_EQ(autoCollect->collectDistance, 30);
            // The delay lies in [0.2, 0.4), so a test that steps 0.45 s can rely on every coin
            // being armed.
            EXPECT_GE(autoCollect->armDelay, 0.2f);
            EXPECT_LT(autoCollect->armDelay, 0.4f);
            EXPECT_EQ(nodeOf(coin)->getPosition(), (eng::Vec2 {x, 500}));
        }
        EXPECT_EQ(copterOf(copter)->getState(), MiniCopterState::Caught);
        // Caught, it ignores everything that would catch it again.
        stomp(copter);
        shoot(copter, makeEntity({x, 300}, EntityClass::Projectile));
        touch(copter);
        EXPECT_EQ(coinsSince(mark).size(), 3u);
        // Being caught does not remove the copter at once; it stays for its burst and is removed a
        // single time, in spite of the repeated hits above.
        EXPECT_EQ(removalsOf(copter), 0);
        stepActions(1.0f);
        EXPECT_EQ(removalsOf(copter), 1) << "once its burst has played";
    }
}

TEST_F(CaughtCopterTest, AShotCopterDropsCoinsThatWaitToBeTouchedAndTakesTheShot)
{
    // Moves the hero from x 320 to the copter's own x of 300, which is the straight-above case
    // with its fixed 5 degree lean.
    nodeOf(hero)->setPosition({300, 100});
    const EntityId copter = loneCopter({300, 600});
    const EntityId projectile = makeEntity({300, 550}, EntityClass::Projectile);
    const std::size_t mark = added.size();
    shoot(copter, projectile);
    const std::vector<EntityId> coins = coinsSince(mark);
    ASSERT_EQ(coins.size(), 3u);
    EXPECT_NEAR(degreesRightOfUp(starOf(coins[0])->getImpulse()), -5, 1e-3f)
        << "straight above: 5 degrees left";
    EXPECT_NEAR(starOf(coins[0])->getImpulse().length(), 65, 1e-3f);
    for (EntityId coin : coins) {
        // Without this component a coin does not come to the hero by distance, so it has to be
        // touched.
        EXPECT_EQ(Entity::getComponent<MiniCopterStarAutoCollectComponent>(coin), nullptr);
    }
    EXPECT_EQ(removalsOf(projectile), 1);
    EXPECT_EQ(copterOf(copter)->getState(), MiniCopterState::Caught);
}

TEST_F(CaughtCopterTest, TouchingACopterDropsACoinEveryHalfSecondAtMostAndNeverCatchesIt)
{
    const EntityId copter = loneCopter({200, 500});
    const std::size_t mark = added.size();
    touch(copter);
    // No time passes between the two touches, so the second falls within the half second pause and
    // drops nothing.
    touch(copter);
    EXPECT_EQ(coinsSince(mark).size(), 1u);
    MsgOnCollision feet = contactWith(copter, hero, heroShapes::PlayerFeet);
    stepActions(0.55f);
    // Sent after the pause has run out and before the next body touch, so it also shows that a
    // feet contact does not restart the pause.
    sendMessage(copter, feet);
    EXPECT_EQ(coinsSince(mark).size(), 1u) << "only the hero's body shakes coins out";
    touch(copter);
    EXPECT_EQ(coinsSince(mark).size(), 2u);
    EXPECT_NE(copterOf(copter)->getState(), MiniCopterState::Caught);
}

TEST_F(CaughtCopterTest, ACoinCountsOnceHoweverItIsTakenAndLeavesASecondLater)
{
    const EntityId copter = loneCopter({200, 500});
    // 20 points below where the coins start, within their collect distance of 30.
    nodeOf(hero)->setPosition({200, 480});
    const std::size_t mark = added.size();
    stomp(copter);
    const std::vector<EntityId> coins = coinsSince(mark);
    ASSERT_EQ(coins.size(), 3u);
    for (EntityId coin : coins) {
        stage()->addChild(nodeOf(coin));
    }
    stepActions(0.45f); // every coin's auto-collect has armed
    MsgOnCollision touched = contactWith(coins[0], hero, heroShapes::PlayerBody, coinSensorShape());
    sendMessage(coins[0], touched);
    // The first coin was already taken by touch, so its distance check must add nothing: the total
    // is three, not four.
    Entity::getComponent<MiniCopterStarAutoCollectComponent>(coins[0])->performDistanceCheck();
    for (EntityId coin : {coins[1], coins[2]}) {
        Entity::getComponent<MiniCopterStarAutoCollectComponent>(coin)->performDistanceCheck();
    }
    ASSERT_EQ(collected.size(), 3u);
    for (const MsgItemCollected& item : collected) {
        EXPECT_EQ(item.kind, EntityType::SceneCoin);
        EXPECT_EQ(item.count, 1);
    }
    // A collected coin has already been counted but stays in the scene for about a second before
    // its removal is broadcast.
    EXPECT_EQ(removalsOf(coins[0]), 0);
    stepActions(1.05f);
    EXPECT_EQ(removalsOf(coins[0]), 1);
}

TEST_F(CaughtCopterTest, ACopterThatLeavesWhileItsCoinsFlyOutIsLeftAlone)
{
    // The coins' arrival applies the scene's queues, which release a copter already on its way out.
    const EntityId copter = loneCopter({200, 500});
    // Called on the scene directly, so the removal is queued without an entry in removed.
    scene.removeEntityFromScene(copter);
    const std::size_t mark = added.size();
    stomp(copter);
    EXPECT_FALSE(Entity::isValid(copter));
    EXPECT_EQ(coinsSince(mark).size(), 3u);
}

TEST_F(CaughtCopterTest, ASpawnerActsOnceWhenTheHeroComesWithinReach)
{
    struct Case {
        float height; // above the hero
        std::int32_t mode, pathIndex;
        bool acts;
        float firstX; // where the formation starts
    };
    const Case cases[] = {
        {400, 0, 0, false, 0},
        {399.9f, 0, 0, true, 100},
        {-50, 1, 0, true, 100},
        {200, 0, -2, true, 100},
        {200, 0, 3, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const EntityId spawner = c.mode == 0 ? createMiniCoptersSpawn() : createSmartMiniCopterSpawn();
        auto* component = Entity::getComponent<MiniCopterSpawnerComponent>(spawner);
        component->setPathIndex(c.pathIndex);
        nodeOf(spawner)->setPosition({100, nodeOf(hero)->getPosition().y + c.height});
        const std::size_t mark = added.size();
        component->spawnMiniCopter();
        // The second call must do nothing, whether the first one spawned or was out of reach.
        component->spawnMiniCopter();
        EXPECT_EQ(component->isSpawned(), c.acts);
        if (!c.acts) {
            EXPECT_EQ(added.size(), mark);
            continue;
        }
        ASSERT_EQ(added.size(), mark + 2) << "the root and its one copter, once";
        // The root is broadcast before its copter, so it sits at the mark and the copter right
        // after it.
        const EntityId root = added[mark];
        EXPECT_EQ(Entity::getIntegerProperty(root, Key::Type), EntityType::MiniCopterRoot);
        EXPECT_EQ(copterOf(added[mark + 1])->rootId, root);
        // The path's second point is the spawn point, on a side edge when the spawner snaps to it.
        EXPECT_FLOAT_EQ(rootOf(root)->getControlPoints()[1].x, c.firstX);
    }
}

TEST_F(CaughtCopterTest, ASpawnerLeavesTheSceneOnceItHasScrolledBelowTheScreen)
{
    // Spent or armed, a spawner below the screen has nothing left to do; kept, it scrolled on for the
    // rest of the run and into the next.
    for (const bool smart : {false, true}) {
        SCOPED_TRACE(smart);
        const auto spawnerAt = [smart, this](float y) {
            const EntityId spawner = smart ? createSmartMiniCopterSpawn() : createMiniCoptersSpawn();
            nodeOf(spawner)->setPosition({100, y});
            addToScene(spawner);
            return spawner;
        };
        // One point below the bottom edge is enough to be removed, while the spawner at y 700 must
        // stay.
        const EntityId below = spawnerAt(-1);
        const EntityId shown = spawnerAt(nodeOf(hero)->getPosition().y + 600);
        VisibilitySystem().removeObjectsNoLongerVisible();
        EXPECT_EQ(removalsOf(below), 1);
        EXPECT_EQ(removalsOf(shown), 0);
    }
}

TEST_F(CaughtCopterTest, ASpawnerStaysArmedByChance)
{
    eng::seedRandomEngine(3);
    int kept = 0;
    for (int i = 0; i < 200; ++i) {
        MiniCopterSpawnerComponent never;
        never.setProbabilityToBeSpawned(0);
        // A spawner that loses its chance is marked as already spawned, so it never acts; zero
        // must lose on every try.
        EXPECT_TRUE(never.isSpawned());
        MiniCopterSpawnerComponent half;
        half.setProbabilityToBeSpawned(50);
        kept += half.isSpawned() ? 0 : 1;
    }
    // About 100 of 200 should stay armed at 50 percent. The bounds lie 30 away, over four standard
    // deviations of about 7, and the fixed seed makes the run repeatable.
    EXPECT_GT(kept, 70);
    EXPECT_LT(kept, 130);
}

} // namespace
} // namespace kz2

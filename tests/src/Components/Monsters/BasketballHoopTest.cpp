/*
 * Drives the hoop's post component with hand-made contacts, ball by ball and sensor by sensor, and
 * reads the outcome from marks on the ball, from the net and light sprites, and from two tallies.
 * The fixture fills the tallies from the broadcasts it answers, so a coin or a completed task
 * counts only when it was announced. For a hero's ball the order in which it meets the sensors
 * decides whether it scores, while a rival's ball needs only the last one.
 */
#include "Components/Monsters/BasketballHoop.h"

#include "../ObjectsFixture.h"
#include "../Platforms/HeardMessages.h"
#include "Components/Boosters/SceneCollectibles.h"
#include "Core/ComponentPool.h"
#include "Core/GameEvent.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "kz2/ShapeNames.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kz2 {
namespace {

using testing::HeardMessagesComponent;
using testing::ObjectsTest;
using Hoop = BasketballHoopPostBehaviorComponent;

// A hoop with its net and score light, the coins and scored tasks it announces, and balls that drop
// through its sensors.
class BasketballHoopTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        hoop = makeEntity({320, 600}, EntityClass::SceneObject, EntityType::BasketballRimAndNet);
        createComponent<MonoNodeComponent>(hoop)->setNode(eng::Node::create(), false);
        net = eng::Sprite::create();
        light = eng::Sprite::create();
        auto* post = createComponent<Hoop>(hoop);
        post->setNetSprite(net);
        post->setSemaphoreSprite(light);
        addToScene(hoop);
        // Coins add the count carried in the message, so one message worth three coins raises the
        // tally by 3, while a completed task adds 1 per message. Messages of other types fail both
        // casts and pass by.
        broadcasts.answer = [this](Message& message) {
            if (const auto* coins = message.as<MsgItemCollected>()) {
                coinsCollected += coins->count;
            }
            if (const auto* event = message.as<MsgGameEventMessage>();
                event && event->is(GameEventCode::TaskCompleted)) {
                tasks += 1;
            }
        };
    }
    EntityId ball(std::int32_t type)
    {
        const EntityId id = makeEntity({320, 640}, EntityClass::Projectile, type);
        // Records what the ball itself is sent, which the broadcast tallies do not show.
        createComponent<HeardMessagesComponent>(id);
        return id;
    }
    // Sends one contact straight to the hoop without stepping any physics. The sensor flag is
    // separate from the shape, so a test can also report the entry shape as a solid contact.
    void touch(EntityId ballId, std::uint64_t hoopShape, bool sensor = true)
    {
        CollisionEvent event;
        event.entityA = ballId;
        event.entityB = hoop;
        event.shapeA = shapes::projectileCollision;
        event.shapeB = hoopShape;
        event.sensor = sensor;
        MsgOnCollision contact(event, hoop);
        sendMessage(hoop, contact);
    }
    void dropThrough(EntityId ballId)
    {
        for (const std::uint64_t sensor :
            {shapes::hoopEntrySensorShape, shapes::hoopMiddleSensorShape, shapes::hoopScoreSensorShape}) {
            touch(ballId, sensor);
        }
    }
    Hoop* post() { return Entity::getComponent<Hoop>(hoop); }
    static bool passed(EntityId id) { return Entity::getBoolProperty(id, Key::BallPassed); }

    EntityId hoop;
    eng::Sprite* net = nullptr;
    eng::Sprite* light = nullptr;
    int coinsCollected = 0;
    int tasks = 0;
};

TEST_F(BasketballHoopTest, HeroThrowThroughAllThreeSensorsScoresOnce)
{
    const EntityId thrown = ball(EntityType::BasketballProjectile);
    touch(thrown, shapes::hoopEntrySensorShape);
    // The entry sensor alone already changes the ball's layer, has its collision mask removed and
    // gets it detached, before it is known whether the ball will score.
    EXPECT_EQ(Entity::getIntegerProperty(thrown, Key::Layer), EntityLayer::Projectiles);
    EXPECT_EQ(Entity::getComponent<HeardMessagesComponent>(thrown)->count(Msg_Remove_Collision_Mask), 1);
    EXPECT_EQ(broadcasts.count(Msg_Detach_Entity), 1);
    touch(thrown, shapes::hoopMiddleSensorShape);
    // This mark is set halfway through: the middle sensor sets it after a proper entry, and the
    // score sensor clears it again when it marks the ball as passed.
    EXPECT_TRUE(Entity::getBoolProperty(thrown, Key::BallScored));
    touch(thrown, shapes::hoopScoreSensorShape);

    EXPECT_EQ(coinsCollected, 1);
    EXPECT_EQ(tasks, 1);
    EXPECT_TRUE(passed(thrown));
    EXPECT_FALSE(Entity::getBoolProperty(thrown, Key::BallScored));
    EXPECT_EQ(light->getColor(), (eng::Color3B {255, 0, 0}));
    EXPECT_GT(net->getNumberOfRunningActions(), 0) << "the net stretches";
    // The fall may leave the hoop level or tilt it by 8 to 12 degrees; fabs drops the sign, so
    // either side is accepted.
    const float tilt = std::fabs(nodeOf(hoop)->getRotation());
    EXPECT_TRUE(tilt == 0.0f || (tilt >= 8.0f && tilt <= 12.0f)) << tilt;

    // Back up through the hoop and down again: nothing more.
    dropThrough(thrown);
    EXPECT_EQ(coinsCollected, 1);
    EXPECT_EQ(tasks, 1);
}

TEST_F(BasketballHoopTest, ThrowsThatMiss)
{
    struct Case {
        const char* what;
        std::vector<std::uint64_t> sensors;
    };
    const Case cases[] = {
        {"straight onto the score sensor", {shapes::hoopScoreSensorShape}},
        {"in from below, past the middle first",
            {shapes::hoopMiddleSensorShape, shapes::hoopEntrySensorShape, shapes::hoopScoreSensorShape}},
        {"off the rim", {shapes::hoopRimShape, shapes::hoopRimShape}},
    };
    // Each case gets a fresh ball because progress is marked on the ball and would carry over to
    // the next case. The hoop and the tallies are shared, so the zero checks at the end cover all
    // the throws together.
    for (const Case& c : cases) {
        const EntityId thrown = ball(EntityType::BasketballProjectile);
        for (const std::uint64_t sensor : c.sensors) {
            touch(thrown, sensor);
        }
        EXPECT_FALSE(passed(thrown)) << c.what;
    }
    // A contact with the entry shape that no sensor reports is not an entry.
    const EntityId grazing = ball(EntityType::BasketballProjectile);
    touch(grazing, shapes::hoopEntrySensorShape, false);
    touch(grazing, shapes::hoopMiddleSensorShape);
    touch(grazing, shapes::hoopScoreSensorShape);
    EXPECT_FALSE(passed(grazing));
    EXPECT_EQ(coinsCollected, 0);
    EXPECT_EQ(tasks, 0);
    EXPECT_FALSE(post()->hasScoredOnce());
}

TEST_F(BasketballHoopTest, RivalBallsScoreAnywayAndPayNoCoins)
{
    const EntityId pass = ball(EntityType::BasketballAIBall);
    // The same lone contact is a miss for a hero's ball; a rival's ball passes without entry or
    // middle.
    touch(pass, shapes::hoopScoreSensorShape);
    EXPECT_TRUE(passed(pass));
    EXPECT_EQ(coinsCollected, 0);
    EXPECT_EQ(tasks, 0) << "the task counts only balls that went through the net";
    EXPECT_FALSE(post()->hasScoredOnce());
    EXPECT_EQ(light->getColor(), (eng::Color3B {255, 255, 255}));
}

TEST_F(BasketballHoopTest, FirstHeroBasketPaysThreeFromAfarAndTheNextOnesNothing)
{
    const EntityId far = ball(EntityType::BasketballProjectile);
    // The ball must be listed before it drops. Nothing here measures a distance: being on the list
    // is what turns the pay from 1 into 3.
    post()->addThreePointProjectile(far);
    dropThrough(far);
    EXPECT_EQ(coinsCollected, 3);
    // A new, unlisted ball, so the unchanged 3 comes from the hoop having paid already and not
    // from a mark on the ball.
    dropThrough(ball(EntityType::BasketballProjectile));
    EXPECT_EQ(coinsCollected, 3);
    EXPECT_EQ(tasks, 2) << "every basket still counts for the task";
}

} // namespace
} // namespace kz2

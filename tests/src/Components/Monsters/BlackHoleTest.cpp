/*
 * Checks what a black hole does to the things that touch it, using hand-made contacts and
 * hand-stepped time. A catch has two stages: the touch itself sets the marks on the victim, and
 * the removal or the lost run is announced only after later steps. Coins and balls finish under
 * stepped actions alone, while the hero's catch is stepped with the hole's own behaviour as well.
 */
#include "Components/Monsters/BlackHole.h"

#include "Core/Physics/CollisionSystem.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"

#include "../ObjectsFixture.h"

namespace kz2 {
namespace {

using testing::ObjectsTest;

// Places the hole at {320, 500} and the hero at {360, 560}, about 72 points apart, so the hero has
// a real distance to be drawn. Removal requests are kept in the order they arrive.
class BlackHoleTest : public ObjectsTest {
protected:
    // The type parameter chooses the component on an otherwise equal entity. The lid is attached
    // before the component is created, and a plain hole gets one too.
    template<class T> EntityId makeHole()
    {
        const EntityId id = makeEntity({0, 0}, EntityClass::BlackHole, EntityType::BlackHole);
        createComponent<SpriteComponent>(id)->getNode()->setPosition(320, 500);
        auto lid = eng::Node::create();
        lid->setName(BlackHolePlumberComponent::LidName);
        nodeOf(id)->addChild(lid);
        createComponent<T>(id);
        stage()->addChild(nodeOf(id));
        addToScene(id);
        return id;
    }
    EntityId makeHero()
    {
        const EntityId id = makeEntity({0, 0}, EntityClass::Player, EntityType::Player);
        createComponent<SpriteComponent>(id)->getNode()->setPosition(360, 560);
        stage()->addChild(nodeOf(id));
        return id;
    }
    // No shapes are filled in, so the hole has only the two entities to go by.
    void touch(EntityId hole, EntityId other)
    {
        CollisionEvent event;
        event.entityA = other;
        event.entityB = hole;
        MsgOnCollision contact(event, hole);
        sendMessage(hole, contact);
    }
    void frame(EntityId hole)
    {
        Entity::getComponent<BlackHoleBehaviorComponent>(hole)->performBehavior();
        stepActions(CoreTime::deltaTime);
    }
    void SetUp() override
    {
        ObjectsTest::SetUp();
        // MsgWithEntity is a payload shared by several messages, so the id has to be checked too.
        broadcasts.answer = [this](Message& message) {
            if (const auto* about = message.as<MsgWithEntity>();
                about && message.id == Msg_Remove_Entity_From_Scene) {
                removals.push_back(about->entity);
            }
        };
    }
    std::vector<EntityId> removals;
};

TEST_F(BlackHoleTest, TheHeroIsDrawnToTheCentreInAQuarterSecondAndTheRunIsLostOnce)
{
    setFrame(2.0f); // 30 frames a second: the pull takes the frame time, not the frame count
    const EntityId hole = makeHole<BlackHoleBehaviorComponent>();
    const EntityId hero = makeHero();
    touch(hole, hero);
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::PlayerCanMove));
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::PlayerCanShoot));
    EXPECT_TRUE(Entity::getBoolProperty(hero, Key::CollisionsDisabled));
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::KillerType), EntityType::BlackHoleMonster);
    EXPECT_EQ(broadcasts.count(Msg_Player_Captured), 1);
    EXPECT_EQ(broadcasts.count(Msg_Player_Caught), 1);

    int frames = 0;
    // The comparison is exact, so the pull has to end on the centre itself and not just near it.
    // The cap of 30 keeps a hero that never arrives from hanging the test, and the frame check
    // then fails.
    while (nodeOf(hero)->getPosition() != nodeOf(hole)->getPosition() && frames < 30) {
        frame(hole);
        ++frames;
    }
    // A quarter of a second at 30 frames a second is 7.5 frames, hence 8 with one frame of slack.
    EXPECT_NEAR(frames, 8, 1);
    frame(hole);
    EXPECT_EQ(nodeOf(hero)->getScaleX(), 0);
    EXPECT_EQ(broadcasts.count(Msg_Player_Lost), 1);

    // A coin after the catch is ignored and stays; the hero touching again changes nothing.
    const EntityId coin = makeEntity({320, 500}, EntityClass::Collectible, EntityType::SceneCoin);
    // The coin lies right at the hole's centre, so distance cannot be why it is ignored.
    touch(hole, coin);
    touch(hole, hero);
    stepActions(0.5f);
    EXPECT_FALSE(Entity::getBoolProperty(coin, Key::CollisionsDisabled));
    EXPECT_EQ(broadcasts.count(Msg_Player_Captured), 1);
    EXPECT_EQ(broadcasts.count(Msg_Player_Caught), 1);
    EXPECT_EQ(broadcasts.count(Msg_Player_Lost), 1);
}

TEST_F(BlackHoleTest, CoinsShrinkAwayWhereTheyAreAndABallWithoutBodySpiralsIn)
{
    const EntityId hole = makeHole<BlackHoleBehaviorComponent>();
    const EntityId coin = makeEntity({100, 100}, EntityClass::Collectible, EntityType::SceneCoin);
    stage()->addChild(nodeOf(coin));
    const EntityId ball = makeEntity({200, 300}, EntityClass::Projectile, EntityType::BasketballProjectile);
    stage()->addChild(nodeOf(ball));
    touch(hole, coin);
    touch(hole, ball);
    EXPECT_TRUE(Entity::getBoolProperty(coin, Key::CollisionsDisabled));
    EXPECT_TRUE(Entity::getBoolProperty(ball, Key::CollisionsDisabled));
    const float before = nodeOf(ball)->getPosition().distance(nodeOf(hole)->getPosition());
    // The coin needs less than 0.3 s and goes first. The ball starts about 233 points away and
    // must be within 58 by now, yet it is not removed until the next step.
    stepActions(0.3f);
    EXPECT_EQ(nodeOf(coin)->getPosition(), (eng::Vec2 {100, 100}));
    EXPECT_EQ(removals, std::vector<EntityId> {coin});
    EXPECT_LT(nodeOf(ball)->getPosition().distance(nodeOf(hole)->getPosition()), before / 4);
    stepActions(0.3f);
    EXPECT_EQ(removals, (std::vector<EntityId> {coin, ball}));
    EXPECT_EQ(nodeOf(ball)->getOpacity(), 0);
}

TEST_F(BlackHoleTest, ThePlumbersLidShutsOnceAtTheFirstTouchOfAnything)
{
    // Only the plumber component is created, but the entity then answers for the plain hole
    // behaviour as well, which is what draws things in.
    const EntityId hole = makeHole<BlackHolePlumberComponent>();
    EXPECT_NE(Entity::getComponent<BlackHoleBehaviorComponent>(hole), nullptr);
    const EntityId coin = makeEntity({100, 100}, EntityClass::Collectible, EntityType::SceneCoin);
    touch(hole, coin);
    // The coin has already set off the lid, and the hero is still caught: a shutting lid does not
    // end the catching.
    touch(hole, makeHero());
    stepActions(0.5f);
    const eng::Node* lid = nodeOf(hole)->getChildByName(BlackHolePlumberComponent::LidName);
    EXPECT_FLOAT_EQ(lid->getRotation(), -90);
    EXPECT_TRUE(Entity::getComponent<BlackHolePlumberComponent>(hole)->lidClosed());
    EXPECT_TRUE(Entity::getComponent<BlackHolePlumberComponent>(hole)->hasCapturedHero());
}

} // namespace
} // namespace kz2

/*
 * Drives a UFO's behaviour by hand and checks how it catches, carries off and releases the hero.
 * Contacts and stomps are sent to it as messages, and each frame is one direct call of
 * performBehavior, so no physics step or running stage sets the timing. The fixture's broadcast
 * answer hands out the monsters layer and records delayed message ids and capture flags, which the
 * tests compare with the hero's parent, scale and properties. Frame counts carry across the calls
 * within a test, so the order of touches and frames matters.
 */
#include "Components/Monsters/Ufo.h"

#include "Core/Physics/CollisionSystem.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include "../ObjectsFixture.h"

namespace kz2 {
namespace {

using testing::ObjectsTest;

// A UFO over the hero, the hero in a layer of its own and a monsters layer that the scene gives out.
class UfoTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        // The two layers get different masks so that a test can tell from the hero's mask alone
        // which layer it was last fitted to: 2 at home, 4 among the monsters.
        heroLayer->setCameraMask(2);
        monstersLayer->setCameraMask(4);
        hero = makeEntity({0, 0}, EntityClass::Player, EntityType::Player);
        createComponent<SpriteComponent>(hero)->getNode()->setPosition(300, 400);
        heroLayer->addChild(nodeOf(hero));
        Globals::setPlayerEntityId(hero);
        // Both flags must start out true, because heroControlled() requires them and would
        // otherwise report a captured hero before any touch.
        Entity::setBoolProperty(hero, Key::PlayerCanMove, true);
        Entity::setBoolProperty(hero, Key::PlayerCanShoot, true);
        ufo = makeEntity({320, 600}, EntityClass::Ufo, EntityType::Ufo);
        auto beam = eng::Node::create();
        beam->setName("beam");
        nodeOf(ufo)->addChild(beam);
        createComponent<UfoBehaviorComponent>(ufo);
        addToScene(ufo);
        // Only a query for the Monsters index gets a node; a query for another layer is left as it
        // came.
        broadcasts.answer = [this](Message& message) {
            if (auto* query = message.as<MsgGetNode>(); query && message.id == Msg_Get_Layer_Node
                && query->index == static_cast<std::int32_t>(SceneLayerIndex::Monsters)) {
                query->node = monstersLayer.get();
            }
            // A delayed message is an envelope, so the id recorded is that of the message inside
            // it.
            if (const auto* delayed = message.as<MsgDelayed>(); delayed && delayed->message) {
                delayedIds.push_back(delayed->message->id);
            }
            if (const auto* captured = message.as<MsgWithFlag>();
                captured && message.id == Msg_Player_Captured) {
                capturedFlags.push_back(captured->flag);
            }
        };
    }
    // The UFO is entity B of the event, so the shape goes into shapeB. The default is the beam,
    // which catches; a shot passes the shape ufoCollision instead.
    void touch(EntityId other, std::uint64_t ufoShape = shapes::ufoBeamShape)
    {
        CollisionEvent event;
        event.entityA = other;
        event.entityB = ufo;
        event.shapeB = ufoShape;
        MsgOnCollision contact(event, ufo);
        sendMessage(ufo, contact);
    }
    UfoBehaviorComponent* behaviour() const { return Entity::getComponent<UfoBehaviorComponent>(ufo); }
    // Runs frames until the predicate holds; answers the frame, counted from 1, or 0.
    int framesUntil(const std::function<bool()>& done, int limit = 100)
    {
        // The predicate is tested after each frame, so 1 is the earliest answer. A predicate that
        // is always false simply runs `limit` frames.
        for (int frame = 1; frame <= limit; ++frame) {
            behaviour()->performBehavior();
            if (done()) {
                return frame;
            }
        }
        return 0;
    }
    bool heroControlled() const
    {
        return Entity::getBoolProperty(hero, Key::PlayerCanMove)
            && Entity::getBoolProperty(hero, Key::PlayerCanShoot)
            && !Entity::getBoolProperty(hero, Key::CollisionsDisabled);
    }

    eng::RefPtr<eng::Node> heroLayer = eng::Node::create();
    eng::RefPtr<eng::Node> monstersLayer = eng::Node::create();
    EntityId hero;
    EntityId ufo;
    std::vector<std::int32_t> delayedIds;
    std::vector<bool> capturedFlags;
};

TEST_F(UfoTest, TheBeamTakesTheHeroUpIntoTheSaucerAndTheRunIsLostAfterAShortHold)
{
    touch(hero);
    EXPECT_FALSE(heroControlled());
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::KillerType), EntityType::Ufo);
    EXPECT_EQ(capturedFlags, std::vector<bool> {true});
    EXPECT_EQ(nodeOf(hero)->getParent(), monstersLayer.get());
    EXPECT_EQ(nodeOf(hero)->getLocalZOrder(), -1000);
    EXPECT_EQ(nodeOf(hero)->getCameraMask(), 4);

    const int caught = framesUntil([this] { return broadcasts.count(Msg_Player_Caught) > 0; });
    EXPECT_EQ(caught, 21);
    // Counting restarts at 1 here, so a total of 40 means 19 more frames after the 21 of the
    // catch.
    const int pulled = framesUntil([this] { return nodeOf(hero)->getScaleX() < 0.31f; });
    EXPECT_EQ(caught + pulled, 40);
    EXPECT_NEAR(nodeOf(hero)->getScaleX(), 0.3f, 1e-3f);
    EXPECT_NEAR(nodeOf(hero)->getScaleY(), 0.452f, 1e-3f);
    // One step short of the saucer, which wobbled on meanwhile: (640 - 600, 1264 - 800) / 80 a step.
    const eng::Vec2 saucer = nodeOf(ufo)->getPosition() + eng::Vec2 {0, UfoBehaviorComponent::AbductionDepth};
    EXPECT_NEAR(nodeOf(hero)->getPositionX(), saucer.x - 0.5f, 1.0f);
    EXPECT_NEAR(nodeOf(hero)->getPositionY(), saucer.y - 5.8f, 1.0f);

    // The hold ends 22 frames after the pull: 40 + 22 = 62.
    const int lost = framesUntil([this] { return !delayedIds.empty(); });
    EXPECT_EQ(caught + pulled + lost, 62);
    EXPECT_EQ(delayedIds, std::vector<std::int32_t> {Msg_Player_Lost});
    EXPECT_FALSE(nodeOf(hero)->isVisible());
    EXPECT_EQ(broadcasts.count(Msg_Player_Caught), 1);
    // Thirty further frames show that the loss is sent once and not again in each frame.
    framesUntil([] { return false; }, 30);
    EXPECT_EQ(delayedIds.size(), 1u);
}

TEST_F(UfoTest, AShotFreesTheHeroWholeAndTheUfoNeverCatchesAgain)
{
    touch(hero);
    // Frame 30 lies between the catch at 21 and the end of the pull at 40, so the hero is freed
    // while partly shrunk and the scale checks below have something to restore.
    framesUntil([] { return false; }, 30);
    const EntityId seed = makeEntity({0, 0}, EntityClass::Projectile, EntityType::Projectile);
    touch(seed, shapes::ufoCollision);
    EXPECT_TRUE(behaviour()->isDisarmed());
    EXPECT_TRUE(heroControlled());
    EXPECT_EQ(capturedFlags, (std::vector<bool> {true, false}));
    EXPECT_EQ(nodeOf(hero)->getParent(), heroLayer.get());
    EXPECT_EQ(nodeOf(hero)->getCameraMask(), 2);
    EXPECT_EQ(nodeOf(hero)->getScaleX(), 1);
    EXPECT_EQ(nodeOf(hero)->getScaleY(), 1);
    // Freed, the hero was not killed by it: a later fall is an ordinary end of the run.
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::KillerType), 0);

    const eng::Vec2 freedAt = nodeOf(hero)->getPosition();
    // With the 30 frames before the shot this makes 90, well past frame 62, where an unbroken
    // abduction would have sent the loss.
    framesUntil([] { return false; }, 60);
    EXPECT_EQ(nodeOf(hero)->getPosition(), freedAt);
    EXPECT_TRUE(delayedIds.empty());
    touch(hero);
    EXPECT_TRUE(heroControlled());
    EXPECT_EQ(capturedFlags.size(), 2u);
}

TEST_F(UfoTest, AUfoThatGoesDuringTheAbductionLetsTheHeroGo)
{
    touch(hero);
    // Ten frames stop short of the catch at 21, so control must come back even this early.
    framesUntil([] { return false; }, 10);
    scene.destroyAllEntities();
    EXPECT_TRUE(heroControlled());
    EXPECT_EQ(nodeOf(hero)->getParent(), heroLayer.get());
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::KillerType), 0);
    EXPECT_EQ(capturedFlags, (std::vector<bool> {true, false}));
}

TEST_F(UfoTest, AStompSinksItWithoutCatchingAndAPropellerHatIsNeverCaught)
{
    Message stomp(Msg_Stomped);
    sendMessage(ufo, stomp);
    const float top = nodeOf(ufo)->getPositionY();
    EXPECT_TRUE(Entity::getBoolProperty(ufo, Key::IsNeutralized));
    touch(hero);
    EXPECT_TRUE(heroControlled());
    // This frame already belongs to the sink, hence the `sunk + 1` below. About 490 points in 70
    // frames is 7 points a frame.
    behaviour()->performBehavior();
    sendMessage(ufo, stomp); // a second stomp within the sink changes nothing
    const int sunk = framesUntil([this] { return !behaviour()->isSinking(); });
    EXPECT_NEAR(sunk + 1, 70, 1);
    EXPECT_NEAR(top - nodeOf(ufo)->getPositionY(), 490, 10);
    // The sink has to be over before the hat is tried, or the neutralised state could be what
    // spares the hero.
    EXPECT_FALSE(Entity::getBoolProperty(ufo, Key::IsNeutralized));

    // A hero lifted by a propeller hat rides a parent that wears the hat.
    const EntityId hat = makeEntity({0, 0});
    Entity::setIntegerProperty(hat, Key::HasPowerUp, PowerUpBit::PropellerHat);
    Entity::addChild(hat, hero);
    touch(hero);
    EXPECT_TRUE(heroControlled());
    // The same touch now catches, which shows that the hat alone had prevented it.
    Entity::removeChild(hat, hero);
    touch(hero);
    EXPECT_FALSE(heroControlled());
}

} // namespace
} // namespace kz2

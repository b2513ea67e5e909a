#include "Components/Monsters/BasketballForward.h"

#include "../ObjectsFixture.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/ComponentPool.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "EngineExt/NodeHelpers.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/SceneFileCache.h"
#include "ScriptedDraws.h"
#include "kz2/ShapeNames.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kz2 {
namespace {

using testing::ObjectsTest;
using testing::ScriptedDraws;
using Forward = BasketballForwardAIBehaviorComponent;

constexpr const char* ForwardScene = "courtforwardtest";
// Every clip outlasts a hop (0.15 s of wait and 19 frames of move), as the cycle needs.
const char* const ForwardSceneFile = R"({"format": "kz2-scene", "version": 1,
  "root": {"type": "node", "id": "courtforwardtest", "name": "courtforwardtest"},
  "timeline": {"duration": 120, "clips": [{"name": "idle", "start": 0, "end": 30},
    {"name": "idleblink", "start": 30, "end": 60}, {"name": "jump", "start": 60, "end": 90},
    {"name": "jumpnoblink", "start": 90, "end": 120}]}})";
constexpr float Clip = 0.5f; // seconds
constexpr int SceneId = 3;

// The balls a forward launches: a body in the test's physics world, as the ball recipe makes it.
EntityId makeBall()
{
    const EntityId id = Entity::create();
    auto* physics = createComponent<PhysicsComponent>(id);
    physics->configureForCollisions(shapes::basketballShape, CollisionType::Dynamic, false, true, true);
    createComponent<BasketballProjectileBehaviorComponent>(id)->physicsComponentId
        = physics->getComponentId();
    return id;
}

// Two forwards of one designed scene: A on a low platform at the left, B on a higher one at the
// right. The scene answers their look at it with everything the test made; balls join the scene
// when launched.
class BasketballForwardTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        test::loadBuiltShapes();
        world.makeCurrent();
        SceneFileCache::getInstance().addSceneNodeWithFileContent(ForwardScene, ForwardSceneFile);
        broadcasts.answer = [this](Message& message) {
            if (auto* query = message.as<MsgGetSceneEntities>()) {
                query->entities = everything;
            } else if (auto* added = message.as<MsgWithEntity>();
                       added && message.id == Msg_Add_Entity_To_Scene) {
                stage()->addChild(nodeOf(added->entity));
                everything.push_back(added->entity);
                launched.push_back(added->entity);
            }
        };
    }
    void TearDown() override
    {
        scene.destroyAllEntities();
        setActivePhysicsWorld(nullptr);
        ObjectsTest::TearDown();
    }
    // A forward standing 20 points above its own platform's node at `at`.
    EntityId forwardOn(eng::Vec2 at, bool launches, CourtDraws& draws, float waitDrop = 0.0f)
    {
        const EntityId platform = makeEntity(at, EntityClass::Platform, EntityType::StaticPlatform);
        Entity::setIntegerProperty(platform, Key::OriginSceneId, SceneId);
        stage()->addChild(nodeOf(platform));
        addToScene(platform);
        const EntityId id = makeEntity({}, EntityClass::Monster, EntityType::AIPlayer);
        eng::Node* body = eng::Node::create();
        body->setPosition({0, 20});
        createComponent<MonoNodeComponent>(id)->setNode(body, false);
        nodeOf(platform)->addChild(nodeOf(id));
        Entity::addChild(platform, id);
        auto* forward = createComponent<Forward>(id);
        forward->setAnimName(ForwardScene);
        forward->launchesBall = launches;
        forward->relaunchesBall = launches;
        forward->ballRecipe = makeBall;
        forward->draws = &draws;
        if (waitDrop > 0.0f) {
            forward->setWaitForPlayerHeight(waitDrop);
        }
        addToScene(id);
        everything.push_back(platform);
        everything.push_back(id);
        return id;
    }
    static Forward* forward(EntityId id) { return Entity::getComponent<Forward>(id); }
    static b2Body* bodyOf(EntityId ball) { return Entity::getComponent<PhysicsComponent>(ball)->getBody(); }
    static eng::Vec2 velocityOf(EntityId ball)
    {
        const b2Vec2 v = bodyOf(ball)->GetLinearVelocity();
        return {v.x, v.y};
    }
    static void place(EntityId ball, eng::Vec2 at, eng::Vec2 velocity)
    {
        nodeOf(ball)->setPosition(at);
        bodyOf(ball)->SetLinearVelocity({velocity.x, velocity.y});
    }
    static void touch(EntityId ball, EntityId by)
    {
        CollisionEvent event;
        event.entityA = ball;
        event.entityB = by;
        event.shapeA = shapes::basketballShape;
        event.shapeB = shapes::forwardCatchShape;
        event.sensor = true;
        MsgOnCollision contact(event, by);
        sendMessage(by, contact);
    }
    static eng::Node* rootOf(EntityId id) { return getEntityRootNode(id); }

    CollisionSystem world;
    std::vector<EntityId> everything;
    std::vector<EntityId> launched;
};

TEST_F(BasketballForwardTest, LaunchPassHeadAndThrowAwayMakeOneFullCycle)
{
    ScriptedDraws drawsA({}, {}, true);
    ScriptedDraws drawsB({}, {}, true);
    const EntityId a = forwardOn({100, 200}, true, drawsA);
    const EntityId b = forwardOn({500, 400}, false, drawsB);
    EXPECT_EQ(rootOf(a)->getScaleX(), 1.0f) << "both face the middle of the screen";
    EXPECT_EQ(rootOf(b)->getScaleX(), -1.0f);

    // A throws a ball in from beside the screen on its own side.
    stepActions(0.65f);
    EXPECT_TRUE(launched.empty());
    stepActions(0.1f);
    ASSERT_EQ(launched.size(), 1u) << "only the forward that launches";
    const EntityId ball = launched[0];
    EXPECT_EQ(nodeOf(ball)->getPosition(), (eng::Vec2 {-120, 150}));
    EXPECT_EQ(Entity::getIntegerProperty(ball, Key::Type), EntityType::BasketballAIBall);
    EXPECT_EQ(forward(a)->getExpectedBall(), ball);
    EXPECT_EQ(rootOf(a)->getScaleX(), -1.0f) << "it watches its ball come";
    EXPECT_GT(velocityOf(ball).x, 0.0f);

    // At A's head the ball goes to its partner B, the forward of the same scene above it.
    place(ball, {100, 330}, {0, -5});
    touch(ball, a);
    EXPECT_EQ(forward(a)->getPassMode(), PassMode::None) << "a pass to a partner keeps the mode";
    EXPECT_FALSE(Entity::isValid(forward(a)->getExpectedBall()));
    EXPECT_EQ(forward(b)->getExpectedBall(), ball);
    EXPECT_EQ(forward(b)->getBallPasser(), a);
    EXPECT_EQ(rootOf(a)->getScaleX(), 1.0f) << "A turns to B";
    const eng::Vec2 pass = velocityOf(ball);
    EXPECT_GT(pass.x, 0.0f);
    EXPECT_GT(pass.y, 0.0f);
    EXPECT_FLOAT_EQ(bodyOf(ball)->GetAngularVelocity(), -pass.x);

    // A second touch within half a second changes nothing; after it A plays again.
    place(ball, {100, 330}, {0, 0});
    touch(ball, a);
    EXPECT_EQ(velocityOf(ball), (eng::Vec2 {0, 0}));
    EXPECT_TRUE(forward(a)->isCoolingDown());
    stepActions(0.55f);
    EXPECT_FALSE(forward(a)->isCoolingDown());

    // B sees the pass fall toward its head: it hops toward it, back home, and lands.
    const float homeX = rootOf(b)->getPosition().x;
    place(ball, {500, 560}, {0, -5});
    forward(b)->performBehavior();
    EXPECT_TRUE(forward(b)->isReceivingPass());
    EXPECT_TRUE(forward(b)->isHeadBouncePending());
    stepActions(Clip);
    EXPECT_FLOAT_EQ(rootOf(b)->getPosition().x, homeX - 10.0f) << "a hop of 10 toward the ball";
    stepActions(Clip);
    EXPECT_FLOAT_EQ(rootOf(b)->getPosition().x, homeX);
    EXPECT_FALSE(forward(b)->isReceivingPass());
    EXPECT_FALSE(forward(b)->isHeadBouncePending());

    // Nobody above B and no rim: it throws the ball off the screen on the far side.
    drawsB.add({10}, {40.0f});
    touch(ball, b);
    EXPECT_EQ(forward(b)->getPassMode(), PassMode::ThrowingAway);
    EXPECT_LT(velocityOf(ball).x, -1.0f);
    EXPECT_TRUE(drawsB.allUsed());
}

TEST_F(BasketballForwardTest, ForwardAboveItsWaitHeightOnlyHeadsBallsBackToItself)
{
    ScriptedDraws draws({}, {}, true);
    ScriptedDraws other({}, {}, true);
    // Wait height 960 - 900 = 60: everything stands above it.
    const EntityId a = forwardOn({100, 200}, false, draws, 900.0f);
    forwardOn({500, 400}, false, other);
    const EntityId ball = makeBall();
    stage()->addChild(nodeOf(ball));
    addToScene(ball);
    Entity::setIntegerProperty(ball, Key::Type, EntityType::BasketballAIBall);

    draws.add({}, {3.7f, 0.25f});
    place(ball, {100, 330}, {0, -5});
    touch(ball, a);
    const float speed = 5.0f * 3.7f;
    const eng::Vec2 home {100, 200};
    const float angle = headBounceAngle({100, 330}, &home, speed, 5.0f);
    EXPECT_NEAR(velocityOf(ball).x, speed * std::cos(angle), 1e-4f);
    EXPECT_NEAR(velocityOf(ball).y, speed * std::sin(angle), 1e-4f);
    EXPECT_NEAR(bodyOf(ball)->GetAngularVelocity(), speed * 0.5f, 1e-4f);
    EXPECT_EQ(forward(a)->getBallPasser(), a);
    EXPECT_EQ(forward(a)->getPassMode(), PassMode::None);

    // Its own ball coming down again: it steps under it, to the spot 56 along its platform.
    place(ball, {100, 340}, {0, -5});
    forward(a)->performBehavior();
    EXPECT_FALSE(forward(a)->isReceivingPass());
    stepActions(Clip);
    EXPECT_FLOAT_EQ(rootOf(a)->getPosition().x, 56.0f);
}

TEST_F(BasketballForwardTest, StompSinksItAndLostBallsAreReplacedUntilItPlays)
{
    ScriptedDraws draws({}, {}, true);
    const EntityId a = forwardOn({100, 200}, true, draws);
    stepActions(0.75f);
    ASSERT_EQ(launched.size(), 1u);

    Message gone(Msg_Ball_Destroyed);
    sendMessage(a, gone);
    EXPECT_EQ(launched.size(), 2u) << "a lost ball comes back";
    forward(a)->setActive(false);
    sendMessage(a, gone);
    EXPECT_EQ(launched.size(), 2u);
    EXPECT_TRUE(forward(a)->isLaunchPending());
    Message stopped(Msg_Level_Bar_Stopped);
    sendMessage(a, stopped);
    EXPECT_EQ(launched.size(), 3u) << "the pending launch once the level bar stops";
    EXPECT_FALSE(forward(a)->isLaunchPending());
    forward(a)->setActive(true);

    // Once it has played a ball on (no partner here: it keeps the ball in play), none comes back.
    place(launched[2], {100, 330}, {0, -5});
    touch(launched[2], a);
    EXPECT_NE(forward(a)->getPassMode(), PassMode::None);
    sendMessage(a, gone);
    EXPECT_EQ(launched.size(), 3u);

    Message stomp(Msg_Stomped);
    sendMessage(a, stomp);
    sendMessage(a, stomp);
    EXPECT_FLOAT_EQ(forward(a)->getStompTimer(), 7.0f) << "a second stomp while sinking changes nothing";
    EXPECT_TRUE(Entity::getBoolProperty(a, Key::IsNeutralized));
    const float before = nodeOf(a)->getPosition().y;
    for (int i = 0; i < 75; ++i) {
        forward(a)->performBehavior();
    }
    EXPECT_NEAR(nodeOf(a)->getPosition().y, before - 490.0f, 20.0f);
    EXPECT_FALSE(Entity::getBoolProperty(a, Key::IsNeutralized)) << "it can be stomped again";
}

TEST_F(BasketballForwardTest, WearsTheFramesOfItsScenesVariantAndGivesThemBack)
{
    addFrames({"court/forward.png", "court/04/forward.png"});
    // Loaded frames carry their names, as the content's sheets give them.
    for (const char* name : {"original/court/forward.png", "original/court/04/forward.png"}) {
        eng::SpriteFrameCache::getInstance()->findSpriteFrame(name)->setName(name);
    }
    eng::Sprite* sprite = eng::Sprite::create();
    sprite->setSpriteFrame(
        eng::SpriteFrameCache::getInstance()->findSpriteFrame("original/court/forward.png"));
    eng::Node* root = eng::Node::create();
    root->addChild(sprite);

    Forward::reloadSpriteFramesOnNode(root, true, forwardSpriteFolder(SceneId));
    EXPECT_EQ(sprite->getSpriteFrame(),
        eng::SpriteFrameCache::getInstance()->findSpriteFrame("original/court/04/forward.png"));
    Forward::reloadSpriteFramesOnNode(root, false, {});
    EXPECT_EQ(sprite->getSpriteFrame(),
        eng::SpriteFrameCache::getInstance()->findSpriteFrame("original/court/forward.png"));

    // A variant that the content lacks leaves the first frame.
    Forward::reloadSpriteFramesOnNode(root, true, forwardSpriteFolder(7));
    EXPECT_EQ(sprite->getSpriteFrame(),
        eng::SpriteFrameCache::getInstance()->findSpriteFrame("original/court/forward.png"));
}

} // namespace
} // namespace kz2

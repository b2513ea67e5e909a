#include "Components/Platforms/PulleyBaskets.h"
#include "Components/Platforms/PulleyFollower.h"
#include "Components/Platforms/RopeCut.h"
#include "Components/Player/JumpModel.h"
#include "Core/GenerationMessages.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/EntityFactory.h"
#include "Recipes/MinerRigRecipes.h"
#include "Render/Texture2D.h"
#include "Render/TextureCache.h"

#include "../Components/SceneObjects.h"
#include "MinerSceneFixtures.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace kz2 {
namespace {

using testing::SceneObjectsTest;

// Hears what reaches the hero: the hand-over of a lift.
struct RiderProbe : ComponentType<RiderProbe, "MinerRigsRiderProbe"> {
    void handleMessage(Message& message) override { lifts += message.id == Msg_Pulley_Lift ? 1 : 0; }
    int lifts = 0;
};

int jointCount(b2World& world)
{
    return world.GetJointCount();
}

// The mine's rigs from their own recipes in a real physics world over the built shapes; the scene
// removes and rebases what they ask for, and the camera scrolls by what a test gives each frame.
class MinerRigsTest : public SceneObjectsTest {
protected:
    void SetUp() override
    {
        SceneObjectsTest::SetUp();
        addFrames(
            {"basket.png", "basket-handle.png", "jetpack-basket/basket.png", "jetpack-basket/handle.png",
                "rope-straight.png", "small-rope-straight.png", "jetpack-basket/basket-with-zibbet.png"},
            {100, 80});
        addFrames({"rope-steel-horz.png"}, {16, 6});
        addFrames({"miner-monster.png", "miner-monster2.png", "m1_eye1.png", "m1_eye2.png", "m1_eye3.png",
            "m2_eye1.png", "m2_eye2.png", "m2_eye3.png", "platforms/static-platform.png"});
        addFrames({"big-wheel.png"}, {84, 84});
        addFrames({"medium-wheel.png"}, {32, 32});
        std::vector<std::uint8_t> steel(16 * 8 * 4, 200);
        eng::TextureCache::getInstance()->addTexture(
            eng::Texture2D::createWithPixels(steel.data(), 16, 8, true), RopePulleyComponent::RopeTexture);
        test::loadBuiltShapes();
        world.makeCurrent();
        // Scenes are laid out at the game's own jump: the rope length a scene gives is the length used.
        Globals::_properties[Key::MaxJumpDistance].setFloat(findMaxDistanceForJumpOffset(18, -0.48f));
        hero = makeEntity({320, 100}, EntityClass::Player, EntityType::Player);
        rider = createComponent<RiderProbe>(hero)->getComponentId();
        addToScene(hero);
        Globals::setPlayerEntityId(hero);
        broadcasts.answer = [this](Message& message) {
            const auto* entity = message.as<MsgWithEntity>();
            if (message.id == Msg_Remove_Entity_From_Scene && entity) {
                leave(entity->entity);
            } else if (message.id == Msg_Rebase_Children && entity) {
                rebase(entity->entity);
            }
        };
    }
    void TearDown() override
    {
        scene.destroyAllEntities();
        setActivePhysicsWorld(nullptr);
        eng::TextureCache::getInstance()->removeTextureForKey(RopePulleyComponent::RopeTexture);
        Globals::_properties[Key::MaxJumpDistance].setFloat(0);
        CollisionSystem::_numSteps = 1;
        SceneObjectsTest::TearDown();
    }

    // As the game scene lets an entity go: it hears that it leaves, then goes at the next pass.
    void leave(EntityId id)
    {
        ++removals[id];
        Message leaving(Msg_Leaving_Scene);
        sendMessage(id, leaving);
        scene.removeEntityFromScene(id);
    }
    // Children keep their place in the world and scroll by themselves.
    void rebase(EntityId id)
    {
        for (const EntityId child : Entity::getChildren(id)) {
            eng::Node* node = nodeOf(child);
            const eng::Vec2 at = node->getParent()->convertToWorldSpace(node->getPosition());
            node->removeFromParentAndCleanup(false);
            node->setPosition(at);
            stage()->addChild(node);
            createComponent<ScrollableComponent>(child);
            Entity::removeChild(id, child);
        }
    }
    void frame(float scroll = 0)
    {
        stepScene();
        ScrollingSystem().moveWithOffset(scroll);
        System::performMoveWithOffsetForAllComponents(scroll);
        stepActions(testing::ReferenceFrame);
        scene.evaluateActiveEntities();
    }
    int runUntil(const std::function<bool()>& done, int limit, float scroll = 0)
    {
        for (int i = 1; i <= limit; ++i) {
            frame(scroll);
            if (done()) {
                return i;
            }
        }
        return -1;
    }

    EntityId lift(eng::Vec2 at)
    {
        const EntityId rig = put(createMinerBasketAttachedToPulley(), at);
        frame();
        return rig;
    }
    static RopePulleyComponent* pulleyOf(EntityId rig)
    {
        return Entity::getComponent<RopePulleyComponent>(rig);
    }
    static EntityId basketOf(EntityId rig) { return Entity::getChildren(rig).front(); }
    static float basketY(EntityId basket) { return Entity::getTransform(basket)->getWorldPosition().y; }
    int liftsHeard() const { return static_cast<RiderProbe*>(rider.resolve())->lifts; }
    void board(EntityId rig)
    {
        Message ready(Msg_Pulley_Basket_Ready);
        sendMessage(rig, ready);
    }

    EntityId hero;
    ComponentId rider;
    std::map<EntityId, int, EntityIdLess> removals;
};

// A hero in the basket is wound up at 20 points a frame, in two physics steps a frame, let go at
// 160 points of rope and the basket stops at the shortest rope: 64 points below the wheel's rim.
TEST_F(MinerRigsTest, ALiftCarriesTheHeroUpAndLetsItGoNearTheWheel)
{
    const EntityId rig = lift({200, 300});
    const EntityId basket = basketOf(rig);
    EXPECT_NEAR(pulleyOf(rig)->getRope()->getRopeLength(), 390, 1) << "from the wheel's rim to the basket's";
    EXPECT_EQ(jointCount(world.getWorld()), 1);
    const float hanging = basketY(basket);
    board(rig);
    EXPECT_EQ(pulleyOf(rig)->getLiftState(), RopePulleyComponent::Lifting);

    bool doubled = false;
    const int handed = runUntil(
        [&] {
            doubled = doubled || CollisionSystem::_numSteps == 2;
            return liftsHeard() > 0;
        },
        120);
    ASSERT_GT(handed, 0);
    EXPECT_TRUE(doubled) << "a fast lift steps the world twice a frame";
    EXPECT_LE(pulleyOf(rig)->getRope()->getRopeLength(), 160);
    EXPECT_EQ(pulleyOf(rig)->getLiftState(), RopePulleyComponent::Arriving);
    EXPECT_FALSE(pulleyOf(rig)->getLiftedEntity().isSet());

    ASSERT_GT(
        runUntil([&] { return pulleyOf(rig)->getLiftState() == RopePulleyComponent::Stopped; }, 240), 0);
    runUntil([] { return false; }, 60);
    EXPECT_EQ(pulleyOf(rig)->getRope()->getRopeLength(), 64);
    EXPECT_EQ(CollisionSystem::_numSteps, 1);
    EXPECT_EQ(liftsHeard(), 1) << "the hero is let go once";
    EXPECT_NEAR(basketY(basket) - hanging, 390 - 64, 8) << "the basket rose with its rope";
    EXPECT_EQ(jointCount(world.getWorld()), 1) << "winding replaces the joint, it leaves none behind";

    board(rig);
    EXPECT_EQ(liftsHeard(), 2) << "a stopped lift hands a hero who lands in it over at once";
}

// The wheel sits on the side of the nearer screen edge, mirrored on the right half, and the rope
// leaves it straight above the basket.
TEST_F(MinerRigsTest, TheWheelSitsOnTheSideOfTheNearerEdge)
{
    for (const float x : {200.0f, 500.0f}) {
        const EntityId rig = lift({x, 300});
        const RopePulleyComponent* pulley = pulleyOf(rig);
        const float side = x < 320 ? 1.0f : -1.0f;
        EXPECT_EQ(pulley->getDirection(), side) << x;
        EXPECT_EQ(pulley->getPulleyNode()->getParent()->getScaleX(), side) << x;
        EXPECT_EQ(pulley->getPulleyNode()->getParent()->getPositionX(), -43 * side) << x;
        EXPECT_FLOAT_EQ(pulley->getPulleyAnchor().x, 43 / 32.0f * side) << x;
        EXPECT_NEAR(worldAnchor(pulley->getPulleyNode()).x, x, 1e-3f) << x;
    }
}

// Each way a lift can end before its top gives the hero back: the basket destroyed under it, the rig
// scrolled away, the run ended. None leaves a joint that the rope would still step.
TEST_F(MinerRigsTest, EveryEndOfALiftHandsTheHeroBack)
{
    struct Case {
        const char* name;
        std::int32_t message; // broadcast to the scene, or 0
        bool basketGoes;
    };
    const Case cases[] = {
        {"basket destroyed", 0, true},
        {"rig gone", 0, false},
        {"run lost", Msg_Player_Lost, false},
        {"fall to menu", Msg_Fall_To_Menu_Started, false},
    };
    for (const Case& c : cases) {
        const int before = liftsHeard();
        const EntityId rig = lift({200, 300});
        board(rig);
        runUntil([] { return false; }, 30);
        ASSERT_EQ(CollisionSystem::_numSteps, 2) << c.name;
        if (c.message != 0) {
            Message ended(c.message);
            scene.handleMessage(ended);
        } else {
            leave(c.basketGoes ? basketOf(rig) : rig);
        }
        frame();
        if (const RopePulleyComponent* pulley = pulleyOf(rig); pulley && pulley->getRope()) {
            ASSERT_GT(pulley->getRope()->getRopeLength(), 160)
                << c.name << ": before the lift's own hand-over";
        }
        EXPECT_EQ(liftsHeard() - before, 1) << c.name << ": let go at once, far below the top";
        runUntil([] { return false; }, 30);
        EXPECT_EQ(liftsHeard() - before, 1) << c.name << ": and only once";
        if (RopePulleyComponent* pulley = pulleyOf(rig)) {
            EXPECT_FALSE(pulley->getLiftedEntity().isSet()) << c.name;
        }
        EXPECT_EQ(CollisionSystem::_numSteps, 1) << c.name;
        leave(rig);
        frame();
        EXPECT_EQ(jointCount(world.getWorld()), 0) << c.name;
    }
}

// A designed scene's rope length lifts the wheel to it and rebuilds the rope, leaving one joint.
TEST_F(MinerRigsTest, ASceneRopeLengthMovesTheWheelAndRebuildsTheRope)
{
    const EntityId rig = lift({200, 0});
    pulleyOf(rig)->setRopeLength(1300);
    EXPECT_EQ(pulleyOf(rig)->getPulleyNode()->getParent()->getPositionY(), 1300);
    EXPECT_NEAR(pulleyOf(rig)->getRope()->getRopeLength(), 1190, 1);
    EXPECT_EQ(jointCount(world.getWorld()), 1) << "the old joint goes with the old rope";
    frame();
    EXPECT_EQ(jointCount(world.getWorld()), 1);
}

// An idle basket scrolled below the screen has its rope cut above the screen's top; the basket and
// the lower piece fall and go, and nothing of the rig stays in the physics world.
TEST_F(MinerRigsTest, AnUnriddenBasketScrolledAwayHasItsRopeCutAndFalls)
{
    const EntityId rig = lift({200, 0});
    pulleyOf(rig)->setRopeLength(1300);
    const EntityId basket = basketOf(rig);
    ASSERT_GT(runUntil([&] { return removals.contains(rig); }, 30, -10), 0);
    const auto* piece = Entity::getComponent<RopeCutComponent>(basket);
    ASSERT_NE(piece, nullptr) << "the basket takes the lower piece";
    ASSERT_NE(piece->getRope(), nullptr);
    EXPECT_GT(piece->getRope()->getNumSprites(), 0u);
    const b2Body* body = Entity::getComponent<PhysicsComponent>(basket)->getBody();
    EXPECT_EQ(body->GetGravityScale(), 6);
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        EXPECT_TRUE(isPassThrough(fixture)) << "the falling basket touches nothing";
    }
    EXPECT_EQ(liftsHeard(), 0);
    frame(-10);
    EXPECT_FALSE(Entity::isValid(rig));
    EXPECT_TRUE(Entity::isValid(basket)) << "the basket stays in the world when its rig goes";

    ASSERT_GT(runUntil([&] { return !Entity::isValid(basket); }, 600, -10), 0);
    EXPECT_EQ(removals[basket], 1);
    EXPECT_EQ(world.getWorld().GetBodyCount(), 0) << "no rope end is left behind";
    EXPECT_EQ(jointCount(world.getWorld()), 0);
}

// A rig whose whole rope is below the screen's top is never cut; once its wheel leaves the bottom it
// goes with its basket, and takes its bodies and joint with it.
TEST_F(MinerRigsTest, ARigScrolledAwayLeavesNoBodyOrJoint)
{
    const EntityId rig = lift({200, 300});
    const EntityId basket = basketOf(rig);
    runUntil([&] { return basketY(basket) < -50; }, 60, -10);
    runUntil([] { return false; }, 10, -10);
    EXPECT_EQ(pulleyOf(rig)->getLiftState(), RopePulleyComponent::Idle) << "nothing above the screen to cut";
    ASSERT_GT(runUntil([&] { return worldAnchor(pulleyOf(rig)->getPulleyNode()).y < 0; }, 120, -10), 0);
    leave(rig);
    frame();
    frame();
    EXPECT_FALSE(Entity::isValid(rig));
    EXPECT_FALSE(Entity::isValid(basket)) << "the rig leaving below the screen takes its basket";
    EXPECT_EQ(world.getWorld().GetBodyCount(), 0);
    EXPECT_EQ(jointCount(world.getWorld()), 0);
}

// Each of the mine's registered hanging things, built as a scene builds it, scrolls off the bottom of
// the screen and goes as the scene lets off-screen objects go, taking every body and joint with it.
TEST_F(MinerRigsTest, EveryRegisteredRigScrolledAwayLeavesNoBodyOrJoint)
{
    testing::addMinerScenes();
    EntityFactory::prepareFactory();
    VisibilitySystem visibility;
    for (const char* name : {"mbasket", "monropem", "mchainm", "mpulleym"}) {
        SCOPED_TRACE(name);
        const EntityId rig = EntityFactory::createObject(std::string_view(name));
        ASSERT_TRUE(Entity::isValid(rig));
        ASSERT_NE(nodeOf(rig), nullptr);
        put(rig, {320, 500});
        frame();
        ASSERT_GT(world.getWorld().GetBodyCount(), 0);
        const int frames = runUntil(
            [&] {
                visibility.removeObjectsNoLongerVisible();
                return world.getWorld().GetBodyCount() == 0 && !Entity::isValid(rig);
            },
            1200, -10);
        EXPECT_GT(frames, 0) << "still in the world after 12,000 points of scrolling";
        EXPECT_EQ(jointCount(world.getWorld()), 0);
    }
    testing::removeMinerScenes();
    EntityFactory::clear();
}

TEST(FollowSpeed, ReachesForTheLevelGentlyAndHarderJustAboveIt)
{
    struct Case {
        float y;
        float expected; // from rest, the level at 672
    };
    for (const Case c : {Case {372, 0.01f * 10}, Case {672, 0}, Case {722, (0.01f + 0.0009f * 50) * -50 / 30},
             Case {780, 0.01f * -108 / 30}}) {
        EXPECT_NEAR(followSpeed(0, c.y, 672, 1), c.expected, 1e-5f) << c.y;
    }
    for (const Case c : {Case {-5000, 10}, Case {5000, -5}}) {
        float speed = 0;
        for (int i = 0; i < 1000; ++i) {
            speed = followSpeed(speed, c.y, 672, 1);
        }
        EXPECT_EQ(speed, c.expected) << "far from the level, the speed is held: " << c.y;
    }
}

// The follower keeps its basket up in the screen: hung far below, it winds its rope in until the
// basket's rope end rests near 0.7 of the screen's height.
TEST_F(MinerRigsTest, AFollowerKeepsItsBasketInTheUpperScreen)
{
    const EntityId rig = put(createMinerMonsterAttachedToPulleyLeft(), {200, -600});
    frame();
    const auto* follower = Entity::getComponent<RopePulleyFollowerComponent>(rig);
    ASSERT_NE(follower, nullptr);
    ASSERT_NE(follower->getTopRope(), nullptr);
    EXPECT_EQ(follower->getWorldTopLevel(), 250) << "no generator answers: its top is 0";
    eng::Node* basket = follower->getObjectNode();
    EXPECT_EQ(jointCount(world.getWorld()), 2);
    float highest = 0;
    runUntil(
        [&] {
            highest = std::max(highest, worldAnchor(basket).y);
            return false;
        },
        900);
    EXPECT_NEAR(worldAnchor(basket).y, 0.7f * 960, 25);
    EXPECT_LT(highest, 0.7f * 960 + 150) << "it overshoots a little, then settles";
    EXPECT_EQ(pulleyOf(rig)->getLiftState(), RopePulleyComponent::Idle);
    leave(rig);
    frame();
    EXPECT_EQ(jointCount(world.getWorld()), 0);
}

// Mirror-image rigs: the top rope runs 144 points from the top anchor down to the pulley's.
TEST_F(MinerRigsTest, FollowerRigsForEitherSideAreMirrorImages)
{
    eng::Vec2 pulleys[2];
    eng::Vec2 tops[2];
    for (int i = 0; i < 2; ++i) {
        const EntityId rig = put(createMinerMonsterAttachedToPulley(i == 0 ? 1.0f : -1.0f), {320, 0});
        const auto* follower = Entity::getComponent<RopePulleyFollowerComponent>(rig);
        pulleys[i] = worldAnchor(follower->getPulleyNode()) - eng::Vec2 {320, 0};
        tops[i] = worldAnchor(follower->getTopPulleyNode()) - eng::Vec2 {320, 0};
        EXPECT_NEAR(pulleys[i].distance(tops[i]), 144, 1e-3f) << i;
        EXPECT_GT(tops[i].y, pulleys[i].y) << i;
    }
    EXPECT_NEAR(pulleys[0].x, -pulleys[1].x, 1e-3f);
    EXPECT_NEAR(tops[0].x, -tops[1].x, 1e-3f);
    EXPECT_NEAR(tops[0].y, tops[1].y, 1e-3f);
}

// The chain basket's handle: eight links hinged to each other (touching each other) and to the basket
// at its two ends (not touching it), draped from (-120, -20) to (-40, -20); it holds as it falls.
TEST_F(MinerRigsTest, AChainBasketHangsOnEightLinkedLinks)
{
    const EntityId basket = createMinerBasketWithChain();
    const auto components = Entity::getComponents(basket, PhysicsComponent::TypeId);
    ASSERT_EQ(components.size(), 10u) << "the basket, eight links and the landing top";
    // Bodies stay where Box2D made them; components move with their pool.
    std::vector<const b2Body*> links;
    for (std::size_t i = 1; i <= 8; ++i) {
        links.push_back(static_cast<PhysicsComponent*>(components[i])->getBody());
    }
    auto linkAt = [&](int i) { return links[static_cast<std::size_t>(i)]->GetPosition(); };
    EXPECT_NEAR(linkAt(0).x * 32, -120, 1e-3f);
    EXPECT_NEAR(linkAt(0).y * 32, -20, 1e-3f);
    EXPECT_NEAR(linkAt(7).x * 32, -40, 1e-3f);
    EXPECT_NEAR(linkAt(7).y * 32, -20, 1e-3f);
    int touching = 0;
    int apart = 0;
    for (b2Joint* joint = world.getWorld().GetJointList(); joint; joint = joint->GetNext()) {
        EXPECT_EQ(joint->GetType(), e_revoluteJoint);
        (joint->GetCollideConnected() ? touching : apart) += 1;
    }
    EXPECT_EQ(touching, 7);
    EXPECT_EQ(apart, 2);

    put(basket, {320, 600});
    runUntil([] { return false; }, 30);
    for (int i = 1; i < 8; ++i) {
        EXPECT_LT((linkAt(i) - linkAt(i - 1)).Length() * 32, 2 * 16 + 1) << "link " << i << " still joined";
    }
}

// A miner's chain basket hangs 160 points under its platform on a straight chain and, pushed as it
// is made, swings there, held at the chain's length.
TEST_F(MinerRigsTest, AMinerSwingsInAChainBasketUnderItsPlatform)
{
    const EntityId platform = put(createMinerMonsterAttachedToStaticPlatform(), {320, 600});
    const auto children = Entity::getChildren(platform);
    ASSERT_EQ(children.size(), 2u) << "the chain and the basket";
    const EntityId basket = children[1];
    EXPECT_EQ(Entity::getIntegerProperty(basket, Key::Type), EntityType::MinerBasketWithChain);
    EXPECT_FALSE(Entity::getChildren(basket).empty()) << "a miner rides in it";
    EXPECT_EQ(jointCount(world.getWorld()), 9 + 2);
    float leftmost = 320;
    float rightmost = 320;
    runUntil(
        [&] {
            const b2Vec2 at = Entity::getComponent<PhysicsComponent>(basket)->getBody()->GetPosition();
            leftmost = std::min(leftmost, at.x * 32);
            rightmost = std::max(rightmost, at.x * 32);
            // 160 points below the platform's bottom edge, 18 below its middle; the joints give a little.
            EXPECT_NEAR((eng::Vec2 {at.x * 32, at.y * 32}).distance({320, 600}), 178, 15);
            return false;
        },
        120);
    EXPECT_GT(rightmost - leftmost, 10) << "it swings";
}

// The menus' basket swings 3.14 degrees to each side over four seconds.
TEST_F(MinerRigsTest, TheMenuBasketSwingsGently)
{
    const EntityId rig = put(createMinerBasketAttachedToPulleyStatic(1), {320, 300});
    const auto* swing = Entity::getComponent<RopePulleyBasketStaticComponent>(rig);
    ASSERT_NE(swing, nullptr);
    EXPECT_EQ(swing->getRope(), nullptr) << "a picture: no rope, no joint";
    EXPECT_EQ(jointCount(world.getWorld()), 0);
    eng::Node* basket = swing->getObjectNode();
    EXPECT_EQ(basket->getPosition(), (eng::Vec2 {-24, 375}));
    EXPECT_EQ(basket->getRotation(), 0);
    for (const float expected : {3.14159f, 0.0f, -3.14159f, 0.0f}) {
        for (int i = 0; i < 60; ++i) {
            System::performComponentStaticBehaviors();
        }
        EXPECT_NEAR(basket->getRotation(), expected, 1e-2f);
    }
}

} // namespace
} // namespace kz2

#include "Components/Monsters/Buffalo.h"
#include "Components/Monsters/NutBeaver.h"
#include "Components/Platforms/BeaverPlatforms.h"
#include "Components/Platforms/FallBehavior.h"
#include "Components/Platforms/LogTrunk.h"
#include "Components/Player/HeroShapes.h"
#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/MessageIds.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/PlatformRecipes.h"
#include "Recipes/LogRecipes.h"
#include "Recipes/LumberRecipes.h"
#include "Scene/Scheduler.h"
#include "kz2/ShapeNames.h"

#include "../Components/ObjectsFixture.h"
#include "../Components/Platforms/HeardMessages.h"
#include "../Components/SceneObjects.h"
#include "LumberSceneFixtures.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace kz2 {
namespace {

using testing::HeardMessagesComponent;
using testing::SceneObjectsTest;

constexpr float Row = 300.0f; // points: the height of the platforms the beavers walk along
constexpr float Step = 120.0f; // points between a knocking beaver's platforms
constexpr int WalkToKnockFrames = 60; // the stand-in scene's clips
constexpr int WalkFromKnockFrames = 49;
constexpr int IdleFrames = 30;
constexpr int DropFrame = 30;
constexpr int WalkAndDropFrames = 60;
constexpr int OpenArmsFrames = 20;
constexpr float UnreadSpeed = -1.0f;

// The woodland's objects from their own recipes in a real physics world over the built shapes,
// with stand-ins for their scenes and frames; the scene adds and removes what they ask for, runs
// the functions they post and opens delayed messages a frame later.
class LumberScenariosTest : public SceneObjectsTest {
protected:
    void SetUp() override
    {
        SceneObjectsTest::SetUp();
        testing::addLumberScenes();
        addFrames({"platforms/static-platform.png", "platforms/wood-platform.png",
                      "platforms/falling-platform.png"},
            {120, 36});
        addFrames(
            {"platforms/chainsaw/chainsaw-1.png", "platforms/chainsaw/chainsaw-2.png",
                "platforms/chainsaw/chainsaw-3.png", "beaver-nut/acorn.png", "log.png", "log-trunk.png"},
            {40, 40});
        test::loadBuiltShapes();
        world.makeCurrent();
        broadcasts.answer = [this](Message& message) { answer(message); };
    }
    void TearDown() override
    {
        scene.destroyAllEntities();
        setActivePhysicsWorld(nullptr);
        testing::removeLumberScenes();
        SceneObjectsTest::TearDown();
    }
    void answer(Message& message)
    {
        if (const auto* run = message.as<MsgWithFunction>()) {
            run->function();
        } else if (const auto* delayed = message.as<MsgDelayed>()) {
            this->delayed.push_back(delayed->message);
        } else if (const auto* entity = message.as<MsgWithEntity>()) {
            if (message.id == Msg_Add_Entity_To_Scene) {
                show(entity->entity);
                scene.addEntityToScene(entity->entity);
                joined.push_back(entity->entity);
            } else if (message.id == Msg_Remove_Entity_From_Scene) {
                removed.push_back(entity->entity);
            } else if (message.id == Msg_Detach_Entity) {
                detached.push_back(entity->entity);
            }
        }
    }
    // One frame as the game scene runs it, with the scroll standing still.
    void frame()
    {
        for (const std::shared_ptr<Message>& message : std::exchange(delayed, {})) {
            answer(*message);
        }
        stepScene();
        stepActions(testing::ReferenceFrame);
        eng::Director::getInstance()->getScheduler()->update(testing::ReferenceFrame);
        scene.evaluateActiveEntities();
    }
    int runUntil(const std::function<bool()>& done, int limit)
    {
        return runFramesUntil([this] { frame(); }, done, limit);
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }

    // A hero that hears what is sent to it, its body over the built hero shape.
    EntityId heroAt(eng::Vec2 at)
    {
        hero = makeEntity({}, EntityClass::Player, EntityType::Player);
        createComponent<MonoNodeComponent>(hero)->setNode(eng::Node::create(), false);
        // A knock-out without the speed that the hero reads leaves this as it is.
        createComponent<HeardMessagesComponent>(hero)->knockOutSpeed = UnreadSpeed;
        put(hero, at);
        Globals::setPlayerEntityId(hero);
        return hero;
    }
    int knockOuts() const
    {
        return Entity::getComponent<HeardMessagesComponent>(hero)->count(Msg_Knock_Out_Player);
    }

    // As the game scene lets an entity go: its children's nodes stay where they are, in the scene.
    void leaveScene(EntityId id)
    {
        for (const EntityId child : Entity::getChildren(id)) {
            eng::Node* node = nodeOf(child);
            const eng::Vec2 world = node->convertToWorldSpaceAR({});
            node->removeFromParentAndCleanup(false);
            node->setPosition(world);
            stage()->addChild(node);
        }
        scene.removeEntityFromScene(id);
    }
    static EntityId onlyChild(EntityId host, std::int32_t type)
    {
        for (const EntityId child : Entity::getChildren(host)) {
            if (Entity::getIntegerProperty(child, Key::Type) == type) {
                return child;
            }
        }
        return {};
    }
    static BeaverKnockPlatformBehaviorComponent* knockerOf(EntityId beaver)
    {
        return Entity::getComponent<BeaverKnockPlatformBehaviorComponent>(beaver);
    }
    static bool falls(EntityId platform)
    {
        return Entity::getComponent<FallBehaviorComponent>(platform)->isFalling();
    }
    static eng::Vec2 worldOf(EntityId id) { return nodeOf(id)->convertToWorldSpaceAR({}); }
    static b2Body* rollingBody(EntityId log)
    {
        const auto* trunk = Entity::getComponent<LogTrunkComponent>(log);
        const auto* body = trunk ? ComponentAllocator<PhysicsComponent>::get(trunk->_bodyComponent) : nullptr;
        return body ? body->getBody() : nullptr;
    }
    static const std::vector<EntityId>& touching(EntityId log)
    {
        return Entity::getComponent<LogTrunkComponent>(log)->_touchingEntities;
    }

    EntityId hero;
    std::vector<EntityId> joined;
    std::vector<EntityId> removed;
    std::vector<EntityId> detached;
    std::vector<std::shared_ptr<Message>> delayed;
};

// The platform ahead is the last in the scene's list whose centre lies within 10 points of the spot
// 120 points along the way the beaver faces, on both axes.
TEST_F(LumberScenariosTest, AKnockingBeaverTakesTheLastPlatformWithinTenPointsOfTheSpotAhead)
{
    struct Case {
        eng::Vec2 offset; // from the spot ahead
        bool rightToLeft;
        bool taken;
    };
    for (const Case c :
        {Case {{0, 10}, false, true}, Case {{0, -11}, false, false}, Case {{10, 0}, false, true},
            Case {{-11, 0}, false, false}, Case {{0, 0}, true, true}, Case {{0, 0}, false, true}}) {
        const float ahead = c.rightToLeft ? -Step : Step;
        const eng::Vec2 spot = eng::Vec2 {320 + ahead, Row} + c.offset;
        const EntityId earlier = put(createBeaverPlatform(), spot);
        const EntityId later = put(createBeaverPlatform(), spot);
        const EntityId host
            = put(c.rightToLeft ? createBeaverKnockPlatformMonsterMovingRightToLeftOnStaticPlatform()
                                : createBeaverKnockPlatformMonsterMovingLeftToRightOnStaticPlatform(),
                {320, Row});
        const auto* knocker = knockerOf(onlyChild(host, EntityType::BeaverKnockPlatformMonster));
        ASSERT_NE(knocker, nullptr);
        EXPECT_EQ(knocker->getTargetPlatform(), c.taken ? later : EntityId {})
            << c.offset.x << ", " << c.offset.y;
        EXPECT_NE(knocker->getTargetPlatform(), earlier);
        EXPECT_EQ(knocker->getState(), c.taken ? BeaverKnockState::Walking : BeaverKnockState::Waiting);
        scene.destroyAllEntities();
    }
}

// A beaver walks 66 points in a second onto the platform ahead, hops on and knocks the one it left
// down; it walks on to the new platform's spot, finds nothing ahead and idles, and takes a platform
// that comes into place later.
TEST_F(LumberScenariosTest, AKnockingBeaverHopsOnKnocksItsOldPlatformDownAndWaitsForTheNext)
{
    heroAt({320, -400});
    const EntityId next = put(createBeaverPlatform(), {200 + Step, Row});
    const EntityId first
        = put(createBeaverKnockPlatformMonsterMovingLeftToRightOnStaticPlatform(), {200, Row});
    const EntityId beaver = onlyChild(first, EntityType::BeaverKnockPlatformMonster);
    const float startX = worldOf(beaver).x;

    const int walked = runUntil([&] { return Entity::getParent(beaver) == next; }, 2 * WalkToKnockFrames);
    // A frame at each clip's start goes by before it plays.
    EXPECT_NEAR(walked, WalkToKnockFrames, 2);
    EXPECT_NEAR(worldOf(beaver).x - startX, BeaverWalkSpeed * static_cast<float>(walked), 0.5f);
    EXPECT_EQ(nodeOf(beaver)->getParent(), nodeOf(next));
    EXPECT_TRUE(falls(first));
    EXPECT_FALSE(falls(next));
    EXPECT_EQ(knockerOf(beaver)->getPlatform(), next);

    EXPECT_GT(runUntil([&] { return knockerOf(beaver)->getState() == BeaverKnockState::Waiting; }, 60), 0);
    EXPECT_NEAR(worldOf(beaver).x - startX, Step, 5.0f) << "on the new platform's spot";
    frames(2 * IdleFrames);
    EXPECT_EQ(knockerOf(beaver)->getState(), BeaverKnockState::Waiting);

    const EntityId third = put(createBeaverPlatform(), {200 + 2 * Step, Row});
    EXPECT_GT(runUntil([&] { return knockerOf(beaver)->getTargetPlatform() == third; }, IdleFrames + 1), 0);
    EXPECT_EQ(knockerOf(beaver)->getState(), BeaverKnockState::Walking);
}

// The platform a beaver stands on goes (scrolled away) while it walks to the next: nothing is knocked,
// and it idles for want of a platform to look from.
TEST_F(LumberScenariosTest, AKnockingBeaverWhosePlatformWentKnocksNothingAndWaits)
{
    const EntityId next = put(createBeaverPlatform(), {200 + Step, Row});
    const EntityId first
        = put(createBeaverKnockPlatformMonsterMovingLeftToRightOnStaticPlatform(), {200, Row});
    const EntityId beaver = onlyChild(first, EntityType::BeaverKnockPlatformMonster);
    frames(WalkToKnockFrames / 2);
    leaveScene(first);
    frames(WalkToKnockFrames + WalkFromKnockFrames);
    ASSERT_TRUE(Entity::isValid(beaver));
    EXPECT_NE(Entity::getParent(beaver), next);
    EXPECT_FALSE(falls(next));
    EXPECT_EQ(knockerOf(beaver)->getState(), BeaverKnockState::Waiting);
    frames(2 * IdleFrames);
    EXPECT_EQ(knockerOf(beaver)->getState(), BeaverKnockState::Waiting);
}

// A sawing beaver drops its plank at its scene's event: a chainsaw platform appears where the scene
// says and the carried plank is hidden. Only once it idles does the plank knock out a hero that
// touches it, and its other bodies never do; the chainsaw knocks out whatever touches it.
TEST_F(LumberScenariosTest, ASawingBeaverLeavesAChainsawAndItsPlankKnocksOutOnlyAfterTheDrop)
{
    heroAt({320, -400});
    const EntityId host = put(createBeaverDropPlatformMonsterMovingLeftToRightOnStaticPlatform(), {200, Row});
    EXPECT_EQ(Entity::getChildren(host).size(), 2u);
    const EntityId beaver = onlyChild(host, EntityType::BeaverDropPlatformMonster);
    const auto sawingState
        = [&] { return Entity::getComponent<BeaverDropPlatformBehaviorComponent>(beaver)->getState(); };
    eng::Node* carried = findFirstNodeWithName(BeaverDropPlatformBehaviorComponent::CarriedNode, beaver);
    eng::Node* dropAt = findFirstNodeWithName(BeaverDropPlatformBehaviorComponent::DropNode, beaver);
    ASSERT_NE(carried, nullptr);

    frame();
    sendContact(hero, beaver, heroShapes::PlayerBody, shapes::beaverPlaceholderShape);
    EXPECT_EQ(knockOuts(), 0) << "still walking";
    EXPECT_NEAR(runUntil([&] { return !joined.empty(); }, WalkAndDropFrames), DropFrame, 2);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(Entity::getIntegerProperty(joined[0], Key::Type), EntityType::ChainsawPlatform);
    const eng::Vec2 spot = dropAt->convertToWorldSpaceAR({});
    EXPECT_NEAR(worldOf(joined[0]).x, spot.x, 1.5f) << "where the scene says, less a step of the walk";
    EXPECT_NEAR(worldOf(joined[0]).y, spot.y, 0.5f);
    EXPECT_FALSE(carried->isVisible());

    EXPECT_GT(runUntil([&] { return sawingState() == BeaverDropState::Idle; }, WalkAndDropFrames), 0);
    EXPECT_EQ(joined.size(), 1u) << "one drop";
    sendContact(hero, beaver, heroShapes::PlayerBody, shapes::beaverStompShape);
    EXPECT_EQ(knockOuts(), 0);
    sendContact(hero, beaver, heroShapes::PlayerBody, shapes::beaverPlaceholderShape);
    EXPECT_EQ(knockOuts(), 1);
    sendContact(hero, joined[0], heroShapes::PlayerBody, shapes::chainsawPlatformShape);
    EXPECT_EQ(knockOuts(), 2);
    // The hero falls from a standstill: the knock-out carries the speed it reads.
    EXPECT_EQ(Entity::getComponent<HeardMessagesComponent>(hero)->knockOutSpeed, 0.0f);
}

// A log resting on a platform is touching it; lifted across to another platform it leaves the
// first, and set back it touches the first anew, so that its knock sounds again. (A log that loses
// all touch and comes back to the same thing before touching anything else stays silent: the list
// is only trimmed when a contact is reported.)
TEST_F(LumberScenariosTest, ALogForgetsWhatItNoLongerTouchesSoItsNextTouchKnocksAgain)
{
    const EntityId left = put(createStaticPlatform(), {160, Row});
    const EntityId right = put(createStaticPlatform(), {480, Row});
    const EntityId log = put(createLog(), {160, Row + 60});
    const auto settleOn = [&](EntityId platform, float x) {
        b2Body* body = rollingBody(log);
        nodeOf(log)->setPosition({x, Row + 60});
        body->SetTransform({x / PointsPerMetre, (Row + 60) / PointsPerMetre}, 0);
        body->SetLinearVelocity({0, 0});
        body->SetAngularVelocity(0);
        return runUntil([&] { return touching(log) == std::vector<EntityId> {platform}; }, 60);
    };
    EXPECT_GT(settleOn(left, 160), 0);
    EXPECT_GT(settleOn(right, 480), 0) << "the left platform was forgotten";
    EXPECT_GT(settleOn(left, 160), 0);
}

// A log that meets the hero knocks the hero out only when it falls faster than 15 metres a second,
// on every report; the hero never enters its list.
TEST_F(LumberScenariosTest, ALogKnocksOutAHeroItFallsOnFasterThanFifteenMetresASecond)
{
    heroAt({320, 100});
    struct Case {
        float speed; // metres a second, downward
        int knockOuts;
    };
    for (const Case c : {Case {14.9f, 0}, Case {15.0f, 0}, Case {15.1f, 2}}) {
        const EntityId log = put(createVerticalLog(), {320, 500});
        rollingBody(log)->SetLinearVelocity({0, -c.speed});
        const int before = knockOuts();
        sendContact(hero, log, heroShapes::PlayerBody, shapes::logTrunkContactShape);
        sendContact(hero, log, heroShapes::PlayerBody, shapes::logTrunkContactShape);
        EXPECT_EQ(knockOuts() - before, c.knockOuts) << c.speed;
        EXPECT_TRUE(touching(log).empty());
        scene.removeEntityFromScene(log);
        scene.evaluateActiveEntities();
    }
    EXPECT_EQ(Entity::getComponent<HeardMessagesComponent>(hero)->knockOutSpeed, 0.0f);
}

// A buffalo rolls a round log away from itself on every touch of the log's body, and shoves a
// resting trunk away at 2 metres a second, pushing at its middle wherever it lies: no spin, high in
// the world or low; a trunk already moving is left alone.
TEST_F(LumberScenariosTest, ABuffaloRollsRoundLogsAndShovesRestingTrunksAwayFromItself)
{
    const EntityId buffalo = put(makeEntity({}, EntityClass::Monster, EntityType::Buffalo), {300, 500});
    struct Case {
        float logX;
        float logY;
        float side; // +1: the log lies right of the buffalo
    };
    for (const Case c : {Case {360, 500, 1}, Case {240, 500, -1}, Case {360, 2500, 1}}) {
        const EntityId round = put(createLog(), {c.logX, c.logY});
        const EntityId trunk = put(createVerticalLog(), {c.logX, c.logY + 200});
        frame(); // the bodies take their nodes' places
        rollingBody(round)->SetAngularVelocity(0);
        sendContact(buffalo, round, shapes::buffaloHeadShape, shapes::logBodyShape);
        const float once = rollingBody(round)->GetAngularVelocity();
        sendContact(buffalo, round, shapes::buffaloHeadShape, shapes::logBodyShape);
        EXPECT_LT(once * c.side, 0.0f) << c.logX << ": clockwise rolls right";
        EXPECT_NEAR(rollingBody(round)->GetAngularVelocity(), 2 * once, 1e-4f) << "every touch";

        b2Body* body = rollingBody(trunk);
        ASSERT_NEAR(body->GetPosition().y * PointsPerMetre, c.logY + 200, 1.0f);
        body->SetLinearVelocity({0, 0});
        body->SetAngularVelocity(0);
        sendContact(buffalo, trunk, shapes::buffaloHeadShape, shapes::logTrunkBodyShape);
        EXPECT_NEAR(body->GetLinearVelocity().x, 2.0f * c.side, 1e-4f) << c.logY;
        EXPECT_NEAR(body->GetAngularVelocity(), 0.0f, 1e-4f) << c.logY;
        sendContact(buffalo, trunk, shapes::buffaloHeadShape, shapes::logTrunkBodyShape);
        EXPECT_NEAR(body->GetLinearVelocity().x, 2.0f * c.side, 1e-4f) << "moving: left alone";
        scene.removeEntityFromScene(round);
        scene.removeEntityFromScene(trunk);
        scene.evaluateActiveEntities();
    }
}

// The nut beaver holds its acorns weightless until the hero comes within 450 points below it; a
// frame later it opens its arms and lets them fall, and when its arms are open the acorns go their
// own way and it laughs.
TEST_F(LumberScenariosTest, ANutBeaverDropsItsAcornsWhenTheHeroComesWithinFourHundredAndFiftyPoints)
{
    heroAt({320, 100});
    const EntityId platform = put(createNutBeaverOnStaticPlatform(), {320, 600});
    const EntityId beaver = onlyChild(platform, EntityType::NutBeaverMonster);
    const auto nutsState
        = [&] { return Entity::getComponent<NutBeaverMonsterBehaviorComponent>(beaver)->getState(); };
    const auto acorns = Entity::getChildren(beaver);
    ASSERT_EQ(acorns.size(), 6u);
    const auto gravityOf = [](EntityId acorn) {
        return Entity::getComponent<PhysicsComponent>(acorn)->getBody()->GetGravityScale();
    };
    frames(10);
    EXPECT_EQ(nutsState(), NutBeaverState::Holding);
    EXPECT_EQ(gravityOf(acorns[0]), 0.0f);

    const float beaverY = Entity::getTransform(beaver)->getWorldPosition().y;
    nodeOf(hero)->setPosition({320, beaverY - 449});
    frame();
    EXPECT_EQ(nutsState(), NutBeaverState::Dropping);
    EXPECT_EQ(gravityOf(acorns[0]), 0.0f) << "a frame later";
    frame();
    for (const EntityId acorn : acorns) {
        EXPECT_EQ(gravityOf(acorn), NutBeaverMonsterBehaviorComponent::AcornGravityScale);
    }
    EXPECT_GT(runUntil([&] { return nutsState() == NutBeaverState::Laughing; }, OpenArmsFrames + 2), 0);
    EXPECT_EQ(detached.size(), 6u);
    EXPECT_EQ(std::ranges::count(removed, acorns[0]), 0);
}

// A beaver that leaves before its drop takes its acorns along.
TEST_F(LumberScenariosTest, ANutBeaverRemovedBeforeItsDropTakesItsAcornsAlong)
{
    heroAt({320, -400});
    const EntityId beaver
        = onlyChild(put(createNutBeaverOnStaticPlatform(), {320, 600}), EntityType::NutBeaverMonster);
    const auto acorns = Entity::getChildren(beaver);
    MsgWithEntity leaving(Msg_Remove_Entity_From_Scene, beaver);
    sendMessage(beaver, leaving);
    for (const EntityId acorn : acorns) {
        EXPECT_EQ(std::ranges::count(removed, acorn), 1);
    }
}

// A buffalo sets off once toward the screen's middle and ends 45 points along, facing its way.
TEST_F(LumberScenariosTest, ABuffaloWalksOnceTowardTheScreensMiddle)
{
    for (const float x : {160.0f, 480.0f}) {
        const EntityId buffalo = onlyChild(put(createBuffaloOnPlatform(), {x, Row}), EntityType::Buffalo);
        const float startX = worldOf(buffalo).x;
        const float way = x < 320 ? 1.0f : -1.0f;
        frames(3 * 60);
        EXPECT_EQ(nodeOf(buffalo)->getScaleX(), way) << x;
        EXPECT_NEAR(worldOf(buffalo).x - startX, 45.0f * way, 0.5f) << x;
        scene.destroyAllEntities();
    }
}

} // namespace
} // namespace kz2

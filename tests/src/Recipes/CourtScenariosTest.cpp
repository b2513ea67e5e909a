#include "Components/Boosters/SceneCollectibles.h"
#include "Components/Monsters/BasketballForward.h"
#include "Components/Monsters/BasketballHoop.h"
#include "Components/Monsters/BasketballRunner.h"
#include "Components/Monsters/Walkers.h"
#include "Components/Player/BasketballHelmet.h"
#include "Components/Player/BasketballShoot.h"
#include "Components/Player/RivalJump.h"
#include "Core/ComponentPool.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/SceneMessages.h"
#include "Core/System.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/AttachmentRecipes.h"
#include "Factory/HeroRecipes.h"
#include "Factory/MonsterRecipes.h"
#include "Recipes/BasketballRecipes.h"

#include "../Components/Monsters/ScriptedDraws.h"
#include "../Components/ObjectsFixture.h"
#include "../Components/SceneObjects.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

namespace kz2 {
namespace {

using testing::SceneObjectsTest;
using testing::ScriptedDraws;
using Forward = BasketballForwardAIBehaviorComponent;
using RunnerJump = BasketballRunnerAIJumpBehaviorComponent;

constexpr int CourtScene = 4; // the designed scene that the forwards come from
constexpr int FlightFrames = 360; // more than any throw or pass here stays in the air
constexpr float HeroSpeed = 20.0f; // points a frame at the start of a bounce
constexpr float HeroGravity = 1.0f; // points a frame squared

// The court's objects from their own recipes in a real physics world, played frame by frame through
// the game's pass table and collision order; the scene answers the looks at its entities.
class CourtScenariosTest : public SceneObjectsTest {
protected:
    void SetUp() override
    {
        SceneObjectsTest::SetUp();
        // The court's frames and editor scenes are its art; these scenarios watch the play.
        keepReports();
        test::loadBuiltShapes();
        world.makeCurrent();
        _savedSpeed = Globals::JumpOffset;
        _savedGravity = Globals::GravityOffset;
        _savedUp = Globals::MainScreenUpOffset;
        Globals::JumpOffset = HeroSpeed;
        Globals::GravityOffset = HeroGravity;
        Globals::MainScreenUpOffset = 0.0f;
        broadcasts.answer = [this](Message& message) {
            if (auto* query = message.as<MsgGetSceneEntities>()) {
                query->entities = scene.getActiveEntities();
            } else if (auto* added = message.as<MsgWithEntity>();
                       added && message.id == Msg_Add_Entity_To_Scene) {
                show(added->entity);
                scene.addEntityToScene(added->entity);
                joined.push_back(added->entity);
            } else if (const auto* item = message.as<MsgItemCollected>()) {
                coins += item->count;
            }
        };
    }
    void TearDown() override
    {
        expectOnlyMissingArt();
        CoreTouch::touches.clear();
        Globals::JumpOffset = _savedSpeed;
        Globals::GravityOffset = _savedGravity;
        Globals::MainScreenUpOffset = _savedUp;
        scene.destroyAllEntities();
        setActivePhysicsWorld(nullptr);
        SceneObjectsTest::TearDown();
    }
    void frame() { playFrame(); }
    // Frames until `done`, at most `limit`; how many it took, or -1.
    int runUntil(const std::function<bool()>& done, int limit = FlightFrames)
    {
        return runFramesUntil([this] { frame(); }, done, limit);
    }

    // The hero standing still at `at`, free to throw.
    EntityId standingHero(eng::Vec2 at)
    {
        hero = makeEntity({}, EntityClass::Player, EntityType::Player);
        createComponent<MonoNodeComponent>(hero)->setNode(eng::Node::create(), false);
        Entity::setIntegerProperty(hero, Key::PlayerCanShoot, 1);
        put(hero, at);
        Entity::getPreviousTransform(hero)->setPosition(at);
        Globals::setPlayerEntityId(hero);
        return hero;
    }
    // A throw by a touch at `touchX` in the next frame: the ball it made.
    EntityId throwBall(float touchX, CourtDraws& draws)
    {
        auto* shooter = createComponent<BasketballShootComponent>(hero);
        shooter->draws = &draws;
        shooter->awake();
        CoreTouchEvent touch;
        touch.phase = CoreTouchEvent::Began;
        touch.location = {touchX, 300};
        CoreTouch::touches.push_back(touch);
        const std::size_t before = joined.size();
        frame();
        Entity::removeComponent<BasketballShootComponent>(hero);
        return joined.size() > before ? joined.back() : EntityId {};
    }
    EntityId helmetOn(EntityId wearer)
    {
        const EntityId helmet = createPlayerHelmet(wearer);
        createComponent<BasketballHelmetComponent>(helmet);
        addToScene(helmet);
        return helmet;
    }

    // A forward of the court's scene on its platform at `at`.
    EntityId forwardOn(EntityId (*recipe)(), eng::Vec2 at, CourtDraws& draws, bool launches = false)
    {
        const EntityId platform = recipe();
        Entity::setIntegerProperty(platform, Key::OriginSceneId, CourtScene);
        const EntityId forward = Entity::getChildren(platform).front();
        Entity::getComponent<Forward>(forward)->draws = &draws;
        Entity::getComponent<Forward>(forward)->launchesBall = launches;
        put(platform, at);
        return forward;
    }
    // The green forward low at the left throws a ball in and heads it on toward the orange one high
    // at the right: the ball on its way.
    EntityId passAcrossTheCourt()
    {
        passer = forwardOn(createBasketballForwardAIOnStaticPlatform, {120, 200}, passerDraws, true);
        partner = forwardOn(createBasketballOrangeForwardAIOnStaticPlatform, {500, 420}, partnerDraws);
        const int launched = runUntil([&] { return !joined.empty(); }, 60);
        EXPECT_GT(launched, 0) << "no ball was thrown in";
        if (launched < 0) {
            return {};
        }
        const EntityId ball = joined[0];
        EXPECT_GT(runUntil([&] { return forward(passer)->isCoolingDown(); }), 0)
            << "the ball missed A's head";
        EXPECT_EQ(forward(partner)->getExpectedBall(), ball);
        EXPECT_EQ(forward(partner)->getBallPasser(), passer);
        EXPECT_GT(velocityOf(ball).x, 0.0f) << "passed toward B";
        return ball;
    }
    static Forward* forward(EntityId id) { return Entity::getComponent<Forward>(id); }

    static b2Body* bodyOf(EntityId ball) { return Entity::getComponent<PhysicsComponent>(ball)->getBody(); }
    static eng::Vec2 velocityOf(EntityId ball)
    {
        const b2Vec2 v = bodyOf(ball)->GetLinearVelocity();
        return {v.x, v.y};
    }
    static eng::Vec2 worldOf(EntityId id) { return nodeOf(id)->convertToWorldSpaceAR({}); }
    static bool scored(EntityId ball) { return Entity::getBoolProperty(ball, Key::BallPassed); }

    std::vector<EntityId> joined; // what came into the scene by message, in order
    int coins = 0;
    EntityId hero;
    EntityId passer;
    EntityId partner;
    ScriptedDraws passerDraws {{}, {}, true};
    ScriptedDraws partnerDraws {{}, {}, true};

private:
    float _savedSpeed = 0.0f;
    float _savedGravity = 0.0f;
    float _savedUp = 0.0f;
};

// Thrown from the hero standing at (320, 500): the aiming help takes the ball on its high arc into a
// rim in reach, down through the net's three sensors; thrown the other way, past it.
TEST_F(CourtScenariosTest, HeroThrowScoresThroughTheNetAndAThrowAwayFromTheRimMisses)
{
    struct Case {
        float touchX;
        int coins;
    };
    for (const Case c : {Case {400.0f, 1}, Case {200.0f, 0}}) {
        coins = 0;
        standingHero({320, 500});
        const EntityId hoop = put(createSceneBasketballHoop(), {420, 829});
        frame(); // the rim takes its place under the board
        ScriptedDraws draws({100}, {}, true);
        const EntityId ball = throwBall(c.touchX, draws);
        ASSERT_TRUE(Entity::isValid(ball)) << c.touchX;
        const int frames = runUntil([&] { return scored(ball) || worldOf(ball).y < 0.0f; });
        EXPECT_EQ(coins, c.coins) << c.touchX;
        EXPECT_EQ(scored(ball), c.coins > 0) << c.touchX;
        if (c.coins > 0) {
            EXPECT_GT(frames, 0) << "the ball went through the net";
            EXPECT_LT(velocityOf(ball).y, 0.0f) << "falling";
            const EntityId rim = Entity::getChildren(hoop).front();
            EXPECT_NEAR(worldOf(ball).x, worldOf(rim).x, 20.0f) << "inside the rim";
            EXPECT_LT(worldOf(ball).y, worldOf(rim).y);
        }
        scene.destroyAllEntities();
        joined.clear();
    }
}

// A ball dropped onto a rim scores through its middle and comes off its end.
TEST_F(CourtScenariosTest, BallOnTheRimsEndBouncesOffAndOnlyTheMiddleScores)
{
    struct Case {
        float offset; // points beside the rim's middle
        bool scores;
    };
    for (const Case c : {Case {0.0f, true}, Case {-50.0f, false}, Case {50.0f, false}}) {
        const EntityId hoop = put(createSceneBasketballHoop(), {320, 600});
        frame();
        const EntityId rim = Entity::getChildren(hoop).front();
        const EntityId ball = put(createBasketballProjectile(), worldOf(rim) + eng::Vec2 {c.offset, 80});
        frame();
        bodyOf(ball)->SetGravityScale(8.0f);
        bodyOf(ball)->SetLinearVelocity({0, -1});
        bool cameOff = false;
        runUntil([&] {
            cameOff = cameOff || std::fabs(velocityOf(ball).x) > 0.5f;
            return scored(ball) || worldOf(ball).y < worldOf(rim).y - 120.0f;
        });
        EXPECT_EQ(scored(ball), c.scores) << c.offset;
        EXPECT_EQ(cameOff, !c.scores) << c.offset << ": the rim knocks it aside";
        scene.destroyAllEntities();
    }
    EXPECT_EQ(coins, 1);
}

// The hero's ball is the court's shot: one that comes down on a monster hurts it as any shot does,
// and a throw that misses leaves it standing.
TEST_F(CourtScenariosTest, TheHerosBallKillsAMonsterThatItHits)
{
    for (const float offset : {0.0f, 160.0f}) {
        const int killed = broadcasts.count(Msg_Monster_Killed);
        const EntityId monster = put(createClassicBlueMonster(), {320, 400});
        // It stands still, so that only where the ball falls decides the hit.
        Entity::removeComponent<LeftRightWalkAndWobbleMotionBehaviorComponent>(monster);
        frame();
        const EntityId ball = put(createBasketballProjectile(), {320.0f + offset, 520.0f});
        frame();
        bodyOf(ball)->SetGravityScale(8.0f);
        bodyOf(ball)->SetLinearVelocity({0, -1});
        runUntil(
            [&] { return broadcasts.count(Msg_Monster_Killed) > killed || worldOf(ball).y < 200.0f; }, 120);
        EXPECT_EQ(broadcasts.count(Msg_Monster_Killed) - killed, offset == 0.0f ? 1 : 0) << offset;
        scene.destroyAllEntities();
    }
}

// Two forwards of one scene: the ball that A heads on comes down on B's head.
TEST_F(CourtScenariosTest, ForwardsPassIsCaughtByItsPartner)
{
    const EntityId ball = passAcrossTheCourt();
    ASSERT_TRUE(Entity::isValid(ball));
    ASSERT_GT(runUntil([&] { return forward(partner)->isCoolingDown(); }), 0) << "the pass never reached B";
    EXPECT_FALSE(Entity::isValid(forward(partner)->getExpectedBall())) << "B took the ball it waited for";
    const eng::Vec2 head = worldOf(partner);
    EXPECT_NEAR(worldOf(ball).x, head.x, 60.0f);
    EXPECT_NEAR(worldOf(ball).y, head.y + 100.0f, 40.0f);
}

// The same pass with the hero standing where it comes down: the helmet sends the ball back up and B
// waits for it in vain.
TEST_F(CourtScenariosTest, HeroUnderThePassStealsItWithTheHelmet)
{
    const EntityId ball = passAcrossTheCourt();
    ASSERT_TRUE(Entity::isValid(ball));
    // Three quarters of the way across, on the ball's way down, the hero's crown waits.
    const eng::Vec2 from = worldOf(ball);
    const eng::Vec2 v = velocityOf(ball);
    const float gravity = 5.0f * 10.0f / 32.0f;
    const float across = 0.75f * (worldOf(partner).x - from.x);
    const float t = across / v.x;
    const eng::Vec2 fall {from.x + across, from.y + v.y * t - 0.5f * gravity * t * t};
    ASSERT_LT(v.y - gravity * t, 0.0f) << "the ball falls there";
    standingHero(fall - eng::Vec2 {0, 40});
    helmetOn(hero);

    bool bounced = false;
    float lowest = fall.y;
    runUntil([&] {
        bounced = bounced || velocityOf(ball).y > 0.0f;
        lowest = bounced ? lowest : std::min(lowest, worldOf(ball).y);
        return forward(partner)->isCoolingDown();
    });
    EXPECT_TRUE(bounced) << "the helmet sent the pass back up";
    EXPECT_GT(lowest, fall.y - 60.0f) << "it came no lower than the crown";
    EXPECT_FALSE(forward(partner)->isCoolingDown()) << "the pass never reached B";
    EXPECT_EQ(forward(partner)->getExpectedBall(), ball);
}

// The hero's own throw straight up comes down on its head and goes up again, halfway between
// straight up and the way it touched.
TEST_F(CourtScenariosTest, HelmetBouncesTheHerosOwnBallBackUp)
{
    standingHero({320, 300});
    const EntityId helmet = helmetOn(hero);
    ScriptedDraws draws({}, {}, true);
    const EntityId ball = throwBall(320.0f, draws);
    ASSERT_TRUE(Entity::isValid(ball));
    // The throw leaves beside the head; the head goes under it.
    frame();
    nodeOf(hero)->setPositionX(worldOf(ball).x + 8.0f);
    Entity::getPreviousTransform(hero)->setPosition(nodeOf(hero)->getPosition());

    bool fell = false;
    eng::Vec2 touched;
    const int frames = runUntil(
        [&] {
            const bool falling = velocityOf(ball).y < 0.0f;
            fell = fell || falling;
            touched = worldOf(ball);
            return fell && !falling;
        },
        FlightFrames * 2);
    ASSERT_GT(frames, 0) << "the ball never came back up";
    EXPECT_NEAR(touched.y, worldOf(helmet).y + 40.0f, 40.0f) << "it turned at the crown";
    const eng::Vec2 after = velocityOf(ball);
    EXPECT_GE(std::hypot(after.x, after.y), 29.0f);
    EXPECT_LT(after.x, 0.0f) << "away from the head, which stood to its right";
    EXPECT_GT(after.y, std::fabs(after.x)) << "mostly up";
}

// A runner on the first platform of its numbered course sets off once far above the hero and lands
// on the second platform, at the point its jump solved for, with no overshoot on the way.
TEST_F(CourtScenariosTest, RunnerLeapLandsOnTheNextPlatformOfItsCourse)
{
    standingHero({320, -900});
    const EntityId first = createBasketballRunnerAIOnStaticPlatform();
    const EntityId runner = Entity::getChildren(first).front();
    const EntityId second = createSequencedStaticPlatform();
    Entity::setIntegerProperty(first, Key::SequenceIndex, 1);
    Entity::setIntegerProperty(second, Key::SequenceIndex, 2);
    put(first, {140, 100});
    put(second, {420, 330});
    // Pools move their components as they grow: the jump is looked up afresh each time.
    const auto jump = [&] { return Entity::getComponent<RunnerJump>(runner); };

    ASSERT_GT(runUntil([&] { return jump()->getTarget() == second; }), 0) << "it never set off";
    const eng::Vec2 solved = jump()->getLandingPoint();
    EXPECT_EQ(solved, worldOf(second) + (eng::Vec2 {0, 12}));
    float furthest = 0.0f;
    const int frames = runUntil([&] {
        furthest = std::max(furthest, worldOf(runner).x);
        return jump()->getState() != RunnerJump::State::Jumping;
    });
    ASSERT_GT(frames, 0);
    EXPECT_EQ(worldOf(runner), solved);
    EXPECT_LE(furthest, solved.x) << "no fling past the landing point";
    EXPECT_NEAR(frames, jump()->getJumpFrames() / 0.95f, 2.0f);
}

} // namespace
} // namespace kz2

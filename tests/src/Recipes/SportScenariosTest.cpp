#include "Components/Monsters/FootballGoalPost.h"
#include "Components/Platforms/FallBehavior.h"
#include "Components/Player/ParabolaShoot.h"
#include "Components/Player/SouthBeachShoot.h"
#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/SceneMessages.h"
#include "Core/System.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/AttachmentRecipes.h"
#include "Factory/SportsRecipes.h"

#include "../Components/ObjectsFixture.h"
#include "../Components/SceneObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

namespace kz2 {
namespace {

using testing::SceneObjectsTest;

constexpr int FlightFrames = 600; // more than any throw here stays on the screen
constexpr eng::Vec2 HeroAt {320, 300};
constexpr float ThrowRightX = 480; // a touch right of the middle

// The pitch's and the beach's throws and goal from their own recipes in a real physics world, played
// frame by frame through the game's pass table, collision order and visibility check.
class SportScenariosTest : public SceneObjectsTest {
protected:
    void SetUp() override
    {
        SceneObjectsTest::SetUp();
        // The frames are the content's; these scenarios watch the play.
        keepReports();
        test::loadBuiltShapes();
        world.makeCurrent();
        broadcasts.answer = [this](Message& message) {
            const auto* entity = message.as<MsgWithEntity>();
            if (entity && message.id == Msg_Add_Entity_To_Scene) {
                show(entity->entity);
                scene.addEntityToScene(entity->entity);
                thrown.push_back(entity->entity);
            } else if (entity && message.id == Msg_Remove_Entity_From_Scene) {
                scene.removeEntityFromScene(entity->entity);
            } else if (const auto* gold = message.as<MsgWithInt>(); gold && message.id == Msg_Add_Gold) {
                goldAdded += gold->value;
            }
        };
    }
    void TearDown() override
    {
        for (const std::string& report : reports) {
            EXPECT_NE(report.find("no such sprite frame"), std::string::npos) << report;
        }
        CoreTouch::touches.clear();
        scene.destroyAllEntities();
        setActivePhysicsWorld(nullptr);
        SceneObjectsTest::TearDown();
    }
    // One frame as the game scene runs it, with the scroll standing still.
    void frame()
    {
        stepScene();
        visibility.removeObjectsNoLongerVisible();
        stepActions(testing::ReferenceFrame);
        CoreTouch::touches.clear();
    }
    // The hero standing still, free to throw with the shooter of type T.
    template<class T> T* throwingHero()
    {
        hero = makeEntity({}, EntityClass::Player, EntityType::Player);
        createComponent<MonoNodeComponent>(hero)->setNode(eng::Node::create(), false);
        Entity::setIntegerProperty(hero, Key::PlayerCanShoot, 1);
        put(hero, HeroAt);
        Entity::getPreviousTransform(hero)->setPosition(HeroAt);
        Globals::setPlayerEntityId(hero);
        return createComponent<T>(hero);
    }
    // A tap in the next frame; the shot it made.
    EntityId tap(float x)
    {
        CoreTouchEvent touch;
        touch.phase = CoreTouchEvent::Began;
        touch.location = {x, 300};
        CoreTouch::touches.push_back(touch);
        const std::size_t before = thrown.size();
        frame();
        scene.evaluateActiveEntities();
        return thrown.size() > before ? thrown.back() : EntityId {};
    }
    // Where the shot flew until it left the scene, frame by frame.
    std::vector<eng::Vec2> flight(EntityId shot, const std::function<void()>& each = {})
    {
        std::vector<eng::Vec2> path;
        for (int i = 0; i < FlightFrames && inScene(shot); ++i) {
            path.push_back(nodeOf(shot)->getPosition());
            frame();
            if (each) {
                each();
            }
        }
        return path;
    }
    bool inScene(EntityId id) const
    {
        const auto& active = scene.getActiveEntities();
        return Entity::isValid(id) && std::find(active.begin(), active.end(), id) != active.end();
    }
    // It rose, turned over at a top above its start and came down, drifting the one way throughout.
    static void expectArc(const std::vector<eng::Vec2>& path)
    {
        ASSERT_GT(path.size(), 3u);
        const auto top
            = std::max_element(path.begin(), path.end(), [](eng::Vec2 a, eng::Vec2 b) { return a.y < b.y; });
        EXPECT_GT(top->y, path.front().y + 50.0f) << "it rose";
        EXPECT_NE(top, path.end() - 1) << "it came down again";
        EXPECT_LT(path.back().y, top->y - 50.0f);
        for (std::size_t i = 1; i < path.size(); ++i) {
            EXPECT_GE(path[i].x, path[i - 1].x) << "frame " << i;
        }
    }
    // A walker that stands still where a throw to the right comes down.
    EntityId monsterOnThePath(const std::vector<eng::Vec2>& path)
    {
        const eng::Vec2 at = path[path.size() * 3 / 4];
        return put(createTackleMonsterNoMovement(), at);
    }
    // Once the hit has played out, nothing but the hero is left.
    void expectOnlyTheHeroLeft()
    {
        for (int i = 0; i < FlightFrames && scene.getActiveEntities().size() > 1; ++i) {
            frame();
        }
        EXPECT_EQ(scene.getActiveEntities(), std::vector<EntityId> {hero});
    }

    VisibilitySystem visibility;
    std::vector<EntityId> thrown; // what came into the scene by message, in order
    EntityId hero;
    int goldAdded = 0;
};

// A football lobbed to the right arcs off the screen's side and goes; thrown again at a walker on
// that arc, it kills the walker and both leave the scene.
TEST_F(SportScenariosTest, AFootballArcsHitsAWalkerAndLeavesNothingBehind)
{
    auto* shooter = throwingHero<ParabolaShootComponent>();
    shooter->setProjectileFactoryFunction(createFootballProjectile);
    shooter->awake();
    const EntityId miss = tap(ThrowRightX);
    ASSERT_TRUE(Entity::isValid(miss));
    const std::vector<eng::Vec2> path = flight(miss);
    expectArc(path);
    EXPECT_FALSE(inScene(miss)) << "a ball off the screen goes";

    const EntityId walker = monsterOnThePath(path);
    for (int i = 0; i < 30; ++i) {
        frame(); // the cooldown runs out
    }
    const EntityId hit = tap(ThrowRightX);
    ASSERT_TRUE(Entity::isValid(hit));
    flight(hit);
    EXPECT_TRUE(Entity::getBoolProperty(walker, Key::IsNeutralized)) << "the walker took the hit";
    expectOnlyTheHeroLeft();
}

TEST_F(SportScenariosTest, ABeachBallArcsHitsAWalkerAndLeavesNothingBehind)
{
    throwingHero<SouthBeachShootComponent>()->awake();
    const EntityId miss = tap(ThrowRightX);
    ASSERT_TRUE(Entity::isValid(miss));
    const std::vector<eng::Vec2> path = flight(miss);
    expectArc(path);
    EXPECT_FALSE(inScene(miss)) << "a ball below the screen goes";

    const EntityId walker = monsterOnThePath(path);
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    const EntityId hit = tap(ThrowRightX);
    ASSERT_TRUE(Entity::isValid(hit));
    flight(hit);
    EXPECT_TRUE(Entity::getBoolProperty(walker, Key::IsNeutralized)) << "the walker took the hit";
    expectOnlyTheHeroLeft();
}

// The first shot to reach a goal post tips it over for one gold coin and one goal; the next ones and
// the hero's own touches change nothing.
TEST_F(SportScenariosTest, TheFirstShotTipsTheGoalForOneGoalAndOneCoin)
{
    const EntityId goal = put(createFootballGoalPost(), {320, 500});
    auto touchGoal = [&](EntityId other) {
        CollisionEvent event;
        event.entityA = other;
        event.entityB = goal;
        MsgOnCollision contact(event, goal);
        sendMessage(goal, contact);
    };
    touchGoal(makeEntity({320, 500}, EntityClass::Player, EntityType::Player));
    EXPECT_FALSE(Entity::getComponent<FallBehaviorComponent>(goal)->isFalling()) << "the hero passes";
    EXPECT_EQ(broadcasts.count(Msg_Goal_Scored), 0);

    const EntityId first = createFootballProjectile();
    const EntityId second = createFootballProjectile();
    touchGoal(first);
    touchGoal(second);
    EXPECT_TRUE(Entity::getComponent<FallBehaviorComponent>(goal)->isFalling());
    EXPECT_TRUE(Entity::getComponent<FootballGoalPostBehaviorComponent>(goal)->isTriggered());
    EXPECT_EQ(broadcasts.count(Msg_Goal_Scored), 1);
    EXPECT_EQ(goldAdded, FootballGoalPostBehaviorComponent::GoldPerGoal);
    const float startY = nodeOf(goal)->getPositionY();
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    EXPECT_LT(nodeOf(goal)->getPositionY(), startY) << "it falls";
}

} // namespace
} // namespace kz2

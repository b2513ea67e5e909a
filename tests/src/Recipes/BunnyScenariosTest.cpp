#include "Components/Player/ParabolaShoot.h"
#include "Core/ComponentPool.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/SceneMessages.h"
#include "Core/System.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Effects/EasterEffects.h"
#include "Factory/MonsterRecipes.h"

#include "../Components/ObjectsFixture.h"
#include "../Components/SceneObjects.h"
#include "../Effects/ThemeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

namespace kz2 {
namespace {

using testing::SceneObjectsTest;

constexpr int FlightFrames = 240; // longer than any lob stays in the air here
constexpr eng::Vec2 HeroAt {200, 300};
constexpr float TouchRightX = 500; // a touch right of the hero throws to the right

// The bunny theme's egg thrown by the hero it dresses, in a real physics world played frame by frame
// through the game's pass table and collision order.
class BunnyScenariosTest : public SceneObjectsTest {
protected:
    void SetUp() override
    {
        SceneObjectsTest::SetUp();
        // The eggs' frames are art; these scenarios watch the play.
        keepReports();
        test::loadBuiltShapes();
        world.makeCurrent();
        broadcasts.answer = [this](Message& message) {
            if (auto* added = message.as<MsgWithEntity>(); added && message.id == Msg_Add_Entity_To_Scene) {
                show(added->entity);
                scene.addEntityToScene(added->entity);
                joined.push_back(added->entity);
            } else if (auto* removed = message.as<MsgWithEntity>();
                       removed && message.id == Msg_Remove_Entity_From_Scene) {
                scene.removeEntityFromScene(removed->entity);
            } else if (message.id == Msg_Monster_Killed) {
                ++kills;
            }
        };
        hero = makeEntity({}, EntityClass::Player, EntityType::Player);
        createComponent<MonoNodeComponent>(hero)->setNode(eng::Node::create(), false);
        createComponent<PlayerShootComponent>(hero);
        Entity::setIntegerProperty(hero, Key::PlayerCanShoot, 1);
        put(hero, HeroAt);
        Entity::getPreviousTransform(hero)->setPosition(HeroAt);
        Globals::setPlayerEntityId(hero);
        MsgTranstionSuit bunny = test::suitChange(EasterEffects::ThemeKey);
        theme.handleMessage(bunny);
    }
    void TearDown() override
    {
        expectOnlyMissingArt();
        CoreTouch::touches.clear();
        theme.destruct();
        scene.destroyAllEntities();
        setActivePhysicsWorld(nullptr);
        SceneObjectsTest::TearDown();
    }
    void frame() { playFrame(); }
    // A tap right of the hero: the egg it threw, invalid when none came.
    EntityId throwEgg()
    {
        CoreTouchEvent touch;
        touch.phase = CoreTouchEvent::Began;
        touch.location = {TouchRightX, 300};
        CoreTouch::touches.push_back(touch);
        const std::size_t before = joined.size();
        frame();
        return joined.size() > before ? joined.back() : EntityId {};
    }
    // The egg's path until it leaves the scene or the frames run out.
    std::vector<eng::Vec2> flight(EntityId egg)
    {
        std::vector<eng::Vec2> path;
        for (int i = 0; i < FlightFrames && Entity::isValid(egg); ++i) {
            path.push_back(nodeOf(egg)->getPosition());
            frame();
        }
        return path;
    }
    std::size_t projectilesLeft() const
    {
        const auto& active = scene.getActiveEntities();
        return static_cast<std::size_t>(std::count_if(active.begin(), active.end(), [](EntityId id) {
            return Entity::getIntegerProperty(id, Key::Class) == EntityClass::Projectile;
        }));
    }

    std::vector<EntityId> joined;
    int kills = 0;
    EntityId hero;
    EasterEffects theme;
};

TEST_F(BunnyScenariosTest, AnEggArcsOntoAMonsterKillsItAndLeavesNothingBehind)
{
    // First the free flight: up, over and down to the right.
    const EntityId free = throwEgg();
    ASSERT_TRUE(Entity::isValid(free));
    EXPECT_EQ(Entity::getIntegerProperty(free, Key::Type), EntityType::Projectile);
    const std::vector<eng::Vec2> path = flight(free);
    ASSERT_GT(path.size(), 20u);
    const auto top
        = std::max_element(path.begin(), path.end(), [](eng::Vec2 a, eng::Vec2 b) { return a.y < b.y; });
    EXPECT_GT(top->y, HeroAt.y + 40) << "it rises";
    EXPECT_LT(path.back().y, top->y - 40) << "and falls again";
    EXPECT_TRUE(std::is_sorted(path.begin(), path.end(), [](eng::Vec2 a, eng::Vec2 b) { return a.x < b.x; }))
        << "always toward the tap";

    // Then the same throw with a monster put, a few frames ahead, where the falling egg passed.
    const auto hitAt = std::find_if(top, path.end(), [&](eng::Vec2 p) { return p.y < top->y - 60; });
    ASSERT_NE(hitAt, path.end());
    const int hitFrame = static_cast<int>(hitAt - path.begin());
    constexpr int MonsterAhead = 3; // frames before the egg arrives: the monster itself moves
    if (Entity::isValid(free)) {
        scene.removeEntityFromScene(free);
        frame();
    }
    const EntityId egg = throwEgg();
    ASSERT_TRUE(Entity::isValid(egg));
    for (int i = 0; i < hitFrame - MonsterAhead; ++i) {
        frame();
    }
    const EntityId monster = put(createClassicBlueMonster(), *hitAt);
    flight(egg);
    frame();
    EXPECT_FALSE(Entity::isValid(egg)) << "the egg breaks on the monster";
    for (int i = 0; i < FlightFrames; ++i) {
        frame();
    }
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(Entity::isValid(monster));
    EXPECT_EQ(projectilesLeft(), 0u);
}

} // namespace
} // namespace kz2

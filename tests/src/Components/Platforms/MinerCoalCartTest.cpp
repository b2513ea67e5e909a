#include "Components/Platforms/MinerCoalCart.h"

#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/PlatformRecipes.h"
#include "Recipes/MinerMonsterRecipes.h"
#include "Recipes/RockRecipes.h"

#include "../Monsters/MinerWorld.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <vector>

namespace kz2 {
namespace {

constexpr int FirstLoad = 10; // lumps under the stand-in's "coal_1"
constexpr int SecondLoad = 2;

class MinerCoalCartTest : public testing::MinerWorldTest {
protected:
    MinerCoalCartComponent* cartOf(EntityId cart) const
    {
        return Entity::getComponent<MinerCoalCartComponent>(cart);
    }
    // Frames until the cart's timeline shows `frame`, and that frame's behaviour.
    void playTo(EntityId cart, int frame)
    {
        for (int i = 0; i < 200 && cartOf(cart)->getTimeline()->getCurrentFrame() < frame; ++i) {
            this->frame();
        }
        ASSERT_EQ(cartOf(cart)->getTimeline()->getCurrentFrame(), frame);
        this->frame();
    }
    static b2Body* bodyOf(EntityId id)
    {
        const auto* physics = Entity::getComponent<PhysicsComponent>(id);
        return physics ? physics->getBody() : nullptr;
    }
};

// The cart waits at frame 100 until the hero is less than 950 points below it; then it tips from
// frame 90.
TEST_F(MinerCoalCartTest, TheCartTipsWhenTheHeroIsWithin950Below)
{
    struct Case {
        float heroY;
        bool tips;
    };
    for (const Case c : {Case {550.0f, false}, Case {550.1f, true}}) {
        makeHero({320, c.heroY});
        const EntityId cart = put(createMinerCoalCart(), {400, 1500});
        EXPECT_EQ(cartOf(cart)->getTimeline()->getCurrentFrame(), 100);
        stepScene();
        EXPECT_EQ(cartOf(cart)->getTimeline()->isPlaying(), c.tips) << c.heroY;
        EXPECT_EQ(cartOf(cart)->getTimeline()->getCurrentFrame(), c.tips ? 90 : 100) << c.heroY;
        scene.destroyAllEntities();
    }
}

// Its coal becomes physics rocks at frame 175, the first load let go six a frame from 178 and the
// second, made after 178, from 182; let go, the rocks fall on through the world.
TEST_F(MinerCoalCartTest, TheCartDropsItsCoalAsPhysicsRocksInItsWindow)
{
    makeHero({320, 1000});
    const EntityId cart = put(createMinerCoalCart(), {400, 1500});
    playTo(cart, 174);
    EXPECT_TRUE(addedOfType(EntityType::CoalRock).empty());
    playTo(cart, 175);
    ASSERT_EQ(addedOfType(EntityType::CoalRock).size(), std::size_t {FirstLoad});
    const std::vector<EntityId> first = addedOfType(EntityType::CoalRock);
    for (const EntityId lump : first) {
        EXPECT_EQ(Entity::getParent(lump), cart) << "riding the cart";
        ASSERT_NE(bodyOf(lump), nullptr) << "a shape for every lump";
    }
    EXPECT_TRUE(detached.empty());
    playTo(cart, 178);
    EXPECT_EQ(detached.size(), 6u);
    frame(); // 179
    EXPECT_EQ(detached.size(), std::size_t {FirstLoad}) << "the other four a frame later";
    EXPECT_TRUE(cartOf(cart)->firstCoalReleased);
    EXPECT_EQ(addedOfType(EntityType::CoalRock).size(), std::size_t {FirstLoad + SecondLoad});
    playTo(cart, 182);
    EXPECT_EQ(detached.size(), std::size_t {FirstLoad + SecondLoad});
    EXPECT_TRUE(cartOf(cart)->secondCoalReleased);

    const float before = nodeOf(first.front())->getPositionY();
    frames(20);
    EXPECT_LT(nodeOf(first.front())->getPositionY(), before - 20) << "falling free";
    EXPECT_EQ(Entity::getParent(first.front()), EntityId::invalid());
    EXPECT_EQ(addedOfType(EntityType::CoalRock).size(), std::size_t {FirstLoad + SecondLoad}) << "made once";
}

// A cart of a menu world stands tipped, paused at frame 105; a tutorial's plays as in a run. A cart
// on the left half faces right, its landing tops unmirrored.
TEST_F(MinerCoalCartTest, AMenuCartStandsTippedAndACartFacesTheMiddle)
{
    makeHero({320, 1000});
    struct Case {
        std::int32_t origin;
        bool menu;
    };
    for (const Case c : {Case {-2, true}, Case {-3, false}, Case {4, false}}) {
        const EntityId cart = createMinerCoalCart();
        Entity::setIntegerProperty(cart, Key::OriginSceneId, c.origin);
        put(cart, {400, 1500});
        EXPECT_EQ(cartOf(cart)->isInMenu(), c.menu) << c.origin;
        EXPECT_EQ(cartOf(cart)->getTimeline()->getCurrentFrame(), c.menu ? 105 : 100) << c.origin;
        scene.destroyAllEntities();
    }
    const EntityId left = createMinerCoalCart();
    nodeOf(left)->setPosition({320, 1500});
    put(left, {320, 1500});
    EXPECT_FLOAT_EQ(nodeOf(left)->getScaleX(), -1);
    EXPECT_FLOAT_EQ(findFirstNodeWithName("platforms", left)->getScaleX(), -1);
}

// Rocks knocked loose and coal let go land on the platforms below and come to rest on their slabs.
TEST_F(MinerCoalCartTest, FallingRocksAndCoalComeToRestOnAPlatform)
{
    const EntityId platform = put(createStaticPlatform(), {320, 300});
    const float slabTop = nodeOf(platform)->getPositionY() + 12; // the slab's top, over its centre
    const EntityId rock = put(createFallingRock({0, 0}), {320, 420});
    eng::Node* drawn = eng::Node::create();
    drawn->setName("coal-lump-2");
    const EntityId lump = put(createCoalRock(drawn, Entity::create()), {330, 460});
    Entity::removeFromParent(lump);
    frames(120);
    for (const EntityId id : {rock, lump}) {
        EXPECT_NEAR(bodyOf(id)->GetLinearVelocity().y, 0, 0.1) << "at rest";
        EXPECT_GT(nodeOf(id)->getPositionY(), slabTop) << "on the slab, not through it";
        EXPECT_LT(nodeOf(id)->getPositionY(), slabTop + 40);
    }
}

} // namespace
} // namespace kz2

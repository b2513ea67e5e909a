/*
 * Checks the mountain platforms that carry rocks: how many rocks they get, where these lie, and
 * what a landing or a quake does to them. The recipes choose at random, so the first two tests run
 * over a fixed range of seeds and look at the spread of results, which keeps them repeatable. The
 * later tests put a platform together by hand and send it messages directly, with chances of 0 or
 * 1 that leave nothing to luck. Children let go by a platform are recorded by a handler that the
 * fixture registers with the notification center.
 */
#include "Recipes/ClimberRecipes.h"

#include "Base/Random.h"
#include "Components/Platforms/FallBehavior.h"
#include "Components/Platforms/MountainPlatforms.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/MessageHandler.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Node.h"

#include "../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace kz2 {
namespace {

// With three equally likely counts, 60 seeds give about 20 of each. The check asks for more than
// 60 / 6 = 10, which leaves room for an uneven spread.
constexpr int Seeds = 60;

// Hears the children that platforms let go of.
struct Detached : MessageHandler {
    void handleMessage(Message& message) override
    {
        // The id is tested before the payload is read, so other messages passing through the
        // center leave the list alone.
        if (const auto* let = message.id == Msg_Detach_Entity ? message.as<MsgWithEntity>() : nullptr) {
            entities.push_back(let->entity);
        }
    }
    std::vector<EntityId> entities;
};

class ClimberRecipesTest : public test::RecipeTest {
protected:
    void SetUp() override
    {
        RecipeTest::SetUp();
        // The center is given the address of a member, so the handler is registered once the base
        // is set up and taken out before the base is torn down.
        center.registerHandler(&detached);
    }
    void TearDown() override
    {
        center.unregisterHandler(&detached);
        RecipeTest::TearDown();
    }
    // Keeps the order of the children, so rocks[0] is the one attached first, and leaves out
    // children of other types.
    static std::vector<EntityId> rocksOn(EntityId platform)
    {
        std::vector<EntityId> rocks;
        for (const EntityId child : Entity::getChildren(platform)) {
            if (Entity::getIntegerProperty(child, Key::Type) == EntityType::Rock) {
                rocks.push_back(child);
            }
        }
        return rocks;
    }
    // The position is relative to the parent node, so for a rock riding a platform it does not
    // depend on where the platform is.
    static eng::Vec2 placeOf(EntityId id) { return Entity::getTransform(id)->getNode()->getPosition(); }
    static void send(EntityId platform, std::int32_t id)
    {
        Message message(id);
        sendMessage(platform, message);
    }

    Detached detached;
};

// A "stones" platform carries no, one or two rocks, each count about as often; the rocks lie on its
// top, 20 points apart plus their own shifts of 1 to 10, each riding the platform until it falls.
TEST_F(ClimberRecipesTest, StonesLieOnThePlatformInTwosOnesOrNone)
{
    int counts[3] = {};
    for (int seed = 1; seed <= Seeds; ++seed) {
        eng::seedRandomEngine(static_cast<std::uint32_t>(seed));
        const EntityId platform = createMountainStaticPlatformWithRocks();
        EXPECT_FLOAT_EQ(
            Entity::getComponent<MakeChildrenFallOnContactComponent>(platform)->getFallProbability(), 0.7f);
        const std::vector<EntityId> rocks = rocksOn(platform);
        // This must stop the test, because the size is the index into an array of three on the
        // next line.
        ASSERT_LE(rocks.size(), 2u);
        ++counts[rocks.size()];
        for (const EntityId rock : rocks) {
            EXPECT_FLOAT_EQ(placeOf(rock).y, 36.0f);
            EXPECT_GE(placeOf(rock).x, 21.0f);
            // The right-hand limit depends on the count: a lone rock may lie as far along as 110,
            // while both rocks of a pair must stay within 80.
            EXPECT_LE(placeOf(rock).x, rocks.size() == 1 ? 110.0f : 80.0f);
            EXPECT_NE(Entity::getComponent<PlatformChildObjectBehaviorComponent>(rock), nullptr);
            EXPECT_FALSE(Entity::getComponent<FallBehaviorComponent>(rock)->isFalling());
        }
        if (rocks.size() == 2) {
            // Each rock has its own shift of 1 to 10 on top of the 20 points between them. The
            // smallest gap is 20 + 1 - 10 = 11 and the largest 20 + 10 - 1 = 29. The subtraction
            // also requires the second rock to lie to the right of the first.
            const float gap = placeOf(rocks[1]).x - placeOf(rocks[0]).x;
            EXPECT_GE(gap, 11.0f);
            EXPECT_LE(gap, 29.0f);
        }
    }
    for (const int count : counts) {
        EXPECT_GT(count, Seeds / 6) << "each count turns up";
    }
}

// A "rocks" platform always shows the crumble frame and carries one or two rocks, at heights of 18
// to 36, but crumbles only with two.
TEST_F(ClimberRecipesTest, ARocksPlatformCrumblesOnlyWithTwoRocks)
{
    // The recipe looks its frame up by name, so a frame without a texture is enough. Its height of
    // 40 is what the check on the sprite's content size recognises further down.
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(
        eng::SpriteFrame::createWithTexture(nullptr, {0, 0, 120, 40}), "original/platforms/crumble-1.png");
    std::set<std::size_t> seen;
    for (int seed = 1; seed <= Seeds / 2; ++seed) {
        eng::seedRandomEngine(static_cast<std::uint32_t>(seed));
        const EntityId platform = createMountainCrumbleStaticPlatformWithRocks();
        const std::vector<EntityId> rocks = rocksOn(platform);
        seen.insert(rocks.size());
        ASSERT_GE(rocks.size(), 1u);
        ASSERT_LE(rocks.size(), 2u);
        // This holds in both directions: two rocks must bring the crumble component, and one rock
        // must not.
        EXPECT_EQ(
            Entity::getComponent<CrumblePlatformBehaviorComponent>(platform) != nullptr, rocks.size() == 2);
        EXPECT_FLOAT_EQ(
            Entity::getComponent<MakeChildrenFallOnContactComponent>(platform)->getFallProbability(), 0.8f);
        const eng::Sprite* sprite = Entity::getComponent<SpriteComponent>(platform)->getSprite();
        EXPECT_EQ(sprite->getContentSize().height, 40.0f) << "the crumble frame";
        for (const EntityId rock : rocks) {
            EXPECT_GE(placeOf(rock).y, 18.0f);
            EXPECT_LE(placeOf(rock).y, 36.0f);
        }
    }
    // The seeds have to produce both counts, or one side of the crumble rule would go unchecked.
    EXPECT_EQ(seen, (std::set<std::size_t> {1, 2}));
    eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName("original/platforms/crumble-1.png");
}

// A landing or a quake drops each child that can fall with the platform's chance and lets it go;
// a child that cannot fall stays, and other messages shake nothing.
TEST_F(ClimberRecipesTest, LandingsAndQuakesShakeFallingChildrenOff)
{
    struct Case {
        const char* what;
        std::int32_t message;
        float chance;
        bool falls;
    };
    // A chance of 1 always drops and a chance of 0 never does, so no seed is needed. The last row
    // keeps the chance at 1 to show that the kind of message decides there, not luck.
    const Case cases[] = {
        {"a landing", Msg_Jumped_On, 1.0f, true},
        {"a quake", Msg_Shake_Children_Off, 1.0f, true},
        {"a landing on a platform that holds its rocks", Msg_Jumped_On, 0.0f, false},
        {"something else", Msg_Collision, 1.0f, false},
    };
    for (const Case& c : cases) {
        const EntityId platform = createStaticPlatform();
        auto* shake = createComponent<MakeChildrenFallOnContactComponent>(platform);
        shake->setFallProbability(c.chance);
        const EntityId rock = createRock("rocks/rock-1.png");
        placeOnHostSprite(platform, rock, {40, 36});
        // This child has no fall component. It must be passed over without trouble and must not
        // show up among the detached entities, even in the rows where the rock falls.
        const EntityId fixed = Entity::create();
        Entity::addChild(platform, fixed);
        // The handler collects over the whole test, so entries from the row before must go before
        // this message is sent.
        detached.entities.clear();
        send(platform, c.message);
        EXPECT_EQ(Entity::getComponent<FallBehaviorComponent>(rock)->isFalling(), c.falls) << c.what;
        // Falling and letting go are checked as a pair: a rock that falls must be announced
        // exactly once, and one that stays must not be announced at all.
        EXPECT_EQ(detached.entities, c.falls ? std::vector<EntityId> {rock} : std::vector<EntityId> {})
            << c.what;
    }
}

// The crumble plays once, at the first landing, and the platform keeps its collisions.
TEST_F(ClimberRecipesTest, TheCrumbleRunsAtTheFirstLandingOnly)
{
    const char* frames[] = {"original/platforms/crumble-1.png", "original/platforms/crumble-2.png",
        "original/platforms/crumble-3.png"};
    for (const char* name : frames) {
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(
            eng::SpriteFrame::createWithTexture(nullptr, {0, 0, 120, 36}), name);
    }
    // A plain platform beside it plays its own landing: the crumble is the one action more.
    const EntityId plain = createStaticPlatform();
    const EntityId platform = createStaticPlatform();
    createComponent<CrumblePlatformBehaviorComponent>(platform);
    auto actions = [](EntityId id) {
        return Entity::getComponent<SpriteComponent>(id)->getSprite()->getNumberOfRunningActions();
    };
    // A bare collision is not a landing, so the crumble has to wait for Msg_Jumped_On.
    send(platform, Msg_Collision);
    EXPECT_FALSE(Entity::getComponent<CrumblePlatformBehaviorComponent>(platform)->hasCrumbled());
    for (int landing = 1; landing <= 2; ++landing) {
        send(plain, Msg_Jumped_On);
        send(platform, Msg_Jumped_On);
        EXPECT_TRUE(Entity::getComponent<CrumblePlatformBehaviorComponent>(platform)->hasCrumbled());
        // No time is played between the landings, so the first crumble still counts as running at
        // the second one. A crumble that started again would make the difference 2.
        EXPECT_EQ(actions(platform), actions(plain) + 1) << landing;
    }
    EXPECT_FALSE(Entity::getBoolProperty(platform, Key::CollisionsDisabled));
    for (const char* name : frames) {
        eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName(name);
    }
}

} // namespace
} // namespace kz2

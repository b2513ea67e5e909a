/*
 * Draws generated coin groups with real platforms and checks the picture at each coin's position.
 * Coin requests reach the fixture through the global notification center and wait in its listener
 * until buildQueuedCoins turns them into entities. Platforms and coins hang under one root node,
 * which is what gets drawn, so an entity missing from that tree would not appear in the picture.
 */
#include "../BuiltContent.h"
#include "../EngineExt/UiKitTestSupport.h"
#include "BareScene.h"
#include "OriginalWorldDrawing.h"
#include "QueuedObjects.h"

#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/PhysicsShapeCache.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/CollectibleRecipes.h"
#include "Factory/EntityFactory.h"
#include "Generation/GenerationNodes.h"
#include "Generation/SceneCoinsGenerator.h"
#include "Resources/ResourceHelper.h"
#include "Scene/Director.h"
#include "Scene/Node.h"

#include <optional>

namespace kz2 {
namespace {

// The coin groups of the coins generator drawn with the game's own platforms and coins, so a person
// can look at a trail's arch and a shape's stance, and the test can tell that every coin is drawn.
class CoinGroupsRender : public test::UiRenderTest {
protected:
    void SetUp() override
    {
        UiRenderTest::SetUp();
        // A skip inside the base SetUp only leaves that function, so it has to be checked here
        // before any more set-up runs.
        if (IsSkipped()) {
            return;
        }
        expectReports();
        content.emplace();
        if (!content->found()) {
            GTEST_SKIP() << "no built content";
        }
        test::prepareOriginalWorldDrawing();
        // The listener has to be in place before a generator runs, since the coins are built only
        // from the requests it has heard.
        setGlobalNotificationCenter(&center);
        center.registerHandler(&heard);
    }
    void TearDown() override
    {
        // This also runs after a skipped SetUp, so the steps must tolerate a fixture that was only
        // partly set up. The global pointer is cleared while the center, a member, is still alive.
        center.unregisterHandler(&heard);
        setGlobalNotificationCenter(nullptr);
        scene.destroyAllEntities();
        Entity::clear();
        EntityFactory::clear();
        // The factory is static and outlives the fixture, so it is prepared again after being
        // cleared.
        EntityFactory::prepareFactory();
        content.reset();
        UiRenderTest::TearDown();
    }

    // Adding to the scene lets the generator find the platform; adding its node to the root makes
    // it visible.
    EntityId platform(eng::Vec2 at)
    {
        const EntityId made = EntityFactory::createObject("static");
        placeNode(made, at);
        scene.addEntityToScene(made);
        scene.evaluateActiveEntities();
        root->addChild(Entity::getTransform(made)->getNode());
        return made;
    }

    // Builds the queued coins as the game scene does and draws them into the picture.
    std::vector<eng::Vec2> buildQueuedCoins()
    {
        std::vector<eng::Vec2> coins;
        for (const PendingEntity& request : heard.requests()) {
            const EntityId coin = createSceneCoin(request.param);
            placeNode(coin, request.position);
            root->addChild(Entity::getTransform(coin)->getNode());
            coins.push_back(request.position);
        }
        // Without this, the second call would build the trail's coins again along with the
        // arrow's.
        heard.heard.clear();
        return coins;
    }

    test::BareScene scene;
    NotificationCenter center;
    test::QueuedObjects heard;
    std::optional<test::ContentSearchPath> content;
    eng::RefPtr<eng::Node> root {eng::Node::create()};
};

TEST_F(CoinGroupsRender, TrailsLeapBetweenPlatformsAndShapesStandAboveTheNewest)
{
    // At this scale the 320 by 480 picture covers 640 by 960 points, and a coin at (200, 480) is
    // looked up at pixel (100, 240).
    constexpr float Scale = 0.5f; // pixels a point
    root->setScale(Scale);
    SceneCoinsGenerator generator;
    platform({120, 120});
    platform({320, 200});
    platform({520, 150});
    // Three platforms leave two gaps to leap, hence the two legs expected below.
    generator.generateRandomObject(DesiredObjectType::Coins, scene, false);
    std::vector<eng::Vec2> coins = buildQueuedCoins();
    ASSERT_GT(coins.size(), 6u) << "a two-leg trail";

    // The shape stands on a lone platform higher up.
    platform({200, 440});
    generator.createCoinsByTemplate(generator.templates.at("arrow2"), {200, 480});
    const auto shape = buildQueuedCoins();
    coins.insert(coins.end(), shape.begin(), shape.end());

    const Picture picture = draw(root.get(), 320, 480, "coin-groups");
    for (const eng::Vec2 at : coins) {
        // The bounds are asserted first because a position outside them has no pixel to read.
        ASSERT_TRUE(at.x >= 0 && at.x < 640 && at.y >= 0 && at.y < 960) << at.x << ", " << at.y;
        const eng::Color4B pixel = picture.at(static_cast<int>(at.x * Scale), static_cast<int>(at.y * Scale));
        EXPECT_FALSE(eng::test::near(pixel, test::Paper, 8)) << "no coin drawn at " << at.x << ", " << at.y;
    }
}

} // namespace
} // namespace kz2

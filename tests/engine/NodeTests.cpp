/*
 * Checks the node tree: the order in which children are drawn, world transforms, the opacity
 * cascade, and what becomes of actions and timers when a node leaves its scene or is destroyed.
 * The first three topics use detached nodes, read directly or visited with a recording renderer.
 * The lifecycle tests start a scene on the director and step it with frames(), comparing counters
 * taken before and after a change. They hold the nodes they remove in RefPtr, since a node taken
 * from its parent loses the parent's reference.
 */
#include "SceneTestSupport.h"

#include <cmath>

namespace eng::test {
namespace {

::testing::AssertionResult near(Vec2 actual, Vec2 expected)
{
    // Rotation brings in small sine and cosine errors, so each axis is compared with some slack.
    constexpr float Tolerance = 1e-3f; // points
    if (std::fabs(actual.x - expected.x) < Tolerance && std::fabs(actual.y - expected.y) < Tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
        << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", " << expected.y << ")";
}

// Negative z draws before the parent, zero and above after it; equal z keeps the order of adding,
// so b comes before e and a before c.
TEST_F(DirectorTest, ChildrenSortStablyByLocalZWithNegativesBehindTheParent)
{
    auto* parent = DrawProbe::create("parent", &log);
    for (auto [name, z] : {std::pair {"a", 1}, {"b", -1}, {"c", 1}, {"d", 0}, {"e", -1}}) {
        parent->addChild(DrawProbe::create(name, &log), z);
    }
    RecordingRenderer renderer;
    parent->visit(renderer);
    EXPECT_EQ(log, (std::vector<std::string> {"b@1", "e@1", "parent@1", "d@1", "a@1", "c@1"}));

    // Reordering to the same z moves a child behind its equals, as a newcomer.
    parent->getChildByName("a")->setLocalZOrder(1);
    log.clear();
    parent->visit(renderer);
    EXPECT_EQ(log, (std::vector<std::string> {"b@1", "e@1", "parent@1", "d@1", "c@1", "a@1"}));
}

TEST_F(DirectorTest, WorldTransformsAreRightAtOnceOnDetachedNodes)
{
    auto* root = Node::create();
    auto* child = Node::create();
    root->addChild(child);
    // Read once so that the cache is warm before the setters.
    EXPECT_TRUE(near(child->convertToWorldSpace({0, 0}), {0, 0}));

    root->setPosition({100, 50});
    EXPECT_TRUE(near(child->convertToWorldSpace({0, 0}), {100, 50}));
    root->setRotation(90); // clockwise
    // The point 10, 0 turns to 0, -10, so the y of 50 drops to 40.
    EXPECT_TRUE(near(child->convertToWorldSpace({10, 0}), {100, 40}));
    root->setScale(0);
    EXPECT_TRUE(near(child->convertToWorldSpace({10, 10}), {100, 50}));
    root->setScale(-1, 1);
    root->setRotation(0);
    EXPECT_TRUE(near(child->convertToWorldSpace({10, 0}), {90, 50})) << "negative scale mirrors";

    child->setContentSize({20, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition({0, 0});
    // AR measures from the anchor. The child's anchor sits at its position, 0, 0, so the result is
    // the root's position whatever the content size.
    EXPECT_TRUE(near(child->convertToWorldSpaceAR({0, 0}), {100, 50}));

    // Moving a node out from under one parent and into another takes the new parent's transform.
    auto* other = Node::create();
    other->setPosition({-30, 0});
    // The extra reference carries the child over the gap between the two parents, when neither
    // holds it.
    child->retain();
    child->removeFromParent();
    other->addChild(child);
    child->release();
    EXPECT_TRUE(near(child->convertToWorldSpaceAR({0, 0}), {-30, 0}));
}

TEST_F(DirectorTest, OpacityCascadesOnlyThroughNodesThatHaveItOn)
{
    auto* root = Node::create();
    auto* middle = Node::create();
    auto* leaf = Node::create();
    root->addChild(middle);
    middle->addChild(leaf);
    root->setOpacity(128);
    EXPECT_EQ(middle->getDisplayedOpacity(), 255) << "off on made nodes";

    root->setCascadeOpacityEnabled(true);
    EXPECT_EQ(middle->getDisplayedOpacity(), 128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255) << "stops at a node that has it off";

    middle->setCascadeOpacityEnabled(true);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
    leaf->setOpacity(128);
    // 128 * 128 / 255 is 64.25, kept as 64.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);

    auto* late = Node::create();
    middle->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128) << "a child added later takes the cascade";

    root->setCascadeOpacityEnabled(false);
    EXPECT_EQ(middle->getDisplayedOpacity(), 255);
    // With the root out of the cascade, the middle shows 255 and the leaf is back to its own 128.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
}

TEST_F(DirectorTest, RemovalWithCleanupStopsAndWithoutPausesUntilReadded)
{
    auto* director = Director::getInstance();
    auto* scene = Scene::create();
    director->runWithScene(scene);
    frames(1);

    struct Counts {
        int steps = 0;
        int ticks = 0;
    };
    auto makeNode = [](Counts& counts) {
        auto* parent = Node::create();
        auto* child = Node::create();
        parent->addChild(child);
        // Action and timer sit on the child, so the test also shows that pausing and cleanup reach
        // below the removed node.
        child->runAction(ProbeAction::create([&counts] { ++counts.steps; }));
        child->schedule([&counts](float) { ++counts.ticks; }, "tick");
        return parent;
    };
    Counts kept;
    Counts cleaned;
    RefPtr<Node> keptNode = makeNode(kept);
    RefPtr<Node> cleanedNode = makeNode(cleaned);
    frames(2);
    EXPECT_EQ(kept.steps + kept.ticks, 0) << "a node outside the running scene waits";
    EXPECT_EQ(keptNode->getChildren()[0]->getNumberOfRunningActions(), 1u) << "and counts as running";

    scene->addChild(keptNode);
    scene->addChild(cleanedNode);
    frames(3);
    EXPECT_GT(kept.steps, 0);
    EXPECT_GT(kept.ticks, 0);

    keptNode->removeFromParentAndCleanup(false);
    cleanedNode->removeFromParentAndCleanup(true);
    Counts keptAtRemoval = kept;
    Counts cleanedAtRemoval = cleaned;
    frames(3);
    EXPECT_EQ(kept.steps, keptAtRemoval.steps);
    EXPECT_EQ(kept.ticks, keptAtRemoval.ticks);
    EXPECT_EQ(cleanedNode->getChildren()[0]->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(cleanedNode->getChildren()[0]->isScheduled("tick"));

    scene->addChild(keptNode);
    // Re-adding brings back nothing for the cleaned node, since its action and timer were removed
    // rather than paused.
    scene->addChild(cleanedNode);
    frames(3);
    EXPECT_GT(kept.steps, keptAtRemoval.steps) << "actions resume on re-adding";
    EXPECT_GT(kept.ticks, keptAtRemoval.ticks) << "timers resume on re-adding";
    EXPECT_EQ(cleaned.steps, cleanedAtRemoval.steps);
    EXPECT_EQ(cleaned.ticks, cleanedAtRemoval.ticks);
}

TEST_F(DirectorTest, DyingNodeCancelsItsTimersAndFreesItsChildren)
{
    auto* director = Director::getInstance();
    auto* scene = Scene::create();
    director->runWithScene(scene);
    frames(1);
    int ticks = 0;
    RefPtr<Node> child = Node::create();
    {
        RefPtr<Node> parent = Node::create();
        parent->addChild(child);
        scene->addChild(parent);
        parent->schedule([&](float) { ++ticks; }, "tick");
        parent->scheduleUpdate();
        frames(2);
        // Without cleanup the removal only pauses the timers, so it is the destruction at the end
        // of this block that must cancel them.
        parent->removeFromParentAndCleanup(false);
    }
    frames(1);
    // Still alive through its own RefPtr, the child must not point at the parent that is gone.
    EXPECT_EQ(child->getParent(), nullptr);
    int ticksAtDeath = ticks;
    frames(3);
    EXPECT_EQ(ticks, ticksAtDeath);
}

} // namespace
} // namespace eng::test

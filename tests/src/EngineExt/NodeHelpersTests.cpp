/*
 * Checks helpers that search, walk, measure and rearrange node trees, and others that act on nodes
 * over time or route button clicks. The tree helpers give their result at once, so their tests
 * build small detached trees and compare pointers, angles or positions. The timed helpers work on
 * a node placed in the fixture's scene, where frames() lets time pass and the test samples the
 * state in between. Several helpers also accept an entity, and then start from the node held by
 * its node component.
 */
#include "EngineExt/NodeHelpers.h"

#include "../../engine/WidgetTestSupport.h"

#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Scene.h"
#include "Timeline/SceneReader.h"
#include "Widgets/Button.h"

#include <string>
#include <vector>

namespace kz2 {
namespace {

// Returns a plain pointer that owns nothing: a node without a parent has to go straight into a
// RefPtr, while a child is kept by its parent.
eng::Node* named(const char* name, eng::Node* parent = nullptr)
{
    eng::Node* node = eng::Node::create();
    node->setName(name);
    if (parent) {
        parent->addChild(node);
    }
    return node;
}

// Records the names of the buttons whose clicks reach it.
class ClickScene : public Scene {
public:
    void onButtonClickEvent(eng::Ref* sender) override
    {
        // The cast relies on the sender being a node, which holds because the buttons linked in
        // these tests are the senders.
        clicks.push_back(static_cast<eng::Node*>(sender)->getName());
    }
    void update() override { }
    void load() override { }
    void unload() override { }
    bool isLoaded() override { return true; }
    std::vector<std::string> clicks;
};

class NodeHelpers : public eng::test::WidgetTest {
protected:
    void TearDown() override
    {
        // Entities go first, so their components let go of their nodes while the widget fixture is
        // still standing.
        Entity::clear();
        WidgetTest::TearDown();
    }
};

TEST_F(NodeHelpers, NameSearchesVisitInTreeOrderAndMatchWholeNames)
{
    eng::RefPtr<eng::Node> root = named("a");
    eng::Node* first = named("abc", root.get());
    eng::Node* deep = named("a", first);
    eng::Node* second = named("", root.get());
    named("a", second);

    EXPECT_EQ(findFirstNodeWithName("a", root.get()), root.get()) << "the root comes before its children";
    EXPECT_EQ(findFirstNodeWithName("abc", root.get()), first);
    EXPECT_EQ(findFirstNodeWithName("ab", root.get()), nullptr) << "a prefix is no match";
    EXPECT_EQ(findFirstNodeWithName("", root.get()), second);
    // The search begins at the given node and then descends: "abc" is not a match for "a", its
    // child is.
    EXPECT_EQ(findFirstNodeWithName("a", first), deep);

    std::vector<eng::Node*> seen;
    // The name walk is parent first, so the root leads the three matches, followed by the node
    // under "abc".
    forEachNodeWithName("a", root.get(), [&](eng::Node* node) { seen.push_back(node); });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], root.get());
    EXPECT_EQ(seen[1], deep);

    std::vector<eng::Node*> order;
    forEachNode(root.get(), [&](eng::Node* node) { order.push_back(node); });
    eng::Node* last = second->getChildren()[0];
    // The unfiltered walk runs the other way round from the name walk: a node is visited after its
    // whole subtree, and the root comes last.
    EXPECT_EQ(order, (std::vector<eng::Node*> {deep, first, last, second, root.get()}))
        << "children before their parent";
}

TEST_F(NodeHelpers, EntityRootNodeComesFromItsNodeComponent)
{
    EntityId bare = Entity::create();
    // The node of an entity's transform does not count as its root node, so an entity without a
    // node component gives null, and a name search on it finds nothing.
    EXPECT_EQ(getEntityRootNode(bare), nullptr);
    EXPECT_EQ(findFirstNodeWithName("hat", bare), nullptr);
    EXPECT_EQ(getEntityRootNode(EntityId::invalid()), nullptr);

    EntityId entity = Entity::create();
    auto* component = createComponent<MonoNodeComponent>(entity);
    EXPECT_EQ(getEntityRootNode(entity), nullptr) << "a component that holds no node";
    eng::RefPtr<eng::Node> body = named("body");
    eng::Node* hat = named("hat", body.get());
    component->setNode(body.get(), false);
    EXPECT_EQ(getEntityRootNode(entity), body.get());
    EXPECT_EQ(findFirstNodeWithName("hat", entity), hat);
}

TEST_F(NodeHelpers, WorldRotationAddsTheAncestorsRotations)
{
    eng::RefPtr<eng::Node> root = named("root");
    eng::Node* parent = named("parent", root.get());
    eng::Node* child = named("child", parent);
    parent->setRotation(15);
    child->setRotation(30);
    // 15 from the parent and 30 of its own make 45; the root's zero adds nothing.
    EXPECT_FLOAT_EQ(getWorldRotationForNode(child), 45);
    EXPECT_FLOAT_EQ(getWorldRotationForNode(root.get()), 0);
}

TEST_F(NodeHelpers, NormalisedPositionsScaleTheDesignLayoutOntoTheParent)
{
    eng::RefPtr<eng::Node> root = named("pos-root");
    root->setPosition(320, 480);
    root->setContentSize({1280, 1920});
    eng::Node* inside = named("pos-a", root.get());
    inside->setPosition(320, 480);
    inside->setContentSize({64, 96});
    // Same position as its sibling but without "pos" in its name, so it shows that the filter is
    // by name.
    eng::Node* other = named("other", root.get());
    other->setPosition(320, 480);
    eng::Node* nested = named("pos-b", inside);
    nested->setPosition(640, 0);

    normalizePositionForNodesWithSubstringInName("pos", root.get());
    EXPECT_EQ(root->getPosition(), (eng::Vec2 {320, 480})) << "no parent: left alone";
    // The layout is 640 by 960: 320 / 640 * 1280 = 640 across and 480 / 960 * 1920 = 960 up, using
    // the parent's content size.
    EXPECT_EQ(inside->getPosition(), (eng::Vec2 {640, 960}));
    EXPECT_EQ(other->getPosition(), (eng::Vec2 {320, 480}));
    // Its parent is 64 wide, so 640 / 640 * 64 = 64. The walk therefore goes on below a node that
    // it has already moved.
    EXPECT_EQ(nested->getPosition(), (eng::Vec2 {64, 0}));
}

TEST_F(NodeHelpers, DisabledWidgetComesBackAfterItsTime)
{
    eng::ui::Widget* widget = eng::ui::Widget::create();
    scene->addChild(widget);
    disableWidgetForDuration(widget, 0.25f);
    EXPECT_FALSE(widget->isEnabled());
    // At sixty frames a second 12 frames are 0.2 seconds, short of the 0.25; the 8 further frames
    // bring it to about 0.33.
    frames(12);
    EXPECT_FALSE(widget->isEnabled());
    frames(8);
    EXPECT_TRUE(widget->isEnabled());
}

TEST_F(NodeHelpers, BlinkAwayWaitsBlinksAndThenCallsBack)
{
    eng::Node* node = named("sprite", scene.get());
    int calls = 0;
    applyBlinkAwaySpriteBehavior(node, [&] { ++calls; });
    frames(25);
    EXPECT_TRUE(node->isVisible()) << "still in the delay";
    bool hidden = false;
    // Visibility flips during the blinking, so it is sampled after each frame; one look at the end
    // could miss every hidden phase.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        hidden = hidden || !node->isVisible();
    }
    EXPECT_TRUE(hidden);
    frames(10);
    // By now 65 frames have passed, and the callback has run once, not once for each blink.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(node->isVisible());
    applyBlinkAwaySpriteBehavior(node, nullptr);
    // Longer than the 65 frames of the first round, so the sequence gets past the point where it
    // would call back and has to cope with a null callback.
    frames(70);
}

TEST_F(NodeHelpers, ButtonsOfALoadedSceneReportTheirClicksToTheGameScene)
{
    eng::RefPtr<eng::Node> loaded = eng::SceneReader::createNodeWithContent(
        R"({"format": "kz2-scene", "version": 1, "root": {"type": "node", "name": "menu", "children": [
            {"type": "node", "name": "panel", "children": [
              {"type": "button", "name": "play", "size": [60, 40], "position": [100, 100]}]},
            {"type": "button", "name": "quit", "size": [60, 40], "position": [300, 100]}]}})",
        "menu.scene");
    ASSERT_TRUE(loaded);
    scene->addChild(loaded.get());
    // Lives on the stack and receives the clicks, so it has to outlast the taps below.
    ClickScene game;
    // "play" sits one level deeper than "quit", so the linking has to go through the whole tree
    // and not just the direct children.
    linkButtonCallbacksToScene(&game, loaded.get());
    tap({100, 100});
    tap({300, 100});
    // Hits neither button, so it must add no entry.
    tap({500, 500});
    EXPECT_EQ(game.clicks, (std::vector<std::string> {"play", "quit"}));

    EntityId entity = Entity::create();
    // An entity without a root node has no buttons to link, and the call simply does nothing.
    linkButtonCallbacksToScene(&game, entity);
    EXPECT_EQ(game.clicks.size(), 2u);
}

} // namespace
} // namespace kz2

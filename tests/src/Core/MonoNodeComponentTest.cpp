/*
 * Checks how a component hands its node over to an entity's transform and to a scene layer. A test
 * gives the component a node, places that node under a parent, then replaces, resets or destroys
 * the binding and looks at three things: the parent, the position and the node the entity reports.
 * The entity's hold on a node is separate from the component's, so the entity can still report a
 * node the component has let go.
 */
#include "Core/MonoNodeComponent.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Scene/Node.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

constexpr int LayerZOrder = 7;

class MonoNodeComponentTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Entities go first, so whatever their release leaves to the autorelease pool is drained
        // within the same test.
        Entity::clear();
        eng::AutoreleasePool::instance().drain();
    }
    eng::Node* entityNode() const { return Entity::getTransform(entity)->getNode(); }

    // Members are initialized in declaration order, and component is built from entity, so entity
    // must stay above it.
    EntityId entity = Entity::create();
    MonoNodeComponent* component = createComponent<MonoNodeComponent>(entity);
    eng::RefPtr<eng::Node> layer {eng::Node::create()};
};

TEST_F(MonoNodeComponentTest, AFirstNodeBecomesTheEntitysNodeAtTheOrigin)
{
    eng::RefPtr<eng::Node> node(eng::Node::create());
    node->setPosition(40, 40);
    component->setNode(node.get(), true);
    EXPECT_EQ(entityNode(), node.get());
    EXPECT_EQ(node->getPosition(), (eng::Vec2 {0, 0}));
    EXPECT_EQ(node->getParent(), nullptr);
}

TEST_F(MonoNodeComponentTest, AReplacementTakesThePlaceAndOnRequestTheLayerOfTheOldNode)
{
    for (const bool reattach : {true, false}) {
        eng::RefPtr<eng::Node> old(eng::Node::create());
        component->setNode(old.get(), false);
        layer->addChild(old.get(), LayerZOrder);
        // Set after setNode, because a first node is moved to the origin and would lose an earlier
        // position.
        old->setPosition(15, 25);

        eng::RefPtr<eng::Node> replacement(eng::Node::create());
        component->setNode(replacement.get(), reattach);
        EXPECT_EQ(old->getParent(), nullptr);
        EXPECT_EQ(entityNode(), replacement.get());
        EXPECT_EQ(replacement->getPosition(), (eng::Vec2 {15, 25}));
        if (reattach) {
            EXPECT_EQ(replacement->getParent(), layer.get());
            EXPECT_EQ(replacement->getLocalZOrder(), LayerZOrder);
        } else {
            EXPECT_EQ(replacement->getParent(), nullptr);
        }
        // Empties the component, so the second round again begins with a first node and not with a
        // replacement.
        component->destruct();
    }
}

TEST_F(MonoNodeComponentTest, ANullNodeReleasesTheOldOneWhileTheEntityKeepsIt)
{
    eng::RefPtr<eng::Node> old(eng::Node::create());
    component->setNode(old.get(), false);
    layer->addChild(old.get());
    old->setPosition(5, 6);
    // Counted once the layer and the component both hold the node; the test's own RefPtr keeps it
    // alive afterwards.
    const unsigned held = old->referenceCount();

    component->setNode(nullptr, true);
    EXPECT_EQ(component->getNode(), nullptr);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(entityNode(), old.get());
    EXPECT_EQ(old->getPosition(), (eng::Vec2 {5, 6}));
    // The layer's reference and the component's are gone.
    EXPECT_EQ(old->referenceCount(), held - 2);
}

TEST_F(MonoNodeComponentTest, DetachingTakesTheNodeOutOfItsLayerUnlessKept)
{
    component->destruct(); // never given a node: nothing happens

    eng::RefPtr<eng::Node> node(eng::Node::create());
    component->setNode(node.get(), false);
    layer->addChild(node.get());
    component->resetNode(true);
    EXPECT_EQ(node->getParent(), layer.get());
    EXPECT_EQ(component->getNode(), nullptr);
    EXPECT_EQ(entityNode(), node.get());

    // The component is empty here, so there is no old node to take out and the node stays under
    // its present parent.
    component->setNode(node.get(), true);
    EXPECT_EQ(node->getParent(), layer.get());
    component->destruct();
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(component->getNode(), nullptr);
}

TEST_F(MonoNodeComponentTest, RebasingMovesTheNodeToItsGrandparentInTheSamePlace)
{
    eng::RefPtr<eng::Node> group(eng::Node::create());
    group->setPosition(100, 200);
    layer->addChild(group.get());
    eng::RefPtr<eng::Node> node(eng::Node::create());
    component->setNode(node.get(), false);
    group->addChild(node.get());
    node->setPosition(3, 4);

    // The group is only shifted, so the new local position is the sum: 100 + 3 and 200 + 4.
    component->rebaseParent();
    EXPECT_EQ(node->getParent(), layer.get());
    EXPECT_EQ(node->getPosition(), (eng::Vec2 {103, 204}));
}

} // namespace
} // namespace kz2

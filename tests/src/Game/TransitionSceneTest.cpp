/*
 * Walks a transition scene through its node's life by calling the enter and exit callbacks by
 * hand, without a director. The scene counts as active from the end of the fade in, not from
 * `onEnter`, and no longer does after its exit.
 */
#include "Game/TransitionScene.h"

#include "Base/Ref.h"
#include "Render/LayerColor.h"
#include "Scene/Node.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

TEST(TransitionSceneTest, IsBlackAndActiveOnlyBetweenTheFadeInAndItsExit)
{
    TransitionScene scene;
    eng::Node* node = scene.getSceneNode();
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->getChildren().size(), 1U);
    auto* layer = dynamic_cast<eng::LayerColor*>(node->getChildren().front());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getOpacity(), 255);
    EXPECT_EQ(layer->getColor().r + layer->getColor().g + layer->getColor().b, 0);
    EXPECT_TRUE(scene.isLoaded());

    EXPECT_FALSE(scene.isThisSceneTheActiveScene());
    node->onEnter();
    EXPECT_FALSE(scene.isThisSceneTheActiveScene()) << "the fade into it has not finished";
    node->onEnterTransitionDidFinish();
    EXPECT_TRUE(scene.isThisSceneTheActiveScene());
    node->onExitTransitionDidStart();
    node->onExit();
    EXPECT_FALSE(scene.isThisSceneTheActiveScene());

    // Once unloaded its node no longer calls back into it.
    eng::RefPtr<eng::Node> kept(node);
    // `kept` holds a reference, so the node survives the unload and the callbacks below can still
    // be sent to it.
    scene.unload();
    EXPECT_EQ(scene.getSceneNode(), nullptr);
    kept->onEnter();
    kept->onEnterTransitionDidFinish();
    EXPECT_FALSE(scene.isThisSceneTheActiveScene());
}

} // namespace
} // namespace kz2

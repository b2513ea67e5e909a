/*
 * Visits a node tree with a renderer that stores custom commands, then runs the stored command by
 * hand. Splitting the visit from the drawing shows that the debug layer sends its transform in the
 * second step, through the global notification center to a listener that keeps it.
 */
#include "EngineExt/PostProcess.h"

#include "Core/NotificationCenter.h"
#include "Render/Renderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace kz2 {
namespace {

// Keeps the pass's custom commands so that the test runs them as the renderer would.
class CommandRecorder : public eng::Renderer {
public:
    void addCustomCommand(const eng::CustomCommand& command) override { commands.push_back(command); }
    std::vector<eng::CustomCommand> commands;
};

class DebugDrawListener : public MessageHandler {
public:
    void handleMessage(Message& message) override
    {
        if (const auto* draw = message.as<MsgDebugDraw>()) {
            transforms.push_back(draw->modelView);
        }
    }
    std::vector<eng::AffineTransform> transforms;
};

TEST(DebugLayerTest, BroadcastsItsTransformAtItsPlaceInThePass)
{
    NotificationCenter center;
    DebugDrawListener listener;
    center.registerHandler(&listener);
    setGlobalNotificationCenter(&center);
    {
        eng::RefPtr<eng::Node> root = eng::Node::create();
        eng::RefPtr<DebugLayer> layer = DebugLayer::create();
        EXPECT_EQ(DebugLayer::getInstance(), layer.get());
        layer->setPosition({30, 40});
        layer->setGlobalZOrder(7);
        root->addChild(layer);
        CommandRecorder renderer;
        root->visit(renderer);
        ASSERT_EQ(renderer.commands.size(), 1u);
        EXPECT_EQ(renderer.commands[0].globalZ, 7);
        EXPECT_TRUE(listener.transforms.empty()) << "only when the pass runs the command";
        renderer.commands[0].function();
        ASSERT_EQ(listener.transforms.size(), 1u);
        // The layer stands at (30, 40) under a root at the origin, so the point (1, 2) lands on
        // (31, 42).
        EXPECT_EQ(listener.transforms[0].apply({1, 2}), (eng::Vec2 {31, 42}));
        root->removeAllChildren();
        // The parent's reference, this one and any left in the autorelease pool all have to go
        // before the layer is destroyed and the instance reads null.
        layer = nullptr;
        eng::AutoreleasePool::instance().drain();
        EXPECT_EQ(DebugLayer::getInstance(), nullptr);
    }
    setGlobalNotificationCenter(nullptr);
}

} // namespace
} // namespace kz2

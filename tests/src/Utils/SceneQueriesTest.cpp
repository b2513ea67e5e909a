/*
 * Checks the queries that look up the scene mode, entities by type and the time, and the node
 * helpers that search by tag and place nodes on a layer. Several of these read global state, such
 * as the notification center, the active scene and the clock, so each test sets what it needs and
 * puts it back before its local objects go away.
 */
#include "Utils/SceneQueries.h"

#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/MessageHandler.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Scene/Node.h"
#include "Utils/NodeFunctions.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

// The least a concrete scene needs; the entity test uses only what the base class does.
class QueryScene : public Scene {
public:
    void update() override { }
    void load() override { }
    void unload() override { }
    bool isLoaded() override { return true; }
};

// Answers the mode request by writing into the message itself, which is how the asker gets its
// result. Both the type and the id must match, so other messages pass untouched.
class GameModeAnswer : public MessageHandler {
public:
    void handleMessage(Message& message) override
    {
        if (auto* state = message.as<MsgGameState>(); state && message.id == Msg_Get_Game_State) {
            state->mode = 2;
        }
    }
};

TEST(SceneQueriesTest, SceneModeIsMinusOneWithoutAGameScene)
{
    NotificationCenter center;
    NotificationCenter* previous = getGlobalNotificationCenter();
    setGlobalNotificationCenter(&center);
    // Nobody is registered yet, so the request comes back without an answer and gives -1.
    EXPECT_EQ(getSceneMode(), -1);
    GameModeAnswer game;
    center.registerHandler(&game);
    EXPECT_EQ(getSceneMode(), 2);
    // The handler and the center are locals, so both are taken out of use before the test ends.
    center.unregisterHandler(&game);
    setGlobalNotificationCenter(previous);
    EXPECT_FALSE(isEditorScene());
}

TEST(SceneQueriesTest, FindsActiveEntitiesOfOneTypeInSceneOrder)
{
    // No scene has been made active in this test yet, and the query gives an empty list.
    EXPECT_TRUE(findAllEntitiesOfType(5).empty());
    {
        QueryScene scene;
        Globals::setActiveScene(&scene);
        std::vector<EntityId> ids;
        for (std::int32_t type : {5, 7, 5}) {
            ids.push_back(Entity::create());
            Entity::getPropertyBag(ids.back())[Key::Type].setInt(type);
            scene.addEntityToScene(ids.back());
        }
        // The query finds active entities, so the newly added ones are evaluated first.
        scene.evaluateActiveEntities();
        EXPECT_EQ(findAllEntitiesOfType(5), (std::vector<EntityId> {ids[0], ids[2]}));
        EXPECT_EQ(findAllEntitiesOfType(7), (std::vector<EntityId> {ids[1]}));
        EXPECT_TRUE(findAllEntitiesOfType(9).empty());
        scene.destroyAllEntities();
        // Cleared inside the block, as the global pointer would otherwise outlive the scene.
        Globals::setActiveScene(nullptr);
    }
    Entity::clear();
}

TEST(SceneQueriesTest, SecondsComeFromTheClockSeam)
{
    setSecondsClock([] { return std::int64_t {42}; });
    EXPECT_EQ(secondsSinceEpoch(), 42);
    // Null takes the fixed clock away again. The two readings after it may fall in the same
    // second, hence the comparison that allows equality.
    setSecondsClock(nullptr);
    const auto first = secondsSinceEpoch();
    EXPECT_GE(secondsSinceEpoch(), first);
}

TEST(NodeFunctionsTest, FindsTagsPreferringDirectChildren)
{
    eng::RefPtr<eng::Node> root = eng::Node::create();
    eng::Node* first = eng::Node::create();
    eng::Node* deep = eng::Node::create();
    eng::Node* direct = eng::Node::create();
    root->addChild(first, 0, 1);
    first->addChild(deep, 0, 7);
    root->addChild(direct, 0, 7);
    // A plain depth-first walk would meet the deeper node first, as its parent was added earlier;
    // the direct child must win.
    EXPECT_EQ(getChildByTagRecursive(root.get(), 7), direct);
    EXPECT_EQ(getChildByTagRecursive(first, 7), deep);
    EXPECT_EQ(getChildByTagRecursive(root.get(), 8), nullptr);
    EXPECT_EQ(getChildByTagRecursive(nullptr, 7), nullptr);
}

TEST(NodeFunctionsTest, AddsToTheLayerWithItsCameraMask)
{
    constexpr std::uint16_t LayerMask = 4;
    eng::RefPtr<eng::Node> layer = eng::Node::create();
    layer->setCameraMask(LayerMask);
    eng::RefPtr<eng::Node> other = eng::Node::create();
    eng::Node* loose = eng::Node::create();
    eng::Node* child = eng::Node::create();
    loose->addChild(child);
    eng::Node* placed = eng::Node::create();
    other->addChild(placed);

    addNodeToLayerWithCameraMask(loose, layer.get(), 3);
    EXPECT_EQ(loose->getParent(), layer.get());
    EXPECT_EQ(loose->getLocalZOrder(), 3);
    // The mask reaches the children of the added node as well.
    EXPECT_EQ(child->getCameraMask(), LayerMask);
    // A node that already has a parent stays there and takes only the mask.
    addNodeToLayerWithCameraMask(placed, layer.get(), 1);
    EXPECT_EQ(placed->getParent(), other.get());
    EXPECT_EQ(placed->getCameraMask(), LayerMask);
}

} // namespace
} // namespace kz2

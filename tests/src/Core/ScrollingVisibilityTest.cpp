/*
 * Checks how scrolling moves entities and how a visibility component decides that its entity has
 * left the screen. The scrolling and removal tests build real entities through the fixture, run a
 * system by hand and read the result from transforms or from the removal messages caught by a
 * listener. The other tests give a bare component a box, sprite frame, shape or reference node and
 * compare the derived top with worked values.
 */
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/PhysicsShapeCache.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Render/SpriteFrame.h"
#include "Render/Texture2D.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Utils/Hash.h"

#include "Physics/PhysicsTestShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kz2 {
namespace {

constexpr eng::Size ScreenSize {320, 480}; // points

// Records removal requests without carrying them out, so an entity asked away in one pass is still
// there for the next. A failed ASSERT here leaves the handler, not the running test.
struct RemovalListener : MessageHandler {
    std::vector<EntityId> removed;
    void handleMessage(Message& message) override
    {
        if (message.id != Msg_Remove_Entity_From_Scene) {
            return;
        }
        const auto* payload = message.as<MsgWithEntity>();
        ASSERT_NE(payload, nullptr);
        removed.push_back(payload->entity);
    }
};

class ScrollingVisibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        eng::Director::getInstance()->setFrameSize(ScreenSize);
        eng::Director::getInstance()->setDesignResolutionSize(ScreenSize);
        setGlobalNotificationCenter(&center);
        center.registerHandler(&listener);
    }
    void TearDown() override
    {
        // The center is a member of the fixture and dies with it, so the global pointer is taken
        // back first.
        setGlobalNotificationCenter(nullptr);
        Entity::clear();
    }
    EntityId placedEntity(eng::Vec2 position)
    {
        const EntityId id = Entity::create();
        Entity::getTransform(id)->getNode()->setPosition(position);
        // Brings the previous transform level with the new position; the scrolling test needs both
        // at 100 before the move to find both at 60 after it.
        Entity::preserveTransform();
        return id;
    }

    NotificationCenter center;
    RemovalListener listener;
};

TEST_F(ScrollingVisibilityTest, ScrollingMovesNodeAndPreviousTransformByOffsetTimesFactor)
{
    const EntityId world = placedEntity({10, 100});
    const EntityId backdrop = placedEntity({20, 100});
    createComponent<ScrollableComponent>(world);
    createComponent<ScrollableComponent>(backdrop)->setSpeedFactor(0.5f);

    // The offset is scaled by the component's factor: 100 - 40 * 1 = 60 for the world, 100 - 40 *
    // 0.5 = 80 for the backdrop.
    ScrollingSystem().moveWithOffset(-40);

    EXPECT_EQ(Entity::getTransform(world)->getNode()->getPosition(), (eng::Vec2 {10, 60}));
    EXPECT_EQ(Entity::getPreviousTransform(world)->getPosition(), (eng::Vec2 {10, 60}));
    EXPECT_EQ(Entity::getTransform(backdrop)->getNode()->getPosition(), (eng::Vec2 {20, 80}));
    EXPECT_EQ(Entity::getPreviousTransform(backdrop)->getPosition(), (eng::Vec2 {20, 80}));
}

TEST(VisibilityTest, OnlyTheBottomEdgeRemovesWithoutTheRectangleTest)
{
    const eng::Rect screen(eng::Vec2 {}, ScreenSize);
    struct Case {
        const char* what;
        eng::Vec2 position;
        bool withRect;
        bool offScreen;
    };
    // The rectangle is 50 x 60 around the position, so the top lies 30 above it.
    const Case cases[] = {
        {"top exactly at the bottom edge", {100, -30}, false, true},
        {"top just above the bottom edge", {100, -29}, false, false},
        {"left of the screen", {-500, 200}, false, false},
        {"left of the screen, rectangle tested", {-500, 200}, true, true},
        {"above the screen", {100, 5000}, false, false},
        {"above the screen, rectangle tested", {100, 5000}, true, true},
        {"across the left edge, rectangle tested", {-20, 200}, true, false},
    };
    // The bottom test adds the top to the position: -30 + 30 = 0 counts as gone, -29 + 30 = 1 does
    // not. With the rectangle test the box must miss the screen entirely: at x = -500 it spans
    // -525 to -475, but at x = -20 it spans -45 to 5 and still overlaps.
    for (const Case& c : cases) {
        VisibilityComponent visibility;
        visibility.setAABBRect(eng::Rect(-25, -30, 50, 60));
        visibility.useAABBRect = c.withRect;
        EXPECT_EQ(isOffScreen(visibility, c.position, screen), c.offScreen) << c.what;
    }
}

TEST(VisibilityTest, SettersDeriveTheTopFromTheirSourceAndAnchor)
{
    VisibilityComponent visibility;
    eng::RefPtr<eng::SpriteFrame> frame(
        eng::SpriteFrame::createWithTexture(nullptr, eng::Rect(0, 0, 40, 60), false, {4, -6}, {48, 80}));
    visibility.setVisibilityOffsetUsingSpriteFrame(frame.get());
    // The box is centred, then shifted by the frame's offset: -20 + 4 = -16 and -30 - 6 = -36. The
    // top is half of the height 60; neither the shift nor the untrimmed 80 enters into it.
    EXPECT_EQ(visibility.getAABBRect(), eng::Rect(-16, -36, 40, 60));
    EXPECT_FLOAT_EQ(visibility.visibilityOffset(), 30);

    visibility.setAnchorPoint({0.5f, 0.25f});
    visibility.setAABBRect(eng::Rect(0, 0, 10, 100));
    // The part above the anchor counts: 100 * (1 - 0.25) = 75.
    EXPECT_FLOAT_EQ(visibility.visibilityOffset(), 75);

    // A plain offset replaces box and anchor alike. With the anchor at the bottom, the whole
    // height of 12 lies above it.
    visibility.setVisibilityOffset(12);
    EXPECT_EQ(visibility.getAABBRect(), eng::Rect(0, 0, 1, 12));
    EXPECT_EQ(visibility.getAnchorPoint(), (eng::Vec2 {0, 0}));
}

TEST(VisibilityTest, AShapeGivesItsBoxAndAnchor)
{
    auto& cache = physics::PhysicsShapeCache::getInstance();
    cache.reset();
    testing::ShapeFile file("visibility", {{"tallBox", testing::body({testing::boxFixture(20, 50)})}});
    cache.addShapesWithFile(file.path());

    VisibilityComponent visibility;
    visibility.setVisibilityOffsetUsingShape(sdbm("tallBox"));
    // The physics library pads polygons with a thin skin.
    constexpr float SkinTolerance = 1.0f; // points
    EXPECT_NEAR(visibility.getAABBRect().size.height, 100, SkinTolerance);
    EXPECT_NEAR(visibility.getAABBRect().origin.x, -20, SkinTolerance);
    EXPECT_EQ(visibility.getAnchorPoint(), (eng::Vec2 {0.5f, 0.5f}));
    // Exact, since the top comes from the same padded height; the comparison with 50 needs the
    // tolerance.
    EXPECT_FLOAT_EQ(visibility.visibilityOffset(), visibility.getAABBRect().size.height / 2);
    EXPECT_NEAR(visibility.visibilityOffset(), 50, SkinTolerance);
    cache.reset();
}

TEST(VisibilityTest, AReferenceNodeRaisesTheTop)
{
    eng::RefPtr<eng::Node> parent(eng::Node::create());
    parent->setPosition(0, 100);
    eng::RefPtr<eng::Node> marker(eng::Node::create());
    marker->setPosition(0, 50);
    parent->addChild(marker.get());

    VisibilityComponent visibility;
    visibility.setVisibilityOffset(30);
    // With true the offset is the marker's position in its parent, 50; with false the parent's 100
    // is added. At y = -60 the top is -60 + 30 + 50 = 20, still on the screen; without the marker
    // it would be -30.
    visibility.setReferenceNode(marker.get(), true);
    EXPECT_EQ(visibility.getReferenceNodeOffset(), (eng::Vec2 {0, 50}));
    EXPECT_FALSE(isOffScreen(visibility, {0, -60}, eng::Rect(eng::Vec2 {}, ScreenSize)));
    visibility.setReferenceNode(marker.get(), false);
    EXPECT_EQ(visibility.getReferenceNodeOffset(), (eng::Vec2 {0, 150}));

    // This count includes the component's own hold on the marker, which destruct() has to give
    // back exactly once.
    const unsigned heldCount = marker->referenceCount();
    visibility.destruct();
    EXPECT_EQ(visibility.getReferenceNode(), nullptr);
    EXPECT_EQ(marker->referenceCount(), heldCount - 1);
}

TEST_F(ScrollingVisibilityTest, EachOffScreenComponentAsksOnceForItsEntitysRemoval)
{
    const EntityId fallen = placedEntity({100, -100});
    const EntityId shown = placedEntity({100, 200});
    const EntityId twice = placedEntity({100, -100});
    // The entity listed two times carries two components, and each makes its own request.
    for (const EntityId id : {fallen, shown, twice, twice}) {
        createComponent<VisibilityComponent>(id)->setVisibilityOffset(30);
    }
    VisibilitySystem system;
    // The entities stay in place and the system does not remember earlier requests, so the second
    // pass asks for the same three again.
    for (int frame = 0; frame < 2; ++frame) {
        listener.removed.clear();
        system.removeObjectsNoLongerVisible();
        const auto count
            = [&](EntityId id) { return std::count(listener.removed.begin(), listener.removed.end(), id); };
        EXPECT_EQ(listener.removed.size(), 3u);
        EXPECT_EQ(count(fallen), 1);
        EXPECT_EQ(count(twice), 2);
        EXPECT_EQ(count(shown), 0);
    }
}

} // namespace
} // namespace kz2

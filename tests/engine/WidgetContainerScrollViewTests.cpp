/*
 * Tests a scroll view that moves an inner container, by sending it touches and stepping frames by
 * hand. A drag moves the container once a threshold is crossed, lifting the finger starts a glide,
 * and an overshoot is brought back by an animated move. The fixture counts scroll notices through
 * a delegate and finished animated moves through a subclass, so the tests can check both the final
 * offset and how the view got there.
 */
#include "WidgetTestSupport.h"

#include "Input/EventListener.h"
#include "Widgets/ScrollView.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

class Recorder : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    int scrolls = 0;
};

// Counts the end of its animated moves, as the paged views do by overriding.
class PagedLikeView : public ScrollView {
public:
    static PagedLikeView* make(Size view)
    {
        // The new view is handed to the autorelease pool, so the caller must add it to a parent,
        // or retain it, to keep it.
        auto* made = new PagedLikeView();
        made->initWithViewSize(view, nullptr);
        made->autorelease();
        return made;
    }
    int stops = 0;
    // The glide after a release is a scheduled callback, so the view is gliding for as long as
    // that key is scheduled.
    bool isGliding() const { return isScheduled(DeaccelerateKey); }
    Vec2 scrollDistance() const { return _scrollDistance; }

protected:
    void stoppedAnimatedScroll(Node* node) override
    {
        // The base class handles the end of the move first, and then it is counted.
        ScrollView::stoppedAnimatedScroll(node);
        ++stops;
    }
};

class ContainerScrollViewTest : public test::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // Placed at (100, 100), the view covers x from 100 to 300 and y from 100 to 400; the touch
        // points in the tests are chosen against these edges.
        view = PagedLikeView::make({200, 300});
        view->setPosition(100, 100);
        // Has to come before the lowest offset is read below: 300 - 1200 = -900 shows the top of
        // the content, and 0 shows its bottom.
        view->setContentSize({200, 1200});
        view->setDirection(ScrollView::Direction::Vertical);
        view->setDelegate(&recorder);
        // Start at the top of the content.
        view->setContentOffset(view->minContainerOffset());
        scene->addChild(view);
    }

    PagedLikeView* view = nullptr;
    Recorder recorder;
};

TEST_F(ContainerScrollViewTest, DragMovesTheContainerAfterTheThreshold)
{
    Vec2 start = view->getContentOffset();
    EXPECT_EQ(start, Vec2(0, -900));
    // The last argument keeps the finger down, so the view can be examined in the middle of the
    // drag.
    drag({200, 200}, {200, 300}, 10, false);
    // The first 10-point move only crosses the threshold; the other nine move the container.
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -900 + 90);
    EXPECT_EQ(view->getContentOffset().x, 0) << "a vertical view keeps x";
    EXPECT_TRUE(view->isDragging());
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_GE(recorder.scrolls, 9);
    touch(TouchPhase::Ended, {200, 300});
    EXPECT_FALSE(view->isDragging());
    EXPECT_TRUE(view->isGliding());
}

TEST_F(ContainerScrollViewTest, FlingPastTheEndGlidesAndSettlesBackInside)
{
    // Only 20 points are left before the limit at 0, so a drag of 260 points is sure to go past
    // it.
    view->setContentOffset({0, -20});
    drag({200, 120}, {200, 380}, 10);
    EXPECT_GT(view->getContentOffset().y, 0) << "bounceable: dragged beyond the limit";
    frames(240);
    EXPECT_FALSE(view->isGliding());
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(view->stops, 1) << "the settle is an animated move";
}

TEST_F(ContainerScrollViewTest, WithoutBounceTheContainerNeverLeavesItsLimits)
{
    view->setBounceable(false);
    // The limits hold for offsets set from code too: 50 is cut to 0.
    view->setContentOffset({0, 50});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    view->setContentOffset({0, -20});
    drag({200, 120}, {200, 380}, 10);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    // The release must not start a glide that carries the container out either.
    frames(120);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ContainerScrollViewTest, AnimatedOffsetEndsOnTargetAndCanBeStopped)
{
    view->setContentOffsetInDuration({0, -400}, 0.25f);
    frames(30);
    EXPECT_NEAR(view->getContentOffset().y, -400, 0.001);
    EXPECT_EQ(view->stops, 1);

    view->setContentOffsetInDuration({0, -100}, 1);
    // Ten frames leave a move of one second unfinished, so the stop comes while it is under way.
    frames(10);
    int scrolls = recorder.scrolls;
    view->stopAnimatedContentOffset();
    EXPECT_GT(recorder.scrolls, scrolls) << "stopping reports a scroll";
    Vec2 stoppedAt = view->getContentOffset();
    frames(60);
    EXPECT_EQ(view->getContentOffset(), stoppedAt);
    // Still the one from the first move: an animation that was stopped does not count as finished.
    EXPECT_EQ(view->stops, 1);
}

TEST_F(ContainerScrollViewTest, TouchesOutsideTheViewAndUnswallowedOnesReachListenersBelow)
{
    int below = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++below;
        // Accepting the touch does not take it from the view; the counter shows which touches were
        // let through.
        return true;
    };
    dispatcher->addEventListenerWithFixedPriority(listener, 1);

    tap({50, 50});
    EXPECT_EQ(below, 1) << "outside the view";
    tap({150, 150});
    EXPECT_EQ(below, 1) << "a swallowing view keeps its touches";
    view->setSwallowTouches(false);
    tap({150, 150});
    EXPECT_EQ(below, 2);
    // With touch off, the drag must leave the container at its starting offset.
    view->setTouchEnabled(false);
    drag({150, 150}, {150, 250});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -900));
}

TEST_F(ContainerScrollViewTest, UnderAUserCameraTouchesAreSeenThroughThatCamera)
{
    Camera* camera = Camera::create(CameraFlag::User2);
    scene->addChild(camera);
    // Shown at double size: world (100, 100) appears at screen (0, 0).
    camera->setPosition(100, 100);
    camera->setScale(0.5f);
    // Ties the view to the user camera, so a hit test with raw screen coordinates would miss: x =
    // 350 lies beyond the view's right edge at 300.
    view->setCameraMask(static_cast<std::uint16_t>(CameraFlag::User2));

    int below = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) { return ++below > 0; };
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    tap({350, 500});
    EXPECT_EQ(below, 0) << "screen (350, 500) is world (275, 350), inside the view";
    tap({50, 650});
    EXPECT_EQ(below, 1) << "world (125, 425) is above the view";

    // 20 screen points a step are 10 world points: the first step is the threshold, nine move.
    drag({200, 200}, {200, 400}, 10, false);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -900 + 90);
    // Ends the touch that the drag left down.
    touch(TouchPhase::Cancelled, {200, 400});
}

TEST_F(ContainerScrollViewTest, ChildrenGoIntoTheContainer)
{
    Node* item = Node::create();
    item->setContentSize({50, 50});
    item->setPosition(0, 950);
    view->addChild(item);
    // A child added to the view itself would stay in place while the content scrolls.
    EXPECT_EQ(item->getParent(), view->getContainer());
}

} // namespace

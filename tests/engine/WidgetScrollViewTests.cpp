/*
 * Plays touches and frames against a scroll view and a list view, and reads the result from the
 * position of the inner container. In the main fixture that position is -900 at the top of the
 * content and 0 at its end, so a finger moving up raises it. The tests follow a touch from a child
 * widget to the view, then the fling, bounce or timed scroll that goes on as frames are run, and
 * the events the view reports. The list tests check how items are stacked, copied, removed and
 * jumped to.
 */
#include "WidgetTestSupport.h"

#include "Input/EventListener.h"
#include "Widgets/ListView.h"
#include "Widgets/WidgetScrollView.h"

#include <gtest/gtest.h>

using namespace eng;
using namespace eng::ui;

namespace {

using Log = std::vector<std::string>;

class WidgetScrollViewTest : public test::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // A 200 x 300 view at (100, 100) over 1200 points of content, showing its top.
        view = ScrollView::create();
        view->setContentSize({200, 300});
        view->setPosition(100, 100);
        // 1200 points of content in a view of 300 leave 900 to scroll.
        view->setInnerContainerSize({200, 1200});
        scene->addChild(view);
        // Added after the sizes are set, so moves made by the setup stay out of events and a test
        // can compare the whole list.
        view->addEventListener([this](Ref*, ScrollView::EventType type) { events.push_back(type); });
    }

    // A touchable 100 x 50 widget: the part a button plays here.
    Widget* addPressable(Node* parent, Vec2 corner, const std::string& name)
    {
        Widget* widget = Widget::create();
        widget->setAnchorPoint({0, 0});
        widget->setContentSize({100, 50});
        // The corner is in the parent's own space: content coordinates for a child of the view,
        // world coordinates for a child of the scene.
        widget->setPosition(corner);
        widget->setTouchEnabled(true);
        widget->addClickEventListener([this, name](Ref*) { log.push_back(name + ":click"); });
        parent->addChild(widget);
        return widget;
    }

    float offsetY() const { return view->getInnerContainerPosition().y; }

    ScrollView* view = nullptr;
    std::vector<ScrollView::EventType> events;
};

TEST_F(WidgetScrollViewTest, TapOnAButtonInsideClicksAndDragFromItScrolls)
{
    EXPECT_EQ(offsetY(), -900);
    // Near the top of the content, so it shows: world y 100 + (-900 + 1100) = 300.
    Widget* button = addPressable(view, {20, 1100}, "button");
    tap({150, 310});
    EXPECT_EQ(log, (Log {"button:click"}));
    EXPECT_EQ(offsetY(), -900);

    touch(TouchPhase::Began, {150, 310});
    touch(TouchPhase::Moved, {150, 315});
    EXPECT_TRUE(button->isHighlighted()) << "within the press's slack";
    EXPECT_EQ(offsetY(), -900);
    touch(TouchPhase::Moved, {150, 330});
    EXPECT_FALSE(button->isHighlighted());
    // The finger is 20 points from where it went down, yet the content moves by 15: the first 5
    // were spent within the slack, and the view doesn't make up for them.
    EXPECT_FLOAT_EQ(offsetY(), -900 + 15);
    touch(TouchPhase::Ended, {150, 330});
    EXPECT_EQ(log, (Log {"button:click"})) << "a drag is no click";
}

TEST_F(WidgetScrollViewTest, ButtonInFrontKeepsItsTouchesFromTheViewAndTheViewFromWhatIsBelow)
{
    addPressable(scene, {150, 200}, "front");
    int below = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    // Returns true for each touch that gets this far, so the counter shows what the widgets let
    // through.
    listener->onTouchBegan = [&](Touch*, Event*) { return ++below > 0; };
    dispatcher->addEventListenerWithFixedPriority(listener, 1);

    // Starts on the front button, which covers x 150 to 250 and y 200 to 250 and overlaps the
    // view. The next drag starts at x 120, on the view but beside the button.
    drag({160, 210}, {160, 100}, 10);
    EXPECT_EQ(offsetY(), -900) << "the button swallowed the drag";
    EXPECT_EQ(below, 0);
    drag({120, 150}, {120, 250}, 10);
    EXPECT_FLOAT_EQ(offsetY(), -900 + 100) << "the view moved up with the finger";
    EXPECT_EQ(below, 0) << "the view swallows";
    // Outside both widgets: shows that the listener does work, so the zeros above mean swallowed
    // touches.
    tap({20, 20});
    EXPECT_EQ(below, 1);
}

TEST_F(WidgetScrollViewTest, PressCutShortByAChildLeavingDoesNotBlockTheNextOne)
{
    Widget* button = addPressable(view, {20, 1100}, "button");
    touch(TouchPhase::Began, {150, 310});
    EXPECT_TRUE(button->isHighlighted());
    // A refill takes the rows away while the finger is down: that touch never ends here.
    RefPtr<Widget> keep(button);
    button->removeFromParent();
    EXPECT_FALSE(button->isHighlighted());
    touch(TouchPhase::Ended, {150, 310});
    drag({150, 150}, {150, 250}, 10);
    EXPECT_FLOAT_EQ(offsetY(), -800) << "the next press scrolls";
}

TEST_F(WidgetScrollViewTest, ScrollBarShowsWhileScrollingThenFadesAway)
{
    ScrollViewBar* bar = view->getVerticalScrollBar();
    ASSERT_NE(bar, nullptr);
    view->setScrollBarOpacity(200);
    view->scrollToPercentVertical(50, 0, false);
    EXPECT_EQ(bar->getOpacity(), 200);
    // Half the content is hidden above: the bar (a quarter of the track long) sits in its middle.
    EXPECT_NEAR(bar->getPositionY() + 73 / 2.0f, 150, 1);
    frames(6);
    EXPECT_EQ(bar->getOpacity(), 200) << "still within the idle time";
    frames(30);
    EXPECT_EQ(bar->getOpacity(), 0);
    // The fade changes the drawn opacity alone; the value that was set is kept apart from it.
    EXPECT_EQ(bar->getRememberedOpacity(), 200);

    bar->setAutoHideEnabled(false);
    // 90 is neither the faded 0 nor the remembered 200, so the check catches a fade as well as a
    // reset.
    bar->setDrawnOpacity(90);
    frames(60);
    EXPECT_EQ(bar->getOpacity(), 90) << "without automatic hiding the bar stays";
}

TEST_F(WidgetScrollViewTest, DragUnderAZoomingCameraMovesTheContentByWhatTheFingerCovers)
{
    Camera* camera = Camera::create(CameraFlag::User1);
    scene->addChild(camera);
    camera->setScale(0.5f); // everything at double size
    view->setCameraMask(static_cast<std::uint16_t>(CameraFlag::User1));
    // The view spans screen (200, 200) to (600, 800).
    drag({300, 300}, {300, 500}, 10);
    // The finger covers 200 points on the screen, which at double size is 100 points of content.
    EXPECT_FLOAT_EQ(offsetY(), -900 + 100);
}

TEST_F(WidgetScrollViewTest, ClippedOutChildrenTakeNoTouches)
{
    // Its content position puts it below the view's bottom edge.
    addPressable(view, {20, 10}, "hidden");
    // The widget's lower edge is at world y 100 - 900 + 10 = -790 and the tap is 20 above it,
    // within its bounds, so it is the clipping that keeps the click away.
    tap({150, 100 - 900 + 10 + 20});
    EXPECT_TRUE(log.empty());
}

TEST_F(WidgetScrollViewTest, FlingGlidesOnWithinTheLimits)
{
    drag({150, 120}, {150, 280}, 8);
    float released = offsetY();
    frames(5);
    EXPECT_GT(offsetY(), released) << "the fling carries on after the finger lifts";
    frames(300);
    const float settled = offsetY();
    frames(10);
    // An exact comparison: once the fling is over, further frames must not shift the content at
    // all.
    EXPECT_EQ(offsetY(), settled) << "the fling has ended";
    EXPECT_LE(offsetY(), 0);
    EXPECT_EQ(events.front(), ScrollView::EventType::ScrollingBegan);
    EXPECT_EQ(events.back(), ScrollView::EventType::ScrollingEnded);

    view->setInertiaScrollEnabled(false);
    view->jumpToTop();
    // The same kind of drag with inertia off: the content has to stay where the finger left it.
    drag({150, 120}, {150, 200}, 4);
    released = offsetY();
    frames(30);
    EXPECT_EQ(offsetY(), released);
}

TEST_F(WidgetScrollViewTest, BounceLetsADragPastTheEndAndBringsItBack)
{
    view->scrollToBottom(0, false);
    drag({150, 120}, {150, 280}, 8);
    EXPECT_EQ(offsetY(), 0) << "without bounce the end holds";

    view->setBounceEnabled(true);
    drag({150, 120}, {150, 280}, 8);
    EXPECT_GT(offsetY(), 0);
    // The drag covers 160 points; at half that is about 80, while a drag without damping would go
    // past 140.
    EXPECT_LT(offsetY(), 140) << "beyond the end a drag moves the content by half";
    frames(60);
    EXPECT_NEAR(offsetY(), 0, 0.001);
}

TEST_F(WidgetScrollViewTest, JumpsAndTimedScrollsReachTheirTargetsAndReportMoves)
{
    view->scrollToPercentVertical(50, 0, false);
    // Half of the 900 hidden points. Percent runs from the top, so 0 is -900 and 100 is 0.
    EXPECT_FLOAT_EQ(offsetY(), -450);
    EXPECT_EQ(events, (std::vector {ScrollView::EventType::ContainerMoved}));
    view->scrollToBottom(0, false);
    EXPECT_EQ(offsetY(), 0);
    view->scrollToPercentVertical(0, 0.5f, true);
    // 15 frames are half of the half second, so one frame here is a sixtieth of a second and the
    // 20 that follow run past the end.
    frames(15);
    EXPECT_LT(offsetY(), -450) << "attenuated: more than half the way at half the time";
    EXPECT_GT(offsetY(), -900);
    frames(20);
    EXPECT_FLOAT_EQ(offsetY(), -900);
    EXPECT_EQ(events.back(), ScrollView::EventType::AutoscrollEnded);
}

TEST_F(WidgetScrollViewTest, InnerContainerNeverSmallerThanTheViewAndKeepsItsTop)
{
    view->setInnerContainerSize({50, 100});
    EXPECT_EQ(view->getInnerContainerSize(), Size(200, 300));
    // The container is raised to the view's size, so there is nothing to scroll and top and end
    // are the same offset.
    EXPECT_EQ(offsetY(), 0);
    view->setInnerContainerSize({200, 500});
    // 500 points in a view of 300 hide 200, all of them below the view, as the top stays put.
    EXPECT_EQ(offsetY(), -200) << "the top of the content stays at the top of the view";
}

class ListViewTest : public test::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        list = ListView::create();
        list->setContentSize({200, 300});
        scene->addChild(list);
    }

    // The fixed width of 100 is half the list's 200, so left and right gravity give different
    // positions.
    Widget* row(float height, const std::string& name)
    {
        Widget* item = Widget::create();
        item->setContentSize({100, height});
        item->setName(name);
        return item;
    }

    ListView* list = nullptr;
};

TEST_F(ListViewTest, ItemsStackFromTheTopWithMarginsAndGravity)
{
    list->setItemsMargin(10);
    list->setGravity(ListView::Gravity::Left);
    list->pushBackCustomItem(row(100, "a"));
    list->pushBackCustomItem(row(200, "b"));
    list->insertCustomItem(row(50, "first"), 0);
    // Adding items and changing the gravity don't place anything by themselves; positions are read
    // after a layout.
    list->forceDoLayout();

    // 50 + 100 + 200 and two gaps of 10 make 370, more than the view's 300.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 370));
    std::vector<Widget*> items = list->getItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->getName(), "first");
    // Anchors are at the middle of each 100-wide item.
    EXPECT_EQ(items[0]->getPosition(), Vec2(50, 370 - 25));
    EXPECT_EQ(items[1]->getPosition(), Vec2(50, 370 - 50 - 10 - 50));
    EXPECT_EQ(items[2]->getPosition(), Vec2(50, 100));
    list->setGravity(ListView::Gravity::Right);
    list->forceDoLayout();
    // Against the right edge the middle of a 100-wide item is at 200 - 50.
    EXPECT_EQ(items[2]->getPosition(), Vec2(150, 100));
}

TEST_F(ListViewTest, DefaultItemsCopyTheModelAndRemovedItemsAreForgotten)
{
    Widget* model = row(40, "model");
    model->addChild(row(10, "cell"));
    list->setItemModel(model);
    for (int i = 0; i < 3; ++i) {
        list->pushBackDefaultItem();
    }
    std::vector<Widget*> items = list->getItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_NE(items[0], model);
    // The copy includes the model's child, not just the model itself.
    EXPECT_EQ(items[0]->getChildrenCount(), 1u);

    // The item is taken out behind the list's back, not through one of its own methods, and the
    // list must still drop it. The old pointer isn't used again after the drain.
    items[1]->removeFromParent();
    AutoreleasePool::instance().drain();
    EXPECT_EQ(list->getItems().size(), 2u);
    // The last item moves up from index 2 to 1.
    EXPECT_EQ(list->getIndex(items[2]), 1);
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
}

TEST_F(ListViewTest, JumpToItemAndItemsAtTheEdgesOfTheView)
{
    for (int i = 0; i < 20; ++i) {
        Widget* item = row(50, std::to_string(i));
        item->setTag(i);
        list->pushBackCustomItem(item);
    }
    // Item 10 spans content y 450 to 500 of 1000.
    list->jumpToItem(10, {0.5f, 0.5f}, {0.5f, 0.5f});
    // The item's middle, 475, is brought to the view's middle, 150, which gives -325.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 150 - 475);
    list->jumpToItem(10, {0.5f, 1}, {0.5f, 1});
    // The item's top edge, 500, meets the view's top edge, 300. At -200 the view shows content y
    // 200 to 500, which is items 10 to 15, with 15 spanning 200 to 250.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 300 - 500);
    EXPECT_EQ(list->getTopmostItemInCurrentView()->getTag(), 10);
    EXPECT_EQ(list->getBottommostItemInCurrentView()->getTag(), 15);

    list->jumpToItem(0, {0.5f, 0.5f}, {0.5f, 0.5f});
    // Centring item 0, whose middle is at 975, would need 150 - 975 = -825, past the limit of 300
    // - 1000 = -700.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -700) << "held at the top";
    EXPECT_EQ(list->getTopmostItemInCurrentView()->getTag(), 0);
}

} // namespace

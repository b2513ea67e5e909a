/*
 * Sends touches through a running scene and checks which widgets answer: where a press lands, what
 * blocks it, how it ends and who in a stack hears it. The touch tests build their widgets with
 * addWidget, whose click listener appends to the fixture's log, and then compare that log with the
 * clicks they expect. The log carries over from tap to tap, so tests that check in rounds clear it
 * between them. The clone test uses no fixture and looks after its own references and listeners.
 */
#include "WidgetTestSupport.h"

#include "Widgets/Widget.h"

#include <gtest/gtest.h>

using namespace eng;
using namespace eng::ui;

namespace {

class WidgetTouchTest : public test::WidgetTest {
protected:
    // A 100 x 50 touchable widget whose lower-left corner sits at `corner` in its parent.
    Widget* addWidget(Node* parent, Vec2 corner, const std::string& name = "w")
    {
        Widget* widget = Widget::create();
        // With the anchor at zero the position is the lower-left corner, so a widget at (0, 0)
        // covers x 0 to 100 and y 0 to 50, and a tap at (10, 10) lands inside.
        widget->setAnchorPoint({0, 0});
        widget->setContentSize({100, 50});
        widget->setPosition(corner);
        widget->setTouchEnabled(true);
        widget->addClickEventListener([this, name](Ref*) { log.push_back(name + ":click"); });
        parent->addChild(widget);
        return widget;
    }
};

TEST_F(WidgetTouchTest, HitTestFollowsTheCameraThatDrawsTheWidget)
{
    Camera* camera = Camera::create(CameraFlag::User1);
    scene->addChild(camera);
    // The camera looks 300 points to the right at double size: world x 310 shows at screen x 20.
    camera->setPosition(300, 0);
    camera->setScale(0.5f);
    Node* layer = Node::create();
    layer->setCameraMask(static_cast<std::uint16_t>(CameraFlag::User1));
    scene->addChild(layer);
    addWidget(layer, {300, 0});

    Vec2 world(310, 10);
    // Gives (20, 20): (310 - 300) / 0.5 across and 10 / 0.5 up.
    Vec2 screen = camera->getViewTransform().apply(world);
    // Seen through the camera, a touch at screen (310, 10) falls on world x 300 + 310 x 0.5 = 455,
    // past the widget's right edge at 400.
    tap(world);
    EXPECT_TRUE(log.empty()) << "the world point is not where the camera shows the widget";
    tap(screen);
    EXPECT_EQ(log, (std::vector<std::string> {"w:click"}));
}

TEST_F(WidgetTouchTest, WidgetOutsideItsParentsBoundsStillTakesTouches)
{
    Node* parent = Node::create();
    // Doubled, the parent spans only 50 to 70 on both axes, so a hit test that stopped at the
    // parent's bounds would lose the click.
    parent->setContentSize({10, 10});
    parent->setPosition(50, 50);
    parent->setScale(2);
    scene->addChild(parent);
    addWidget(parent, {200, 100});
    // The widget's corner is at 50 + 2 x 200, 50 + 2 x 100 in the world, its size doubled.
    tap({450 + 190, 250 + 90});
    // The widget covers x 450 to 650 and y 250 to 350. The tap before this one, at (640, 340), is
    // inside; this one, at (660, 340), is 10 past the right edge.
    tap({450 + 210, 250 + 90});
    EXPECT_EQ(log, (std::vector<std::string> {"w:click"}));
}

TEST_F(WidgetTouchTest, ListenersSurviveRemovalWithAndWithoutCleanup)
{
    Widget* widget = addWidget(scene, {0, 0});
    // Holds the widget while it has no parent; removal gives up the scene's reference, and the
    // loop adds the same object back.
    RefPtr<Widget> keep(widget);
    for (bool cleanup : {true, false}) {
        widget->removeFromParentAndCleanup(cleanup);
        tap({10, 10});
        EXPECT_TRUE(log.empty()) << "a widget off the stage hears nothing";
        scene->addChild(widget);
        tap({10, 10});
        EXPECT_EQ(log, (std::vector<std::string> {"w:click"})) << "cleanup " << cleanup;
        log.clear();
    }
}

TEST_F(WidgetTouchTest, StatesThatStopTouches)
{
    struct Case {
        const char* name;
        void (*apply)(Widget& widget, Node& parent);
        bool clicks;
    };
    // The plain case is the control that shows the setup clicks at all. Zero opacity still clicks,
    // while being hidden, directly or through an ancestor, does not. The lambdas capture nothing,
    // so they convert to the plain function pointer in Case.
    const Case cases[] = {
        {"plain", [](Widget&, Node&) {}, true},
        {"transparent", [](Widget& w, Node&) { w.setOpacity(0); }, true},
        {"disabled", [](Widget& w, Node&) { w.setEnabled(false); }, false},
        {"touch off", [](Widget& w, Node&) { w.setTouchEnabled(false); }, false},
        {"hidden", [](Widget& w, Node&) { w.setVisible(false); }, false},
        {"hidden ancestor", [](Widget&, Node& p) { p.setVisible(false); }, false},
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        scene->addChild(parent);
        Widget* widget = addWidget(parent, {0, 0});
        c.apply(*widget, *parent);
        tap({10, 10});
        EXPECT_EQ(log.size(), c.clicks ? 1u : 0u) << c.name;
        log.clear();
        // A widget left behind would still lie under (10, 10) and could answer the tap of a later
        // case.
        parent->removeFromParent();
    }
}

TEST_F(WidgetTouchTest, PressThatLeavesTheWidgetIsCancelledNotClicked)
{
    Widget* widget = addWidget(scene, {0, 0});
    std::vector<TouchEventType> events;
    widget->addTouchEventListener([&](Ref*, TouchEventType type) { events.push_back(type); });

    touch(TouchPhase::Began, {10, 10});
    EXPECT_TRUE(widget->isHighlighted());
    // This is 200 points past the right edge. The widget still hears the move but loses its
    // highlight, and the lift that follows reaches it as Canceled.
    touch(TouchPhase::Moved, {300, 10});
    EXPECT_FALSE(widget->isHighlighted());
    touch(TouchPhase::Ended, {300, 10});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(events,
        (std::vector<TouchEventType> {
            TouchEventType::Began, TouchEventType::Moved, TouchEventType::Canceled}));

    events.clear();
    // A fresh press must work as usual, so the cancelled one may leave no state behind.
    tap({10, 10});
    EXPECT_EQ(events, (std::vector<TouchEventType> {TouchEventType::Began, TouchEventType::Ended}));
    EXPECT_EQ(log, (std::vector<std::string> {"w:click"}));
}

TEST_F(WidgetTouchTest, OnlyTheFrontWidgetOfAStackGetsAPress)
{
    addWidget(scene, {0, 0}, "back");
    // Both widgets cover the same area, and the one added later is in front.
    Widget* front = addWidget(scene, {0, 0}, "front");
    tap({10, 10});
    // The first tap logs only the front widget. With swallowing off, the second passes on to the
    // back one as well, front first, which makes three entries in all.
    front->setSwallowTouches(false);
    tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string> {"front:click", "front:click", "back:click"}));
}

TEST_F(WidgetTouchTest, ClickHandlerMayRemoveAndReleaseItsWidget)
{
    Widget* widget = addWidget(scene, {0, 0});
    // This listener takes the place of the one from addWidget, which is why the log expects no
    // "w:click".
    widget->addClickEventListener([this](Ref* sender) {
        static_cast<Widget*>(sender)->removeFromParent();
        log.push_back("removed");
    });
    tap({10, 10});
    // Releases what the pool still holds, so the widget pointer must not be used from here on.
    AutoreleasePool::instance().drain();
    tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string> {"removed"}));
}

TEST(WidgetCloneTest, CloneCopiesPropertiesAndWidgetChildren)
{
    RefPtr<Widget> model = Widget::create();
    model->setName("row");
    model->setContentSize({40, 20});
    model->setAnchorPoint({0, 1});
    model->setTouchEnabled(true);
    auto* parameter = LayoutParameter::create(LayoutParameter::Type::Linear);
    parameter->setMargin({1, 2, 3, 4});
    model->setLayoutParameter(parameter);
    Widget* child = Widget::create();
    child->setName("cell");
    model->addChild(child, 3);
    model->addChild(Node::create()); // plain nodes are not the widget's to copy

    RefPtr<Widget> copy = model->clone();
    EXPECT_EQ(copy->getName(), "row");
    EXPECT_EQ(copy->getContentSize(), Size(40, 20));
    EXPECT_EQ(copy->getAnchorPoint(), Vec2(0, 1));
    EXPECT_TRUE(copy->isTouchEnabled());
    ASSERT_NE(copy->getLayoutParameter(), nullptr);
    // The copy needs a parameter object of its own with equal margins; a shared one would let a
    // change to one widget move the other.
    EXPECT_NE(copy->getLayoutParameter(), parameter);
    EXPECT_EQ(copy->getLayoutParameter()->getMargin(), (Margin {1, 2, 3, 4}));
    // Asserts rather than expects, because the next lines index the first child.
    ASSERT_EQ(copy->getChildrenCount(), 1u);
    EXPECT_EQ(copy->getChildren()[0]->getName(), "cell");
    EXPECT_EQ(copy->getChildren()[0]->getLocalZOrder(), 3);
    // The dispatcher is shared through the Director and no fixture teardown runs here, so
    // listeners are cleared by hand.
    Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
}

} // namespace

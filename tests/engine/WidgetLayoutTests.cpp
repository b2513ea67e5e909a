/*
 * Checks how layouts clip, paint their background and place their children. Placement is tested at
 * three levels: the plain row function on bare items, one layout told to arrange itself, and a
 * pass over a whole node tree. Positions are not updated when a child is added, so the tests ask
 * for a layout before they read them.
 */
#include "WidgetTestSupport.h"

#include "Render/LayerColor.h"
#include "Widgets/Layout.h"
#include "Widgets/LayoutPass.h"
#include "Widgets/LinearLayout.h"
#include "Widgets/ListView.h"

#include <gtest/gtest.h>

using namespace eng;
using namespace eng::ui;

namespace {

TEST(LayoutTest, ClipBoxIsCutToTheClippingAncestors)
{
    RefPtr<Layout> outer = Layout::create();
    outer->setContentSize({100, 100});
    outer->setPosition(10, 10);
    outer->setClippingEnabled(true);
    Layout* plain = Layout::create(); // a layout that does not clip passes the cut on
    outer->addChild(plain);
    Layout* inner = Layout::create();
    inner->setContentSize({100, 100});
    inner->setPosition(50, 60);
    plain->addChild(inner);
    // The inner corner is at (10 + 50, 10 + 60) = (60, 70) and the outer box ends at (110, 110),
    // which leaves 50 x 40 of the inner 100 x 100.
    EXPECT_EQ(inner->getClippingRect(), Rect(60, 70, 50, 40));

    inner->setPosition(200, 0);
    EXPECT_EQ(inner->getClippingRect().size, Size(0, 0)) << "wholly outside: nothing shows";
}

TEST(LayoutTest, BackgroundColourTypeKeepsOneLayerBehindTheContent)
{
    RefPtr<Layout> layout = Layout::create();
    layout->setContentSize({80, 40});
    layout->setBackGroundColor({10, 20, 30});
    EXPECT_TRUE(layout->getProtectedChildren().empty()) << "no layer while the type is none";
    layout->setBackGroundColorType(Layout::BackGroundColorType::Solid);
    ASSERT_EQ(layout->getProtectedChildren().size(), 1u);
    Node* solid = layout->getProtectedChildren()[0];
    // The colour was set while there was no layer to carry it, so the layout has to keep it until
    // the type asks for one.
    EXPECT_EQ(solid->getColor(), (Color3B {10, 20, 30}));
    EXPECT_EQ(solid->getContentSize(), Size(80, 40));
    EXPECT_LT(solid->getLocalZOrder(), 0);

    layout->setBackGroundColorType(Layout::BackGroundColorType::Gradient);
    // The count is still one: the gradient takes the solid layer's place instead of joining it.
    ASSERT_EQ(layout->getProtectedChildren().size(), 1u);
    EXPECT_NE(dynamic_cast<LayerGradient*>(layout->getProtectedChildren()[0]), nullptr);
    layout->setContentSize({120, 60});
    EXPECT_EQ(layout->getProtectedChildren()[0]->getContentSize(), Size(120, 60));
    layout->setBackGroundColorType(Layout::BackGroundColorType::None);
    EXPECT_TRUE(layout->getProtectedChildren().empty());
}

TEST(LayoutTest, RowsPlaceItemsLeftToRightByGravity)
{
    using Gravity = LayoutParameter::LinearGravity;
    std::vector<linear::Item> items = {
        {{20, 10}, {0, 0}, {5, 0, 5, 0}, Gravity::Bottom},
        {{30, 10}, {0.5f, 0.5f}, {}, Gravity::CenterVertical},
        {{10, 10}, {0, 0}, {0, 2, 0, 0}, Gravity::None},
    };
    std::vector<Vec2> placed = linear::row({100, 50}, items);
    // Margins run left, top, right, bottom. The first item takes 5 + 20 + 5, so the second starts
    // at x 30, and its middle anchor puts it at 45. The third starts at 30 + 30 = 60 and, with no
    // gravity given, hangs from the top below its margin of 2. The width is 30 + 30 + 10 = 70.
    EXPECT_EQ(placed[0], Vec2(5, 0));
    EXPECT_EQ(placed[1], Vec2(30 + 15, 25));
    EXPECT_EQ(placed[2], Vec2(60, 50 - 2 - 10));
    EXPECT_EQ(linear::rowWidth(items), 70);
}

TEST(LayoutTest, LayoutsArrangeOnlyWhenTheirTypeSaysSo)
{
    RefPtr<Layout> layout = Layout::create();
    layout->setContentSize({100, 100});
    Widget* child = Widget::create();
    child->setContentSize({10, 10});
    child->setPosition(33, 44);
    layout->addChild(child);
    layout->forceDoLayout();
    EXPECT_EQ(child->getPosition(), Vec2(33, 44)) << "absolute layouts leave children be";
    EXPECT_EQ(child->getLayoutParameter(), nullptr);

    layout->setLayoutType(Layout::Type::Vertical);
    // The child was added before the type changed, so the change itself has to give existing
    // children a parameter of the matching kind.
    ASSERT_NE(child->getLayoutParameter(), nullptr);
    EXPECT_EQ(child->getLayoutParameter()->getLayoutType(), LayoutParameter::Type::Linear);
    layout->forceDoLayout();
    // The 10 x 10 child sits in the top left corner, and its position is its middle: (5, 100 - 5).
    EXPECT_EQ(child->getPosition(), Vec2(5, 95));
}

TEST(LayoutTest, LayoutPassArrangesEveryLayoutOfATree)
{
    RefPtr<Node> root = Node::create();
    Node* holder = Node::create();
    root->addChild(holder);
    ListView* list = ListView::create();
    list->setContentSize({100, 100});
    holder->addChild(list);
    Widget* item = Widget::create();
    item->setContentSize({100, 30});
    list->pushBackCustomItem(item);
    EXPECT_EQ(item->getPosition(), Vec2(0, 0)) << "not arranged until drawn or asked";
    // The list hangs below two plain nodes, so the pass has to walk through nodes that are not
    // layouts to find it.
    layOutTree(root.get());
    EXPECT_EQ(item->getPosition(), Vec2(50, 85));
    // A plain TEST has no fixture to tidy up after it, and the dispatcher belongs to the shared
    // Director, so listeners left here would reach later tests.
    Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
}

} // namespace

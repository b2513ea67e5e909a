/*
 * Checks SimpleLayout through its public calls: child placement, background layers and images,
 * clip boxes, cloning, touches and focus moves. Many expectations are read straight from the
 * widget tree; ScissorLog takes the renderer's place where the clip in force during a draw
 * matters, and the last test compares pixels of a drawn picture. layoutAt hands out plain
 * pointers, so a test holds its root in a RefPtr or adds it to the scene, and parents keep the
 * rest. The focused widget and the cached sprite frames outlive a single test, so
 * SimpleLayoutFocus and SimpleLayoutOnStage clear them in TearDown.
 */
#include "EngineExt/SimpleLayout.h"

#include "../../engine/WidgetTestSupport.h"
#include "UiKitTestSupport.h"

#include "Render/LayerColor.h"
#include "Render/Renderer.h"
#include "Render/Scale9Sprite.h"
#include "Render/Sprite.h"
#include "Widgets/Button.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using eng::Rect;
using eng::RefPtr;
using eng::Size;
using eng::Vec2;
using eng::ui::FocusDirection;
using eng::ui::LayoutParameter;
using eng::ui::Widget;
using test::rgb;

// A new layout has its anchor at (0, 0), so the position is its lower left corner. The caller
// keeps the result alive with a RefPtr or a parent.
SimpleLayout* layoutAt(Vec2 position, Size size)
{
    SimpleLayout* layout = SimpleLayout::create();
    layout->setPosition(position);
    layout->setContentSize(size);
    return layout;
}

// Logs the clip box that each draw is asked for, in order.
class ScissorLog : public eng::Renderer {
public:
    // Adds one entry per call, whatever the command holds. The entry is the innermost clip in
    // force, or an empty Rect when nothing clips, so unclipped draws are counted too.
    void addQuads(const eng::QuadCommand& /*command*/) override
    {
        drawnWithScissor.push_back(_clips.empty() ? Rect() : _clips.back());
    }
    void pushClip(const Rect& box) override { _clips.push_back(box); }
    void popClip() override { _clips.pop_back(); }
    bool isClipping() const { return !_clips.empty(); }

    std::vector<Rect> drawnWithScissor;

private:
    std::vector<Rect> _clips;
};

TEST(SimpleLayout, StartsEmptyAndLeavesChildrenWhereTheyArePutUnderEveryType)
{
    // ABSOLUTE expects no parameter object at all, so hasParameter tells a null pointer from a
    // parameter whose type is None.
    struct Case {
        SimpleLayout::Type type;
        bool hasParameter;
        LayoutParameter::Type parameter;
    };
    const Case cases[] = {
        {SimpleLayout::Type::ABSOLUTE, false, LayoutParameter::Type::None},
        {SimpleLayout::Type::VERTICAL, true, LayoutParameter::Type::Linear},
        {SimpleLayout::Type::HORIZONTAL, true, LayoutParameter::Type::Linear},
        {SimpleLayout::Type::RELATIVE, true, LayoutParameter::Type::Relative},
    };
    for (const Case& c : cases) {
        RefPtr<SimpleLayout> layout = SimpleLayout::create();
        EXPECT_EQ(layout->getContentSize(), Size(0, 0));
        EXPECT_EQ(layout->getAnchorPoint(), Vec2(0, 0));
        EXPECT_EQ(layout->getBackGroundColorType(), SimpleLayout::BackGroundColorType::NONE);
        EXPECT_TRUE(layout->getProtectedChildren().empty());
        EXPECT_FALSE(layout->isClippingEnabled());
        EXPECT_EQ(layout->getDescription(), "Layout");

        layout->setContentSize({300, 300});
        // One child is added before the type is set and one after: setLayoutType has to give
        // parameters to children already there, and addChild to those that come later.
        Widget* early = Widget::create();
        early->setPosition(40, 250);
        layout->addChild(early);
        layout->setLayoutType(c.type);
        Widget* late = Widget::create();
        late->setContentSize({50, 50});
        late->setPosition(210, 15);
        layout->addChild(late, 3, "late");
        layout->forceDoLayout();

        EXPECT_EQ(early->getPosition(), Vec2(40, 250));
        EXPECT_EQ(late->getPosition(), Vec2(210, 15));
        EXPECT_EQ(layout->getChildByName("late"), late);
        for (Widget* child : {early, late}) {
            LayoutParameter* parameter = child->getLayoutParameter();
            ASSERT_EQ(parameter != nullptr, c.hasParameter) << static_cast<int>(c.type);
            if (parameter) {
                EXPECT_EQ(parameter->getLayoutType(), c.parameter);
            }
        }
    }
}

// The first child is there before the order changes and the second joins afterwards, so the value
// has to be passed on both by setGlobalZOrder and by addChild.
TEST(SimpleLayout, ChildrenTakeTheLayoutsGlobalZOrderAndSoDoesTheBackground)
{
    RefPtr<SimpleLayout> layout = layoutAt({0, 0}, {100, 100});
    layout->setBackGroundColorType(SimpleLayout::BackGroundColorType::SOLID);
    eng::Node* first = eng::Node::create();
    layout->addChild(first);
    layout->setGlobalZOrder(7);
    eng::Node* second = eng::Node::create();
    layout->addChild(second, 0, 5);
    EXPECT_EQ(first->getGlobalZOrder(), 7);
    EXPECT_EQ(second->getGlobalZOrder(), 7);
    EXPECT_EQ(second->getTag(), 5);
    EXPECT_EQ(layout->getBackGroundColorLayer()->getGlobalZOrder(), 7);
}

TEST(SimpleLayout, KeepsOneBackgroundLayerOfItsSizeBehindTheContent)
{
    RefPtr<SimpleLayout> layout = layoutAt({0, 0}, {120, 80});
    // Set while there is no layer: kept, and shown once there is one.
    layout->setBackGroundColor(rgb(test::Teal));
    layout->setBackGroundColorOpacity(200);
    // The two-colour overload sets the ends of the gradient and must leave the single colour
    // alone: the solid layer below still comes up teal, not pink.
    layout->setBackGroundColor(rgb(test::Pink), rgb(test::Violet));
    EXPECT_TRUE(layout->getProtectedChildren().empty());

    layout->setBackGroundColorType(SimpleLayout::BackGroundColorType::SOLID);
    ASSERT_EQ(layout->getProtectedChildren().size(), 1u);
    eng::LayerColor* solid = layout->getBackGroundColorLayer();
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->getColor(), rgb(test::Teal));
    EXPECT_EQ(solid->getOpacity(), 200);
    EXPECT_EQ(solid->getContentSize(), Size(120, 80));
    // -2 puts the colour below a background image, which sits at -1, and below children added at
    // order 0.
    EXPECT_EQ(solid->getLocalZOrder(), -2);

    // A change of type replaces the layer, so the count stays at one and the solid pointer must
    // not be used from here on.
    layout->setBackGroundColorType(SimpleLayout::BackGroundColorType::GRADIENT);
    ASSERT_EQ(layout->getProtectedChildren().size(), 1u);
    EXPECT_EQ(layout->getBackGroundColorLayer(), nullptr);
    eng::LayerGradient* gradient = layout->getBackGroundGradientLayer();
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->getStartColor(), rgb(test::Pink));
    EXPECT_EQ(gradient->getEndColor(), rgb(test::Violet));
    EXPECT_EQ(gradient->getStartOpacity(), 200);
    EXPECT_EQ(gradient->getLocalZOrder(), -2);

    layout->setContentSize({60, 40});
    EXPECT_EQ(gradient->getContentSize(), Size(60, 40));
    layout->setBackGroundColorOpacity(90);
    EXPECT_EQ(gradient->getEndOpacity(), 90);
    layout->setBackGroundColorType(SimpleLayout::BackGroundColorType::NONE);
    EXPECT_TRUE(layout->getProtectedChildren().empty());
}

TEST(SimpleLayout, ClipBoxIsItsRectangleCutToItsClippingSimpleLayoutAncestors)
{
    RefPtr<SimpleLayout> outer = layoutAt({10, 20}, {200, 100});
    outer->setClippingEnabled(true);
    SimpleLayout* plain = layoutAt({0, 0}, {400, 400}); // does not clip: seen through
    outer->addChild(plain);
    // On the stage inner runs from (160, 70) to (260, 170). Outer ends at (210, 120), so 210 - 160
    // = 50 and 120 - 70 = 50 are left.
    SimpleLayout* inner = layoutAt({150, 50}, {100, 100});
    inner->setClippingEnabled(true);
    plain->addChild(inner);
    EXPECT_EQ(outer->getClippingRect(), Rect(10, 20, 200, 100));
    EXPECT_EQ(inner->getClippingRect(), Rect(160, 70, 50, 50));

    // Wholly outside its clipping parent: nothing is left.
    inner->setPosition(300, 300);
    // Inner now starts at (310, 320), past outer's corner at (210, 120). The size must stop at
    // zero rather than go negative; where such an empty box lies is left unchecked.
    EXPECT_EQ(inner->getClippingRect().size, Size(0, 0));

    // The walk stops at the first parent that is no simple layout.
    RefPtr<SimpleLayout> far = layoutAt({0, 0}, {50, 50});
    far->setClippingEnabled(true);
    eng::Node* node = eng::Node::create();
    far->addChild(node);
    // Cut to far, this box would be 40 x 40. The plain node in between ends the search, so the
    // full 100 x 100 comes back.
    SimpleLayout* beyond = layoutAt({10, 10}, {100, 100});
    node->addChild(beyond);
    EXPECT_EQ(beyond->getClippingRect(), Rect(10, 10, 100, 100));
}

TEST(SimpleLayout, AnAnchoredLayoutClipsToWhereItIsDrawn)
{
    // The anchor is already in the layout's transform; taking it off again would clip beside it.
    RefPtr<SimpleLayout> layout = layoutAt({100, 100}, {80, 40});
    // Half of 80 x 40 is (40, 20), so the corner lies at (100 - 40, 100 - 20) = (60, 80). Taken
    // off twice, it would come out at (20, 60).
    layout->setAnchorPoint({0.5f, 0.5f});
    EXPECT_EQ(layout->getClippingRect(), Rect(60, 80, 80, 40));
}

TEST(SimpleLayout, ALayoutThatLeftItsClippingParentIsNoLongerCutToIt)
{
    RefPtr<SimpleLayout> home = layoutAt({0, 0}, {40, 40});
    RefPtr<SimpleLayout> clipper = layoutAt({0, 0}, {20, 20});
    clipper->setClippingEnabled(true);
    RefPtr<SimpleLayout> child = layoutAt({5, 5}, {30, 30});
    child->setClippingEnabled(true);
    eng::Sprite* content = eng::Sprite::create();
    content->setContentSize({30, 30});
    child->addChild(content);
    clipper->addChild(child.get());
    // Asked for while the old parent is still there, so that a remembered box would give a wrong
    // answer later. The clipper ends at 20, which leaves 20 - 5 = 15.
    EXPECT_EQ(child->getClippingRect(), Rect(5, 5, 15, 15));

    // Moved to a parent that does not clip, and the old one freed: a box kept from before would read
    // a freed layout.
    child->removeFromParentAndCleanup(false);
    home->addChild(child.get());
    clipper = nullptr;
    ScissorLog renderer;
    child->visit(renderer);
    EXPECT_EQ(child->getClippingRect(), Rect(5, 5, 30, 30));

    // Alone, it clips to itself.
    child->removeFromParent();
    home = nullptr;
    EXPECT_EQ(child->getClippingRect(), Rect(5, 5, 30, 30));
    child->visit(renderer);
}

TEST(SimpleLayout, ClipsOnlyWithTheScissorAndDrawsNothingWithAnotherType)
{
    RefPtr<SimpleLayout> layout = layoutAt({10, 10}, {50, 50});
    // The solid background gives the visit exactly one thing to draw, so the size of the log tells
    // whether the layout was drawn.
    layout->setBackGroundColorType(SimpleLayout::BackGroundColorType::SOLID);
    layout->setClippingEnabled(true);
    ScissorLog renderer;
    layout->visit(renderer);
    ASSERT_EQ(renderer.drawnWithScissor.size(), 1u);
    EXPECT_EQ(renderer.drawnWithScissor[0], Rect(10, 10, 50, 50));
    EXPECT_FALSE(renderer.isClipping()) << "the clip is off again after";

    // The value 1 is a clipping type other than the default. Clipping still counts as enabled, but
    // the background is left out of the draw until clipping is switched off.
    layout->setClippingType(static_cast<SimpleLayout::ClippingType>(1));
    EXPECT_TRUE(layout->isClippingEnabled());
    renderer.drawnWithScissor.clear();
    layout->visit(renderer);
    EXPECT_TRUE(renderer.drawnWithScissor.empty());
    layout->setClippingEnabled(false);
    layout->visit(renderer);
    EXPECT_EQ(renderer.drawnWithScissor.size(), 1u);
}

TEST(SimpleLayout, ClonesItsBackgroundSettingsAndChildren)
{
    RefPtr<SimpleLayout> model = layoutAt({0, 0}, {290, 58});
    model->setBackGroundColorType(SimpleLayout::BackGroundColorType::SOLID);
    model->setBackGroundColor(rgb(test::Amber));
    model->setBackGroundColorOpacity(128);
    model->setLayoutType(SimpleLayout::Type::HORIZONTAL);
    model->setClippingEnabled(true);
    model->setLoopFocus(true);
    Widget* text = Widget::create();
    text->setName("name");
    text->setPosition(12, 29);
    model->addChild(text);

    RefPtr<Widget> copy = model->clone();
    auto* row = dynamic_cast<SimpleLayout*>(copy.get());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getContentSize(), Size(290, 58));
    EXPECT_EQ(row->getBackGroundColorType(), SimpleLayout::BackGroundColorType::SOLID);
    ASSERT_NE(row->getBackGroundColorLayer(), nullptr);
    EXPECT_EQ(row->getBackGroundColorLayer()->getColor(), rgb(test::Amber));
    EXPECT_EQ(row->getBackGroundColorLayer()->getOpacity(), 128);
    EXPECT_EQ(row->getBackGroundColorLayer()->getContentSize(), Size(290, 58));
    EXPECT_EQ(row->getLayoutType(), SimpleLayout::Type::HORIZONTAL);
    EXPECT_TRUE(row->isClippingEnabled());
    EXPECT_TRUE(row->isLoopFocus());
    ASSERT_NE(row->getChildByName("name"), nullptr);
    EXPECT_EQ(row->getChildByName("name")->getPosition(), Vec2(12, 29));
}

// A running scene for touches, and sheet frames that go with the test.
class SimpleLayoutOnStage : public eng::test::WidgetTest {
protected:
    // The frame cache is one shared instance, so frames left in it would still be found by later
    // tests. The base class comes last, after the fixture's own clean-up.
    void TearDown() override
    {
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        WidgetTest::TearDown();
    }
};

TEST_F(SimpleLayoutOnStage, AClippedLayoutHidesTheCutPartOfAButtonFromTouches)
{
    SimpleLayout* window = layoutAt({100, 100}, {200, 100});
    window->setClippingEnabled(true);
    scene->addChild(window);
    eng::ui::Widget* button = Widget::create();
    button->setTouchEnabled(true);
    button->setContentSize({100, 50});
    // With the anchor at its corner the button covers x 250 to 350 and y 125 to 175 on the stage,
    // while the window ends at x = 300.
    button->setAnchorPoint({0, 0});
    button->setPosition(150, 25); // half of it sticks out to the right
    button->addClickEventListener([this](eng::Ref*) { log.push_back("click"); });
    window->addChild(button);
    tap({280, 150});
    EXPECT_EQ(log.size(), 1u);
    // x = 330 is on the button but outside the window, so the count stays at one. The same tap
    // counts once clipping is off, so the clip alone held it back.
    tap({330, 150});
    EXPECT_EQ(log.size(), 1u);
    window->setClippingEnabled(false);
    tap({330, 150});
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(SimpleLayoutOnStage, AnImageBackgroundFollowsTheSliceSettingAndTheLayoutsSize)
{
    test::addSolidFrame("test/card.png", 30, 20, test::Paper);
    RefPtr<SimpleLayout> layout = layoutAt({0, 0}, {200, 100});
    layout->setBackGroundImage("", eng::ui::TextureResType::Plist);
    EXPECT_EQ(layout->getBackGroundImageRenderer(), nullptr) << "an empty name is ignored";

    // Colour and opacity are set while there is no image, so the layout has to keep them and apply
    // them when it creates one.
    layout->setBackGroundImageColor(rgb(test::Pink));
    layout->setBackGroundImageOpacity(90);
    layout->setBackGroundImage("test/card.png", eng::ui::TextureResType::Plist);
    eng::Scale9Sprite* image = layout->getBackGroundImageRenderer();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(layout->getBackGroundImageTextureSize(), Size(30, 20));
    EXPECT_EQ(image->getPreferredSize(), Size(30, 20)) << "unsliced, the image keeps its own size";
    EXPECT_EQ(image->getPosition(), Vec2(100, 50));
    EXPECT_EQ(image->getColor(), rgb(test::Pink));
    EXPECT_EQ(image->getOpacity(), 90);
    EXPECT_EQ(layout->getRenderFile().type, eng::ui::TextureResType::Plist);

    // In the 30 x 20 frame these insets leave a rim of 4 on every side: 4 + 22 + 4 = 30 and 4 + 12
    // + 4 = 20.
    layout->setBackGroundImageCapInsets({4, 4, 22, 12});
    EXPECT_EQ(image->getCapInsets(), Rect()) << "insets wait for slicing";
    layout->setBackGroundImageScale9Enabled(true);
    EXPECT_EQ(image->getRenderingType(), eng::Scale9Sprite::RenderingType::Sliced);
    EXPECT_EQ(image->getCapInsets(), Rect(4, 4, 22, 12));
    EXPECT_EQ(image->getPreferredSize(), Size(200, 100));
    layout->setContentSize({300, 60});
    EXPECT_EQ(image->getPreferredSize(), Size(300, 60));
    EXPECT_EQ(image->getPosition(), Vec2(150, 30));

    // Removal also resets the recorded texture size and file. The image pointer is not to be used
    // after it.
    layout->removeBackGroundImage();
    EXPECT_EQ(layout->getBackGroundImageRenderer(), nullptr);
    EXPECT_TRUE(layout->getProtectedChildren().empty());
    EXPECT_EQ(layout->getBackGroundImageTextureSize(), Size(0, 0));
    EXPECT_EQ(layout->getRenderFile().file, "");
}

class SimpleLayoutFocus : public ::testing::Test {
protected:
    // A column of `count` 100 x 40 buttons, top to bottom, 60 points apart.
    static SimpleLayout* column(int count, Vec2 at, std::vector<Widget*>& buttons)
    {
        SimpleLayout* layout = layoutAt(at, {100, 60.0f * static_cast<float>(count)});
        layout->setLayoutType(SimpleLayout::Type::VERTICAL);
        for (int i = 0; i < count; ++i) {
            Widget* button = Widget::create();
            button->setContentSize({100, 40});
            button->setPosition(0, 60.0f * static_cast<float>(count - 1 - i));
            layout->addChild(button);
            buttons.push_back(button);
        }
        return layout;
    }

    // Takes the focus from whichever widget has it now, possibly none, and gives it to this one.
    void focus(Widget* widget) { widget->dispatchFocusEvent(Widget::getCurrentFocusedWidget(), widget); }
    Widget* move(SimpleLayout& layout, FocusDirection direction)
    {
        return layout.findNextFocusedWidget(direction, Widget::getCurrentFocusedWidget());
    }
    // The focused widget is reached through a static call and so is shared between tests. One left
    // focused would be the starting point of the next.
    void TearDown() override
    {
        if (Widget* focused = Widget::getCurrentFocusedWidget()) {
            focused->setFocused(false);
        }
    }
};

TEST_F(SimpleLayoutFocus, AColumnMovesUpAndDownInChildOrderAndWrapsOnlyWhenLooping)
{
    std::vector<Widget*> b;
    RefPtr<SimpleLayout> layout = column(3, {0, 0}, b);
    b[1]->setFocusEnabled(false);
    focus(b[0]);
    std::vector<std::pair<Widget*, Widget*>> changes;
    // Installed after the first focus call, so that the list holds the changes made by the moves
    // alone.
    layout->onFocusChanged = [&](Widget* losing, Widget* getting) { changes.emplace_back(losing, getting); };

    EXPECT_EQ(move(*layout, FocusDirection::Down), b[2]) << "skips the child that takes no focus";
    EXPECT_TRUE(b[2]->isFocused());
    EXPECT_FALSE(b[0]->isFocused());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(b[0], b[2]));

    EXPECT_EQ(move(*layout, FocusDirection::Down), b[2]) << "the last one keeps the focus";
    EXPECT_EQ(move(*layout, FocusDirection::Left), b[2]) << "a column does not move sideways";
    layout->setLoopFocus(true);
    EXPECT_EQ(move(*layout, FocusDirection::Down), b[0]);
    EXPECT_EQ(move(*layout, FocusDirection::Up), b[2]);
}

TEST_F(SimpleLayoutFocus, ARowInAColumnMovesSidewaysAndLeavesDownToTheNextRow)
{
    RefPtr<SimpleLayout> page = layoutAt({0, 0}, {300, 200});
    page->setLayoutType(SimpleLayout::Type::VERTICAL);
    std::vector<Widget*> top;
    std::vector<Widget*> bottom;
    // The rows are built with column, but its vertical type and button positions are overwritten
    // just below. What stays is two buttons per row and the rows' places, y 120 and y 0.
    SimpleLayout* rows[2] = {column(2, {0, 120}, top), column(2, {0, 0}, bottom)};
    for (SimpleLayout* row : rows) {
        row->setLayoutType(SimpleLayout::Type::HORIZONTAL);
        page->addChild(row);
    }
    for (std::vector<Widget*>* row : {&top, &bottom}) {
        (*row)[0]->setPosition(0, 0);
        (*row)[1]->setPosition(150, 0);
    }

    focus(top[0]);
    EXPECT_EQ(rows[0]->findNextFocusedWidget(FocusDirection::Right, top[0]), top[1]);
    // Down leaves the row; the page passes the focus into the next row, to its nearest button.
    EXPECT_EQ(rows[0]->findNextFocusedWidget(FocusDirection::Down, top[1]), bottom[1]);
    EXPECT_TRUE(bottom[1]->isFocused());
    EXPECT_EQ(rows[1]->findNextFocusedWidget(FocusDirection::Down, bottom[1]), bottom[1]);
}

TEST_F(SimpleLayoutFocus, AnAbsoluteLayoutKeepsTheFocusAndAPassedLayoutPicksTheNearestChild)
{
    std::vector<Widget*> b;
    RefPtr<SimpleLayout> layout = column(3, {0, 0}, b);
    layout->setLayoutType(SimpleLayout::Type::ABSOLUTE);
    focus(b[1]);
    EXPECT_EQ(move(*layout, FocusDirection::Down), b[1]);

    RefPtr<Widget> below = Widget::create();
    below->setContentSize({100, 40});
    below->setPosition(0, -100);
    // From y = -100 the buttons are 220, 160 and 100 away, so the last is the nearest and the
    // first the farthest. With no widget to measure from, the answer is index 0.
    EXPECT_EQ(layout->findNearestChildWidgetIndex(FocusDirection::Up, below.get()), 2);
    EXPECT_EQ(layout->findFarthestChildWidgetIndex(FocusDirection::Up, below.get()), 0);
    EXPECT_EQ(layout->findNearestChildWidgetIndex(FocusDirection::Up, nullptr), 0);

    // Focus on the layout itself goes on to a child: from below, the nearest one.
    focus(layout.get());
    EXPECT_EQ(layout->findNextFocusedWidget(FocusDirection::Up, below.get()), b[2]);
    EXPECT_TRUE(b[2]->isFocused());
    EXPECT_FALSE(layout->isFocused());
}

class SimpleLayoutRender : public test::UiRenderTest { };

TEST_F(SimpleLayoutRender, DrawsSolidGradientAndImageBackgroundsAndCutsNestedClips)
{
    constexpr int Width = 320;
    constexpr int Height = 240;
    // A paper square with a plum rim 8 wide, which the insets below cut off exactly: 8 + 14 + 8 =
    // 30.
    test::addSolidFrame("test/panel.png", 30, 30, test::Paper, 8, test::Plum);

    RefPtr<SimpleLayout> screen = layoutAt({0, 0}, {Width, Height});
    screen->setBackGroundColorType(SimpleLayout::BackGroundColorType::GRADIENT);
    screen->setBackGroundColor(rgb(test::Teal), rgb(test::Violet));

    SimpleLayout* solid = layoutAt({20, 130}, {120, 90});
    solid->setBackGroundColorType(SimpleLayout::BackGroundColorType::SOLID);
    solid->setBackGroundColor(rgb(test::Amber));
    screen->addChild(solid);

    SimpleLayout* framed = layoutAt({180, 130}, {120, 90});
    // Slicing and insets come before the image here, so they have to be kept until it is created.
    framed->setBackGroundImageScale9Enabled(true);
    framed->setBackGroundImageCapInsets({8, 8, 14, 14});
    framed->setBackGroundImage("test/panel.png", eng::ui::TextureResType::Plist);
    EXPECT_EQ(framed->getBackGroundImageTextureSize(), Size(30, 30));
    EXPECT_EQ(framed->getBackGroundImageRenderer()->getPreferredSize(), Size(120, 90));
    EXPECT_EQ(framed->getBackGroundImageRenderer()->getLocalZOrder(), -1);
    EXPECT_EQ(framed->getRenderFile().file, "test/panel.png");
    screen->addChild(framed);

    // A clipped window with a clipped pane that sticks out of it to the right and below.
    SimpleLayout* window = layoutAt({20, 20}, {200, 90});
    window->setBackGroundColorType(SimpleLayout::BackGroundColorType::SOLID);
    window->setBackGroundColor(rgb(test::Ink));
    window->setClippingEnabled(true);
    screen->addChild(window);
    SimpleLayout* pane = layoutAt({120, -30}, {160, 80});
    pane->setBackGroundColorType(SimpleLayout::BackGroundColorType::SOLID);
    pane->setBackGroundColor(rgb(test::Pink));
    pane->setClippingEnabled(true);
    window->addChild(pane);
    // On the stage the stripe runs from x = -60 to 540, past both clips, so the clips decide where
    // it ends and not its own width.
    SimpleLayout* stripe = layoutAt({-200, 20}, {600, 20});
    stripe->setBackGroundColorType(SimpleLayout::BackGroundColorType::SOLID);
    stripe->setBackGroundColor(rgb(test::Orange));
    pane->addChild(stripe);

    test::UiRenderTest::Picture p = draw(screen.get(), Width, Height, "simple-layout");
    EXPECT_TRUE(eng::test::near(p.at(80, 175), test::Amber));
    EXPECT_TRUE(eng::test::near(p.at(240, 175), test::Paper)) << "the image's centre";
    // The rim covers x 180 to 188, so 183 is in it and 195 is not. Stretched without slicing it
    // would be 8 * 120 / 30 = 32 wide, and 195 would be plum as well.
    EXPECT_TRUE(eng::test::near(p.at(183, 175), test::Plum)) << "its sliced rim keeps its width";
    EXPECT_TRUE(eng::test::near(p.at(195, 175), test::Paper));
    EXPECT_TRUE(eng::test::near(p.at(60, 60), test::Ink));
    // The pane spans (140, -10) to (300, 70), the window (20, 20) to (220, 110), the stripe y 10 to 30.
    EXPECT_TRUE(eng::test::near(p.at(180, 25), test::Orange)) << "the stripe within both clips";
    EXPECT_TRUE(eng::test::near(p.at(200, 50), test::Pink));
    // x = 30 is inside the window and the stripe but left of the pane, which starts at 140. The
    // next point, x = 250, is inside the pane but past the window's end at 220.
    EXPECT_TRUE(eng::test::near(p.at(30, 25), test::Ink)) << "the stripe is cut to its pane";
    EXPECT_FALSE(eng::test::near(p.at(250, 25), test::Orange)) << "and the pane to the window";
    EXPECT_FALSE(eng::test::near(p.at(200, 12), test::Pink));
    // The gradient runs from teal at the top to violet at the bottom.
    EXPECT_TRUE(eng::test::near(p.at(310, Height - 2), test::Teal, 8));
    EXPECT_TRUE(eng::test::near(p.at(310, 1), test::Violet, 8));
}

} // namespace
} // namespace kz2

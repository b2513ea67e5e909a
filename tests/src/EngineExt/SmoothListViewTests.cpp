/*
 * Checks how rows fade at the edges, how far outside its limits a list may rest, and the timed
 * showing of the scroll bar. The bar test steps the scene frame by frame, and its checks build on
 * the time already run.
 */
#include "EngineExt/SmoothListView.h"

#include "../../engine/WidgetTestSupport.h"

namespace kz2 {
namespace {

// Opens the resting test to the test.
class OpenList : public SmoothListView {
public:
    static OpenList* create() { return eng::createAutoreleased<OpenList>(); }
    eng::Vec2 outOfBoundary(eng::Vec2 cached)
    {
        // Plants the amount as an up-to-date cached value, so the call judges it without measuring
        // the container.
        _outOfBoundaryAmount = cached;
        _outOfBoundaryAmountDirty = false;
        return getHowMuchOutOfBoundary();
    }
};

TEST(SmoothListView, RowsFadeOverFortyPointsAtEitherEdge)
{
    // Opacity is cut to a whole number: y = 20 gives 20 / 40 * 255 = 127.5, so 127, and y = 70
    // gives (90 - 70) / 40 * 255, the same.
    struct Case {
        float y;
        int opacity;
    } cases[] = {{90, 0}, {95, 0}, {50, 255}, {70, 127}, {20, 127}, {0, 0}, {-5, 0}, {40, 255}, {10, 63}};
    for (const Case& c : cases) {
        EXPECT_EQ(edgeFadeOpacity(c.y, 100), c.opacity) << c.y;
    }
}

class SmoothList : public eng::test::WidgetTest { };

TEST_F(SmoothList, AListAHairOutsideItsLimitsCountsAsInside)
{
    OpenList* list = OpenList::create();
    EXPECT_EQ(list->outOfBoundary({0.0002f, -0.0001f}), eng::Vec2 {});
    EXPECT_EQ(list->outOfBoundary({0.0003f, 0}), (eng::Vec2 {0.0003f, 0}));
}

TEST_F(SmoothList, PresentedBarsFadeInAfterTheDelayAndThenHideThemselves)
{
    SmoothListView* list = SmoothListView::create();
    list->setContentSize({200, 200});
    list->setInnerContainerSize({200, 800});
    scene->addChild(list);
    eng::ui::ScrollViewBar* bar = list->getVerticalScrollBar();
    ASSERT_TRUE(bar);

    list->presentScrollBar(0.5f, 200);
    EXPECT_FALSE(bar->isAutoHideEnabled());
    frames(30);
    EXPECT_EQ(bar->getOpacity(), 0) << "nothing during the delay";
    frames(26); // the first frame of an action takes no time
    EXPECT_EQ(bar->getOpacity(), 200) << "in after 0.9 s";
    EXPECT_FALSE(bar->isAutoHideEnabled());
    // At 60 frames a second, 114 frames less the first make 1.88 s and 118 make 1.95 s, on either
    // side of the 1.9 s mark.
    frames(58);
    EXPECT_FALSE(bar->isAutoHideEnabled());
    frames(4);
    EXPECT_TRUE(bar->isAutoHideEnabled()) << "1.9 s on the bar hides itself again";
    frames(120);
    EXPECT_LT(bar->getOpacity(), 200);

    list->presentScrollBar(0, 150);
    frames(10);
    EXPECT_GT(bar->getOpacity(), 0);
    list->hideScrollBar();
    EXPECT_EQ(bar->getOpacity(), 0);
    frames(120);
    EXPECT_EQ(bar->getOpacity(), 0) << "the rest of the presentation was cancelled";
    EXPECT_FALSE(bar->isAutoHideEnabled());
}

} // namespace
} // namespace kz2

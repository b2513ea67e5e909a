/*
 * Drives three paging scroll views with synthetic touches and fixed frames, then checks where
 * their offsets come to rest and which calls their delegate received. The fixture sets the tuning
 * values and frame time, builds a container of equal pages and places the view in a running scene
 * at (100, 100), so a touch at x 400 is 300 points into the view. Views report to the fixture's
 * one recorder, whose log is emptied on reading, so an expectation covers the calls since the last
 * read. Offsets grow with the page number in the column and fall with it in the wheel and the
 * carousel.
 */
#include "EngineExt/ScrollPageLoopVerticalView.h"
#include "EngineExt/ScrollPageLoopView.h"
#include "EngineExt/ScrollPageView.h"

#include "../../engine/WidgetTestSupport.h"

#include "Actions/IntervalActions.h"
#include "Core/Globals.h"
#include "Core/TuningHook.h"

#include <map>
#include <string>
#include <vector>

namespace kz2 {
namespace {

// Writes each call down as one short line.
class Recorder : public ScrollPageViewDelegate {
public:
    void scrollViewDidDecelerated(ScrollPageBase*) override { calls.push_back("decelerated"); }
    void scrollViewDidStop(ScrollPageBase*) override { calls.push_back("stop"); }
    void scrollViewAboutToStop(ScrollPageBase*) override { ++aboutToStop; }
    void scrollItemTouched(ScrollPageBase*, int page, eng::Vec2) override
    {
        calls.push_back("touched " + std::to_string(page));
    }
    void scrollItemDragged(ScrollPageBase*, int, eng::Vec2, eng::Vec2) override { ++drags; }
    void scrollTouchEnded(ScrollPageBase*, int touched, eng::Vec2, int page) override
    {
        calls.push_back("ended " + std::to_string(touched) + " " + std::to_string(page));
    }
    void scrollSwitchedLoop(ScrollPageBase*) override { calls.push_back("switched"); }

    // The calls other than drags and about-to-stop steps, and then forgets them.
    std::vector<std::string> take() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;
    // Counted apart from the log: the tests ask only that some of these arrived, not how many or
    // when.
    int aboutToStop = 0;
    int drags = 0;
};

// A running scene, the tuning values of the content and frames of exactly 1/60 s.
class PagedViews : public eng::test::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        TuningHook::setReader([](std::string_view key) {
            static const std::map<std::string_view, float> Values {{"scrollDeaccelRate", 0.98f},
                {"scrollAccelDistLimit", 30}, {"scrollMoveDistanceSteady", 0.5f},
                {"scrollOnePageMoveThreshold", 20}, {"scrollOnePageMoveSpeed", 10},
                {"scrollSpeedToActivateActions", 4}};
            // A key outside the table reads as 0 instead of failing, so a further tuning value
            // that a view comes to depend on has to be added above.
            auto found = Values.find(key);
            return found == Values.end() ? 0.0f : found->second;
        });
        // Fills the averaging window with one and the same step, so that no earlier frame time is
        // left to shift the average.
        for (int i = 0; i < CoreTime::AveragedFrames; ++i) {
            CoreTime::update(Frame);
        }
    }
    void TearDown() override
    {
        // The reader and the clock are global; left as they are, they would carry over into the
        // next test.
        TuningHook::setReader(nullptr);
        CoreTime::reset();
        WidgetTest::TearDown();
    }

    // `count` pages of `page` size, centred one after another along the axis.
    static eng::Node* pages(int count, eng::Size page, bool vertical)
    {
        eng::Node* container = eng::Node::create();
        for (int i = 0; i < count; ++i) {
            eng::Node* node = eng::Node::create();
            node->setContentSize(page);
            node->setAnchorPoint({0.5f, 0.5f});
            // Page i is centred half a page past its start: with four pages 130 tall the centres
            // lie at 65, 195, 325 and 455 in a container 520 long.
            float step = static_cast<float>(i);
            node->setPosition(vertical ? eng::Vec2 {page.width / 2, page.height * (step + 0.5f)}
                                       : eng::Vec2 {page.width * (step + 0.5f), page.height / 2});
            container->addChild(node);
        }
        container->setContentSize(vertical ? eng::Size {page.width, page.height * count}
                                           : eng::Size {page.width * count, page.height});
        return container;
    }

    // The count is handed to the view as well as to the container, because the loop length follows
    // from pageSize and pageCount: with a count of 0 the column stops wrapping though its pages
    // are still there.
    template<class View> View* place(View* view, eng::Node* container, eng::Size page, int count)
    {
        view->setContainer(container);
        view->setContentSize(container->getContentSize());
        view->pageSize = page;
        view->pageCount = count;
        view->pagingEnabled = true;
        view->pageDelegate = &recorder;
        view->setPosition(100, 100);
        scene->addChild(view);
        return view;
    }

    // The character screen's suit column: 120 x 250 over pages 130 tall.
    ScrollPageLoopVerticalView* column(int count = 4)
    {
        constexpr eng::Size Page {120, 130};
        auto* view = ScrollPageLoopVerticalView::create({120, 250}, nullptr);
        view->setDirection(eng::ScrollView::Direction::Vertical);
        view->setSwallowTouches(false);
        view->touchAreaSize = {120, 250};
        return place(view, pages(count, Page, true), Page, count);
    }

    // A wheel of 200-point pages in a 400-point view.
    ScrollPageLoopView* wheel(int count = 5)
    {
        constexpr eng::Size Page {200, 200};
        auto* view = ScrollPageLoopView::create({400, 200}, nullptr);
        view->setDirection(eng::ScrollView::Direction::Horizontal);
        view->touchAreaSize = {400, 240};
        return place(view, pages(count, Page, false), Page, count);
    }

    // The carousel: 140-point pages in a 700-point view, five positions of the container.
    ScrollPageView* carousel()
    {
        // Nine pages make 1260 points, of which the view shows 700, so the content rests between 0
        // and -560. The overscroll of 140 widens that to 140 and -700.
        constexpr eng::Size Page {140, 250};
        auto* view = ScrollPageView::create({700, 260}, nullptr);
        view->setDirection(eng::ScrollView::Direction::Horizontal);
        view->setBounceable(true);
        view->maxOverscroll = view->minOverscroll = 140;
        view->touchAreaSize = {700, 340};
        view->setSwallowTouches(false);
        return place(view, pages(9, Page, false), Page, 9);
    }

    Recorder recorder;
};

TEST_F(PagedViews, ColumnWrapsByOneLoopAndSaysSo)
{
    ScrollPageLoopVerticalView* view = column(4); // a loop of 520 points
    struct Case {
        float y;
        float expected;
        bool switched;
    };
    // Both ends belong to the loop, so 0 to 520 stay as they are. Beyond them one loop is taken
    // off or added: 520.01 - 520 = 0.01 and -0.01 + 520 = 519.99.
    for (Case c : {Case {520, 520, false}, Case {520.01f, 0.01f, true}, Case {-0.01f, 519.99f, true},
             Case {260, 260, false}}) {
        recorder.take();
        view->setContentOffset({0, c.y});
        EXPECT_NEAR(view->getContentOffset().y, c.expected, 1e-3) << c.y;
        EXPECT_EQ(recorder.take() == std::vector<std::string> {"switched"}, c.switched) << c.y;
    }
    // The last case left the offset at 260, and 260 / 130 = 2.
    EXPECT_EQ(view->getCurrentPage(), 2);

    // The loop is now 0 points long, so 5 lies past its end. Moving it by one loop changes
    // nothing, but the switch is reported all the same.
    view->pageCount = 0;
    view->setContentOffset({0, 5});
    EXPECT_EQ(view->getContentOffset().y, 5) << "no loop length: kept, yet reported";
    EXPECT_EQ(recorder.take(), std::vector<std::string> {"switched"});
}

TEST_F(PagedViews, ColumnFollowsOnlySteepDragsAndReportsAFlingTwice)
{
    ScrollPageLoopVerticalView* view = column();
    // Ten moves of 10 points each. As the first counts as zero, at most 90 points reach the
    // column, which therefore stays short of the finger's 100.
    drag({160, 200}, {160, 300}, 10);
    frames(2);
    float moved = view->getContentOffset().y;
    EXPECT_GT(moved, 60) << "the drag pass moved the column after the threshold";
    EXPECT_LT(moved, 100);
    EXPECT_EQ(recorder.drags, 10) << "every move past the threshold, the first counting as zero";
    // After a drag the log holds -10000 where a tap has the touched page; the tap at the end of
    // this test gives "ended 0 -10000" instead.
    EXPECT_EQ(recorder.take(),
        (std::vector<std::string> {"touched 0", "ended -10000 -10000", "ended -10000 -10000"}));
    frames(5);
    EXPECT_EQ(view->getContentOffset().y, moved) << "no glide of its own";

    view->setContentOffset({0, 0});
    drag({160, 200}, {170, 350}, 10); // 150 tall and 10 wide: under twenty to one
    frames(2);
    EXPECT_EQ(view->getContentOffset().y, 0);
    view->setContentOffset({0, 0});
    // 200 over 10 is exactly twenty to one and already moves the column, so the limit itself
    // counts as steep.
    drag({160, 150}, {170, 350}, 10); // 200 tall
    frames(2);
    EXPECT_GT(view->getContentOffset().y, 50);

    recorder.take();
    view->setContentOffset({0, 0});
    drag({160, 200}, {160, 206}, 3);
    frames(2);
    EXPECT_EQ(view->getContentOffset().y, 0) << "six points stay under the threshold";
    EXPECT_EQ(recorder.take(), (std::vector<std::string> {"touched 0", "ended 0 -10000"})) << "still a tap";
}

TEST_F(PagedViews, ColumnPageMovesEndOnThePageAndACutShortMoveSettlesFirst)
{
    ScrollPageLoopVerticalView* view = column();
    view->moveToPageWithThresholdedSpeed(2, 0, true);
    EXPECT_FALSE(view->isAnimatedActionActive()) << "speed 0 only stops";
    view->moveToPageWithThresholdedSpeed(0, 500, true);
    EXPECT_FALSE(view->isAnimatedActionActive()) << "already there";

    view->moveToPageWithThresholdedSpeed(2, 500, true);
    EXPECT_TRUE(view->isAnimatedActionActive());
    frames(40);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 260);
    EXPECT_EQ(view->getCurrentPage(), 2);
    EXPECT_EQ(recorder.take(), std::vector<std::string> {"stop"});
    EXPECT_GT(recorder.aboutToStop, 0);

    // Across the loop end: page 4 of 4 is page 0 again.
    view->moveToPageWithThresholdedSpeed(3, 500, false);
    frames(40);
    view->moveToPageWithThresholdedSpeed(4, 500, false);
    frames(40);
    // 4 x 130 = 520, and an offset of exactly 520 does not wrap, so it reads 520 here and not 0.
    EXPECT_NEAR(view->getContentOffset().y, 520, 1e-3);
    recorder.take();

    view->setContentOffset({0, 0});
    view->moveToPageWithThresholdedSpeed(2, 300, true);
    frames(10);
    // Asked for while the first move is still under way. The view first settles from where it was
    // cut short and then goes on to 3 x 130 = 390, which is why the log has a stop for each of the
    // two.
    view->moveToPageWithThresholdedSpeed(3, 300, true);
    frames(120);
    EXPECT_NEAR(view->getContentOffset().y, 390, 1e-3);
    EXPECT_EQ(recorder.take(), (std::vector<std::string> {"stop", "stop"})) << "the settle move ends first";
}

TEST_F(PagedViews, ColumnHintAnimationRunsAloneAndStopsWhenTheUserTakesOver)
{
    ScrollPageLoopVerticalView* view = column();
    view->runCustomAnimatedAction(eng::MoveBy::create(0.25f, {0, 20}), 0.25f, true);
    EXPECT_TRUE(view->isCustomAnimatedActionActive());
    view->runCustomAnimatedAction(eng::MoveBy::create(0.25f, {0, 400}), 0, false);
    // 17 frames are 0.283 s, just past the 0.25 s of the first move. Had the second action been
    // taken as well, the offset would be far beyond 20.
    frames(17);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 20) << "the second one was ignored";
    frames(30);
    EXPECT_TRUE(view->isCustomAnimatedActionActive()) << "repeated";

    // The action gives way between two runs, so the 40 frames, two thirds of a second, are there
    // to let it reach such a gap.
    view->inputEnabled = false;
    frames(40);
    EXPECT_FALSE(view->isCustomAnimatedActionActive()) << "stopped between runs";
    EXPECT_EQ(view->getContentOffset().y, 0) << "back on its page";

    view->inputEnabled = true;
    view->runCustomAnimatedAction(eng::MoveBy::create(1, {0, 40}), 0, false);
    // A third of the way through the one-second move the column stands about 13 points off its
    // page. The page move has to start from there and still end on exactly 130.
    frames(20);
    view->moveToPageWithThresholdedSpeed(1, 500, true);
    EXPECT_FALSE(view->isCustomAnimatedActionActive()) << "a page move stops it";
    frames(60);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 130);
}

TEST_F(PagedViews, WheelWrapsAcrossItsEndsWithoutTellingAndMovesTheShortWayRound)
{
    ScrollPageLoopView* view = wheel(5); // a loop of 1000 points
    struct Case {
        float x;
        float expected;
    };
    // The range runs from 0 down to -1000 with both ends included; outside it one loop brings the
    // offset back, as -1010 + 1000 = -10 and 10 - 1000 = -990.
    for (Case c : {Case {-1010, -10}, Case {10, -990}, Case {-1000, -1000}, Case {0, 0}}) {
        view->setContentOffset({c.x, 0});
        EXPECT_FLOAT_EQ(view->getContentOffset().x, c.expected) << c.x;
    }
    EXPECT_TRUE(recorder.take().empty());

    view->setContentOffset({0, 0});
    view->moveToPageWithSpeed(-1, 500);
    float farthest = view->getContentOffset().x;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        farthest = std::max(farthest, view->getContentOffset().x);
        // Offsets 0 and -1000 show the same place in the loop. The move to page -1 sets out from
        // -1000 and climbs 200 points to -800, which is page 4, so no frame may lie above -800.
        EXPECT_LE(view->getContentOffset().x, -800) << "one page, from behind the loop's end";
    }
    EXPECT_FLOAT_EQ(view->getContentOffset().x, -800);
    EXPECT_EQ(view->getCurrentPage(), 4);
    EXPECT_EQ(recorder.take(), std::vector<std::string> {"stop"});
}

TEST_F(PagedViews, WheelReleasesGlideOrSettleOntoAPage)
{
    ScrollPageLoopView* view = wheel(5);
    view->setContentOffset({-200, 0});
    recorder.take();
    // A moderate release, seven points a move to the left: straight onto the next page.
    drag({400, 200}, {344, 200}, 8);
    // The state reads 3 while the view settles straight onto a page and 0 once it rests; the fling
    // further down reads 1 during its glide.
    EXPECT_EQ(view->getScrollState(), 3);
    frames(90); // a slow release settles slowly
    EXPECT_FLOAT_EQ(view->getContentOffset().x, -400);
    EXPECT_EQ(view->getScrollState(), 0);
    // The touch was 300 points into the view at an offset of -200, and 500 / 200 falls in page 2.
    // Without a glide "decelerated" comes before "ended", which can then name the page being
    // settled on; after a fling the order is the other way round and no page is named.
    EXPECT_EQ(
        recorder.take(), (std::vector<std::string> {"touched 2", "decelerated", "ended -10000 2", "stop"}));

    // A fling of thirty points a move glides across the loop's end and brakes onto a page.
    drag({450, 200}, {150, 200}, 10);
    EXPECT_EQ(view->getScrollState(), 1);
    bool wrapped = false;
    for (int i = 0; i < 300; ++i) {
        float before = view->getContentOffset().x;
        frames(1);
        // The glide runs toward lower offsets, so a rise of more than 500 within one frame can
        // only be the 1000 points added by the wrap.
        wrapped = wrapped || view->getContentOffset().x > before + 500;
    }
    EXPECT_TRUE(wrapped) << "the content jumped back by a loop on its way";
    EXPECT_FALSE(view->isAnimatedActionActive());
    float x = view->getContentOffset().x;
    EXPECT_GE(x, -1000);
    EXPECT_LE(x, 0);
    EXPECT_NEAR(std::fmod(x, 200.0f), 0, 1e-3);
    std::vector<std::string> calls = recorder.take();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1], "ended -10000 -10000");
    EXPECT_EQ(calls[2], "decelerated");
    EXPECT_EQ(calls[3], "stop");

    // A tap on an aligned page reports it at once: the page at the left of the view is the current one.
    tap({200, 200});
    // Where the fling ends is not fixed, so the page is read from the view. The tap is 100 points
    // into the view, the middle of the first visible page, and so touches that same page.
    std::string page = std::to_string(view->getCurrentPage());
    EXPECT_EQ(recorder.take(),
        (std::vector<std::string> {"touched " + page, "stop", "ended " + page + " " + page}));
}

TEST_F(PagedViews, CarouselFlingPastTheEndBrakesJustBeyondItAndBouncesBack)
{
    ScrollPageView* view = carousel(); // offsets 0 to -560, limits one page beyond
    struct Case {
        float from;
        float least; // the farthest the glide may reach
        float most; // and the least far
    };
    // From the second page the glide brakes toward 60 points past the last page. A drag that has
    // already carried it to the limit ends the glide there, and the bounce back overshoots a little.
    for (Case c : {Case {-140, -640, -600}, Case {-420, -760, -700}}) {
        // Relative to the last page at -560, 60 points beyond is -620, the middle of the first
        // case's bounds. The limit is -560 - 140 = -700, and the second case must go past it.
        view->setContentOffset({c.from, 0});
        recorder.take();
        drag({500, 200}, {200, 200}, 10);
        float farthest = 0;
        for (int i = 0; i < 300; ++i) {
            frames(1);
            farthest = std::min(farthest, view->getContentOffset().x);
        }
        EXPECT_GT(farthest, c.least) << c.from;
        EXPECT_LT(farthest, c.most) << c.from;
        EXPECT_FLOAT_EQ(view->getContentOffset().x, -560) << "back on the last page";
        std::vector<std::string> calls = recorder.take();
        ASSERT_GE(calls.size(), 2u);
        // The touch calls stand earlier in the log, so the last two entries are picked out from
        // the back.
        EXPECT_EQ(calls[calls.size() - 2], "decelerated");
        EXPECT_EQ(calls.back(), "stop");
    }
}

TEST_F(PagedViews, CarouselSnapsStayOffItsEndsAndATripThereAndBackStopsOnce)
{
    ScrollPageView* view = carousel();
    struct Case {
        float x;
        int page;
    };
    // Five of the nine pages fill the view, so page 4 is the last that can stand at its left. -690
    // / -140 is 4.9 and would round to 5, and 120 would round to page -1; both are held at the
    // ends, 4 and 0.
    for (Case c : {Case {-600, 4}, Case {-690, 4}, Case {120, 0}, Case {-290, 2}}) {
        view->setContentOffset({c.x, 0});
        // The call does more than answer: it also starts the move to that page, which the frames
        // below carry out.
        EXPECT_EQ(view->checkPositionForPage(), c.page) << c.x;
        frames(60);
        EXPECT_FLOAT_EQ(view->getContentOffset().x, -140.0f * c.page) << c.x;
    }
    recorder.take();

    view->setContentOffset({0, 0});
    view->moveToPageWithSpeedAndReturn(2, 500);
    float farthest = 0;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        farthest = std::min(farthest, view->getContentOffset().x);
    }
    // The offset is sampled once a frame and the turning point may fall between two samples, hence
    // the tolerance of one point.
    EXPECT_NEAR(farthest, -280, 1);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0);
    EXPECT_EQ(recorder.take(), std::vector<std::string> {"stop"});
}

TEST_F(PagedViews, CarouselTapThatSlidesMoreThanTwoPointsTouchesNoPage)
{
    ScrollPageView* view = carousel();
    view->setContentOffset({-140, 0});
    struct Case {
        float slide;
        const char* ended;
    };
    // The finger lands 300 points into the view at an offset of -140, and 440 / 140 falls in page
    // 3. The 1 at the end is the page the view stands on, which the slide does not change.
    for (Case c : {Case {1.5f, "ended 3 1"}, Case {2.5f, "ended -10000 1"}}) {
        recorder.take();
        touch(eng::TouchPhase::Began, {400, 200});
        touch(eng::TouchPhase::Ended, {400 + c.slide, 200});
        EXPECT_EQ(recorder.take(), (std::vector<std::string> {"touched 3", "stop", c.ended})) << c.slide;
    }
    // With no delegate to call, the same tap must still run through to its end.
    view->pageDelegate = nullptr;
    tap({400, 200});
}

TEST_F(PagedViews, SettlingAtRestTakesHalfASecond)
{
    ScrollPageView* view = carousel();
    view->setContentOffset({-200, 0});
    EXPECT_EQ(view->getScrollDistance(), eng::Vec2 {});
    view->setContentOffsetInEasing({-280, 0});
    // 25 frames are 0.42 s and 35 are 0.58 s, so the two checks enclose the half second.
    frames(25);
    EXPECT_GT(view->getContentOffset().x, -280) << "still on its way";
    frames(10);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, -280);
    EXPECT_EQ(recorder.take(), std::vector<std::string> {"stop"});
}

TEST_F(PagedViews, OwnersEndOrCancelTouchesAndCancelledTouchesAreReported)
{
    ScrollPageLoopVerticalView* list = column();
    // The last argument leaves the finger down, so that the owner can step in before the touch has
    // ended.
    drag({160, 200}, {160, 260}, 6, false);
    list->cancelTouch(false);
    EXPECT_FALSE(list->isDragging());
    EXPECT_EQ(list->getScrollDistance(), eng::Vec2 {});
    touch(eng::TouchPhase::Ended, {160, 260});
    EXPECT_EQ(recorder.take(), (std::vector<std::string> {"touched 0", "ended -10000 -10000"}))
        << "a cancel without report; the lifted finger still ends its touch";
    // Both views stand at the same position, do not swallow touches and report to the same
    // recorder, so the column has to go before the carousel is dragged.
    list->removeFromParent();

    ScrollPageView* view = carousel();
    view->setContentOffset({-140, 0});
    recorder.take();
    drag({500, 200}, {440, 200}, 6, false);
    // The owner ends the touch in place of the finger. Even with a speed of zero the view must not
    // stay between pages, so it moves on to a multiple of 140.
    view->endTouchWithMoveSpeed({0, 0}, true);
    EXPECT_EQ(view->getScrollState(), 2);
    EXPECT_TRUE(view->isAnimatedActionActive());
    EXPECT_EQ(recorder.take(), (std::vector<std::string> {"touched 3", "ended -10000 -10000"}));
    frames(120);
    EXPECT_NEAR(std::fmod(view->getContentOffset().x, 140.0f), 0, 1e-3) << "the glide ends on a page";

    touch(eng::TouchPhase::Began, {400, 200});
    dispatcher->dispatchTouches(eng::TouchPhase::Cancelled, {{0, {400, 200}}});
    std::vector<std::string> calls = recorder.take();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "ended -10000 -10000");
    EXPECT_FALSE(view->isDragging());
}

} // namespace
} // namespace kz2

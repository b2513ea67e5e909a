/*
 * Keeps a horizontal row of pages endless by moving the content a whole loop whenever an offset or
 * a page request passes an end. The base class does the scrolling and calls in through the two
 * overrides.
 */
#include "EngineExt/ScrollPageLoopView.h"

#include "Base/Ref.h"

namespace kz2 {

ScrollPageLoopView::ScrollPageLoopView()
    : ScrollPageBase(Axis::X)
{
}

ScrollPageLoopView* ScrollPageLoopView::create(eng::Size viewSize, eng::Node* container)
{
    return eng::createWith<ScrollPageLoopView>(
        [&](ScrollPageLoopView& view) { return view.initPaged(viewSize, container); });
}

ScrollPageLoopView* ScrollPageLoopView::create()
{
    return eng::createWith<ScrollPageLoopView>([](ScrollPageLoopView& view) { return view.initPaged(); });
}

bool ScrollPageLoopView::wrapOffset(eng::Vec2& offset)
{
    if (loops()) {
        offset.x = paging::wrapHorizontal(offset.x, loopLength());
    }
    return false;
}

int ScrollPageLoopView::wrapPageMove(int page)
{
    if (!loops()) {
        return page;
    }
    // The content moves by a loop first, so that the page is reached the short way round.
    eng::Vec2 shift {loopLength(), 0};
    // With 5 pages of width 100 and the content at 0, page -1 moves it to -500 and returns 4,
    // whose place is -400, so 100 points remain. One loop is added at most.
    if (page < 0) {
        _container->setPosition(_container->getPosition() - shift);
        return page + pageCount;
    }
    if (page >= pageCount) {
        _container->setPosition(_container->getPosition() + shift);
        return page - pageCount;
    }
    return page;
}

} // namespace kz2

#pragma once

#include "Math/Geometry.h"

namespace kz2 {

class ScrollPageBase;

// What a paged scroll view tells its owner. Every call does nothing unless overridden, so an owner
// overrides only what it needs. -10000 stands for "no page" in every page argument.
class ScrollPageViewDelegate {
public:
    virtual ~ScrollPageViewDelegate() = default;

    // A deceleration ended, or a moderate release settled straight onto a page.
    virtual void scrollViewDidDecelerated(ScrollPageBase* /*view*/) { }
    // An animated move ended, or a snap found the view already on a page.
    virtual void scrollViewDidStop(ScrollPageBase* /*view*/) { }
    // A step of an animated move that hardly moved: the move is about to end.
    virtual void scrollViewAboutToStop(ScrollPageBase* /*view*/) { }
    // A touch began; `point` is the touch in the view's space.
    virtual void scrollItemTouched(ScrollPageBase* /*view*/, int /*touchedPage*/, eng::Vec2 /*point*/) { }
    // The touch point in world points, and how far it is from where the touch began.
    virtual void scrollItemDragged(
        ScrollPageBase* /*view*/, int /*touchedPage*/, eng::Vec2 /*point*/, eng::Vec2 /*delta*/)
    {
    }
    virtual void scrollTouchEnded(
        ScrollPageBase* /*view*/, int /*touchedPage*/, eng::Vec2 /*point*/, int /*page*/)
    {
    }
    // A looping view moved its content by one loop length.
    virtual void scrollSwitchedLoop(ScrollPageBase* /*view*/) { }
};

} // namespace kz2

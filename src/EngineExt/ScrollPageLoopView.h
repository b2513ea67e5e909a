#pragma once

#include "EngineExt/ScrollPageBase.h"

namespace kz2 {

// A row of equally wide pages that wraps endlessly. A released drag finds its own page: a fling
// glides and brakes onto one, a moderate release settles straight onto the neighbour.
class ScrollPageLoopView : public ScrollPageBase {
public:
    static ScrollPageLoopView* create(eng::Size viewSize, eng::Node* container);
    static ScrollPageLoopView* create();

    // To `page` at `speed` points a second; pages beyond the loop are reached across its end.
    void moveToPageWithSpeed(int page, float speed) { movePageAlongX(page, speed, false); }

    ScrollPageLoopView();

protected:
    bool wrapOffset(eng::Vec2& offset) override;
    int wrapPageMove(int page) override;
    float passFactor() const override { return 1; }
    bool reportsGlideWrap() const override { return false; }

private:
    bool loops() const { return loopEnabled && _direction == Direction::Horizontal; }
    float loopLength() const { return pageSize.width * static_cast<float>(pageCount); }
};

} // namespace kz2

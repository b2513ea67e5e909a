#pragma once

#include "EngineExt/ScrollPageBase.h"

namespace kz2 {

// A row of equally wide pages with a start and an end: a released drag brakes onto a page and
// bounces back from a run past either end.
class ScrollPageView : public ScrollPageBase {
public:
    static constexpr float EndOvershoot = 60.0f; // points past an end page that a braking glide may reach

    static ScrollPageView* create(eng::Size viewSize, eng::Node* container);
    static ScrollPageView* create();

    void moveToPageWithSpeed(int page, float speed) { movePageAlongX(page, speed, false); }
    // To the page and back to where it started, with one stop at the end.
    void moveToPageWithSpeedAndReturn(int page, float speed) { movePageAlongX(page, speed, true); }
    // Snaps onto the projected page, nudging a slow container on, or bounces back from an end.
    void relocatePageContainer() override;

    ScrollPageView();

protected:
    float tapDeltaLimit() const override;
    bool hitTestsPages() const override { return pageDelegate != nullptr; }
    float snapTargetX(float x) const override;
    void decayGlide(eng::Vec2 next, const eng::scroll::OffsetRange& limits) override;
    float aboutToStopDistance() const override;
};

} // namespace kz2

#pragma once

#include "EngineExt/ScrollPageBase.h"

namespace kz2 {

// A column of equally tall pages that wraps endlessly. Its owner decides where a drag goes: the
// view reports touches and drags and moves to the page it is told. It can also play a hint
// animation on its container that stops as soon as the user scrolls.
class ScrollPageLoopVerticalView : public ScrollPageBase {
public:
    static ScrollPageLoopVerticalView* create(eng::Size viewSize, eng::Node* container);
    static ScrollPageLoopVerticalView* create();

    // Moves to `page` at `speed` points a second (eased in and out, or out only); speed 0 only
    // stops what runs.
    void moveToPageWithThresholdedSpeed(int page, float speed, bool easeInOut);
    // Moves the container as `offset` would, by one loop when the point it aims at lies past an end.
    void relocatePageContainerWithOffset(eng::Vec2 offset);
    // Stops the move and settles on the current page at a brisk speed.
    void stopPreviousAnimatedAction() override;

    // Runs `action` on the container, after `delay` seconds between runs when repeated; ignored
    // while another one runs.
    void runCustomAnimatedAction(eng::ActionInterval* action, float delay, bool repeat);
    // Stops the custom action and puts the container back on the current page.
    void stopCustomAnimatedAction();
    bool isCustomAnimatedActionActive() const;

    void endTouch(bool notify) override;
    void endTouchWithMoveSpeed(eng::Vec2 speed, bool notify) override;
    void cancelTouch(bool notify);

    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    ScrollPageLoopVerticalView();

protected:
    ~ScrollPageLoopVerticalView() override;

    bool wrapOffset(eng::Vec2& offset) override;
    bool followsDrag() const override;
    bool reportsDragsFromPass() const override { return false; }
    float tapDeltaLimit() const override;
    void onDragMeasured() override;
    void stopRunningMoves() override;

private:
    enum class TouchEnd { Keep, WithSpeed, Cancel };
    void finishTouch(TouchEnd how, eng::Vec2 speed, bool notify);
    // Between runs of a repeated custom action: stops it once the user takes over.
    void repeatCustomAnimationAction();
    float loopLength() const { return pageSize.height * static_cast<float>(pageCount); }

    eng::RefPtr<eng::Action> _customAction;
};

} // namespace kz2

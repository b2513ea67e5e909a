#pragma once

#include "EngineExt/PagingMath.h"
#include "EngineExt/ScrollPageViewDelegate.h"

#include "Widgets/ScrollView.h"

#include <vector>

namespace kz2 {

// What the three paged scroll views share: the fields their owners set, touch tracking with shaped
// and averaged moves, the drag and deceleration passes, eased and page moves, the snap onto a page
// and the delegate calls. Each view adds only its axis, its loop and its end behaviour. Offsets
// advance toward negative x page by page; a vertical column advances toward positive y.
class ScrollPageBase : public eng::ScrollView {
public:
    static constexpr int NoPage = paging::NoPage;

    // Set by the owner.
    bool pagingEnabled = false;
    bool loopEnabled = true;
    eng::Size pageSize;
    // Its height is the band above the container's position in which touches find pages.
    eng::Size touchAreaSize;
    int touchedPage = NoPage;
    int pageCount = 0;
    bool inputEnabled = true;
    // Overscroll past the bounce insets that ends a deceleration.
    float maxOverscroll = DefaultOverscroll;
    float minOverscroll = DefaultOverscroll;
    ScrollPageViewDelegate* pageDelegate = nullptr;

    // Reads the six tuning values (a missing key reads 0) and sets the fixed ones.
    void initValues();

    // The page on show, or NoPage when paging is off or the view scrolls along the other axis.
    int getCurrentPage() const;
    // The deceleration pass runs, or an animated move has not finished.
    bool isAnimatedActionActive() const;
    int getScrollState() const { return _scrollState; }
    eng::Vec2 getScrollDistance() const { return _scrollDistance; }

    // Clamps unless bounceable, then lets the view wrap a looping offset.
    void setContentOffset(eng::Vec2 offset, bool animated = false) override;
    void setContentOffsetInDuration(eng::Vec2 offset, float seconds) override;
    // An eased settle whose time follows the scroll speed.
    void setContentOffsetInEasing(eng::Vec2 offset);
    // The same, overshooting first by an amount that follows the scroll speed.
    void setContentOffsetInEasingBounced(eng::Vec2 offset);
    virtual void stopPreviousAnimatedAction();

    // The page a release at `speed` comes to rest on; NoPage when paging is off.
    int getProjectedIndex(eng::Vec2 speed) const;
    // Snaps onto the nearest page along x (animated when off it) and answers that page.
    int checkPositionForPage();
    virtual void relocatePageContainer();
    // Moves the container once more by the averaged drag move.
    void repeatLastMovement();
    // While paused the deceleration pass keeps running but holds still, and resumes at the speed it had.
    void setBouncePaused(bool paused);

    // Starts the deceleration pass with the scroll distance as it stands.
    void startPageScrollingDeacceleration();

    virtual void endTouch(bool notify);
    virtual void endTouchWithMoveSpeed(eng::Vec2 speed, bool notify);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;
    void visit(eng::Renderer& renderer) override;

    static constexpr const char* DragPassKey = "ScrollPageBase::deaccelerateScrollDragging";
    static constexpr const char* PagePassKey = "ScrollPageBase::deacceleratePageScrolling";
    static constexpr float DefaultOverscroll = 640.0f; // points, before a view size is known

protected:
    enum class Axis { X, Y };
    // 0 at rest, 1 after a fast release, 2 after a slow one, 3 while settling onto a page.
    enum ScrollState { Idle = 0, Flung = 1, Released = 2, Settling = 3 };

    static constexpr float StopSpeed = 5.0f; // points a frame: a glide this slow has ended
    static constexpr float MoveThresholdInches = 7.0f / 160.0f; // a touch's dead travel
    static constexpr float OutOfBoundsDragFactor = 0.85f; // share of a drag move kept beyond the limits
    static constexpr float FlungSteadySpeed = 0.5f; // points a frame: the page threshold after a fast release

    explicit ScrollPageBase(Axis axis)
        : _axis(axis)
    {
    }
    ~ScrollPageBase() override;
    // The scroll view's own set-up, then the overscroll fields and the tuning.
    bool initPaged(eng::Size viewSize, eng::Node* container);
    bool initPaged();

    // What differs between the views.
    // Puts a looping offset back into its loop; true when the owner hears of the switch.
    virtual bool wrapOffset(eng::Vec2& /*offset*/) { return false; }
    // The deceleration pass tells the owner when it moves the content by a loop.
    virtual bool reportsGlideWrap() const { return true; }
    // The time scale of the passes: 1 for views that step a fixed amount a frame.
    virtual float passFactor() const;
    // Whether a drag this frame is steep enough to follow.
    virtual bool followsDrag() const { return true; }
    // The drag pass reports each of its moves to the delegate.
    virtual bool reportsDragsFromPass() const { return true; }
    // A tap whose own last move is longer than this counts as moved.
    virtual float tapDeltaLimit() const;
    // Pages are hit-tested when a touch begins.
    virtual bool hitTestsPages() const { return true; }
    // Reported to the delegate when a drag moves; the vertical column reports from the touch.
    virtual void onDragMeasured() { }
    // The position that a snap aims at along x; the non-looping view keeps it off its ends.
    virtual float snapTargetX(float x) const { return x; }
    // Moves the container by one loop for a page beyond the loop, and answers the page inside it.
    virtual int wrapPageMove(int page) { return page; }
    // Replaces the plain speed decay of the deceleration pass.
    virtual void decayGlide(eng::Vec2 next, const eng::scroll::OffsetRange& limits);
    // The threshold of the about-to-stop test.
    virtual float aboutToStopDistance() const { return _speedToActivateActions; }
    // Every move first stops what runs; the vertical column also stops its custom action.
    virtual void stopRunningMoves() { stopPreviousAnimatedAction(); }

    // The passes and callbacks.
    void deaccelerateScrollDragging(float dt);
    void deacceleratePageScrolling(float dt);
    void performedAnimatedScrollAction();
    void stoppedAnimatedScroll(eng::Node* node) override;
    void performedAnimatedScroll(float dt) override;

    // A page move along the view's axis; `andBack` returns to the start before it ends.
    void runPageTween(float start, float target, float seconds, bool easeInOut, bool andBack);
    // The horizontal views' page move: eased in and out from where the container is.
    void movePageAlongX(int page, float speed, bool andBack);
    void tellSwitchedLoop();
    // Eased moves of the container held in the animated-offset slot.
    void runOffsetMoves(eng::Vec2 overshoot, float overshootSeconds, eng::Vec2 offset, float seconds);
    // The bounce insets when bounceable or looping, else the container's offset range.
    eng::scroll::OffsetRange glideLimits() const;
    eng::scroll::OffsetRange offsetLimits() const;
    bool slotMoveRunning() const;
    static eng::Vec2 withLength(eng::Vec2 v, float length);
    bool scrollsAlongX() const
    {
        return _direction == Direction::Horizontal || _direction == Direction::Both;
    }
    bool scrollsAlongY() const { return _direction == Direction::Vertical || _direction == Direction::Both; }
    float along(eng::Vec2 v) const { return _axis == Axis::X ? v.x : v.y; }
    eng::Vec2 windowPoint() const { return convertToWorldSpace(_touchPoint); }
    void tellTouchEnded(int touched, eng::Vec2 point, int page);
    void tellStopped();
    // Ends the deceleration pass: snap, report, rest.
    void finishGlide();
    // The release of a moved touch in the horizontal views: a fling, a slow drift or a moderate
    // release that settles straight onto a neighbouring page. Answers the page it reports.
    int releaseHorizontally();

    Axis _axis;
    bool _bouncePaused = false;
    eng::Vec2 _touchStartPoint;
    eng::Vec2 _dragVelocity;
    eng::Vec2 _savedScrollDistance;
    eng::Vec2 _lastAnimatedOffset;
    int _scrollState = Idle;

    // Until the tuning is read, the values the tuning table starts from.
    float _deaccelRate = 0.98f; // share of the glide speed kept each frame
    float _stopSpeed = StopSpeed;
    float _moveThresholdInches = MoveThresholdInches;
    float _outOfBoundsDragFactor = OutOfBoundsDragFactor;
    float _accelDistLimit = 30.0f; // points a frame
    float _moveDistanceSteady = 0.5f; // points a frame
    float _onePageMoveSpeed = 10.0f; // points a frame
    float _onePageMoveThreshold = 20.0f; // points a frame
    float _midMoveSpeed = 20.0f; // points a frame
    float _speedToActivateActions = 4.0f; // points a step

    std::vector<eng::Vec2> _moveHistory;
};

} // namespace kz2

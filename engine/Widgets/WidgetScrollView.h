#pragma once

#include "Input/Touch.h"
#include "Widgets/Layout.h"
#include "Widgets/ScrollMath.h"
#include "Widgets/ScrollViewBar.h"

#include <functional>
#include <vector>

namespace eng::ui {

// A widget that scrolls an inner container of widgets under its own rectangle: drag, fling,
// bounce, animated and instant moves to an edge or a percentage, scroll bars and scroll events.
// A press on a child widget still scrolls the view once the finger moves.
class ScrollView : public Layout, public TouchInterceptor {
public:
    enum class Direction { None, Vertical, Horizontal, Both };
    // Numbered as the game's handlers compare them.
    enum class EventType {
        Scrolling = 4,
        ContainerMoved = 9,
        ScrollingBegan = 10,
        ScrollingEnded = 11,
        AutoscrollEnded = 12
    };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static ScrollView* create();
    bool init() override;

    // Children go into the inner container.
    void addChild(Node* child, int localZOrder = 0, int tag = InvalidTag) override;
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

    virtual void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }
    Layout* getInnerContainer() const { return _inner.get(); }
    // Never smaller than the view. The content at the top stays at the top.
    void setInnerContainerSize(Size size);
    Size getInnerContainerSize() const;
    void setInnerContainerPosition(Vec2 position);
    Vec2 getInnerContainerPosition() const;

    void setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }
    void setInertiaScrollEnabled(bool enabled) { _inertiaEnabled = enabled; }

    void setScrollBarEnabled(bool enabled);
    void setScrollBarOpacity(std::uint8_t opacity);
    void setScrollBarWidth(float width);
    void setScrollBarPositionFromCornerForVertical(Vec2 offset);
    ScrollViewBar* getVerticalScrollBar() const { return _verticalBar.get(); }
    ScrollViewBar* getHorizontalScrollBar() const { return _horizontalBar.get(); }

    void jumpToTop();
    // An animated move over `seconds` (none jumps); attenuated moves slow down towards the end.
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void stopAutoScroll();

    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

    void update(float dt) override;
    void onExit() override;

    // Points a press on a child may travel before it becomes a scroll of the view.
    static constexpr float ChildFocusCancelPoints = 8.0f;

    ScrollView() = default;

protected:
    ~ScrollView() override = default;

    std::string description() const override { return "ScrollView"; }
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void copyClonedWidgetChildren(const Widget* model) override;

    // How far the container would lie outside its limits after moving by `addition`; the
    // amount without addition is cached until the container moves.
    virtual Vec2 getHowMuchOutOfBoundary(Vec2 addition = {});
    // Moves the container by a drag's `delta` (damped beyond the limits, or held without bounce).
    void scrollChildren(Vec2 delta);
    // Keeps a drag's move for the speed of the fling at release.
    void recordTouchMove(Vec2 delta);
    bool isPressed() const { return _pressed; }
    // A touch's move between its previous and current point, in the view's space.
    Vec2 touchMoveInView(const Touch& touch) const;

    scroll::OffsetRange containerLimits() const;
    void moveInnerContainer(Vec2 delta);
    void startAutoScroll(Vec2 displacement, float seconds, bool attenuated, bool fling = false);
    void dispatchEvent(EventType type);

    Vec2 _outOfBoundaryAmount;
    bool _outOfBoundaryAmountDirty = true;

private:
    void handlePress(Touch* touch, const Camera* camera);
    void handleMove(Vec2 delta);
    void handleRelease();
    void startBounceBack();
    Vec2 axisOnly(Vec2 delta) const;
    void updateScrollBars();
    enum class Edge { Top, Bottom, Left, Right };
    Vec2 edgeOffset(Edge edge);
    Vec2 percentOffset(bool vertical, float percent);
    void jumpTo(Vec2 position);
    void scrollTo(Vec2 position, float seconds, bool attenuated);

    RefPtr<Layout> _inner;
    Direction _direction = Direction::Vertical;
    bool _bounceEnabled = false;
    bool _inertiaEnabled = true;
    bool _pressed = false;
    bool _scrolling = false;
    Vec2 _pressPoint;
    RefPtr<Touch> _pressTouch;
    RefPtr<Node> _pressCamera; // held for the press, as the widget holds its hit camera
    bool _childPressMoved = false;
    float _clock = 0;
    float _lastMoveTime = 0;
    std::vector<scroll::MoveSample> _moves;

    bool _autoScrolling = false;
    bool _autoScrollIsFling = false;
    bool _autoScrollAttenuated = false;
    Vec2 _autoScrollStart;
    Vec2 _autoScrollDisplacement;
    float _autoScrollSeconds = 0;
    float _autoScrollElapsed = 0;

    bool _scrollBarEnabled = true;
    RefPtr<ScrollViewBar> _verticalBar;
    RefPtr<ScrollViewBar> _horizontalBar;
    EventCallback _eventCallback;
};

} // namespace eng::ui

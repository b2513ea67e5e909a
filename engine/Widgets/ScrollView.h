#pragma once

#include "Actions/Action.h"
#include "Input/EventListener.h"
#include "Scene/Node.h"
#include "Widgets/ScrollMath.h"

#include <vector>

namespace eng {

class Event;
class ScrollView;
class Touch;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* /*view*/) { }
    virtual void scrollViewDidZoom(ScrollView* /*view*/) { }
};

// A view onto a larger container node that the user drags, with a glide after a fling and a
// bounce back into the limits. Paged views derive from it: what they read and write of its state
// is protected.
class ScrollView : public Node {
public:
    enum class Direction { None = -1, Horizontal = 0, Vertical = 1, Both = 2 };

    static ScrollView* create();
    // A view of `viewSize` points over `container` (a new empty node when null).
    static ScrollView* create(Size viewSize, Node* container = nullptr);
    bool init() override;
    bool initWithViewSize(Size viewSize, Node* container = nullptr);

    // The container's position. Unless bounceable, it is held within the offset limits.
    virtual void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 getContentOffset() const;
    // An eased move of the container, held in the animated-offset slot until it ends.
    virtual void setContentOffsetInDuration(Vec2 offset, float seconds);
    // Stops and drops the animated move, and reports a scroll.
    void stopAnimatedContentOffset();

    void setZoomScale(float scale);
    float getZoomScale() const;

    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    void setViewSize(Size size);
    Node* getContainer() const { return _container.get(); }
    void setContainer(Node* container);
    // The content size is the container's; the view's own size is its view size.
    void setContentSize(Size size) override;
    Size getContentSize() const;

    Direction getDirection() const { return _direction; }
    void setDirection(Direction direction) { _direction = direction; }
    ScrollViewDelegate* getDelegate() const { return _delegate; }
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }
    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    void setClippingToBounds(bool clipping) { _clippingToBounds = clipping; }
    bool isDragging() const { return _dragging; }
    bool isTouchMoved() const { return _touchMoved; }

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchListener != nullptr; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }

    // Children go into the container.
    void addChild(Node* child, int localZOrder = 0, int tag = InvalidTag) override;
    using Node::addChild;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void visit(Renderer& renderer) override;

    // Recomputes the bounce insets from the view and content sizes.
    void updateInset();

    // Keys of the passes that the view schedules on itself.
    static constexpr const char* DeaccelerateKey = "ScrollView::deaccelerateScrolling";
    static constexpr const char* AnimatedScrollKey = "ScrollView::performedAnimatedScroll";

    // Points that a touch must travel before it counts as a drag.
    static constexpr float MoveInches = 7.0f / 160.0f;
    // Converts on-screen points to inches with the frame's pixels per design point.
    static float pointsToInches(float points);

    ScrollView() = default;

protected:
    ~ScrollView() override;

    // Each frame after a fling while scheduled under `DeaccelerateKey`.
    virtual void deaccelerateScrolling(float dt);
    // Each frame of an animated move while scheduled under `AnimatedScrollKey`.
    virtual void performedAnimatedScroll(float dt);
    // At the end of an animated move.
    virtual void stoppedAnimatedScroll(Node* node);
    // Brings the container back within its limits.
    virtual void relocateContainer(bool animated);

    // The view's rectangle in world points.
    Rect getViewRect() const;
    // A touch in world points, through the camera that showed the view when the touches began.
    Vec2 touchInWorld(const Touch* touch) const;
    bool hasVisibleParents() const;
    void reportScroll();

    ScrollViewDelegate* _delegate = nullptr;
    Direction _direction = Direction::Both;
    bool _dragging = false;
    RefPtr<Node> _container;
    bool _touchMoved = false;
    Vec2 _maxInset;
    Vec2 _minInset;
    bool _bounceable = true;
    bool _clippingToBounds = true;
    // The last move of the container, points per frame.
    Vec2 _scrollDistance;
    // Where the current touch is, in the view's space.
    Vec2 _touchPoint;
    // Distance between two touches in the container's space, for zooming.
    float _touchLength = 0;
    std::vector<Touch*> _touches;
    Size _viewSize;
    float _minScale = 1;
    float _maxScale = 1;
    // The running animated move of the container; subclasses put their own moves here too.
    RefPtr<Action> _animatedScrollAction;

private:
    RefPtr<Node> _touchCamera; // held while touches last: a camera may leave mid-touch
    bool _swallowTouches = true;
    RefPtr<EventListenerTouchOneByOne> _touchListener;
};

} // namespace eng

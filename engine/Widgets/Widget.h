#pragma once

#include "Input/EventListener.h"
#include "Scene/Node.h"

#include <functional>
#include <string>

namespace eng {

class Camera;
class Event;
class Touch;

namespace ui {

enum class TextureResType { Local = 0, Plist = 1 };
enum class BrightStyle { None, Normal, Highlight };
enum class TouchEventType { Began, Moved, Ended, Canceled };
enum class FocusDirection { Left = 0, Right = 1, Up = 2, Down = 3 };

struct Margin {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    constexpr bool operator==(const Margin&) const = default;
};

// How a layout places a widget. Layouts that do not arrange their children only store it.
class LayoutParameter : public Ref {
public:
    enum class Type { None, Linear, Relative };
    enum class LinearGravity { None, Left, Top, Right, Bottom, CenterVertical, CenterHorizontal };

    static LayoutParameter* create(Type type);
    bool initWithType(Type type)
    {
        _type = type;
        return true;
    }

    Type getLayoutType() const { return _type; }
    void setMargin(const Margin& margin) { _margin = margin; }
    const Margin& getMargin() const { return _margin; }
    // Meaningful for linear parameters only.
    void setGravity(LinearGravity gravity) { _gravity = gravity; }
    LinearGravity getGravity() const { return _gravity; }
    LayoutParameter* clone() const;

private:
    Type _type = Type::None;
    Margin _margin;
    LinearGravity _gravity = LinearGravity::None;
};

// Parents that scroll their widget children hear those children's touches, so that a drag that
// starts on a button still scrolls.
class TouchInterceptor {
public:
    virtual void interceptTouchEvent(TouchEventType event, class Widget* sender, Touch* touch) = 0;

protected:
    ~TouchInterceptor() = default;
};

// The base of the interface widgets: touch handling, enabled and bright states, highlight, hit
// tests under any camera, touch and click listeners, cloning and layout parameters.
class Widget : public Node {
public:
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    bool init() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }

    void addTouchEventListener(TouchCallback callback) { _touchCallback = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { _clickCallback = std::move(callback); }

    // True when the design-space screen point, seen through the camera, lies on this widget.
    virtual bool hitTest(Vec2 screenPoint, const Camera* camera, Vec2* nodePoint) const;
    // A clipping ancestor hides what lies outside it, so touches there miss.
    bool isClippingParentContainsPoint(Vec2 screenPoint) const;
    // The camera through which the current touch hit this widget, or null.
    const Camera* getHitCamera() const;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A press cut short by leaving the stage hears no end: the widget lets it go.
    void onExit() override;

    // A disabled widget takes no touches and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return _brightStyle; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }

    // When ignored, the content size follows the drawn image instead of the size given.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    void setContentSize(Size size) override;
    Size getCustomSize() const { return _customSize; }
    virtual Size getVirtualRendererSize() const { return getContentSize(); }

    void setLayoutParameter(LayoutParameter* parameter) { _layoutParameter = parameter; }
    LayoutParameter* getLayoutParameter() const { return _layoutParameter.get(); }

    void setFocusEnabled(bool enabled) { _focusEnabled = enabled; }
    bool isFocusEnabled() const { return _focusEnabled; }
    void setFocused(bool focused);
    bool isFocused() const { return _focused; }
    // The widget that takes focus when moving from `current` in `direction`; a plain widget keeps it.
    virtual Widget* findNextFocusedWidget(FocusDirection direction, Widget* current);
    // Moves focus from one widget to the other and tells the focus listener.
    void dispatchFocusEvent(Widget* losing, Widget* getting);
    static Widget* getCurrentFocusedWidget();
    std::function<void(Widget* losing, Widget* getting)> onFocusChanged;

    // A deep copy of this widget and its widget children; listeners are copied too.
    Widget* clone() const;

    std::string getDescription() const { return description(); }

    Widget() = default;

protected:
    ~Widget() override;

    virtual std::string description() const { return "Widget"; }
    // A widget that clips its children also hides them from touches outside it.
    virtual bool clipsTouches() const { return false; }
    virtual void onSizeChanged() { }
    virtual void onPressStateChangedToNormal() { }
    virtual void onPressStateChangedToPressed() { }
    virtual void onPressStateChangedToDisabled() { }
    // A press that ended on the widget: runs the touch and click listeners.
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();
    virtual void pushDownEvent();
    virtual void moveEvent();

    virtual Widget* createCloneInstance() const;
    virtual void copySpecialProperties(const Widget* /*model*/) { }
    virtual void copyClonedWidgetChildren(const Widget* model);
    void copyProperties(const Widget* model);

    static bool isScreenPointInRect(Vec2 screenPoint, const Camera* camera,
        const AffineTransform& worldToNode, const Rect& rect, Vec2* nodePoint);

    // Sets the content size from the renderer when the widget follows its image.
    void adaptToRendererSize();

    Size _customSize;
    bool _ignoreSize = false;

private:
    bool hitsThroughAnyCamera(Vec2 screenPoint);
    bool isAncestorsVisible() const;
    void propagateTouch(TouchEventType event, Touch* touch);
    void removeTouchListener();

    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _propagateTouchEvents = true;
    bool _enabled = true;
    bool _bright = true;
    bool _highlighted = false;
    bool _focusEnabled = true;
    bool _focused = false;
    BrightStyle _brightStyle = BrightStyle::None;
    // Held: a camera may leave the scene in the middle of a press.
    RefPtr<Node> _hitCamera;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    RefPtr<EventListenerTouchOneByOne> _touchListener;
    TouchCallback _touchCallback;
    ClickCallback _clickCallback;
    RefPtr<LayoutParameter> _layoutParameter;
};

} // namespace ui
} // namespace eng

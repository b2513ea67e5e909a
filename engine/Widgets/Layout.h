#pragma once

#include "Widgets/Widget.h"

#include <vector>

namespace eng {
class LayerColor;
class LayerGradient;
} // namespace eng

namespace eng::ui {

class LayoutProtocol;

// Arranges the elements of a layout.
class LayoutManager : public Ref {
public:
    virtual void doLayout(LayoutProtocol& layout) = 0;
};

// What a container offers to the one that arranges it.
class LayoutProtocol {
public:
    virtual ~LayoutProtocol() = default;
    // Null leaves the children where they are.
    virtual LayoutManager* createLayoutManager() = 0;
    virtual Size getLayoutContentSize() const = 0;
    virtual const std::vector<Node*>& getLayoutElements() const = 0;
    virtual void doLayout() = 0;
};

// A container widget: a background colour, clipping of its content to its rectangle, and its
// children arranged in a column or a row, or left where they are put.
class Layout : public Widget, public LayoutProtocol {
public:
    enum class Type { Absolute = 0, Vertical = 1, Horizontal = 2, Relative = 3 };
    enum class BackGroundColorType { None = 0, Solid = 1, Gradient = 2 };
    enum class ClippingType { Scissor = 0 };

    static Layout* create();
    bool init() override;

    void addChild(Node* child, int localZOrder = 0, int tag = InvalidTag) override;
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

    // Children of a column or a row get linear layout parameters when they have none.
    virtual void setLayoutType(Type type);
    Type getLayoutType() const { return _layoutType; }
    void requestDoLayout() { _layoutDirty = true; }
    void forceDoLayout();

    LayoutManager* createLayoutManager() override;
    Size getLayoutContentSize() const override { return getContentSize(); }
    const std::vector<Node*>& getLayoutElements() const override { return getChildren(); }
    void doLayout() override;

    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundColor(Color3B color);
    void setBackGroundColor(Color3B start, Color3B end);
    Color3B getBackGroundColor() const { return _color; }
    void setBackGroundColorOpacity(std::uint8_t opacity);
    std::uint8_t getBackGroundColorOpacity() const { return _colorOpacity; }
    void setBackGroundColorVector(Vec2 vector);

    virtual void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }
    void setClippingType(ClippingType type) { _clippingType = type; }
    ClippingType getClippingType() const { return _clippingType; }
    // The clip box in world points: this layout's rectangle cut to its clipping ancestors'.
    Rect getClippingRect() const;

    void visit(Renderer& renderer) override;

    Layout();

protected:
    ~Layout() override;

    std::string description() const override { return "Layout"; }
    bool clipsTouches() const override { return _clippingEnabled; }
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    void applyBackground();

    Type _layoutType = Type::Absolute;
    bool _layoutDirty = true;
    BackGroundColorType _colorType = BackGroundColorType::None;
    Color3B _color;
    Color3B _startColor;
    Color3B _endColor;
    Vec2 _gradientVector {0, -1};
    std::uint8_t _colorOpacity = 255;
    RefPtr<LayerColor> _colorLayer;
    RefPtr<LayerGradient> _gradientLayer;
    bool _clippingEnabled = false;
    ClippingType _clippingType = ClippingType::Scissor;
};

// The parameter kind that a layout of this type arranges its children by: linear for a column or a
// row, relative for relative placement, none where they stay as they are put.
LayoutParameter::Type childParameterType(Layout::Type type);
// Gives a widget child a parameter of that kind, unless it has one already.
void supplyLayoutParameter(Node* child, LayoutParameter::Type type);

} // namespace eng::ui

/*
 * Arranges a container's children and draws its background and clipping. Changes to the children,
 * the size or the layout type only mark the layout dirty; the next visit runs doLayout, which
 * sorts the children and lets a manager place them. For a column or a row, that manager collects
 * sizes, anchors, margins and gravity, has the linear functions compute positions and writes them
 * back. A background layer is rebuilt when its type changes, while colour, opacity and size
 * changes update the existing one.
 */
#include "Widgets/Layout.h"

#include "Render/LayerColor.h"
#include "Widgets/LinearLayout.h"
#include "Widgets/ScissorClip.h"
#include "Widgets/ScrollMath.h"

#include <cmath>

namespace eng::ui {
namespace {

constexpr int BackgroundColorZ = -2; // behind the content and behind any background image

// Places the widget children of a column or a row; other children stay where they are.
class LinearLayoutManager : public LayoutManager {
public:
    static LinearLayoutManager* create(bool vertical)
    {
        auto* manager = new LinearLayoutManager();
        manager->_vertical = vertical;
        manager->autorelease();
        return manager;
    }

    void doLayout(LayoutProtocol& layout) override
    {
        std::vector<Widget*> widgets;
        std::vector<linear::Item> items;
        for (Node* node : layout.getLayoutElements()) {
            auto* widget = dynamic_cast<Widget*>(node);
            LayoutParameter* parameter = widget ? widget->getLayoutParameter() : nullptr;
            if (!parameter || parameter->getLayoutType() != LayoutParameter::Type::Linear) {
                continue;
            }
            Size size = widget->getContentSize();
            // Both lists grow together, so placed[i] belongs to widgets[i] even when elements
            // before it were skipped.
            widgets.push_back(widget);
            // Items carry the size as scaled: a widget 100 wide at scale -0.5 counts as 50, as
            // fabs keeps a flipped widget's extent positive.
            items.push_back(
                {{size.width * std::fabs(widget->getScaleX()), size.height * std::fabs(widget->getScaleY())},
                    widget->getAnchorPoint(), parameter->getMargin(), parameter->getGravity()});
        }
        Size size = layout.getLayoutContentSize();
        std::vector<Vec2> placed = _vertical ? linear::column(size, items) : linear::row(size, items);
        for (std::size_t i = 0; i < widgets.size(); ++i) {
            widgets[i]->setPosition(placed[i]);
        }
    }

private:
    bool _vertical = true;
};

} // namespace

Layout::Layout() = default;
Layout::~Layout() = default;

Layout* Layout::create()
{
    return createAutoreleased<Layout>();
}

bool Layout::init()
{
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint({0, 0});
    _ignoreSize = false;
    setContentSize({0, 0});
    return true;
}

void Layout::addChild(Node* child, int localZOrder, int tag)
{
    // Uses the layout type in force now; setLayoutType brings the children up to date if it
    // changes later.
    supplyLayoutParameter(child, childParameterType(_layoutType));
    Widget::addChild(child, localZOrder, tag);
    _layoutDirty = true;
}

void Layout::removeChild(Node* child, bool cleanup)
{
    Widget::removeChild(child, cleanup);
    _layoutDirty = true;
}

void Layout::removeAllChildren(bool cleanup)
{
    Widget::removeAllChildren(cleanup);
    _layoutDirty = true;
}

LayoutParameter::Type childParameterType(Layout::Type type)
{
    switch (type) {
    case Layout::Type::Vertical:
    case Layout::Type::Horizontal:
        return LayoutParameter::Type::Linear;
    case Layout::Type::Relative:
        return LayoutParameter::Type::Relative;
    case Layout::Type::Absolute:
        break;
    }
    return LayoutParameter::Type::None;
}

void supplyLayoutParameter(Node* child, LayoutParameter::Type type)
{
    auto* widget = dynamic_cast<Widget*>(child);
    // None leaves an existing parameter alone, so going from Vertical to Absolute and back keeps
    // the children's margins and gravity.
    if (widget == nullptr || type == LayoutParameter::Type::None) {
        return;
    }
    const LayoutParameter* parameter = widget->getLayoutParameter();
    // A parameter of another kind is replaced, and its settings are lost; a matching one stays, so
    // margins set before addChild survive.
    if (parameter == nullptr || parameter->getLayoutType() != type) {
        widget->setLayoutParameter(LayoutParameter::create(type));
    }
}

void Layout::setLayoutType(Type type)
{
    _layoutType = type;
    for (Node* child : getChildren()) {
        supplyLayoutParameter(child, childParameterType(type));
    }
    _layoutDirty = true;
}

void Layout::forceDoLayout()
{
    // Marked dirty first because doLayout returns at once on a clean layout. This places the
    // children now instead of at the next visit.
    _layoutDirty = true;
    doLayout();
}

LayoutManager* Layout::createLayoutManager()
{
    if (_layoutType == Type::Vertical || _layoutType == Type::Horizontal) {
        return LinearLayoutManager::create(_layoutType == Type::Vertical);
    }
    // Absolute and Relative get no manager here, so doLayout sorts their children but does not
    // move them.
    return nullptr;
}

void Layout::doLayout()
{
    if (!_layoutDirty) {
        return;
    }
    // Sorted first, because the manager reads the child list itself and places the items in that
    // order.
    sortAllChildren();
    if (RefPtr<LayoutManager> manager = createLayoutManager()) {
        manager->doLayout(*this);
    }
    _layoutDirty = false;
}

void Layout::setBackGroundColorType(BackGroundColorType type)
{
    // An equal type needs no rebuild, since the setters below update a live layer directly.
    if (type == _colorType) {
        return;
    }
    _colorType = type;
    applyBackground();
}

void Layout::applyBackground()
{
    // At most one of the two layers exists at a time. Both are dropped before the new one is made,
    // and for None nothing replaces them.
    if (_colorLayer) {
        removeProtectedChild(_colorLayer.get());
        _colorLayer = nullptr;
    }
    if (_gradientLayer) {
        removeProtectedChild(_gradientLayer.get());
        _gradientLayer = nullptr;
    }
    Size size = getContentSize();
    if (_colorType == BackGroundColorType::Solid) {
        _colorLayer
            = LayerColor::create({_color.r, _color.g, _color.b, _colorOpacity}, size.width, size.height);
        addProtectedChild(_colorLayer.get(), BackgroundColorZ);
    } else if (_colorType == BackGroundColorType::Gradient) {
        _gradientLayer = LayerGradient::create({_startColor.r, _startColor.g, _startColor.b, _colorOpacity},
            {_endColor.r, _endColor.g, _endColor.b, _colorOpacity}, _gradientVector);
        _gradientLayer->setContentSize(size);
        addProtectedChild(_gradientLayer.get(), BackgroundColorZ);
    }
}

void Layout::setBackGroundColor(Color3B color)
{
    // Stored even when no solid layer exists, so a later switch to Solid starts with this colour.
    // The other background setters work the same way.
    _color = color;
    if (_colorLayer) {
        _colorLayer->setColor(color);
    }
}

void Layout::setBackGroundColor(Color3B start, Color3B end)
{
    _startColor = start;
    _endColor = end;
    if (_gradientLayer) {
        _gradientLayer->setStartColor(start);
        _gradientLayer->setEndColor(end);
    }
}

void Layout::setBackGroundColorOpacity(std::uint8_t opacity)
{
    _colorOpacity = opacity;
    if (_colorLayer) {
        _colorLayer->setOpacity(opacity);
    }
    if (_gradientLayer) {
        _gradientLayer->setStartOpacity(opacity);
        _gradientLayer->setEndOpacity(opacity);
    }
}

void Layout::setBackGroundColorVector(Vec2 vector)
{
    _gradientVector = vector;
    if (_gradientLayer) {
        _gradientLayer->setVector(vector);
    }
}

void Layout::onSizeChanged()
{
    Widget::onSizeChanged();
    // Positions in a column or a row are computed from the layout's size, so they must be worked
    // out again.
    _layoutDirty = true;
    if (_colorLayer) {
        _colorLayer->setContentSize(getContentSize());
    }
    if (_gradientLayer) {
        _gradientLayer->setContentSize(getContentSize());
    }
}

Rect Layout::getClippingRect() const
{
    Rect box = getNodeToWorldTransform().applyToRect(Rect({0, 0}, getContentSize()));
    for (Node* node = getParent(); node; node = node->getParent()) {
        auto* layout = dynamic_cast<Layout*>(node);
        if (layout && layout->isClippingEnabled()) {
            // The nearest clipping ancestor's own call takes in those above it, so the walk stops
            // here. With x ranges, a box at 0 to 100 inside an ancestor at 50 to 200, itself
            // inside one at 0 to 80, gives 50 to 80.
            return box.intersection(layout->getClippingRect());
        }
    }
    return box;
}

void Layout::visit(Renderer& renderer)
{
    if (!isVisible()) {
        return;
    }
    // Runs before drawing, so the children appear at their new places in this same pass. A hidden
    // layout returns above and stays dirty until it is shown.
    doLayout();
    if (!_clippingEnabled) {
        Widget::visit(renderer);
        return;
    }
    drawClippedToBox(renderer, getClippingRect(), [&] { Widget::visit(renderer); });
}

Widget* Layout::createCloneInstance() const
{
    return create();
}

void Layout::copySpecialProperties(const Widget* model)
{
    auto* layout = dynamic_cast<const Layout*>(model);
    if (!layout) {
        return;
    }
    _color = layout->_color;
    _startColor = layout->_startColor;
    _endColor = layout->_endColor;
    _colorOpacity = layout->_colorOpacity;
    _gradientVector = layout->_gradientVector;
    // Reset so that setBackGroundColorType does not return early on an equal type. The colours,
    // opacity and vector are copied before it because the new layer is built from them.
    _colorType = BackGroundColorType::None;
    setBackGroundColorType(layout->_colorType);
    // Goes through the setter so that children already present get matching parameters and the
    // layout is marked dirty.
    setLayoutType(layout->_layoutType);
    _clippingEnabled = layout->_clippingEnabled;
    _clippingType = layout->_clippingType;
}

} // namespace eng::ui

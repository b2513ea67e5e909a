/*
 * Implements a container widget that draws a background behind its children and can clip them to
 * its rectangle. Colours, opacities, insets and file names are kept in members as well as passed
 * to the live layer or image, so a setting made before its layer exists takes effect when the
 * layer is built. Changes to the children, the type or the size only raise a dirty flag, and the
 * next visit sorts the children once before drawing. Background nodes are protected children,
 * apart from those that callers add. The clip box is worked out afresh at each clipped visit from
 * the chain of enclosing simple layouts.
 */
#include "EngineExt/SimpleLayout.h"

#include "Render/LayerColor.h"
#include "Render/Scale9Sprite.h"
#include "Widgets/ScissorClip.h"
#include "Widgets/ScrollMath.h"

namespace kz2 {
namespace {

using eng::ui::LayoutParameter;
using eng::ui::Widget;

constexpr int BackGroundColorZ = -2; // behind the content and behind the background image
constexpr int BackGroundImageZ = -1;
// Shared by the colour layers and the image, so the tag cannot tell them apart. They are removed
// through the pointers kept in the members instead.
constexpr int BackGroundTag = -1;

} // namespace

SimpleLayout::SimpleLayout() = default;
SimpleLayout::~SimpleLayout() = default;

SimpleLayout* SimpleLayout::create()
{
    return eng::createAutoreleased<SimpleLayout>();
}

bool SimpleLayout::init()
{
    if (!Widget::init()) {
        return false;
    }
    _ignoreSize = false;
    setContentSize({0, 0});
    setAnchorPoint({0, 0});
    // The focus code calls this function without testing it, so it must be set before any focus
    // move. Nearest is the choice until findProperSearchingFunctor replaces it.
    _focusSearchFunction = [this](eng::ui::FocusDirection direction, Widget* base) {
        return findNearestChildWidgetIndex(direction, base);
    };
    return true;
}

void SimpleLayout::addChild(eng::Node* child, int localZOrder, int tag)
{
    // A child that already has a parent is ignored, not moved: the caller must detach it first.
    if (!child || child->getParent() || child == this) {
        return;
    }
    eng::ui::supplyLayoutParameter(child, childParameterType());
    // setGlobalZOrder reaches only the children present at the time, so a later child has to pick
    // up the current value here.
    child->setGlobalZOrder(getGlobalZOrder());
    Widget::addChild(child, localZOrder, tag);
    _layoutDirty = true;
}

void SimpleLayout::addChild(eng::Node* child, int localZOrder, std::string_view name)
{
    // The node names the child and comes back through the form with a tag.
    Widget::addChild(child, localZOrder, name);
}

void SimpleLayout::removeChild(eng::Node* child, bool cleanup)
{
    Widget::removeChild(child, cleanup);
    _layoutDirty = true;
}

void SimpleLayout::removeAllChildren(bool cleanup)
{
    Widget::removeAllChildren(cleanup);
    _layoutDirty = true;
}

void SimpleLayout::setGlobalZOrder(float z)
{
    Widget::setGlobalZOrder(z);
    // The background goes along, or it would draw at another depth than the panel it belongs to.
    for (const auto* list : {&getChildren(), &getProtectedChildren()}) {
        for (eng::Node* child : *list) {
            child->setGlobalZOrder(z);
        }
    }
}

// The two layouts number their types alike, so the engine's rule serves both.
LayoutParameter::Type SimpleLayout::childParameterType() const
{
    static_assert(static_cast<int>(Type::VERTICAL) == static_cast<int>(eng::ui::Layout::Type::Vertical)
        && static_cast<int>(Type::HORIZONTAL) == static_cast<int>(eng::ui::Layout::Type::Horizontal)
        && static_cast<int>(Type::RELATIVE) == static_cast<int>(eng::ui::Layout::Type::Relative)
        && static_cast<int>(Type::ABSOLUTE) == static_cast<int>(eng::ui::Layout::Type::Absolute));
    return eng::ui::childParameterType(static_cast<eng::ui::Layout::Type>(_layoutType));
}

void SimpleLayout::setLayoutType(Type type)
{
    // Stored before the loop, because childParameterType reads it for each child.
    _layoutType = type;
    for (eng::Node* child : getChildren()) {
        eng::ui::supplyLayoutParameter(child, childParameterType());
    }
    _layoutDirty = true;
}

void SimpleLayout::forceDoLayout()
{
    // Without the mark, doLayout would return at once on a layout that is already sorted.
    requestDoLayout();
    doLayout();
}

void SimpleLayout::doLayout()
{
    // Many changes between two visits cost a single sort, since they all set the same flag.
    if (!_layoutDirty) {
        return;
    }
    sortAllChildren();
    _layoutDirty = false;
}

void SimpleLayout::removeBackGroundColorLayers()
{
    // The layer is detached while the member still points to it; clearing the member first would
    // lose the only handle used to remove it. Both layers are checked, so the current colour type
    // does not matter here.
    if (_colorLayer) {
        removeProtectedChild(_colorLayer.get());
        _colorLayer = nullptr;
    }
    if (_gradientLayer) {
        removeProtectedChild(_gradientLayer.get());
        _gradientLayer = nullptr;
    }
}

// Builds the layer for the current colour type from the stored values; NONE builds nothing. It
// does not look for an earlier layer, so removeBackGroundColorLayers must have run before.
void SimpleLayout::addBackGroundColorLayer()
{
    eng::Size size = getContentSize();
    eng::Node* layer = nullptr;
    if (_colorType == BackGroundColorType::SOLID) {
        const eng::Color3B c = _backGroundColor;
        _colorLayer
            = eng::LayerColor::create({c.r, c.g, c.b, _backGroundColorOpacity}, size.width, size.height);
        layer = _colorLayer.get();
    } else if (_colorType == BackGroundColorType::GRADIENT) {
        const eng::Color3B s = _gradientStartColor;
        const eng::Color3B e = _gradientEndColor;
        _gradientLayer = eng::LayerGradient::create({s.r, s.g, s.b, _backGroundColorOpacity},
            {e.r, e.g, e.b, _backGroundColorOpacity}, _gradientVector);
        // The gradient is created without a size, unlike the solid layer, and has to be given one
        // before it is shown.
        _gradientLayer->setContentSize(size);
        layer = _gradientLayer.get();
    }
    if (layer) {
        layer->setGlobalZOrder(getGlobalZOrder());
        addProtectedChild(layer, BackGroundColorZ, BackGroundTag);
    }
}

void SimpleLayout::setBackGroundColorType(BackGroundColorType type)
{
    // Setting the same type again keeps the present layer instead of rebuilding it.
    if (type == _colorType) {
        return;
    }
    removeBackGroundColorLayers();
    _colorType = type;
    addBackGroundColorLayer();
}

void SimpleLayout::setBackGroundColor(eng::Color3B color)
{
    // Kept even when no solid layer exists, as addBackGroundColorLayer reads it when the type
    // becomes SOLID later.
    _backGroundColor = color;
    if (_colorLayer) {
        _colorLayer->setColor(color);
    }
}

void SimpleLayout::setBackGroundColor(eng::Color3B start, eng::Color3B end)
{
    _gradientStartColor = start;
    _gradientEndColor = end;
    if (_gradientLayer) {
        _gradientLayer->setStartColor(start);
        _gradientLayer->setEndColor(end);
    }
}

void SimpleLayout::setBackGroundColorOpacity(std::uint8_t opacity)
{
    _backGroundColorOpacity = opacity;
    if (_colorType == BackGroundColorType::SOLID && _colorLayer) {
        _colorLayer->setOpacity(opacity);
    } else if (_colorType == BackGroundColorType::GRADIENT && _gradientLayer) {
        // Both ends take the same opacity, so the gradient runs between colours and never between
        // degrees of transparency.
        _gradientLayer->setStartOpacity(opacity);
        _gradientLayer->setEndOpacity(opacity);
    }
}

void SimpleLayout::setBackGroundColorVector(eng::Vec2 vector)
{
    _gradientVector = vector;
    if (_gradientLayer) {
        _gradientLayer->setVector(vector);
    }
}

eng::Scale9Sprite* SimpleLayout::getBackGroundImageRenderer() const
{
    return _backGroundImage ? _backGroundImage->getRenderer() : nullptr;
}

// Creates the image once and gives it the settings made while there was none. Later calls return
// at once, so a change of file reuses the same renderer.
void SimpleLayout::ensureBackGroundImage()
{
    if (_backGroundImage) {
        return;
    }
    _backGroundImage.emplace();
    eng::Scale9Sprite* sprite = _backGroundImage->getRenderer();
    sprite->setGlobalZOrder(getGlobalZOrder());
    addProtectedChild(sprite, BackGroundImageZ, BackGroundTag);
    _backGroundImage->setScale9Enabled(_backGroundImageScale9Enabled);
    if (_backGroundImageScale9Enabled) {
        _backGroundImage->setCapInsets(_backGroundImageCapInsets);
    }
    fitBackGroundImage();
}

void SimpleLayout::fitBackGroundImage()
{
    if (_backGroundImage) {
        eng::Size size = getContentSize();
        // With a 64 by 64 texture in a 300 by 200 layout, nine-slice passes 300 by 200 as the
        // first size, and a plain image passes 64 by 64.
        _backGroundImage->fit(_backGroundImageScale9Enabled ? size : _backGroundImageTextureSize, size);
    }
}

void SimpleLayout::setBackGroundImage(std::string_view fileName, eng::ui::TextureResType type)
{
    if (fileName.empty()) {
        return;
    }
    ensureBackGroundImage();
    _backGroundImageFileName = fileName;
    _backGroundImageTexType = type;
    _backGroundImage->load(fileName, type);
    // Known only after loading, and needed by the fit that follows. The fit inside
    // ensureBackGroundImage still worked with the size held before.
    _backGroundImageTextureSize = _backGroundImage->getOriginalSize();
    fitBackGroundImage();
    eng::Scale9Sprite* sprite = _backGroundImage->getRenderer();
    // The colour and opacity may have been set while there was no image, so they are applied after
    // every load.
    sprite->setColor(_backGroundImageColor);
    sprite->setOpacity(_backGroundImageOpacity);
}

void SimpleLayout::removeBackGroundImage()
{
    if (_backGroundImage) {
        // The renderer is reached through the image, so it must leave the scene before the image
        // is reset.
        removeProtectedChild(_backGroundImage->getRenderer());
        _backGroundImage.reset();
    }
    // An empty name also keeps a clone from loading the removed image, because setBackGroundImage
    // ignores it. The colour, opacity, insets and nine-slice flag stay and apply to the next
    // image.
    _backGroundImageFileName.clear();
    _backGroundImageTextureSize = {};
}

void SimpleLayout::setBackGroundImageScale9Enabled(bool enabled)
{
    if (enabled == _backGroundImageScale9Enabled) {
        return;
    }
    _backGroundImageScale9Enabled = enabled;
    if (!_backGroundImage) {
        return;
    }
    _backGroundImage->setScale9Enabled(enabled);
    if (enabled) {
        // The insets are passed on only in nine-slice mode, so those stored while it was off have
        // to be applied when it is turned on.
        _backGroundImage->setCapInsets(_backGroundImageCapInsets);
    }
    fitBackGroundImage();
}

void SimpleLayout::setBackGroundImageCapInsets(const eng::Rect& insets)
{
    _backGroundImageCapInsets = insets;
    if (_backGroundImage && _backGroundImageScale9Enabled) {
        _backGroundImage->setCapInsets(insets);
    }
}

void SimpleLayout::setBackGroundImageColor(eng::Color3B color)
{
    _backGroundImageColor = color;
    if (_backGroundImage) {
        _backGroundImage->getRenderer()->setColor(color);
    }
}

void SimpleLayout::setBackGroundImageOpacity(std::uint8_t opacity)
{
    _backGroundImageOpacity = opacity;
    if (_backGroundImage) {
        _backGroundImage->getRenderer()->setOpacity(opacity);
    }
}

void SimpleLayout::setClippingType(ClippingType type)
{
    if (type == _clippingType) {
        return;
    }
    // The switch goes through setClippingEnabled, which is virtual, so an override sees clipping
    // end under the old type and begin under the new one.
    bool enabled = _clippingEnabled;
    setClippingEnabled(false);
    _clippingType = type;
    setClippingEnabled(enabled);
}

eng::Rect SimpleLayout::getClippingRect() const
{
    // The parents are walked every time: a layout that moved to another parent, or whose clipping
    // parent is gone, must not be cut to a box it no longer lies in.
    eng::Rect box = getNodeToWorldTransform().applyToRect(eng::Rect({0, 0}, getContentSize()));
    for (eng::Node* node = getParent(); node; node = node->getParent()) {
        auto* layout = dynamic_cast<const SimpleLayout*>(node);
        if (!layout) {
            break;
        }
        if (layout->isClippingEnabled()) {
            // Only the nearest clipping layout is cut against here; its own call brings in the
            // ones further out. A box from x 0 to 100 inside a clip from 50 to 200 leaves 50 to
            // 100.
            return box.intersection(layout->getClippingRect());
        }
    }
    return box;
}

void SimpleLayout::onEnter()
{
    Widget::onEnter();
    _layoutDirty = true;
}

void SimpleLayout::onSizeChanged()
{
    Widget::onSizeChanged();
    _layoutDirty = true;
    // A nine-slice image and the colour layers take the layout's size, so they must follow each
    // change of it.
    fitBackGroundImage();
    if (_colorLayer) {
        _colorLayer->setContentSize(getContentSize());
    }
    if (_gradientLayer) {
        _gradientLayer->setContentSize(getContentSize());
    }
}

void SimpleLayout::visit(eng::Renderer& renderer)
{
    if (!isVisible()) {
        return;
    }
    // Sorting comes before either way of drawing, so the children are drawn in their current
    // order.
    doLayout();
    if (!_clippingEnabled) {
        Widget::visit(renderer);
        return;
    }
    if (_clippingType != ClippingType::SCISSOR) {
        return;
    }
    eng::drawClippedToBox(renderer, getClippingRect(), [&] { Widget::visit(renderer); });
}

Widget* SimpleLayout::createCloneInstance() const
{
    return create();
}

void SimpleLayout::copySpecialProperties(const Widget* model)
{
    auto* layout = dynamic_cast<const SimpleLayout*>(model);
    if (!layout) {
        return;
    }
    // Set before the image, so that a newly created image starts in the right mode.
    setBackGroundImageScale9Enabled(layout->_backGroundImageScale9Enabled);
    setBackGroundImage(layout->_backGroundImageFileName, layout->_backGroundImageTexType);
    setBackGroundImageCapInsets(layout->_backGroundImageCapInsets);
    // The type comes first and builds a layer from this layout's own colours. The setters after it
    // store the model's values and repaint that layer.
    setBackGroundColorType(layout->_colorType);
    setBackGroundColor(layout->_backGroundColor);
    setBackGroundColor(layout->_gradientStartColor, layout->_gradientEndColor);
    setBackGroundColorOpacity(layout->_backGroundColorOpacity);
    setBackGroundColorVector(layout->_gradientVector);
    setLayoutType(layout->_layoutType);
    setClippingEnabled(layout->_clippingEnabled);
    setClippingType(layout->_clippingType);
    setLoopFocus(layout->_loopFocus);
    setPassFocusToChild(layout->_passFocusToChild);
}

} // namespace kz2

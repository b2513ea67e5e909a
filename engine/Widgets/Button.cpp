/*
 * A push button made of three stacked renderers, for the normal, pressed and disabled looks, and a
 * title created on demand. Loading an image records its name and whether it was found; the
 * onPressStateChanged methods use those flags to pick the renderer to show, falling back to the
 * normal one. The size comes from the normal image, or from the title when there is none, and
 * layOutRenderers spreads it over the parts. Presses can also zoom renderers and title through
 * zoomTo.
 */
#include "Widgets/Button.h"

#include "Actions/IntervalActions.h"
#include "Base/Ref.h"
#include "Render/Scale9Sprite.h"
#include "Render/SpriteFrame.h"
#include "Render/Texture2D.h"
#include "Text/Label.h"

namespace eng::ui {
namespace {

// The three looks can share one z order because the state methods show one of them at a time; the
// title lies above them.
constexpr int NormalZ = -2;
constexpr int PressedZ = -2;
constexpr int DisabledZ = -2;
constexpr int TitleZ = -1;
constexpr float ZoomSeconds = 0.05f;
constexpr int ZoomActionTag = 0x5A00; // the press zoom on renderers and title

} // namespace

Button::Button() = default;
Button::~Button() = default;

Button* Button::create()
{
    return createAutoreleased<Button>();
}

Button* Button::create(
    std::string_view normal, std::string_view pressed, std::string_view disabled, TextureResType type)
{
    return createWith<Button>(
        [&](Button& button) { return button.initWithTextures(normal, pressed, disabled, type); });
}

bool Button::init()
{
    if (!Widget::init()) {
        return false;
    }
    // The renderers must exist before any image is loaded, since the load methods dereference
    // them.
    _normal = createWidgetRenderer();
    _pressed = createWidgetRenderer();
    _disabled = createWidgetRenderer();
    addProtectedChild(_normal.get(), NormalZ);
    addProtectedChild(_pressed.get(), PressedZ);
    addProtectedChild(_disabled.get(), DisabledZ);
    _pressed->setVisible(false);
    _disabled->setVisible(false);
    _ignoreSize = true;
    setTouchEnabled(true);
    return true;
}

bool Button::initWithTextures(
    std::string_view normal, std::string_view pressed, std::string_view disabled, TextureResType type)
{
    if (!init()) {
        return false;
    }
    loadTextures(normal, pressed, disabled, type);
    return true;
}

void Button::loadTextures(
    std::string_view normal, std::string_view pressed, std::string_view disabled, TextureResType type)
{
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(std::string_view name, TextureResType type)
{
    loadInto(*_normal, _normalFile, _normalLoaded, name, type);
    // The normal image feeds getVirtualRendererSize, so a new one can change the button's size;
    // the pressed and disabled images just get laid out in the present size.
    adaptToRendererSize();
}

void Button::loadTexturePressed(std::string_view name, TextureResType type)
{
    loadInto(*_pressed, _pressedFile, _pressedLoaded, name, type);
    layOutRenderers();
}

void Button::loadTextureDisabled(std::string_view name, TextureResType type)
{
    loadInto(*_disabled, _disabledFile, _disabledLoaded, name, type);
    layOutRenderers();
}

void Button::loadInto(
    Scale9Sprite& renderer, ResourceData& file, bool& loaded, std::string_view name, TextureResType type)
{
    // The name is kept even if no frame is found, so that a copy of the button asks for the same
    // image. The renderer then keeps its old frame, and the loaded flag stays false.
    file = {type, std::string(name)};
    SpriteFrame* frame = loadWidgetFrame(name, type);
    loaded = frame != nullptr;
    if (frame) {
        renderer.setSpriteFrame(frame, _capInsets);
    }
    // Show the look that the new image belongs to.
    if (isBright()) {
        if (isHighlighted()) {
            onPressStateChangedToPressed();
        } else {
            onPressStateChangedToNormal();
        }
    } else {
        onPressStateChangedToDisabled();
    }
}

void Button::setScale9Enabled(bool enabled)
{
    _scale9Enabled = enabled;
    auto type = enabled ? Scale9Sprite::RenderingType::Sliced : Scale9Sprite::RenderingType::Simple;
    for (Scale9Sprite* renderer : {_normal.get(), _pressed.get(), _disabled.get()}) {
        renderer->setRenderingType(type);
    }
    // A sliced button is as large as it is made; a plain one follows its image.
    _ignoreSize = !enabled;
    adaptToRendererSize();
}

void Button::setCapInsets(const Rect& insets)
{
    // Stored as well as applied, because loadInto passes the insets along with later frames.
    _capInsets = insets;
    for (Scale9Sprite* renderer : {_normal.get(), _pressed.get(), _disabled.get()}) {
        renderer->setCapInsets(insets);
    }
}

Size Button::getVirtualRendererSize() const
{
    if (_normalLoaded) {
        return _normal->getOriginalSize();
    }
    return _title ? _title->getContentSize() : Size {};
}

void Button::onSizeChanged()
{
    Widget::onSizeChanged();
    layOutRenderers();
}

void Button::layOutRenderers()
{
    Size size = getContentSize();
    Vec2 middle(size.width / 2, size.height / 2);
    for (Scale9Sprite* renderer : {_normal.get(), _pressed.get(), _disabled.get()}) {
        // The renderers are null until init has made them, and a size change may come before that.
        if (renderer) {
            renderer->setPreferredSize(size);
            renderer->setPosition(middle);
        }
    }
    if (_title) {
        _title->setPosition(middle);
    }
}

void Button::onPressStateChangedToNormal()
{
    _normal->setVisible(true);
    // Takes back the gray that the disabled look may have left on this renderer.
    _normal->setState(Scale9Sprite::State::Normal);
    _pressed->setVisible(false);
    _disabled->setVisible(false);
    zoomTo(1);
}

void Button::onPressStateChangedToPressed()
{
    _normal->setState(Scale9Sprite::State::Normal);
    _normal->setVisible(!_pressedLoaded);
    _pressed->setVisible(_pressedLoaded);
    _disabled->setVisible(false);
    if (_pressedActionEnabled) {
        // The zoom scale is an addition to 1: 0.1 asks for a factor of 1.1.
        zoomTo(1 + _zoomScale);
    }
}

void Button::onPressStateChangedToDisabled()
{
    _normal->setVisible(!_disabledLoaded);
    // Without a disabled image, the normal one is shown in gray instead.
    _normal->setState(_disabledLoaded ? Scale9Sprite::State::Normal : Scale9Sprite::State::Gray);
    _pressed->setVisible(false);
    _disabled->setVisible(_disabledLoaded);
    zoomTo(1);
}

void Button::zoomTo(float factor)
{
    // Nothing is enlarged, so no actions need to be started for the change of state.
    if (factor == 1 && !_zoomed) {
        return;
    }
    // The scale is taken from the normal renderer and not again while a zoom is in force. A
    // repeated pressed call, as loadInto makes on a highlighted button, therefore aims at 1.1
    // again and not at 1.1 * 1.1 = 1.21.
    if (!_zoomed) {
        _restingScaleX = _normal->getScaleX();
        _restingScaleY = _normal->getScaleY();
    }
    _zoomed = factor != 1;
    for (Node* renderer : {static_cast<Node*>(_normal.get()), static_cast<Node*>(_pressed.get()),
             static_cast<Node*>(_disabled.get())}) {
        // Two running zooms would both write the scale. Stopping by tag leaves other actions on
        // the node alone.
        renderer->stopAllActionsByTag(ZoomActionTag);
        Action* zoom = renderer->runAction(
            ScaleTo::create(ZoomSeconds, _restingScaleX * factor, _restingScaleY * factor));
        zoom->setTag(ZoomActionTag);
    }
    if (_title) {
        _title->stopAllActionsByTag(ZoomActionTag);
        // The title's resting scale is taken to be 1, so the factor is its target scale.
        _title->runAction(ScaleTo::create(ZoomSeconds, factor))->setTag(ZoomActionTag);
    }
}

void Button::ensureTitle()
{
    if (!_title) {
        _title = Label::create();
        _title->setAnchorPoint({0.5f, 0.5f});
        addProtectedChild(_title.get(), TitleZ);
        // Centres the new title, which no earlier layout has placed.
        layOutRenderers();
    }
}

void Button::setTitleText(std::string_view text)
{
    ensureTitle();
    _title->setString(text);
    // Without a normal image the title decides the size, so new text must be measured.
    if (!_normalLoaded) {
        adaptToRendererSize();
    }
}

std::string Button::getTitleText() const
{
    return _title ? _title->getString() : std::string();
}

void Button::setTitleColor(Color3B color)
{
    ensureTitle();
    _title->setTextColor({color.r, color.g, color.b, 255});
}

Color3B Button::getTitleColor() const
{
    // The getters answer with defaults rather than create a title.
    if (!_title) {
        return Color3B::White;
    }
    Color4B color = _title->getTextColor();
    return {color.r, color.g, color.b};
}

void Button::setTitleFontSize(float size)
{
    ensureTitle();
    _title->setFontSize(size);
}

float Button::getTitleFontSize() const
{
    return _title ? _title->getFontSize() : 0;
}

void Button::setTitleFontName(std::string_view font)
{
    ensureTitle();
    _title->setFontName(font);
}

std::string Button::getTitleFontName() const
{
    return _title ? _title->getFontName() : std::string();
}

Widget* Button::createCloneInstance() const
{
    return create();
}

void Button::copySpecialProperties(const Widget* model)
{
    auto* button = dynamic_cast<const Button*>(model);
    // A model of another type, or null, leaves this button unchanged.
    if (!button) {
        return;
    }
    // Set before the images, because loadInto hands the insets to the renderer with the frame.
    _capInsets = button->_capInsets;
    setScale9Enabled(button->_scale9Enabled);
    // Comes after setScale9Enabled, which overwrites this flag.
    _ignoreSize = button->_ignoreSize;
    loadTextureNormal(button->_normalFile.file, button->_normalFile.type);
    loadTexturePressed(button->_pressedFile.file, button->_pressedFile.type);
    loadTextureDisabled(button->_disabledFile.file, button->_disabledFile.type);
    if (button->_title) {
        setTitleFontName(button->getTitleFontName());
        setTitleFontSize(button->getTitleFontSize());
        setTitleColor(button->getTitleColor());
        // The text follows the font settings, so that a size taken from the title is measured with
        // the right font.
        setTitleText(button->getTitleText());
    }
    _pressedActionEnabled = button->_pressedActionEnabled;
    _zoomScale = button->_zoomScale;
    // Last, because the image and title calls above may adapt the size to their content.
    setContentSize(button->getCustomSize());
}

} // namespace eng::ui

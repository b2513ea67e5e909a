/*
 * Wraps a label in a widget, passing text, font, alignment and effects straight to the label,
 * which is the one place they are stored. Changes that can alter the label's measure end in
 * labelChanged, which fits the widget to it, and onSizeChanged then keeps the label centred. The
 * label must exist before the other methods run, so init creates it first. Setting a text area
 * switches from following the text to a fixed box.
 */
#include "Widgets/Text.h"

#include "Base/Ref.h"
#include "Text/Label.h"
#include "Widgets/TextEditing.h"

namespace eng::ui {
namespace {

constexpr int LabelZ = -1;

} // namespace

Text::Text() = default;
Text::~Text() = default;

Text* Text::create()
{
    return createAutoreleased<Text>();
}

Text* Text::create(std::string_view text, std::string_view font, float fontSize)
{
    return createWith<Text>([&](Text& widget) { return widget.initWithText(text, font, fontSize); });
}

bool Text::init()
{
    if (!Widget::init()) {
        return false;
    }
    // Called here and not from the constructor, where a virtual call would not reach a subclass's
    // override.
    initRenderer();
    _ignoreSize = true;
    labelChanged();
    return true;
}

bool Text::initWithText(std::string_view text, std::string_view font, float fontSize)
{
    if (!init()) {
        return false;
    }
    // Goes to the label directly, so the widget is fitted once after all three values and not
    // after each.
    _labelRenderer->setFontName(font);
    _labelRenderer->setFontSize(fontSize);
    _labelRenderer->setString(text);
    labelChanged();
    return true;
}

// The other methods use `_labelRenderer` without a null check, so an override must leave a label
// in it.
void Text::initRenderer()
{
    _labelRenderer = Label::create();
    addProtectedChild(_labelRenderer.get(), LabelZ, InvalidTag);
}

void Text::labelChanged()
{
    adaptToRendererSize();
}

Size Text::getVirtualRendererSize() const
{
    return _labelRenderer->getContentSize();
}

void Text::onSizeChanged()
{
    Widget::onSizeChanged();
    Size size = getContentSize();
    // The middle anchor puts the label's centre on the widget's centre, and lets the press scale
    // grow it evenly on all sides.
    _labelRenderer->setAnchorPoint({0.5f, 0.5f});
    _labelRenderer->setPosition(size.width / 2, size.height / 2);
}

void Text::setString(std::string_view text)
{
    _labelRenderer->setString(text);
    labelChanged();
}

const std::string& Text::getString() const
{
    return _labelRenderer->getString();
}

std::size_t Text::getStringLength() const
{
    // Counts UTF-8 characters, not bytes: a two-byte "é" adds one.
    return editing::countCharacters(getString());
}

void Text::setFontName(std::string_view font)
{
    _labelRenderer->setFontName(font);
    labelChanged();
}

const std::string& Text::getFontName() const
{
    return _labelRenderer->getFontName();
}

void Text::setFontSize(float size)
{
    _labelRenderer->setFontSize(size);
    labelChanged();
}

float Text::getFontSize() const
{
    return _labelRenderer->getFontSize();
}

void Text::setTextColor(Color4B color)
{
    // Colour does not change the label's measure, so no refit follows.
    _labelRenderer->setTextColor(color);
}

Color4B Text::getTextColor() const
{
    return _labelRenderer->getTextColor();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment)
{
    _labelRenderer->setHorizontalAlignment(alignment);
    labelChanged();
}

TextHAlignment Text::getTextHorizontalAlignment() const
{
    return _labelRenderer->getHorizontalAlignment();
}

void Text::setTextVerticalAlignment(TextVAlignment alignment)
{
    _labelRenderer->setVerticalAlignment(alignment);
    labelChanged();
}

TextVAlignment Text::getTextVerticalAlignment() const
{
    return _labelRenderer->getVerticalAlignment();
}

void Text::setTextAreaSize(Size size)
{
    _labelRenderer->setDimensions(size.width, size.height);
    // One positive side is enough for a text area: (200, 0) fixes the width, and the widget takes
    // whatever size the label then reports. Only when neither side is positive does the text size
    // the widget again.
    if (size.width > 0 || size.height > 0) {
        _ignoreSize = false;
        setContentSize(_labelRenderer->getContentSize());
    } else {
        _ignoreSize = true;
        labelChanged();
    }
}

void Text::enableOutline(Color4B color, float size)
{
    _labelRenderer->enableOutline(color, size);
    labelChanged();
}

void Text::enableShadow(Color4B color, Size offset, int blur)
{
    _labelRenderer->enableShadow(color, offset, blur);
    labelChanged();
}

void Text::disableEffect()
{
    _labelRenderer->disableEffect();
    labelChanged();
}

void Text::onPressStateChangedToNormal()
{
    if (_touchScaleChangeEnabled) {
        _labelRenderer->setScale(1);
    }
}

void Text::onPressStateChangedToPressed()
{
    if (_touchScaleChangeEnabled) {
        // With the default offset of 0.5 the label is drawn at 1.5 times its size. The scale is
        // set on the label alone, not on the widget.
        _labelRenderer->setScale(1 + _onSelectedScaleOffset);
    }
}

Widget* Text::createCloneInstance() const
{
    // Yields an empty Text with its own label; copySpecialProperties carries the text and style
    // over.
    return create();
}

void Text::copySpecialProperties(const Widget* model)
{
    // A null model or one of another type gives null here, and this widget stays as it was.
    auto* text = dynamic_cast<const Text*>(model);
    if (!text) {
        return;
    }
    Label& from = *text->_labelRenderer;
    _labelRenderer->setFontName(from.getFontName());
    _labelRenderer->setFontSize(from.getFontSize());
    _labelRenderer->setTextColor(from.getTextColor());
    _labelRenderer->setAlignment(from.getHorizontalAlignment(), from.getVerticalAlignment());
    _labelRenderer->setDimensions(from.getDimensions().width, from.getDimensions().height);
    // The effects are copied only when the model has them, since the enabling call itself would
    // switch one on.
    if (from.isOutlined()) {
        _labelRenderer->enableOutline(from.getOutlineColor(), from.getOutlineSize());
    }
    if (from.isShadowEnabled()) {
        _labelRenderer->enableShadow(
            from.getShadowColor(), from.getShadowOffset(), from.getShadowBlurRadius());
    }
    _labelRenderer->setString(from.getString());
    _touchScaleChangeEnabled = text->_touchScaleChangeEnabled;
    _onSelectedScaleOffset = text->_onSelectedScaleOffset;
    // Copied before labelChanged, so that the single refit at the end runs under the model's
    // sizing mode.
    _ignoreSize = text->_ignoreSize;
    labelChanged();
}

} // namespace eng::ui

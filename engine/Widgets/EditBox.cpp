/*
 * Keeps one line of text and mirrors it, with its placeholder, font and background, into child
 * nodes through a single refresh. Typed input is cleaned, cut to the length limit and passed to
 * changeText, which tells the delegate. A tap opens the keyboard; the return key, closing and
 * losing the keyboard all meet in endEditing, where the _editing flag lets each session end once.
 */
#include "Widgets/EditBox.h"

#include "Base/Ref.h"
#include "Render/Scale9Sprite.h"
#include "Text/Label.h"
#include "Widgets/ScissorClip.h"
#include "Widgets/TextEditing.h"
#include "Widgets/WidgetImage.h"

namespace eng::ui {
namespace {

constexpr float TextPadding = 4.0f; // points between the text and the box's sides
constexpr int BackgroundZ = -2;
constexpr int TextZ = -1;

} // namespace

EditBox::EditBox() = default;

EditBox* EditBox::create(Size size, std::string_view background, TextureResType type)
{
    return createWith<EditBox>(
        [&](EditBox& box) { return box.initWithSizeAndBackground(size, background, type); });
}

bool EditBox::initWithSizeAndBackground(Size size, std::string_view background, TextureResType type)
{
    if (!Widget::init()) {
        return false;
    }
    // Without a frame the box has no background child, which refreshDisplay allows for.
    if (SpriteFrame* frame = loadWidgetFrame(background, type)) {
        _background = Scale9Sprite::createWithSpriteFrame(frame);
        addProtectedChild(_background.get(), BackgroundZ);
    }
    _label = Label::create();
    addProtectedChild(_label.get(), TextZ);
    setContentSize(size);
    setTouchEnabled(true);
    refreshDisplay();
    return true;
}

EditBox::~EditBox()
{
    // The keyboard must not type into a box that is gone.
    TextInput::detach(this);
}

void EditBox::setText(std::string_view text)
{
    std::string clean = editing::cleanTypedText(text);
    if (_maxLength > 0) {
        clean = std::string(editing::firstCharacters(clean, static_cast<std::size_t>(_maxLength)));
    }
    _text = std::move(clean);
    refreshDisplay();
}

void EditBox::setPlaceHolder(std::string_view text)
{
    _placeHolder = editing::cleanTypedText(text);
    refreshDisplay();
}

void EditBox::setFontName(std::string_view font)
{
    _fontName = font;
    refreshDisplay();
}

void EditBox::setFontSize(float size)
{
    _fontSize = size;
    refreshDisplay();
}

void EditBox::setFontColor(Color4B color)
{
    _fontColor = color;
    refreshDisplay();
}

void EditBox::setTextHorizontalAlignment(HorizontalAlignment alignment)
{
    _alignment = alignment;
    refreshDisplay();
}

void EditBox::setMaxLength(int characters)
{
    _maxLength = characters;
    // Only a text that is now too long is cut, and silently, since setText does the cutting.
    if (_maxLength > 0 && editing::countCharacters(_text) > static_cast<std::size_t>(_maxLength)) {
        setText(_text);
    }
}

void EditBox::openKeyboard()
{
    if (_editing) {
        return;
    }
    // A delegate callback may release the last other reference to the box, so it is held until the
    // method returns.
    RefPtr<EditBox> keep(this);
    TextInput::attach(this);
    // Set before the callback, so the delegate already sees isEditing() as true and may close the
    // keyboard from there.
    _editing = true;
    if (_delegate) {
        _delegate->editBoxEditingDidBegin(this);
    }
}

void EditBox::closeKeyboard()
{
    if (_editing) {
        TextInput::detach(this);
        endEditing(EditBoxDelegate::EndAction::Unknown);
    }
}

void EditBox::onExit()
{
    closeKeyboard();
    Widget::onExit();
}

void EditBox::releaseUpEvent()
{
    RefPtr<EditBox> keep(this);
    Widget::releaseUpEvent();
    openKeyboard();
}

void EditBox::insertText(std::string_view utf8)
{
    std::string typed = editing::cleanTypedText(utf8);
    if (_maxLength > 0) {
        // The characters still allowed: with a limit of 5 and 4 present, room is 1 and typing "ab"
        // adds "a". The min keeps the unsigned subtraction from wrapping if the text is ever
        // longer than the limit.
        std::size_t room = static_cast<std::size_t>(_maxLength)
            - std::min(editing::countCharacters(_text), static_cast<std::size_t>(_maxLength));
        typed = std::string(editing::firstCharacters(typed, room));
    }
    if (!typed.empty()) {
        changeText(_text + typed);
    }
}

void EditBox::deleteBackward()
{
    if (!_text.empty()) {
        changeText(std::string(editing::withoutLastCharacter(_text)));
    }
}

void EditBox::submitText()
{
    RefPtr<EditBox> keep(this);
    // Ended before detaching, so the delegate is told Return; a textInputDetached that follows
    // finds editing over and cannot report Unknown.
    endEditing(EditBoxDelegate::EndAction::Return);
    TextInput::detach(this);
}

void EditBox::textInputDetached()
{
    endEditing(EditBoxDelegate::EndAction::Unknown);
}

void EditBox::changeText(std::string text)
{
    RefPtr<EditBox> keep(this);
    _text = std::move(text);
    refreshDisplay();
    if (_delegate) {
        _delegate->editBoxTextChanged(this, _text);
    }
}

void EditBox::endEditing(EditBoxDelegate::EndAction action)
{
    if (!_editing) {
        return;
    }
    RefPtr<EditBox> keep(this);
    // Cleared before the callbacks, so a closeKeyboard inside one does nothing and an openKeyboard
    // can start a new session.
    _editing = false;
    refreshDisplay();
    if (_delegate) {
        _delegate->editBoxEditingDidEndWithAction(this, action);
    }
    // Checked again because the callback above may have changed or cleared the delegate.
    if (_delegate) {
        _delegate->editBoxReturn(this);
    }
}

void EditBox::onSizeChanged()
{
    refreshDisplay();
}

void EditBox::refreshDisplay()
{
    // The label is null until initWithSizeAndBackground creates it, and a setter or size change
    // may come earlier.
    if (!_label) {
        return;
    }
    Size size = getContentSize();
    if (_background) {
        _background->setPreferredSize(size);
        _background->setPosition(size.width / 2, size.height / 2);
    }
    bool placeholder = _text.empty();
    _label->setFontName(_fontName);
    _label->setFontSize(_fontSize);
    _label->setString(placeholder ? _placeHolder : _text);
    _label->setTextColor(placeholder ? _placeholderColor : _fontColor);
    float y = size.height / 2;
    // The anchor moves with the position, so longer text grows away from the aligned side. In a
    // box 200 wide, left-aligned text starts at 4, centred text has its middle at 100 and
    // right-aligned text ends at 196.
    switch (_alignment) {
    case HorizontalAlignment::Left:
        _label->setAnchorPoint({0, 0.5f});
        _label->setPosition(TextPadding, y);
        break;
    case HorizontalAlignment::Center:
        _label->setAnchorPoint({0.5f, 0.5f});
        _label->setPosition(size.width / 2, y);
        break;
    case HorizontalAlignment::Right:
        _label->setAnchorPoint({1, 0.5f});
        _label->setPosition(size.width - TextPadding, y);
        break;
    }
}

void EditBox::visit(Renderer& renderer)
{
    if (!isVisible()) {
        return;
    }
    Rect box = getNodeToWorldTransform().applyToRect(Rect({0, 0}, getContentSize()));
    drawClippedToBox(renderer, box, [&] { Widget::visit(renderer); });
}

} // namespace eng::ui

#include "Widgets/EditBox.h"

#include "Widgets/Creation.h"
#include "Widgets/TextEditing.h"

namespace eng::ui {

EditBox* EditBox::create(Size size, std::string_view background, TextureResType type)
{
    return detail::createWith<EditBox>(
        [&](EditBox& box) { return box.initWithSizeAndBackground(size, background, type); });
}

bool EditBox::initWithSizeAndBackground(Size size, std::string_view /*background*/, TextureResType /*type*/)
{
    if (!Widget::init()) {
        return false;
    }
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

void EditBox::setPlaceholderFontColor(Color4B color)
{
    _placeholderColor = color;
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
    if (_maxLength > 0 && editing::countCharacters(_text) > static_cast<std::size_t>(_maxLength)) {
        setText(_text);
    }
}

// ----------------------------------------------------------------------------- editing

void EditBox::openKeyboard()
{
    if (_editing) {
        return;
    }
    RefPtr<EditBox> keep(this);
    TextInput::attach(this);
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
    TextInput::detach(this);
    endEditing(EditBoxDelegate::EndAction::Return);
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
    _editing = false;
    refreshDisplay();
    if (_delegate) {
        _delegate->editBoxEditingDidEndWithAction(this, action);
    }
    if (_delegate) {
        _delegate->editBoxReturn(this);
    }
}

void EditBox::onSizeChanged()
{
    refreshDisplay();
}

void EditBox::refreshDisplay() { }

} // namespace eng::ui

#pragma once

#include "Widgets/TextInput.h"
#include "Widgets/Widget.h"

#include <string>
#include <string_view>

namespace eng {
class Label;
class Scale9Sprite;
} // namespace eng

namespace eng::ui {

class EditBox;

class EditBoxDelegate {
public:
    enum class EndAction { Unknown, Return };

    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* /*box*/) { }
    virtual void editBoxTextChanged(EditBox* /*box*/, const std::string& /*text*/) { }
    // Every end of editing: the return key, another box taking the keyboard, or closing it.
    virtual void editBoxEditingDidEndWithAction(EditBox* /*box*/, EndAction /*action*/) { }
    // After each end of editing, so that the owner always hears of the final text.
    virtual void editBoxReturn(EditBox* /*box*/) { }
};

// A one-line text field that takes UTF-8 text from the platform's text input while it edits.
// A tap on it opens the keyboard.
class EditBox : public Widget, public TextInputClient {
public:
    enum class InputMode { Any = 0, SingleLine = 6 };
    enum class ReturnType { Default = 0, Done = 1 };
    enum class HorizontalAlignment { Left, Center, Right };

    // `background` is an image file (Local) or a sprite-frame name (Plist), drawn nine-sliced.
    static EditBox* create(
        Size size, std::string_view background, TextureResType type = TextureResType::Local);
    bool initWithSizeAndBackground(Size size, std::string_view background, TextureResType type);

    // Cleaned of control characters and cut to the maximum length; tells no delegate.
    void setText(std::string_view text);
    const std::string& getText() const { return _text; }
    void setPlaceHolder(std::string_view text);

    void setFontName(std::string_view font);
    void setFontSize(float size);
    void setFontColor(Color4B color);
    void setTextHorizontalAlignment(HorizontalAlignment alignment);

    // In characters; 0 or less is no limit.
    void setMaxLength(int characters);
    void setInputMode(InputMode mode) { _inputMode = mode; }
    void setReturnType(ReturnType type) { _returnType = type; }

    void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return _delegate; }

    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const { return _editing; }

    void onExit() override;
    // Text longer than the box is cut at its edges.
    void visit(Renderer& renderer) override;

    // Text input, while this box has the keyboard.
    void insertText(std::string_view utf8) override;
    void deleteBackward() override;
    void submitText() override;
    void textInputDetached() override;

    EditBox();

protected:
    ~EditBox() override;

    std::string description() const override { return "EditBox"; }
    void releaseUpEvent() override;
    void onSizeChanged() override;

private:
    void changeText(std::string text);
    void endEditing(EditBoxDelegate::EndAction action);
    void refreshDisplay();

    std::string _text;
    std::string _placeHolder;
    std::string _fontName;
    float _fontSize = 20;
    Color4B _fontColor {255, 255, 255, 255};
    Color4B _placeholderColor {170, 170, 170, 255};
    HorizontalAlignment _alignment = HorizontalAlignment::Left;
    int _maxLength = 0;
    InputMode _inputMode = InputMode::Any;
    ReturnType _returnType = ReturnType::Default;
    EditBoxDelegate* _delegate = nullptr;
    bool _editing = false;
    RefPtr<Scale9Sprite> _background;
    RefPtr<Label> _label;
};

} // namespace eng::ui

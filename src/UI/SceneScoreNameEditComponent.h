#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Render/Sprite.h"
#include "Widgets/EditBox.h"
#include "Widgets/Text.h"
#include "Widgets/Widget.h"

#include <functional>
#include <memory>
#include <string>

namespace kz2 {

// Hears the platform's edit box: every change of the typed text and the keyboard's return.
class EditBoxDelegateIm : public eng::ui::EditBoxDelegate {
public:
    using TextCallback = std::function<void(const std::string&)>;

    EditBoxDelegateIm(TextCallback changed, TextCallback returned);
    void setTextObject(eng::ui::Text* text) { _textObject = text; }
    void setEditObject(eng::Sprite* editLine) { _editObject = editLine; }
    const std::string& getText() const { return _text; }

    void editBoxTextChanged(eng::ui::EditBox* box, const std::string& text) override;
    void editBoxReturn(eng::ui::EditBox* box) override;

private:
    TextCallback _changed;
    TextCallback _returned;
    eng::RefPtr<eng::ui::Text> _textObject;
    eng::RefPtr<eng::Sprite> _editObject;
    std::string _text; // typed so far
};

// Lets the player retype the name on a score label: a tap on the name opens the keyboard, the label
// follows the typing, and on return the score service filters and keeps the name. Taps do nothing
// once play has started.
class SceneScoreNameEditComponent
    : public ComponentType<SceneScoreNameEditComponent, "SceneScoreNameEditComponent"> {
public:
    void awake() override;
    void handleMessage(Message& message) override;
    void destruct() override;
    void colorifyUIComponentsForTheme(const std::string& theme);

    // Where the edit line stands beside the name, in the name's parent.
    eng::Vec2 editPoint;

    eng::ui::Text* getNameLabel() const { return _nameLabel.get(); }
    eng::ui::EditBox* getEditBox() const { return _editBox.get(); }
    eng::ui::Widget* getTouchArea() const { return _touchArea.get(); }
    eng::Sprite* getEditLine() const { return _editLine.get(); }
    // What a finished tap on the name does.
    void beginEditing();

private:
    void buildTouchArea(eng::Node* parent);
    void buildEditLine(eng::Node* parent);
    void buildEditBox(eng::Node* parent);
    void touched(eng::Ref* sender, eng::ui::TouchEventType type);
    void textChanged(const std::string& text);
    void textReturned(const std::string& text);

    eng::RefPtr<eng::ui::Text> _nameLabel;
    eng::RefPtr<eng::ui::EditBox> _editBox;
    eng::RefPtr<eng::ui::Widget> _touchArea;
    eng::RefPtr<eng::Sprite> _editLine;
    std::unique_ptr<EditBoxDelegateIm> _delegate; // on the heap: the box keeps its address
};

} // namespace kz2

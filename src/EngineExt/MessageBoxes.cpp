/*
 * Builds message boxes from scene files, fills in their texts, connects their buttons and
 * broadcasts the user's answer. The public functions choose a scene, a set of buttons and either
 * an info text or a text field, then hand over to showBox. Parts are found by node name, so the
 * names below must match those in the scenes; a part that is not found is skipped. A press leads
 * to answer, which reads the field, sends the result and removes the box.
 */
#include "EngineExt/MessageBoxes.h"

#include "Core/NotificationCenter.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Text/Label.h"
#include "Widgets/EditBox.h"
#include "Widgets/LayoutPass.h"
#include "Widgets/Text.h"

#include <array>
#include <string_view>

namespace kz2 {
namespace {

constexpr std::string_view TitleName = "MessageBoxTitleText";
constexpr std::string_view InfoName = "MessageBoxInfoText";
constexpr std::string_view FieldName = "MessageBoxTextField";

struct ButtonName {
    std::string_view name;
    MessageBoxButton button;
};
constexpr ButtonName YesButton {"MessageBoxYesButton", MessageBoxButton::Yes};
constexpr ButtonName NoButton {"MessageBoxNoButton", MessageBoxButton::No};
constexpr ButtonName CancelButton {"MessageBoxCancelButton", MessageBoxButton::Cancel};

// Searches depth first, testing a node before its children, so the first match in tree order wins.
// A null root gives null.
eng::Node* findNamed(eng::Node* node, std::string_view name)
{
    if (!node) {
        return nullptr;
    }
    if (node->getName() == name) {
        return node;
    }
    for (eng::Node* child : node->getChildren()) {
        if (eng::Node* found = findNamed(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Scenes write their texts as labels or as text widgets, and the field as an edit box or a text.
void setTextOf(eng::Node* node, std::string_view text)
{
    // A dynamic_cast of null yields null, so a node that was not found falls through every branch
    // and nothing happens.
    if (auto* label = dynamic_cast<eng::Label*>(node)) {
        label->setString(text);
    } else if (auto* widget = dynamic_cast<eng::ui::Text*>(node)) {
        widget->setString(text);
    } else if (auto* box = dynamic_cast<eng::ui::EditBox*>(node)) {
        box->setText(text);
    }
}

std::string textOf(eng::Node* node)
{
    if (auto* box = dynamic_cast<eng::ui::EditBox*>(node)) {
        return box->getText();
    }
    if (auto* widget = dynamic_cast<eng::ui::Text*>(node)) {
        return widget->getString();
    }
    if (auto* label = dynamic_cast<eng::Label*>(node)) {
        return label->getString();
    }
    // Reached for null as well, which is how a box without a field reports an empty text.
    return {};
}

void centreField(eng::Node* field)
{
    if (auto* box = dynamic_cast<eng::ui::EditBox*>(field)) {
        box->setTextHorizontalAlignment(eng::ui::EditBox::HorizontalAlignment::Center);
    } else if (auto* widget = dynamic_cast<eng::ui::Text*>(field)) {
        widget->setTextHorizontalAlignment(eng::TextHAlignment::Center);
    }
}

void answer(eng::Node* box, int tag, MessageBoxButton button)
{
    // The broadcast or the removal may release the box, which holds the button that called.
    eng::RefPtr<eng::Node> keep(box);
    // The text is copied out before the broadcast, so nothing a receiver does to the box can
    // change the answer.
    MsgMessageBoxResult result(tag, button, textOf(findNamed(box, FieldName)));
    // Receivers run while the box is still on its parent, so one that opens another box there has
    // both in place until the next line.
    sendMessage(result);
    box->removeFromParent();
}

// N follows from the array, so each caller passes just the buttons its scene has. A null info
// selects the text field in place of the info text.
template<std::size_t N>
void showBox(const std::string& scene, eng::Node* parent, int tag, const std::string& title,
    const std::string* info, const std::array<ButtonName, N>& buttons, const char* initialText)
{
    // Without a parent no box appears and no result is ever sent for this tag.
    if (!parent) {
        return;
    }
    eng::Node* box = SceneFileCache::getInstance().createNode(scene);
    // The size comes before the layout pass, so that the children are arranged for the screen and
    // not for the size stored in the scene.
    box->setContentSize(eng::Director::getInstance()->getVisibleSize());
    box->setTag(tag);
    eng::ui::layOutTree(box);
    setTextOf(findNamed(box, TitleName), title);
    // The pointer decides, not the content: an empty info string still counts as info and blanks
    // that text.
    if (info) {
        setTextOf(findNamed(box, InfoName), *info);
    } else if (eng::Node* field = findNamed(box, FieldName)) {
        centreField(field);
        // Null keeps the text written in the scene, while an empty string clears it.
        if (initialText) {
            setTextOf(field, initialText);
        }
    }
    for (const ButtonName& entry : buttons) {
        if (auto* button = dynamic_cast<eng::ui::Widget*>(findNamed(box, entry.name))) {
            // A copy for the listener to capture, because the array that entry refers to is gone
            // by the time of a click.
            MessageBoxButton pressed = entry.button;
            // The box is captured as a plain pointer. The listener belongs to a button inside the
            // box, so a counted reference would form a cycle that keeps the box alive.
            button->addClickEventListener([box, tag, pressed](eng::Ref*) { answer(box, tag, pressed); });
        }
    }
    parent->addChild(box);
}

} // namespace

void showMessageBox_OK(const std::string& title, const std::string& info, eng::Node* parent, int tag)
{
    showBox("messagebox-ok", parent, tag, title, &info, std::array {YesButton}, nullptr);
}

void showMessageBox_OK_NO(const std::string& title, const std::string& info, eng::Node* parent, int tag)
{
    showBox("messagebox-yesno", parent, tag, title, &info, std::array {YesButton, NoButton}, nullptr);
}

void showMessageBox_OK_NO_CANCEL(
    const std::string& title, const std::string& info, eng::Node* parent, int tag)
{
    showBox("messagebox-yesnocancel", parent, tag, title, &info,
        std::array {YesButton, NoButton, CancelButton}, nullptr);
}

void showMessageBox_TEXTFIELD(const std::string& title, eng::Node* parent, int tag, const char* initialText)
{
    // Cancel sends the field's text too, so a receiver has to check the button before using it.
    showBox("messagebox-textfield", parent, tag, title, nullptr, std::array {YesButton, CancelButton},
        initialText);
}

} // namespace kz2

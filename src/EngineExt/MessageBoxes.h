#pragma once

#include "Core/Message.h"

#include <cstdint>
#include <string>

namespace eng {
class Node;
} // namespace eng

namespace kz2 {

// The button pressed in a message box.
enum class MessageBoxButton : std::int32_t { Yes = 0, No = 1, Cancel = 2 };

// `Msg_Message_Box_Result`: which box (its tag), which button, and the text of its field (empty
// when the box has none).
struct MsgMessageBoxResult : Payload<MsgMessageBoxResult, "MsgMessageBoxResult"> {
    std::int32_t tag = 0;
    std::int32_t button = 0;
    std::string text;

    MsgMessageBoxResult(std::int32_t boxTag, MessageBoxButton pressed, std::string fieldText)
        : Payload(Msg_Message_Box_Result)
        , tag(boxTag)
        , button(static_cast<std::int32_t>(pressed))
        , text(std::move(fieldText))
    {
    }
};

// Modal boxes made from editor scenes, put on `parent` at the size of the screen. A press on one of
// their buttons broadcasts `Msg_Message_Box_Result` and takes the box away.
void showMessageBox_OK(const std::string& title, const std::string& info, eng::Node* parent, int tag);
void showMessageBox_OK_NO(const std::string& title, const std::string& info, eng::Node* parent, int tag);
void showMessageBox_OK_NO_CANCEL(
    const std::string& title, const std::string& info, eng::Node* parent, int tag);
// With a text field, a yes and a cancel button; `initialText` may be null.
void showMessageBox_TEXTFIELD(const std::string& title, eng::Node* parent, int tag, const char* initialText);

} // namespace kz2

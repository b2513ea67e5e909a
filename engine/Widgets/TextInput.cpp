/*
 * Keeps one current client and one platform input method, and forwards the host's text events to
 * that client. The platform side starts when a client attaches while none was active and stops
 * when the active one detaches; a handover between clients leaves it running.
 */
#include "Widgets/TextInput.h"

namespace eng {
namespace {

InputMethod* inputMethod = nullptr;
TextInputClient* activeClient = nullptr;

} // namespace

void TextInput::setInputMethod(InputMethod* method)
{
    if (inputMethod && activeClient) {
        inputMethod->stopTextInput();
    }
    inputMethod = method;
    if (inputMethod && activeClient) {
        inputMethod->startTextInput();
    }
}

void TextInput::attach(TextInputClient* client)
{
    if (!client || client == activeClient) {
        return;
    }
    TextInputClient* previous = activeClient;
    // Switched before the old client is told: a `detach` it makes from `textInputDetached` no
    // longer matches and cannot stop the keyboard.
    activeClient = client;
    if (previous) {
        previous->textInputDetached();
    } else if (inputMethod) {
        inputMethod->startTextInput();
    }
}

void TextInput::detach(TextInputClient* client)
{
    if (!client || client != activeClient) {
        return;
    }
    activeClient = nullptr;
    if (inputMethod) {
        inputMethod->stopTextInput();
    }
}

TextInputClient* TextInput::getClient()
{
    return activeClient;
}

void TextInput::commitText(std::string_view utf8)
{
    if (activeClient && !utf8.empty()) {
        activeClient->insertText(utf8);
    }
}

void TextInput::deleteBackward()
{
    if (activeClient) {
        activeClient->deleteBackward();
    }
}

void TextInput::pressReturn()
{
    if (activeClient) {
        activeClient->submitText();
    }
}

} // namespace eng

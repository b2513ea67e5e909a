#pragma once

#include <string_view>

namespace eng {

// The platform's text entry: an on-screen keyboard on a phone, the window's text input on a desktop.
// The host implements it and installs it with `TextInput::setInputMethod`.
class InputMethod {
public:
    virtual ~InputMethod() = default;
    virtual void startTextInput() = 0;
    virtual void stopTextInput() = 0;
};

// Something that takes typed text: an edit box while it edits.
class TextInputClient {
public:
    virtual void insertText(std::string_view utf8) = 0;
    virtual void deleteBackward() = 0;
    virtual void submitText() = 0;
    // The keyboard went to another client or was closed from outside.
    virtual void textInputDetached() = 0;

protected:
    ~TextInputClient() = default;
};

// Routes the host's text events, on the main thread, to the one client that has the keyboard.
class TextInput {
public:
    // Null leaves text input without a platform side: clients still attach and take text.
    static void setInputMethod(InputMethod* method);

    // Gives the keyboard to `client`, taking it from any other, and starts text input.
    static void attach(TextInputClient* client);
    // Stops text input if `client` has the keyboard. The client is not told: whoever closes the
    // keyboard for it from outside calls its `textInputDetached`.
    static void detach(TextInputClient* client);
    static TextInputClient* getClient();
    // While true the host sends keys for editing here rather than to the game.
    static bool isActive() { return getClient() != nullptr; }

    // The host's events. Without a client they are dropped.
    static void commitText(std::string_view utf8);
    static void deleteBackward();
    static void pressReturn();
};

} // namespace eng

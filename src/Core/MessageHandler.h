#pragma once

namespace kz2 {

struct Message;

// Every receiver of messages: components, scenes, systems, managers. Handlers ignore ids they do not
// know, so the default does nothing.
class MessageHandler {
public:
    virtual ~MessageHandler() = default;
    virtual void handleMessage(Message& /*message*/) { }

protected:
    MessageHandler() = default;
    MessageHandler(const MessageHandler&) = default;
    MessageHandler(MessageHandler&&) = default;
    MessageHandler& operator=(const MessageHandler&) = default;
    MessageHandler& operator=(MessageHandler&&) = default;
};

} // namespace kz2

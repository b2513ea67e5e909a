#pragma once

#include "Core/NotificationCenter.h"

namespace kz2 {

// A long-lived handler's place in the global centre. `join` registers it with the centre installed
// now unless that centre holds it already; leaving happens on destruction, and only while the centre
// joined is still the global one, since an earlier centre may be gone already.
class CenterMembership {
public:
    // A handler that hears nothing in some modes joins later, or never.
    enum class Join { Now, Later };

    explicit CenterMembership(MessageHandler* handler, Join when = Join::Now)
        : _handler(handler)
    {
        if (when == Join::Now) {
            join();
        }
    }
    ~CenterMembership()
    {
        if (_center != nullptr && _center == getGlobalNotificationCenter()) {
            _center->unregisterHandler(_handler);
        }
    }
    CenterMembership(const CenterMembership&) = delete;
    CenterMembership& operator=(const CenterMembership&) = delete;

    void join()
    {
        // A centre at the address of an earlier one is another centre: ask it rather than compare.
        NotificationCenter* center = getGlobalNotificationCenter();
        if (center != nullptr && !center->isRegistered(_handler)) {
            center->registerHandler(_handler);
            _center = center;
        }
    }

    // Whether the handler has joined a centre at all.
    bool joined() const { return _center != nullptr; }

private:
    MessageHandler* _handler;
    NotificationCenter* _center = nullptr;
};

} // namespace kz2

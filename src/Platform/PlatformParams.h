#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kz2 {

// A value as the platform side holds it under a parameter name. A list of texts goes over as an
// array of strings, and an empty list as null.
using PlatformValue = std::variant<std::int32_t, bool, float, std::string, std::vector<std::string>>;

// The named parameters of one platform call, sorted by name. A name that is absent or holds another
// type reads as 0, false, 0.0 or the empty text.
class PlatformParams {
public:
    using Entries = std::map<std::string, PlatformValue, std::less<>>;

    void set(std::string name, PlatformValue value)
    {
        _entries.insert_or_assign(std::move(name), std::move(value));
    }
    const PlatformValue* find(std::string_view name) const;

    std::int32_t getInt(std::string_view name) const;
    bool getBool(std::string_view name) const;
    float getFloat(std::string_view name) const;
    std::string getString(std::string_view name) const;

    const Entries& entries() const { return _entries; }
    bool empty() const { return _entries.empty(); }
    void clear() { _entries.clear(); }

    bool operator==(const PlatformParams&) const = default;

private:
    Entries _entries;
};

// One call between the game and the platform: the event id and its parameters, which hold the
// platform's replies once the call has returned.
struct PlatformCall {
    std::int32_t eventId = 0;
    PlatformParams params;
};

// The platform side of the bridge: the phone's Java part, or the desktop host standing in for it.
// `exchange` returns once the peer has answered, with `call.params` holding its replies.
class PlatformPeer {
public:
    virtual ~PlatformPeer() = default;
    virtual void exchange(PlatformCall& call) = 0;

protected:
    PlatformPeer() = default;
    PlatformPeer(const PlatformPeer&) = default;
    PlatformPeer& operator=(const PlatformPeer&) = default;
};

} // namespace kz2

#pragma once

#include "Core/EntityId.h"
#include "Core/FixedVector.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Utils/Hash.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

namespace kz2 {

// Which payload record a message is, so a receiver can read its fields safely.
using PayloadTag = std::uint32_t;

// A message: an id and, in derived records, a payload. Built on the sender's stack and alive only for
// the delivery, except delayed ones. Receivers read a payload through `as<T>()`, which answers null
// unless the message really is a T; handlers ignore ids they do not know.
struct Message {
    static constexpr PayloadTag Tag = 0;

    std::int32_t id = 0;

    constexpr explicit Message(std::int32_t messageId)
        : id(messageId)
    {
    }

    constexpr PayloadTag payloadTag() const { return _payload; }

    template<class T> T* as()
    {
        static_assert(std::is_base_of_v<Message, T>);
        if constexpr (std::is_same_v<T, Message>) {
            return this;
        } else {
            return _payload == T::Tag ? static_cast<T*>(this) : nullptr;
        }
    }
    template<class T> const T* as() const { return const_cast<Message*>(this)->as<T>(); }

protected:
    constexpr Message(std::int32_t messageId, PayloadTag payload)
        : id(messageId)
        , _payload(payload)
    {
    }

private:
    PayloadTag _payload = 0;
};

// Base of payload records: `struct MsgX : Payload<MsgX, "MsgX"> { ... };` gives the record its tag.
template<std::size_t N> struct PayloadName {
    char text[N] {};
    constexpr PayloadName(const char (&name)[N])
    {
        for (std::size_t i = 0; i < N; ++i) {
            text[i] = name[i];
        }
    }
};

template<class Self, PayloadName Name> struct Payload : Message {
    static constexpr PayloadTag Tag = constexpr_sdbm(Name.text);

    constexpr explicit Payload(std::int32_t messageId)
        : Message(messageId, Tag)
    {
    }
};

// One entity id: the announcements of the scene and what components post delayed.
struct MsgWithEntity : Payload<MsgWithEntity, "MsgWithEntity"> {
    EntityId entity;

    MsgWithEntity(std::int32_t messageId, EntityId target)
        : Payload(messageId)
        , entity(target)
    {
    }
};

// The envelope of a delayed message; the game scene keeps a share and opens it at its next update.
struct MsgDelayed : Payload<MsgDelayed, "MsgDelayed"> {
    std::shared_ptr<Message> message;

    explicit MsgDelayed(std::shared_ptr<Message> inner)
        : Payload(Msg_Delayed)
        , message(std::move(inner))
    {
    }
};

// A function that the game scene runs when it opens the envelope.
struct MsgWithFunction : Payload<MsgWithFunction, "MsgWithFunction"> {
    std::function<void()> function;

    explicit MsgWithFunction(std::function<void()> run)
        : Payload(Msg_Run_Function)
        , function(std::move(run))
    {
    }
};

// Asks receivers which message ids they support.
struct MsgRequestSupportedMessages : Payload<MsgRequestSupportedMessages, "MsgRequestSupportedMessages"> {
    static constexpr std::size_t InPlaceIds = 15;
    fixed_vector<std::int32_t, InPlaceIds> ids;

    explicit MsgRequestSupportedMessages(std::int32_t messageId)
        : Payload(messageId)
    {
    }
    void add(std::int32_t messageId) { ids.push_back(messageId); }
    void clear() { ids.clear(); }
};

} // namespace kz2

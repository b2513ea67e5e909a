#pragma once

#include <cstdint>

namespace kz2 {

// Handle of an entity: the record's index in the pool and the unique id the record was given when
// this entity was made. Ids outlive their entities harmlessly; Entity::isValid tells whether the
// record still carries this one.
struct EntityId {
    static constexpr std::uint32_t Unset = 0xFFFFFFFFu;

    std::uint32_t index = 0;
    std::uint32_t uniqueId = Unset;

    static constexpr EntityId invalid() { return {}; }
    static constexpr EntityId fromValue(std::uint64_t value)
    {
        return {static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
    }

    // Set means neither half is the unset marker; the invalid id is not set.
    constexpr bool isSet() const { return index != Unset && uniqueId != Unset; }
    constexpr std::uint64_t value() const { return (std::uint64_t {uniqueId} << 32) | index; }

    friend constexpr bool operator==(EntityId, EntityId) = default;
};

static_assert(sizeof(EntityId) == 8);

// Orders ids by their 64-bit value, for ordered containers.
struct EntityIdLess {
    constexpr bool operator()(EntityId a, EntityId b) const { return a.value() < b.value(); }
};

} // namespace kz2

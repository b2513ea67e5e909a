#pragma once

#include <cstdint>
#include <cstring>

#include "Core/VectorMap.h"

namespace kz2 {

// Eight bytes read as a 32-bit integer, a 32-bit float (the same low four bytes), a boolean (bit 0
// of the lowest byte) or a 64-bit integer. Each typed write stores only its own width, so a key first written
// as a boolean reads back as the integer 0 or 1.
class PropValue {
public:
    std::int32_t asInt() const { return read<std::int32_t>(); }
    float asFloat() const { return read<float>(); }
    bool asBool() const { return (_bytes[0] & 1u) != 0; }
    std::int64_t asInt64() const { return read<std::int64_t>(); }

    void setInt(std::int32_t value) { write(value); }
    void setFloat(float value) { write(value); }
    void setBool(bool value) { _bytes[0] = value ? 1u : 0u; }
    void setInt64(std::int64_t value) { write(value); }

private:
    template<class T> T read() const
    {
        T value;
        std::memcpy(&value, _bytes, sizeof value);
        return value;
    }
    template<class T> void write(T value) { std::memcpy(_bytes, &value, sizeof value); }

    unsigned char _bytes[8] {};
};

// Named values of an entity or of the game: the 32-bit name hash of the property, widened.
using PropertyBag = vector_map<std::uint64_t, PropValue>;

class Transform;

// Handles that store only an entity's index and resolve to the record at that index on every access,
// so a component can keep them while the pool moves its records.
class PropertyBagPtr {
public:
    PropertyBagPtr() = default;
    explicit PropertyBagPtr(std::uint32_t index)
        : _index(index)
    {
    }
    PropertyBag* get() const;
    PropertyBag* operator->() const { return get(); }
    PropertyBag& operator*() const { return *get(); }
    std::uint32_t index() const { return _index; }

private:
    std::uint32_t _index = 0;
};

class TransformPtr {
public:
    TransformPtr() = default;
    explicit TransformPtr(std::uint32_t index)
        : _index(index)
    {
    }
    // Null only when the index is past the end of the pool.
    Transform* get() const;
    Transform* operator->() const { return get(); }
    Transform& operator*() const { return *get(); }
    std::uint32_t index() const { return _index; }

private:
    std::uint32_t _index = 0;
};

} // namespace kz2

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

class Value;

using ValueVector = std::vector<Value>;
// Sorted, so that what is written from a map is the same text every time.
using ValueMap = std::map<std::string, Value>;

// A variant that keeps the exact type that it was given (32- and 64-bit integers, floats and
// doubles stay apart) and converts leniently when read as another type.
class Value {
public:
    enum class Type { None, Boolean, Integer, Integer64, Unsigned, Float, Double, String, Vector, Map };

    Value() = default;
    Value(bool v)
        : _data(v)
    {
    }
    Value(int v)
        : _data(std::int32_t {v})
    {
    }
    Value(long v)
        : _data(std::int64_t {v})
    {
    }
    Value(long long v)
        : _data(std::int64_t {v})
    {
    }
    Value(unsigned v)
        : _data(std::uint32_t {v})
    {
    }
    Value(float v)
        : _data(v)
    {
    }
    Value(double v)
        : _data(v)
    {
    }
    Value(const char* v)
        : _data(std::string(v))
    {
    }
    Value(std::string_view v)
        : _data(std::string(v))
    {
    }
    Value(std::string v)
        : _data(std::move(v))
    {
    }
    Value(ValueVector v)
        : _data(std::move(v))
    {
    }
    Value(ValueMap v)
        : _data(std::move(v))
    {
    }

    Type getType() const { return static_cast<Type>(_data.index()); }
    bool isNull() const { return getType() == Type::None; }
    // Integer, Integer64, Unsigned, Float or Double.
    bool isNumber() const;

    // Numbers are non-zero, texts are anything but "0" and "false" (so the empty text is true).
    bool asBool() const;
    // Reals are truncated towards zero and saturate; texts read as the C library reads a number.
    std::int32_t asInt() const;
    std::int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    // Numbers in their shortest exact form, booleans as "true" or "false", containers as "".
    std::string asString() const;

    // A value of another type answers an empty container.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    // These make the value an empty container of the kind first when it holds something else.
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    // Same type and same contents: a float is never equal to a double.
    bool operator==(const Value& other) const { return _data == other._data; }

    static const Value Null;

private:
    using Data = std::variant<std::monostate, bool, std::int32_t, std::int64_t, std::uint32_t, float, double,
        std::string, ValueVector, ValueMap>;
    template<class T> T& becomeContainer();

    Data _data;
};

} // namespace eng

/*
 * Converts what a variant holds to the type that a reader asks for, without reporting a mismatch.
 * Whole numbers go through `asInt64`; `asDouble` falls back on it for what is neither real nor
 * text, and `asInt64` never calls back, so the two cannot loop. Text without a leading number,
 * null values and containers read as zero. Containers are handed out by reference: reading a const
 * value leaves it alone, while the non-const overloads may replace what it holds.
 */
#include "Files/Value.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace eng {
namespace {

// Drops what `strtod` accepts but `std::from_chars` does not: leading white space and one plus
// sign.
std::string_view skipLeadingSpace(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || (text[start] >= '\t' && text[start] <= '\r'))) {
        ++start;
    }
    text.remove_prefix(start);
    // "+5" becomes "5". "+-5" keeps its plus, so that it reads as 0; without the test for '-' it
    // would read as -5.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    return text;
}

// Reads the leading number of a text as the C library does (`strtod`), without its locale.
double leadingReal(std::string_view text)
{
    text = skipLeadingSpace(text);
    double result = 0;
    // `end` is not looked at, so text after the number is ignored: "12.5px" gives 12.5.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (error == std::errc::result_out_of_range) {
        return text.starts_with('-') ? -HUGE_VAL : HUGE_VAL;
    }
    return error == std::errc {} ? result : 0.0;
}

// Reads the leading integer of a text (`strtoll`), saturating at the ends of the range.
std::int64_t leadingInteger(std::string_view text)
{
    text = skipLeadingSpace(text);
    std::int64_t result = 0;
    // Stops at the first character that is no digit: "3.9" gives 3 and "1e3" gives 1. Empty text
    // is an error and gives 0.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (error == std::errc::result_out_of_range) {
        return text.starts_with('-') ? std::numeric_limits<std::int64_t>::min()
                                     : std::numeric_limits<std::int64_t>::max();
    }
    return error == std::errc {} ? result : 0;
}

// Converting a real that is out of the target's range is undefined, so it saturates instead.
template<class Integer> Integer saturate(double real)
{
    // NaN would fail both range tests below and reach the cast, so it is caught first.
    if (std::isnan(real)) {
        return 0;
    }
    constexpr auto low = static_cast<double>(std::numeric_limits<Integer>::min());
    // For 64 bits the largest integer has no exact double and rounds up to 2^63, which is already
    // out of range. That is why the test below is `>=` and not `>`.
    constexpr auto high = static_cast<double>(std::numeric_limits<Integer>::max());
    if (real <= low) {
        return std::numeric_limits<Integer>::min();
    }
    if (real >= high) {
        return std::numeric_limits<Integer>::max();
    }
    return static_cast<Integer>(real);
}

// Clamps while still in 64 bits, before the cast could wrap: 4294967295 becomes 2147483647 for a
// 32-bit target.
template<class Integer> Integer narrow(std::int64_t wide)
{
    constexpr auto low = static_cast<std::int64_t>(std::numeric_limits<Integer>::min());
    constexpr auto high = static_cast<std::int64_t>(std::numeric_limits<Integer>::max());
    return static_cast<Integer>(std::clamp(wide, low, high));
}

// Const readers return references, so the empty answer must outlive the call; these two are shared
// by all values.
const ValueVector emptyVector;
const ValueMap emptyMap;

} // namespace

const Value Value::Null;

// A boolean is not a number here, and neither is a text that would read as one.
bool Value::isNumber() const
{
    switch (getType()) {
    case Type::Integer:
    case Type::Integer64:
    case Type::Unsigned:
    case Type::Float:
    case Type::Double:
        return true;
    default:
        return false;
    }
}

bool Value::asBool() const
{
    switch (getType()) {
    case Type::Boolean:
        return std::get<bool>(_data);
    case Type::String: {
        const auto& text = std::get<std::string>(_data);
        // Compared as text, not as a number: "0.0" is true, although the real 0.0 is false.
        return text != "0" && text != "false";
    }
    case Type::Float:
    case Type::Double:
        // Going through `asInt64` would truncate 0.5 to 0 and make it false.
        return asDouble() != 0.0;
    default:
        // Null values and containers come out as 0 here, so even a filled map is false.
        return asInt64() != 0;
    }
}

std::int64_t Value::asInt64() const
{
    switch (getType()) {
    case Type::Boolean:
        return std::get<bool>(_data) ? 1 : 0;
    case Type::Integer:
        return std::get<std::int32_t>(_data);
    case Type::Integer64:
        return std::get<std::int64_t>(_data);
    case Type::Unsigned:
        return std::get<std::uint32_t>(_data);
    case Type::Float:
        return saturate<std::int64_t>(std::get<float>(_data));
    case Type::Double:
        return saturate<std::int64_t>(std::get<double>(_data));
    case Type::String:
        return leadingInteger(std::get<std::string>(_data));
    default:
        return 0;
    }
}

std::int32_t Value::asInt() const
{
    switch (getType()) {
    case Type::Float:
    case Type::Double:
        return saturate<std::int32_t>(asDouble());
    default:
        return narrow<std::int32_t>(asInt64());
    }
}

double Value::asDouble() const
{
    switch (getType()) {
    case Type::Float:
        return std::get<float>(_data);
    case Type::Double:
        return std::get<double>(_data);
    case Type::String:
        return leadingReal(std::get<std::string>(_data));
    default:
        // A 64-bit integer beyond 2^53 may be rounded here, as a double has no more digits for it.
        return static_cast<double>(asInt64());
    }
}

float Value::asFloat() const
{
    if (getType() == Type::Float) {
        return std::get<float>(_data);
    }
    return static_cast<float>(asDouble());
}

std::string Value::asString() const
{
    switch (getType()) {
    case Type::Boolean:
        return std::get<bool>(_data) ? "true" : "false";
    case Type::Integer:
        return fmt::format("{}", std::get<std::int32_t>(_data));
    case Type::Integer64:
        return fmt::format("{}", std::get<std::int64_t>(_data));
    case Type::Unsigned:
        return fmt::format("{}", std::get<std::uint32_t>(_data));
    case Type::Float:
        // Formatted as a float on purpose of exactness: 0.1f gives "0.1", while widened to a
        // double it would give "0.10000000149011612".
        return fmt::format("{}", std::get<float>(_data));
    case Type::Double:
        return fmt::format("{}", std::get<double>(_data));
    case Type::String:
        return std::get<std::string>(_data);
    default:
        return {};
    }
}

const ValueVector& Value::asValueVector() const
{
    const auto* vector = std::get_if<ValueVector>(&_data);
    return vector ? *vector : emptyVector;
}

const ValueMap& Value::asValueMap() const
{
    const auto* map = std::get_if<ValueMap>(&_data);
    return map ? *map : emptyMap;
}

// Anything of another type is discarded, so the `std::get` that follows cannot throw.
template<class T> T& Value::becomeContainer()
{
    if (!std::holds_alternative<T>(_data)) {
        _data = T {};
    }
    return std::get<T>(_data);
}

ValueVector& Value::asValueVector()
{
    return becomeContainer<ValueVector>();
}

// Constness picks the overload: on a non-const value even a mere read lands here, and turns a text
// into an empty map.
ValueMap& Value::asValueMap()
{
    return becomeContainer<ValueMap>();
}

} // namespace eng

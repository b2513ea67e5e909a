/*
 * Pins down how a variant value reads as each basic type, whatever type it holds. A table of
 * values with their expected readings covers the lenient conversions, while the other tests fix
 * the strict side: equality takes the type into account, and asking for a container of the wrong
 * type gives an empty one.
 */
#include "Files/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace eng {
namespace {

// One row of the table: a value and what each reading of it must give. The text form also labels
// the row in failure messages.
struct Reading {
    Value value;
    bool asBool;
    int asInt;
    double asDouble;
    const char* asString;
};

TEST(Value, ConvertsLenientlyBetweenTypes)
{
    const Reading readings[] = {
        {Value(), false, 0, 0.0, ""},
        {Value(true), true, 1, 1.0, "true"},
        {Value(-7), true, -7, -7.0, "-7"},
        {Value(5000000000L), true, std::numeric_limits<int>::max(), 5e9, "5000000000"},
        {Value(4000000000U), true, std::numeric_limits<int>::max(), 4e9, "4000000000"},
        {Value(2.75f), true, 2, 2.75, "2.75"},
        {Value(-2.75), true, -2, -2.75, "-2.75"},
        {Value(1e30), true, std::numeric_limits<int>::max(), 1e30, "1e+30"},
        {Value(std::nan("")), true, 0, std::nan(""), "nan"},
        // The empty text reads as 0 and as true: game data relies on both.
        {Value(""), true, 0, 0.0, ""},
        {Value("0"), false, 0, 0.0, "0"},
        {Value("false"), false, 0, 0.0, "false"},
        {Value("  -12.5kg"), true, -12, -12.5, "  -12.5kg"},
        {Value("+3"), true, 3, 3.0, "+3"},
        {Value("abc"), true, 0, 0.0, "abc"},
        {Value(ValueVector {Value(1)}), false, 0, 0.0, ""},
    };
    for (const auto& reading : readings) {
        SCOPED_TRACE(reading.asString);
        EXPECT_EQ(reading.value.asBool(), reading.asBool);
        EXPECT_EQ(reading.value.asInt(), reading.asInt);
        // NaN is unequal to itself, so a plain comparison would fail on a correct result.
        if (std::isnan(reading.asDouble)) {
            EXPECT_TRUE(std::isnan(reading.value.asDouble()));
        } else {
            EXPECT_EQ(reading.value.asDouble(), reading.asDouble);
        }
        EXPECT_EQ(reading.value.asString(), reading.asString);
    }
}

TEST(Value, KeepsExactTypes)
{
    EXPECT_EQ(Value(1).getType(), Value::Type::Integer);
    EXPECT_EQ(Value(std::int64_t {1}).getType(), Value::Type::Integer64);
    EXPECT_EQ(Value(1U).getType(), Value::Type::Unsigned);
    EXPECT_EQ(Value(1.0f).getType(), Value::Type::Float);
    EXPECT_EQ(Value(1.0).getType(), Value::Type::Double);
    EXPECT_EQ(Value("1").getType(), Value::Type::String);
    EXPECT_FALSE(Value(1.0f) == Value(1.0));
    EXPECT_FALSE(Value(1) == Value(std::int64_t {1}));
    EXPECT_EQ(Value(0.1f).asFloat(), 0.1f);
}

TEST(Value, ContainersOfAnotherTypeReadEmpty)
{
    // Being const, the value cannot change its type to suit the call, so the readings must be
    // empty containers.
    const Value text("x");
    EXPECT_TRUE(text.asValueMap().empty());
    EXPECT_TRUE(text.asValueVector().empty());

    Value built;
    // On an empty value that may change, each call makes the container it asks for: the outer
    // value becomes a map, the new entry "inner" a vector.
    built.asValueMap()["inner"].asValueVector().push_back(Value(3));
    ASSERT_EQ(built.getType(), Value::Type::Map);
    EXPECT_EQ(built.asValueMap().at("inner").asValueVector().at(0), Value(3));
}

} // namespace
} // namespace eng

/*
 * Pins the text form of SerializedData: a first line of keys with numbers, and a second of named
 * maps, each with its count of pairs ahead of them. One test writes and reads back, the other
 * feeds single texts to the reader.
 */
#include "Storage/SerializedData.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using IntMap = std::map<std::string, int>;

TEST(SerializedDataTest, WritesTwoLinesAndReadsThemBack)
{
    SerializedData data;
    EXPECT_EQ(data.getSerializationData(), "\n");
    data.values = {{"b", -1}, {"a", 3}};
    data.setIntObjectsMapForKey("m1", {{"x", 2}});
    data.setIntObjectsMapForKey("m2", {});
    // Keys come out sorted, while the maps keep the order in which they were set.
    EXPECT_EQ(data.getSerializationData(), "a 3 b -1\nm1 1 x 2 m2 0");

    SerializedData back;
    back.setSerializedData(data.getSerializationData());
    EXPECT_EQ(back.values, data.values);
    ASSERT_EQ(back.objects.size(), 2u);
    EXPECT_EQ(back.objects[0].name, "m1");
    EXPECT_EQ(back.objects[0].values, (IntMap {{"x", 2}}));
    EXPECT_EQ(back.objects[1].name, "m2");
    EXPECT_TRUE(back.objects[1].values.empty());
}

TEST(SerializedDataTest, SkipsMalformedLines)
{
    struct Case {
        const char* text;
        IntMap values;
        std::vector<std::pair<std::string, IntMap>> objects;
    };
    // An odd number of words drops the line, a word that is no number reads as 0, and a later
    // duplicate replaces the earlier one. A count of 3 with two pairs left takes those two.
    const Case cases[] = {
        {"a 1 b", {}, {}},
        {"a 1 a x", {{"a", 0}}, {}},
        {"a 7", {{"a", 7}}, {}},
        {"\nm 1 k 5", {}, {{"m", {{"k", 5}}}}},
        {"\nm 0 n 1 k 5", {}, {{"m", {}}, {"n", {{"k", 5}}}}},
        {"\nm 1 k 5 m 1 j 6", {}, {{"m", {{"j", 6}}}}},
        {"\nm 3 k 5 n 1", {}, {{"m", {{"k", 5}, {"n", 1}}}}},
        {"\nm 1 k", {}, {}},
        {"a 1\nm 1 k 5\n", {{"a", 1}}, {}},
    };
    for (const auto& c : cases) {
        SerializedData data;
        data.values = {{"old", 1}};
        data.setSerializedData(c.text);
        EXPECT_EQ(data.values, c.values) << c.text;
        ASSERT_EQ(data.objects.size(), c.objects.size()) << c.text;
        for (std::size_t i = 0; i < c.objects.size(); ++i) {
            EXPECT_EQ(data.objects[i].name, c.objects[i].first) << c.text;
            EXPECT_EQ(data.objects[i].values, c.objects[i].second) << c.text;
        }
    }

    // Empty text changes nothing, whereas a malformed line still clears the old values.
    SerializedData kept;
    kept.values = {{"old", 1}};
    kept.setSerializedData("");
    EXPECT_EQ(kept.values, (IntMap {{"old", 1}}));
}

} // namespace
} // namespace kz2

/*
 * Checks that turning a ValueMap into property list text and reading it back keeps its values, and
 * that bad text is refused whole. Most tests start from everyKind(), whose sample map is written
 * out and then parsed, cut short or compared. A ReportCapture gathers the reports raised while it
 * lives, so each test can tell a silent success from a refusal that gave exactly one report and an
 * empty container.
 */
#include "Files/PropertyList.h"

#include "FilesTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace eng {
namespace {

using test::ReportCapture;

// Builds a new map on each call, so a test can compare a parsed result with a second, untouched
// copy. Keys and texts include blanks, markup characters, control characters and non-ASCII bytes,
// which a careless writer or parser would trim or alter.
ValueMap everyKind()
{
    ValueMap nested {
        {"list", ValueVector {Value(1), Value("two"), Value(ValueVector {}), Value(ValueMap {})}}};
    return {
        {"int", Value(-42)},
        {"wide", Value(std::int64_t {1} << 40)},
        {"unsigned", Value(7U)},
        {"float", Value(0.1f)},
        {"double", Value(0.1)},
        {"yes", Value(true)},
        {"no", Value(false)},
        {"text", Value("line one\nline two  \r\n\ttabbed <&> \"quoted\" ")},
        {"blanks", Value("   ")},
        {"empty", Value("")},
        {"unicode", Value("Gr\xC3\xBC\xC3\x9F\x65 \xE2\x98\x85")},
        {"nested", Value(nested)},
        {"dropped", Value()},
        {" key with blanks ", Value(1)},
    };
}

TEST(PropertyList, RoundTripKeepsExactTypes)
{
    // The capture has to exist before the first conversion, since it is asked about both the
    // writing and the reading.
    ReportCapture capture;
    auto text = propertyListFromValueMap(everyKind());
    auto back = valueMapFromPropertyList(text, "round-trip.plist");
    EXPECT_TRUE(capture.reports.empty());

    EXPECT_EQ(back.at("int"), Value(-42));
    EXPECT_EQ(back.at("wide"), Value(std::int64_t {1} << 40));
    // Integers that fit 32 bits read back as 32-bit ones, whatever they were written from.
    EXPECT_EQ(back.at("unsigned"), Value(7));
    // Reals all read back as doubles; a float comes back as the same float when narrowed.
    EXPECT_EQ(back.at("float").getType(), Value::Type::Double);
    // Widening 0.1f gives a double that differs from 0.1, so the check narrows the result instead
    // of comparing it with Value(0.1).
    EXPECT_EQ(back.at("float").asFloat(), 0.1f);
    EXPECT_EQ(back.at("double"), Value(0.1));
    EXPECT_EQ(back.at("yes"), Value(true));
    EXPECT_EQ(back.at("no"), Value(false));
    // XML parsers turn a literal carriage return and line feed into a lone line feed, so "text"
    // comes back equal only if its carriage return is written in a form that survives this.
    for (const char* key : {"text", "blanks", "empty", "unicode", " key with blanks "}) {
        EXPECT_EQ(back.at(key), everyKind().at(key)) << key;
    }
    EXPECT_EQ(back.at("nested"), everyKind().at("nested"));
    // A null Value has no entry in the text, so its key is absent after reading and does not come
    // back holding null.
    EXPECT_EQ(back.count("dropped"), 0U);

    // Saves carry the text followed by one zero byte.
    EXPECT_EQ(valueMapFromPropertyList(text + '\0', "with-terminator.plist"), back);
    EXPECT_TRUE(capture.reports.empty());
}

TEST(PropertyList, WritesTheSameTextForTheSameMap)
{
    auto text = propertyListFromValueMap(everyKind());
    EXPECT_EQ(text, propertyListFromValueMap(everyKind()));
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">"));
    EXPECT_NE(text.find("<key>int</key>\n\t\t<integer>-42</integer>"), std::string::npos) << text;
}

TEST(PropertyList, ReadsRealFilesLayout)
{
    ReportCapture capture;
    const char* text = "<?xml version=\"1.0\"?>\n<!DOCTYPE plist>\n<plist version=\"1.0\">\n<array>\n"
                       "  <integer> +12 </integer>\n  <real>2</real>\n  <real>-1.5e3</real>\n"
                       "  <integer>-2147483649</integer>\n  <string/>\n  <dict/>\n</array>\n</plist>\n";
    auto items = valueVectorFromPropertyList(text, "layout.plist");
    EXPECT_TRUE(capture.reports.empty());
    ASSERT_EQ(items.size(), 6U);
    EXPECT_EQ(items[0], Value(12));
    EXPECT_EQ(items[1], Value(2.0));
    EXPECT_EQ(items[2], Value(-1500.0));
    // One below the smallest 32-bit integer, so this must come back as a 64-bit value.
    EXPECT_EQ(items[3], Value(std::int64_t {-2147483649}));
    EXPECT_EQ(items[4], Value(""));
    EXPECT_EQ(items[5], Value(ValueMap {}));
}

TEST(PropertyList, EveryTruncationGivesOneReportAndAnEmptyMap)
{
    auto text = propertyListFromValueMap(everyKind());
    // The trailing line feed is the only part that may be cut harmlessly.
    const auto wholeLength = text.find_last_not_of('\n') + 1;
    // The loop stops one short of wholeLength: even the loss of the final '>' must count as
    // damage, and length 0 covers empty input.
    for (std::size_t length = 0; length < wholeLength; ++length) {
        ReportCapture capture;
        auto map = valueMapFromPropertyList(std::string_view(text).substr(0, length), "cut.plist");
        EXPECT_TRUE(map.empty()) << length;
        // Stops the test here on a wrong count, because the next line reads reports[0].
        ASSERT_EQ(capture.reports.size(), 1U) << length;
        EXPECT_NE(capture.reports[0].find("cut.plist"), std::string::npos);
    }
}

TEST(PropertyList, MalformedTextGivesOneReportAndAnEmptyMap)
{
    constexpr int HostileDepth = 5000;
    std::string nested;
    for (int level = 0; level < HostileDepth; ++level) {
        nested.insert(nested.size() / 2, "<array></array>");
    }
    // Some of these are well-formed XML with the wrong content: a key without a value, a value
    // without a key, an unsupported element, a root that is no dictionary. The twenty nines exceed
    // the 64-bit range, whose maximum is about 9.2e18.
    const std::string cases[] = {
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><integer>1</integer></dict></plist>",
        "<plist><dict><key>a</key><integer>1x</integer></dict></plist>",
        "<plist><dict><key>a</key><integer>99999999999999999999</integer></dict></plist>",
        "<plist><dict><key>a</key><real>fast</real></dict></plist>",
        "<plist><dict><key>a</key><date>2020</date></dict></plist>",
        "<plist><array/></plist>",
        "<plist version=\"1.0\"/>",
        "not xml at all",
        "<plist>" + nested + "</plist>",
    };
    for (const auto& text : cases) {
        ReportCapture capture;
        // Only the first 80 characters go into the message, as one case holds 5000 * 15 = 75,000
        // characters of nested elements.
        EXPECT_TRUE(valueMapFromPropertyList(text, "bad.plist").empty()) << text.substr(0, 80);
        EXPECT_EQ(capture.reports.size(), 1U) << text.substr(0, 80);
    }
}

} // namespace
} // namespace eng

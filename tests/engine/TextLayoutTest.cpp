#include "Text/TextLayout.h"
#include "Text/Utf8.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Every character 10 points wide, "AV" kerned by -2, lines 20 high (ascender 15, descender -5).
class MonoMeasure : public GlyphMeasure {
public:
    float advance(char32_t) override { return 10; }
    float kerning(char32_t left, char32_t right) override { return left == U'A' && right == U'V' ? -2 : 0; }
    LineMetrics lineMetrics() override { return {15, -5, 20}; }
};

TextLayout layout(std::u32string_view text, LayoutOptions options = {})
{
    MonoMeasure measure;
    return layoutText(std::u32string(text), measure, options);
}

TEST(Utf8, DecodesAndReplacesWhatIsMalformed)
{
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    const Case cases[] = {
        {"abc", U"abc"}, {"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x99\x82", U"\u00E4\u20AC\U0001F642"},
        {"a\x80z", U"a\uFFFDz"}, // stray continuation
        {"a\xE2\x82", U"a\uFFFD"}, // cut off by the end
        {"\xE2\x82z", U"\uFFFDz"}, // cut off by the next character
        {"\xC0\xAF", U"\uFFFD\uFFFD"}, // overlong lead, then its continuation
        {"\xED\xA0\x80", U"\uFFFD"}, // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD"}, // past U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.bytes;
    }
}

TEST(TextLayout, MeasuresOneLineWithKerningAndExtraSpacing)
{
    EXPECT_EQ(layout(U"AVA").contentSize, (Size {28, 20}));
    LayoutOptions spaced;
    spaced.additionalKerning = 1.5f;
    EXPECT_EQ(layout(U"abc", spaced).contentSize.width, 33); // between characters only
    EXPECT_EQ(layout(U"").contentSize, (Size {0, 0}));
    EXPECT_EQ(layout(U"").lineCount(), 0);
}

TEST(TextLayout, WrapsAtWordsAndBreaksWordsLongerThanTheWidth)
{
    struct Case {
        std::u32string text;
        float width;
        std::vector<float> lineWidths;
    };
    const Case cases[] = {
        {U"ab cd ef", 55, {50, 20}}, // "ab cd" fits in 55, the space before "ef" does not count
        {U"ab cd ef", 50, {50, 20}}, // exactly the width still fits
        {U"abcdefgh", 30, {30, 30, 20}}, // one long word breaks between characters
        {U"ab\n\ncd", 0, {20, 0, 20}}, // line feeds, an empty line between
        {U"ab   ", 100, {20}}, // trailing spaces measure nothing
        {U"\u4F60\u597D\u4E16\u754C", 25, {20, 20}}, // ideographs break anywhere
        {U"a b", 5, {10, 10}}, // narrower than any character: one a line
        {U"ab\r\ncd\r", 0, {20, 20}}, // carriage returns take no room
    };
    for (const Case& c : cases) {
        LayoutOptions options;
        options.maxLineWidth = c.width;
        TextLayout result = layout(c.text, options);
        EXPECT_EQ(result.lineWidths, c.lineWidths) << c.width;
    }
}

TEST(TextLayout, WrappedLineDropsItsLeadingSpaces)
{
    LayoutOptions options;
    options.maxLineWidth = 20;
    TextLayout result = layout(U"ab  cd", options);
    ASSERT_EQ(result.lineCount(), 2);
    ASSERT_EQ(result.glyphs.size(), 4u);
    EXPECT_EQ(result.glyphs[2].pen.x, 0);
    EXPECT_EQ(result.glyphs[2].line, 1);
}

TEST(TextLayout, AlignsLinesInsideTheDimensions)
{
    LayoutOptions options;
    options.dimensions = {100, 80};
    options.horizontal = TextHAlignment::Center;
    options.vertical = TextVAlignment::Center;
    TextLayout centred = layout(U"abcd\nab", options);
    EXPECT_EQ(centred.contentSize, (Size {100, 80}));
    EXPECT_EQ(centred.lineOffsets, (std::vector<float> {30, 40}));
    // Two lines of 20 centred in 80: the first baseline is 20 below the top plus the ascender.
    EXPECT_EQ(centred.glyphs.front().pen.y, 80 - 20 - 15);
    EXPECT_EQ(centred.textBottom, 20);

    options.horizontal = TextHAlignment::Right;
    options.vertical = TextVAlignment::Bottom;
    TextLayout low = layout(U"ab", options);
    EXPECT_EQ(low.lineOffsets, (std::vector<float> {80}));
    EXPECT_EQ(low.glyphs.front().pen.y, 5); // the descender rests on the bottom
}

TEST(TextLayout, OwnLineHeightCentresTheFontInEachLine)
{
    LayoutOptions options;
    options.lineHeight = 30;
    TextLayout result = layout(U"a\nb", options);
    EXPECT_EQ(result.contentSize.height, 60);
    EXPECT_EQ(result.glyphs[0].pen.y, 60 - 5 - 15);
    EXPECT_EQ(result.glyphs[1].pen.y, 30 - 5 - 15);
}

} // namespace

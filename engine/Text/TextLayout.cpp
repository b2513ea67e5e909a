#include "Text/TextLayout.h"

#include <algorithm>

namespace eng {

namespace {

constexpr float WidthTolerance = 0.001f; // points: sums of fractional advances may overshoot by this

bool isSpace(char32_t c)
{
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Control characters (a carriage return from a file written elsewhere) take no room and draw nothing.
bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// Ideographs and kana break anywhere, as their scripts do.
bool breaksAnywhere(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF)
        || (c >= 0xFF00 && c <= 0xFFEF);
}

struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;
};

class LineBreaker {
public:
    LineBreaker(const std::u32string& text, GlyphMeasure& measure, float additionalKerning)
        : _text(text)
        , _measure(measure)
        , _kerning(additionalKerning)
    {
    }

    // Width of [begin, end) without its trailing spaces.
    float width(std::size_t begin, std::size_t end) const
    {
        while (end > begin && isSpace(_text[end - 1])) {
            --end;
        }
        float pen = 0;
        std::size_t visible = 0;
        for (std::size_t i = begin; i < end; ++i) {
            pen += step(begin, i);
            visible += isControl(_text[i]) ? 0 : 1;
        }
        return visible > 0 ? pen - _kerning : 0;
    }

    // The pen's move from the character before `i` (if it is on the line) through `i`.
    float step(std::size_t lineBegin, std::size_t i) const
    {
        if (isControl(_text[i])) {
            return 0;
        }
        float move = _measure.advance(_text[i]) + _kerning;
        if (i > lineBegin) {
            move += _measure.kerning(_text[i - 1], _text[i]);
        }
        return move;
    }

    // Splits one paragraph [begin, end) into lines no wider than `limit` (0: no limit).
    void breakParagraph(std::size_t begin, std::size_t end, float limit, std::vector<Range>& lines) const
    {
        if (limit <= 0 || begin == end) {
            lines.push_back({begin, end});
            return;
        }
        std::size_t start = begin;
        while (start < end) {
            std::size_t stop = fitting(start, end, limit);
            lines.push_back({start, stop});
            start = stop;
            // A wrapped line starts at its first visible character.
            while (start < end && isSpace(_text[start])) {
                ++start;
            }
        }
    }

private:
    // The end of the longest line from `start` that fits: after the last word that fits, or
    // after as many characters as fit when not even one word does (always at least one).
    std::size_t fitting(std::size_t start, std::size_t end, float limit) const
    {
        std::size_t lastBreak = start;
        std::size_t i = start;
        while (i < end) {
            std::size_t wordEnd = i;
            if (breaksAnywhere(_text[i])) {
                wordEnd = i + 1;
            } else {
                while (wordEnd < end && !isSpace(_text[wordEnd]) && !breaksAnywhere(_text[wordEnd])) {
                    ++wordEnd;
                }
            }
            while (wordEnd < end && isSpace(_text[wordEnd])) {
                ++wordEnd;
            }
            if (width(start, wordEnd) > limit + WidthTolerance) {
                break;
            }
            lastBreak = i = wordEnd;
        }
        if (lastBreak > start) {
            return lastBreak;
        }
        std::size_t stop = start + 1;
        while (stop < end && width(start, stop + 1) <= limit + WidthTolerance) {
            ++stop;
        }
        return stop;
    }

    const std::u32string& _text;
    GlyphMeasure& _measure;
    float _kerning;
};

float alignedOffset(TextHAlignment alignment, float room, float lineWidth)
{
    switch (alignment) {
    case TextHAlignment::Center:
        return (room - lineWidth) / 2;
    case TextHAlignment::Right:
        return room - lineWidth;
    case TextHAlignment::Left:
        break;
    }
    return 0;
}

} // namespace

TextLayout layoutText(const std::u32string& text, GlyphMeasure& measure, const LayoutOptions& options)
{
    TextLayout layout;
    layoutText(text, measure, options, layout);
    return layout;
}

void layoutText(
    const std::u32string& text, GlyphMeasure& measure, const LayoutOptions& options, TextLayout& layout)
{
    layout.glyphs.clear();
    layout.lineWidths.clear();
    layout.lineOffsets.clear();
    LineMetrics font = measure.lineMetrics();
    layout.lineHeight = options.lineHeight > 0 ? options.lineHeight : font.lineHeight;
    float limit = options.dimensions.width > 0 ? options.dimensions.width : options.maxLineWidth;

    LineBreaker breaker(text, measure, options.additionalKerning);
    // Kept from call to call for its room; layout never runs inside layout.
    thread_local std::vector<Range> lines;
    lines.clear();
    if (!text.empty()) {
        std::size_t paragraph = 0;
        for (std::size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == U'\n') {
                breaker.breakParagraph(paragraph, i, limit, lines);
                paragraph = i + 1;
            }
        }
    }
    float textWidth = 0;
    for (const Range& line : lines) {
        layout.lineWidths.push_back(breaker.width(line.begin, line.end));
        textWidth = std::max(textWidth, layout.lineWidths.back());
    }
    layout.textHeight = static_cast<float>(lines.size()) * layout.lineHeight;
    layout.contentSize = {options.dimensions.width > 0 ? options.dimensions.width : textWidth,
        options.dimensions.height > 0 ? options.dimensions.height : layout.textHeight};

    float spare = layout.contentSize.height - layout.textHeight;
    float top = layout.contentSize.height
        - (options.vertical == TextVAlignment::Center        ? spare / 2
                : options.vertical == TextVAlignment::Bottom ? spare
                                                             : 0);
    layout.textBottom = top - layout.textHeight;
    // The font's ascent and descent sit centred in a line height of the label's own.
    float baselineBelowTop = (layout.lineHeight - (font.ascender - font.descender)) / 2 + font.ascender;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const Range& line = lines[index];
        float x = alignedOffset(options.horizontal, layout.contentSize.width, layout.lineWidths[index]);
        layout.lineOffsets.push_back(x);
        float baseline = top - static_cast<float>(index) * layout.lineHeight - baselineBelowTop;
        float pen = x;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            if (isControl(text[i])) {
                continue;
            }
            if (i > line.begin) {
                pen += measure.kerning(text[i - 1], text[i]);
            }
            if (!isSpace(text[i])) {
                layout.glyphs.push_back({text[i], {pen, baseline}, static_cast<int>(index)});
            }
            pen += measure.advance(text[i]) + options.additionalKerning;
        }
    }
}

} // namespace eng

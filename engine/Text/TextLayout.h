#pragma once

#include "Math/Geometry.h"
#include "Text/FontFace.h"

#include <string>
#include <vector>

namespace eng {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// What layout needs of the fonts, in points. The label answers from its faces; tests fake it.
class GlyphMeasure {
public:
    virtual ~GlyphMeasure() = default;
    virtual float advance(char32_t code) = 0;
    virtual float kerning(char32_t left, char32_t right) = 0;
    virtual LineMetrics lineMetrics() = 0;
};

struct LayoutOptions {
    // 0 on an axis: that side follows the text. A width wraps the text at it.
    Size dimensions;
    // Wraps without fixing the width; a dimensions width takes its place.
    float maxLineWidth = 0;
    TextHAlignment horizontal = TextHAlignment::Left;
    TextVAlignment vertical = TextVAlignment::Top;
    // 0: the font's own line height.
    float lineHeight = 0;
    // Added between neighbouring characters of a line.
    float additionalKerning = 0;
};

struct PlacedGlyph {
    char32_t code = 0;
    Vec2 pen; // on the baseline, from the lower-left corner of the content
    int line = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs; // spaces and line breaks are not placed
    std::vector<float> lineWidths; // trailing spaces do not count
    std::vector<float> lineOffsets; // x of each line's first character
    float lineHeight = 0;
    float textHeight = 0; // lines x line height
    float textBottom = 0; // y of the bottom of the last line
    Size contentSize;

    int lineCount() const { return static_cast<int>(lineWidths.size()); }
};

// Breaks lines at line feeds and, with a width, between words (a word longer than the width breaks
// between characters; CJK text breaks anywhere), then aligns them. Empty text measures 0 x 0
// unless dimensions say otherwise.
TextLayout layoutText(const std::u32string& text, GlyphMeasure& measure, const LayoutOptions& options);
// The same into `into`, whose lists keep their room: a label that changes every frame lays out
// without allocating.
void layoutText(
    const std::u32string& text, GlyphMeasure& measure, const LayoutOptions& options, TextLayout& into);

} // namespace eng

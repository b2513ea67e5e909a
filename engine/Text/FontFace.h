#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct FT_FaceRec_;

namespace eng {

// Vertical measures of a face at one size, in points; the descender is negative.
struct LineMetrics {
    float ascender = 0;
    float descender = 0;
    float lineHeight = 0;
};

// Horizontal measures of one glyph at one size, in points.
struct GlyphMetrics {
    float advance = 0;
};

// A coverage bitmap, rows top-down. `left` and `top` place its top-left corner from the pen
// position on the baseline, in pixels (one pixel is one point), y up.
struct GlyphImage {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage;
};

// One scalable font file, loaded once and kept for the program's life. Sizes are in points and
// may be fractional; at size 0 or below every measure is 0 and no glyph has pixels.
class FontFace {
public:
    // Null, without a report, when the file cannot be opened as a font.
    static std::unique_ptr<FontFace> load(const std::string& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& getPath() const { return _path; }
    bool hasGlyph(char32_t code) const;
    LineMetrics lineMetrics(float size) const;
    GlyphMetrics glyphMetrics(char32_t code, float size);
    float kerning(char32_t left, char32_t right, float size);
    // The glyph rasterised; with an outline it is the glyph grown by that many points all round.
    GlyphImage render(char32_t code, float size, float outline);

private:
    FontFace() = default;
    bool setSize(float size);

    FT_FaceRec_* _face = nullptr;
    std::string _path;
    float _currentSize = -1;
    std::map<std::pair<std::int32_t, char32_t>, GlyphMetrics> _metrics;
};

} // namespace eng

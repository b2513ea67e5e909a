/*
 * Wraps one FreeType face and answers measures and coverage bitmaps for it at a given size. The
 * face holds a single current size, so glyphMetrics, kerning and render go through setSize before
 * they ask FreeType for anything; lineMetrics works from the font's own units and leaves that size
 * alone. Advances are cached per size and character, while bitmaps are made anew on each call.
 */
#include "Text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <cmath>

namespace eng {

namespace {

constexpr float FixedOne = 64.0f; // FreeType's 26.6 fixed point: 64 units a pixel
// Without hinting, shapes scale evenly at fractional sizes; ignoring embedded bitmaps leaves
// outlines, which render needs for its stroke.
constexpr FT_Int32 LoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
// Sizes are asked for in pixels: at 72 dots an inch a point of the font is a pixel.
constexpr FT_UInt PixelDpi = 72;
constexpr float LinearOne = 65536.0f; // FreeType's 16.16 fixed point of linear advances: a pixel

// One library for the program; faces are kept until exit, so it is never closed.
FT_Library library()
{
    static FT_Library shared = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return shared;
}

// Rounds to the nearest 1/64, so 12.5 becomes 800. It serves both as FreeType's character size and
// as the size part of the cache key.
std::int32_t sizeKey(float size)
{
    return static_cast<std::int32_t>(std::lround(size * FixedOne));
}

// Copies the pixels out, so the caller may free the glyph afterwards. A blank glyph such as a
// space gives a 0 by 0 image.
GlyphImage imageOf(const FT_BitmapGlyph glyph)
{
    const FT_Bitmap& bitmap = glyph->bitmap;
    GlyphImage image;
    image.width = static_cast<int>(bitmap.width);
    image.height = static_cast<int>(bitmap.rows);
    image.left = glyph->left;
    image.top = glyph->top;
    image.coverage.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (int row = 0; row < image.height; ++row) {
        // The pitch is the distance in bytes between rows and may exceed the width, so rows are
        // copied one by one.
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy(source, source + image.width,
            image.coverage.begin() + static_cast<std::ptrdiff_t>(row) * image.width);
    }
    return image;
}

} // namespace

std::unique_ptr<FontFace> FontFace::load(const std::string& path)
{
    FT_Library lib = library();
    FT_Face face = nullptr;
    if (!lib || path.empty() || FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
        return nullptr;
    }
    // Sizes here are arbitrary, which a font made only of fixed bitmaps cannot serve.
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    std::unique_ptr<FontFace> loaded(new FontFace());
    loaded->_face = face;
    loaded->_path = path;
    return loaded;
}

FontFace::~FontFace()
{
    if (_face) {
        FT_Done_Face(_face);
    }
}

bool FontFace::hasGlyph(char32_t code) const
{
    return FT_Get_Char_Index(_face, code) != 0;
}

bool FontFace::setSize(float size)
{
    if (size <= 0) {
        return false;
    }
    if (size != _currentSize) {
        // A width of 0 tells FreeType to use the height for both.
        if (FT_Set_Char_Size(_face, 0, sizeKey(size), PixelDpi, PixelDpi) != 0) {
            return false;
        }
        _currentSize = size;
    }
    return true;
}

// Taken from the font's units rather than FreeType's rounded size metrics, so that measures
// scale smoothly with fractional sizes.
LineMetrics FontFace::lineMetrics(float size) const
{
    if (size <= 0) {
        return {};
    }
    // For example, at 2048 units per em and size 16, an ascender of 1536 units becomes 12 points.
    float scale = size / static_cast<float>(_face->units_per_EM);
    return {static_cast<float>(_face->ascender) * scale, static_cast<float>(_face->descender) * scale,
        static_cast<float>(_face->height) * scale};
}

GlyphMetrics FontFace::glyphMetrics(char32_t code, float size)
{
    auto key = std::make_pair(sizeKey(size), code);
    if (auto found = _metrics.find(key); found != _metrics.end()) {
        return found->second;
    }
    GlyphMetrics metrics;
    // A failure is cached too, as an advance of 0. A character the font lacks loads glyph 0, so it
    // gets the advance of the missing-glyph box.
    if (setSize(size) && FT_Load_Char(_face, code, LoadFlags) == 0) {
        metrics.advance = static_cast<float>(_face->glyph->linearHoriAdvance) / LinearOne;
    }
    _metrics.emplace(key, metrics);
    return metrics;
}

float FontFace::kerning(char32_t left, char32_t right, float size)
{
    if (!FT_HAS_KERNING(_face) || !setSize(size)) {
        return 0;
    }
    // Starts at zero, so a failed lookup means no kerning. Unfitted values keep their fractions:
    // -96 becomes -1.5 points.
    FT_Vector delta {};
    FT_Get_Kerning(
        _face, FT_Get_Char_Index(_face, left), FT_Get_Char_Index(_face, right), FT_KERNING_UNFITTED, &delta);
    return static_cast<float>(delta.x) / FixedOne;
}

GlyphImage FontFace::render(char32_t code, float size, float outline)
{
    if (!setSize(size) || FT_Load_Char(_face, code, LoadFlags) != 0) {
        return {};
    }
    // FT_Get_Glyph makes a copy that this method owns and must release with FT_Done_Glyph; the
    // face's own slot is overwritten by the next load.
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(_face->glyph, &glyph) != 0) {
        return {};
    }
    if (outline > 0 && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(library(), &stroker) == 0) {
            FT_Stroker_Set(stroker, static_cast<FT_Fixed>(std::lround(outline * FixedOne)),
                FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            // The outer border filled is the glyph grown by the outline.
            FT_Glyph_StrokeBorder(&glyph, stroker, false, true);
            FT_Stroker_Done(stroker);
        }
    }
    GlyphImage image;
    // On success the bitmap replaces the outline in `glyph` and the outline is freed, so the one
    // release below fits both results.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
        image = imageOf(reinterpret_cast<FT_BitmapGlyph>(glyph));
    }
    FT_Done_Glyph(glyph);
    return image;
}

} // namespace eng

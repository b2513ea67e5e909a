#pragma once

#include "Base/Ref.h"
#include "Math/Geometry.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace eng {

class FontFace;
class Texture2D;

// Where one rasterised glyph lies in the atlas. `box` is the glyph's rectangle in pixels from
// the pen position on the baseline (y up); `uv` its texture rectangle (v down, as pages are stored).
struct AtlasGlyph {
    int page = -1; // -1: the glyph has no pixels (a space)
    Rect box;
    Rect uv;
};

// Packs glyphs into shared pages of premultiplied white RGBA, one glyph per face, size, outline,
// blur and character, rasterised once. A page's texture is rebuilt only after glyphs were added to it,
// so text whose glyphs are all known uploads nothing. Main thread only.
class GlyphAtlas {
public:
    static constexpr int PageSize = 1024; // pixels a side
    static constexpr int Padding = 1; // clear pixels around each glyph, so filtering never bleeds

    static GlyphAtlas& getInstance();

    // `blur` softens the glyph by that many pixels (shadows).
    const AtlasGlyph& glyph(FontFace& face, float size, float outline, char32_t code, int blur = 0);

    std::size_t pageCount() const { return _pages.size(); }
    // True once after glyphs were added to the page: its texture must be rebuilt.
    bool takeChanged(std::size_t page);
    // The page's texture, rebuilt first when glyphs were added since it was last made.
    Texture2D* pageTexture(std::size_t page);
    // Textures made from pages so far: text whose glyphs all exist makes none.
    std::uint64_t uploadCount() const { return _uploads; }

    std::uint64_t rasterisedCount() const { return _rasterised; }
    // Drops every glyph and page (tests, and a lost GL context).
    void clear();

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };
    struct Page {
        std::vector<std::uint8_t> pixels;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
        bool changed = true;
    };
    using Key = std::tuple<const FontFace*, std::int32_t, std::int32_t, int, char32_t>;

    GlyphAtlas();
    ~GlyphAtlas();
    // Finds room for a w x h block (padding included); returns page and corner.
    std::tuple<std::size_t, int, int> allocate(int width, int height);

    std::vector<Page> _pages;
    std::map<Key, AtlasGlyph> _glyphs;
    std::vector<RefPtr<Texture2D>> _textures;
    std::uint64_t _rasterised = 0;
    std::uint64_t _uploads = 0;
};

} // namespace eng

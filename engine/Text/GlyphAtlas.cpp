/*
 * Packs rasterised glyphs into square pages of pixels and keeps a texture for each page that is
 * drawn. A request to glyph is answered from the cache or else rendered by the face, blurred if
 * asked, given a place by allocate and copied into its page, which is then marked as changed.
 * pageTexture uploads a page only when that mark is set or no texture exists yet, so several new
 * glyphs can share one upload. Space is not given back glyph by glyph; clear drops everything at
 * once.
 */
#include "Text/GlyphAtlas.h"

#include "Base/Report.h"
#include "Render/Texture2D.h"
#include "Text/FontFace.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

namespace {

constexpr int BytesPerPixel = 4;
constexpr float FixedOne = 64.0f; // sizes are keyed in 1/64 point

// A shelf takes glyphs up to this much shorter than itself before a new shelf is opened.
constexpr float ShelfSlack = 1.25f;

// Negative values count as 0. Values that round to the same 1/64 share a key: 12.5 and 12.505 both
// give 800.
std::int32_t keyOf(float value)
{
    return static_cast<std::int32_t>(std::lround(std::max(value, 0.0f) * FixedOne));
}

// One pass of a running box average along rows (`step` 1) or columns (`step` the width).
void boxPass(std::vector<std::uint8_t>& pixels, int lines, int length, int lineStep, int step, int radius)
{
    // Results are collected here first, because the running sum still needs the original pixels
    // that a write in place would destroy.
    std::vector<std::uint8_t> line(static_cast<std::size_t>(length));
    int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> std::uint8_t& {
            return pixels[static_cast<std::size_t>(l * lineStep + i * step)];
        };
        int sum = 0;
        // Pixels beyond the ends count as 0, so edges fade out.
        for (int i = -radius; i <= radius; ++i) {
            sum += i >= 0 && i < length ? at(i) : 0;
        }
        for (int i = 0; i < length; ++i) {
            line[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sum / window);
            int leaving = i - radius;
            int entering = i + radius + 1;
            sum += (entering < length ? at(entering) : 0) - (leaving >= 0 ? at(leaving) : 0);
        }
        for (int i = 0; i < length; ++i) {
            at(i) = line[static_cast<std::size_t>(i)];
        }
    }
}

// Two box passes each way come close to a Gaussian of the same radius; the image grows to hold
// what spreads out.
GlyphImage blurred(const GlyphImage& image, int radius)
{
    if (radius <= 0 || image.width == 0 || image.height == 0) {
        return image;
    }
    constexpr int Passes = 2;
    // Each pass spreads coverage by one radius on every side. With radius 3 the margin is 6, so a
    // 10 by 12 image becomes 22 by 24.
    int margin = Passes * radius;
    GlyphImage soft;
    soft.width = image.width + 2 * margin;
    soft.height = image.height + 2 * margin;
    soft.left = image.left - margin;
    // `top` is measured upwards from the baseline, so the margin is added here but subtracted from
    // `left`.
    soft.top = image.top + margin;
    soft.coverage.assign(static_cast<std::size_t>(soft.width) * static_cast<std::size_t>(soft.height), 0);
    for (int row = 0; row < image.height; ++row) {
        std::copy_n(image.coverage.begin() + static_cast<std::ptrdiff_t>(row) * image.width, image.width,
            soft.coverage.begin() + static_cast<std::ptrdiff_t>(row + margin) * soft.width + margin);
    }
    for (int pass = 0; pass < Passes; ++pass) {
        // Rows first, then columns: the second call swaps the line count with the length and the
        // two steps.
        boxPass(soft.coverage, soft.height, soft.width, soft.width, 1, radius);
        boxPass(soft.coverage, soft.width, soft.height, 1, soft.width, radius);
    }
    return soft;
}

} // namespace

GlyphAtlas::GlyphAtlas() = default;
GlyphAtlas::~GlyphAtlas() = default;

GlyphAtlas& GlyphAtlas::getInstance()
{
    static auto* atlas = new GlyphAtlas();
    return *atlas;
}

// Finds room for a block and answers its page and top-left pixel. The block must be no larger than
// a page in either direction, as only the space left on existing shelves and pages is checked.
std::tuple<std::size_t, int, int> GlyphAtlas::allocate(int width, int height)
{
    for (std::size_t index = 0; index < _pages.size(); ++index) {
        Page& page = _pages[index];
        for (Shelf& shelf : page.shelves) {
            // A shelf 30 high takes a block 24 high (24 * 1.25 = 30) but not one 23 high (28.75),
            // which limits the height wasted above small glyphs.
            bool fits = height <= shelf.height && static_cast<float>(height) * ShelfSlack >= shelf.height;
            if (fits && shelf.x + width <= PageSize) {
                int x = shelf.x;
                shelf.x += width;
                return {index, x, shelf.y};
            }
        }
        if (page.nextShelfY + height <= PageSize) {
            page.shelves.push_back({page.nextShelfY, height, width});
            page.nextShelfY += height;
            return {index, 0, page.shelves.back().y};
        }
    }
    // No page has room. The new one starts all zero, so pixels without a glyph are transparent.
    Page& page = _pages.emplace_back();
    page.pixels.assign(static_cast<std::size_t>(PageSize) * PageSize * BytesPerPixel, 0);
    page.shelves.push_back({0, height, width});
    page.nextShelfY = height;
    return {_pages.size() - 1, 0, 0};
}

const AtlasGlyph& GlyphAtlas::glyph(FontFace& face, float size, float outline, char32_t code, int blur)
{
    blur = std::max(blur, 0);
    // The key holds the face's address, so an entry is meaningful only while that face lives.
    Key key {&face, keyOf(size), keyOf(outline), blur, code};
    if (auto found = _glyphs.find(key); found != _glyphs.end()) {
        return found->second;
    }
    GlyphImage image = blurred(face.render(code, size, outline), blur);
    ++_rasterised;
    AtlasGlyph placed;
    int blockWidth = image.width + 2 * Padding;
    int blockHeight = image.height + 2 * Padding;
    // A blank glyph takes no room but is still cached, so it is not rendered again.
    if (image.width > 0 && image.height > 0 && blockWidth <= PageSize && blockHeight <= PageSize) {
        auto [pageIndex, x, y] = allocate(blockWidth, blockHeight);
        Page& page = _pages[pageIndex];
        for (int row = 0; row < image.height; ++row) {
            for (int column = 0; column < image.width; ++column) {
                std::uint8_t alpha = image.coverage[static_cast<std::size_t>(row * image.width + column)];
                auto at = (static_cast<std::size_t>(y + Padding + row) * PageSize
                              + static_cast<std::size_t>(x + Padding + column))
                    * BytesPerPixel;
                // Premultiplied white: every channel carries the coverage.
                page.pixels[at] = page.pixels[at + 1] = page.pixels[at + 2] = page.pixels[at + 3] = alpha;
            }
        }
        page.changed = true;
        constexpr float Side = PageSize;
        placed.page = static_cast<int>(pageIndex);
        // The box has y up with its origin at the lower left: a top of 9 and a height of 12 put it
        // at -3, below the baseline.
        placed.box = {static_cast<float>(image.left), static_cast<float>(image.top - image.height),
            static_cast<float>(image.width), static_cast<float>(image.height)};
        // Covers the glyph without its padding, as fractions of the page counted from its first
        // row.
        placed.uv = {static_cast<float>(x + Padding) / Side, static_cast<float>(y + Padding) / Side,
            static_cast<float>(image.width) / Side, static_cast<float>(image.height) / Side};
    } else if (blockWidth > PageSize || blockHeight > PageSize) {
        // The empty entry is cached below, so the report comes once per key until clear.
        reportf("{}: a glyph at size {} is larger than a glyph page and is not drawn", face.getPath(), size);
    }
    return _glyphs.emplace(key, placed).first->second;
}

// Reading the mark also resets it, so whoever calls this takes over the upload; pageTexture would
// then keep its older texture.
bool GlyphAtlas::takeChanged(std::size_t page)
{
    return page < _pages.size() && std::exchange(_pages[page].changed, false);
}

Texture2D* GlyphAtlas::pageTexture(std::size_t page)
{
    if (page >= _pages.size()) {
        return nullptr;
    }
    _textures.resize(_pages.size());
    // takeChanged stands first so that it runs even when there is no texture yet; otherwise the
    // mark would survive the first upload and cause a second one.
    if (takeChanged(page) || !_textures[page]) {
        _textures[page]
            = Texture2D::createWithPixels(_pages[page].pixels.data(), PageSize, PageSize, true, true);
        ++_uploads;
    }
    return _textures[page].get();
}

void GlyphAtlas::clear()
{
    // Cached glyphs refer to pages by index, so they have to go together with the pages. The
    // counters keep their values.
    _textures.clear();
    _pages.clear();
    _glyphs.clear();
}

} // namespace eng

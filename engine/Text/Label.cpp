/*
 * Turns text and style into quads in two stages. Changes that move or reshape glyphs go through
 * updateContent, which decodes the text, lays it out, places quads from the shared atlas, sets the
 * content size and rebuilds the decoration lines. Glyph quads carry a layer instead of a colour,
 * so draw can work out colours from the node's current tint and opacity without a new layout.
 * Positions are kept in points while glyphs are rasterised at the window's scale; draw compares
 * that scale with the one last used and starts the first stage again when they differ.
 */
#include "Text/Label.h"

#include "Render/Texture2D.h"
#include "Scene/Director.h"
#include "Text/FontFace.h"
#include "Text/FontLibrary.h"
#include "Text/Utf8.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Each line is as thick as a sixth of the line height, as pen strokes under text usually are.
constexpr float DecorationThicknessPerLineHeight = 1.0f / 6.0f;

// Measures with the label's faces: each character with the first face that has it.
class FaceMeasure : public GlyphMeasure {
public:
    // Keeps a reference to the list, so the list must outlive the measure; updateContent uses both
    // within one call.
    FaceMeasure(const std::vector<FontFace*>& faces, float size)
        : _faces(faces)
        , _size(size)
    {
    }
    float advance(char32_t code) override
    {
        // A character no face can draw advances by 0, which matches placeGlyphs leaving it out.
        FontFace* face = FontLibrary::faceForGlyph(_faces, code);
        return face ? face->glyphMetrics(code, _size).advance : 0;
    }
    float kerning(char32_t left, char32_t right) override
    {
        FontFace* face = FontLibrary::faceForGlyph(_faces, left);
        // Pairs across two faces have no kerning.
        return face && face == FontLibrary::faceForGlyph(_faces, right) ? face->kerning(left, right, _size)
                                                                        : 0;
    }
    LineMetrics lineMetrics() override
    {
        // The first face alone sets the line metrics, so a fallback glyph never changes the line
        // spacing. The test keeps front() off an empty list.
        return _faces.empty() ? LineMetrics {} : _faces.front()->lineMetrics(_size);
    }

private:
    const std::vector<FontFace*>& _faces;
    float _size;
};

constexpr float MaxChannel = 255.0f;
// Beyond these the window scale is taken for a mistake: glyphs would be mush or huge.
constexpr float MinRasterScale = 0.25f;
constexpr float MaxRasterScale = 8.0f;

// A scale outside the range is replaced by 1, not clamped: 0.2 gives 1, not 0.25. NaN fails both
// comparisons and gives 1 too, so draw can rely on the result being equal to itself.
float currentRasterScale()
{
    float scale = Director::getInstance()->getDesignToFrameTransform().a;
    return scale >= MinRasterScale && scale <= MaxRasterScale ? scale : 1.0f;
}

// Premultiplied, as the renderer's textures are: colour times the node's tint, alpha times its opacity.
Color4B drawColor(Color4B color, Color3B tint, std::uint8_t opacity)
{
    // Alpha runs from 0 to 1 here. A colour alpha of 128 at opacity 128 gives about 0.252, so a
    // full white channel ends as 64. The 0.5 added before each cast rounds to nearest, as the cast
    // alone would cut off.
    float alpha = static_cast<float>(color.a) * static_cast<float>(opacity) / (MaxChannel * MaxChannel);
    auto channel = [alpha](unsigned char c, unsigned char t) {
        return static_cast<unsigned char>(
            static_cast<float>(c) * static_cast<float>(t) / MaxChannel * alpha + 0.5f);
    };
    return {channel(color.r, tint.r), channel(color.g, tint.g), channel(color.b, tint.b),
        static_cast<unsigned char>(alpha * MaxChannel + 0.5f)};
}

// Box y points up and texture v points down, so the top corners take the smallest v. Pairing them
// otherwise would draw the glyph upside down.
Quad quadOf(const Rect& box, const Rect& uv, Color4B color)
{
    Quad quad;
    quad.tl = {box.minX(), box.maxY(), 0, color, uv.minX(), uv.minY()};
    quad.bl = {box.minX(), box.minY(), 0, color, uv.minX(), uv.maxY()};
    quad.tr = {box.maxX(), box.maxY(), 0, color, uv.maxX(), uv.minY()};
    quad.br = {box.maxX(), box.minY(), 0, color, uv.maxX(), uv.maxY()};
    return quad;
}

} // namespace

Label* Label::create()
{
    return createAutoreleased<Label>();
}

Label* Label::createWithTTF(std::string_view text, std::string_view fontFile, float fontSize, Size dimensions,
    TextHAlignment horizontal, TextVAlignment vertical)
{
    auto* label = new Label();
    if (!label->initWithFont(text, fontFile, fontSize, dimensions, horizontal, vertical)) {
        // Gives up the reference that new made; on success autorelease takes charge of it instead.
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

Label* Label::createWithSystemFont(std::string_view text, std::string_view fontName, float fontSize,
    Size dimensions, TextHAlignment horizontal, TextVAlignment vertical)
{
    return createWithTTF(text, fontName, fontSize, dimensions, horizontal, vertical);
}

bool Label::init()
{
    // The layout runs even for an empty text, so a new label already has its content size.
    setAnchorPoint({0.5f, 0.5f});
    updateContent();
    return true;
}

bool Label::initWithFont(std::string_view text, std::string_view fontName, float fontSize, Size dimensions,
    TextHAlignment horizontal, TextVAlignment vertical)
{
    // The fields are written directly, not through the setters, so that the layout runs once, in
    // init. Negative dimensions are stored as given, and layout treats them like 0 because it
    // tests for sizes above 0.
    _text = text;
    _fontName = fontName;
    _fontSize = std::max(fontSize, 0.0f);
    _options.dimensions = dimensions;
    _options.horizontal = horizontal;
    _options.vertical = vertical;
    return init();
}

void Label::setString(std::string_view text)
{
    if (text != _text) {
        _text = text;
        updateContent();
    }
}

void Label::setFontName(std::string_view fontName)
{
    if (fontName != _fontName) {
        _fontName = fontName;
        updateContent();
    }
}

void Label::setFontSize(float size)
{
    size = std::max(size, 0.0f);
    if (size != _fontSize) {
        _fontSize = size;
        updateContent();
    }
}

void Label::setTextColor(Color4B color)
{
    // Glyph quads hold no colour, but each decoration line holds a copy of the text colour, so
    // only those are rebuilt.
    _textColor = color;
    updateDecorations();
}

void Label::setHorizontalAlignment(TextHAlignment alignment)
{
    setAlignment(alignment, _options.vertical);
}

void Label::setVerticalAlignment(TextVAlignment alignment)
{
    setAlignment(_options.horizontal, alignment);
}

void Label::setAlignment(TextHAlignment horizontal, TextVAlignment vertical)
{
    _options.horizontal = horizontal;
    _options.vertical = vertical;
    updateContent();
}

void Label::setDimensions(float width, float height)
{
    _options.dimensions = {std::max(width, 0.0f), std::max(height, 0.0f)};
    updateContent();
}

void Label::setAdditionalKerning(float space)
{
    _options.additionalKerning = space;
    updateContent();
}

void Label::enableOutline(Color4B color, float size)
{
    _outlineColor = color;
    // A size of 0 means no outline, so a negative size turns it off.
    _outlineSize = std::max(size, 0.0f);
    updateContent();
}

void Label::enableShadow(Color4B color, Size offset, int blur)
{
    _shadowEnabled = true;
    _shadowColor = color;
    _shadowOffset = offset;
    // The blur is stored in points and becomes pixels in placeGlyphs. The shadow adds quads but
    // does not change the content size.
    _shadowBlur = std::max(blur, 0);
    updateContent();
}

void Label::enableUnderline()
{
    _underline = true;
    updateDecorations();
}

void Label::enableStrikethrough()
{
    // _underline says whether lines are drawn at all, and _strikethrough only raises them to
    // mid-line. A label therefore shows one kind or the other, not both.
    _underline = true;
    _strikethrough = true;
    updateDecorations();
}

void Label::disableEffect(LabelEffect effect)
{
    bool all = effect == LabelEffect::All;
    if (all || effect == LabelEffect::Outline) {
        _outlineSize = 0;
    }
    if (all || effect == LabelEffect::Shadow) {
        _shadowEnabled = false;
    }
    if (all || effect == LabelEffect::Underline) {
        _underline = false;
        _strikethrough = false;
    }
    if (all || effect == LabelEffect::Strikethrough) {
        _strikethrough = false;
    }
    updateContent();
}

float Label::getLineWidth(int line) const
{
    return line >= 0 && line < _layout.lineCount() ? _layout.lineWidths[static_cast<std::size_t>(line)] : 0;
}

float Label::getLineOffsetX(int line) const
{
    return line >= 0 && line < _layout.lineCount() ? _layout.lineOffsets[static_cast<std::size_t>(line)] : 0;
}

void Label::updateContent()
{
    const std::vector<FontFace*>& faces = FontLibrary::getInstance().facesFor(_fontName);
    FaceMeasure measure(faces, _fontSize);
    // Works on a copy: narrowing _options itself would shrink the label again at every update and
    // change what getDimensions returns.
    LayoutOptions options = _options;
    options.lineHeight = _requestedLineHeight;
    // The outline takes room on both sides; a fixed side keeps its size and the text moves in.
    float grow = 2 * _outlineSize;
    // With a width of 100 and an outline of 2 the text wraps at 96, and the 4 points taken away
    // are added back to the size below.
    if (options.dimensions.width > 0) {
        options.dimensions.width = std::max(options.dimensions.width - grow, 0.0f);
    }
    if (options.dimensions.height > 0) {
        options.dimensions.height = std::max(options.dimensions.height - grow, 0.0f);
    }
    decodeUtf8(_text, _codes);
    layoutText(_codes, measure, options, _layout);
    // Layout knows nothing of the outline. Offsets, pens and the text's bottom must all move by
    // the same amount, or the decoration lines would drift away from the glyphs.
    for (float& offset : _layout.lineOffsets) {
        offset += _outlineSize;
    }
    for (PlacedGlyph& glyph : _layout.glyphs) {
        glyph.pen += Vec2 {_outlineSize, _outlineSize};
    }
    _layout.textBottom += _outlineSize;
    Size size = _layout.contentSize;
    // An empty label without dimensions stays 0 x 0 instead of growing to the outline's thickness.
    if (!_layout.glyphs.empty() || size.width > 0 || size.height > 0) {
        size = {size.width + grow, size.height + grow};
    }
    placeGlyphs(faces);
    setContentSize(size);
    // Must follow the shifts above, because it reads the moved offsets and bottom from _layout.
    updateDecorations();
}

// Asks the atlas for glyphs at the scaled size and divides their boxes by the scale again: at
// scale 2 a 20 point font is rasterised at 40 pixels, and a box 30 pixels wide covers 15 points.
// The pen positions are in points already and are not divided.
void Label::placeGlyphs(const std::vector<FontFace*>& faces)
{
    _quads.clear();
    // Remembered for draw, which lays the label out again when the current scale is no longer this
    // one.
    _rasterScale = currentRasterScale();
    float scale = _rasterScale;
    GlyphAtlas& atlas = GlyphAtlas::getInstance();
    auto add = [&](GlyphQuad::Layer layer, const AtlasGlyph& glyph, Vec2 at) {
        // Glyphs without pixels have page -1 and must not get a quad, since draw uses the page as
        // an unsigned index.
        if (glyph.page >= 0) {
            _quads.push_back(
                {layer, glyph.page, {glyph.box.origin / scale + at, glyph.box.size * (1 / scale)}, glyph.uv});
        }
    };
    // Back to front: every shadow, then every outline, then the faces of the glyphs.
    for (GlyphQuad::Layer layer :
        {GlyphQuad::Layer::Shadow, GlyphQuad::Layer::Outline, GlyphQuad::Layer::Fill}) {
        if ((layer == GlyphQuad::Layer::Shadow && !_shadowEnabled)
            || (layer == GlyphQuad::Layer::Outline && _outlineSize <= 0)) {
            continue;
        }
        // A shadow copies the outlined shape when there is one.
        float outline = layer == GlyphQuad::Layer::Fill ? 0 : _outlineSize;
        Vec2 shift
            = layer == GlyphQuad::Layer::Shadow ? Vec2 {_shadowOffset.width, _shadowOffset.height} : Vec2 {};
        for (const PlacedGlyph& placed : _layout.glyphs) {
            if (FontFace* face = FontLibrary::faceForGlyph(faces, placed.code)) {
                // The atlas takes whole pixels of blur: 3 points at scale 1.5 make 4.5, which
                // rounds to 5.
                int blur = layer == GlyphQuad::Layer::Shadow
                    ? static_cast<int>(std::lround(static_cast<float>(_shadowBlur) * scale))
                    : 0;
                add(layer, atlas.glyph(*face, _fontSize * scale, outline * scale, placed.code, blur),
                    placed.pen + shift);
            }
        }
    }
}

void Label::updateDecorations()
{
    _decorations.clear();
    int lines = _layout.lineCount();
    // Returning for no lines also keeps the division below from dividing by zero.
    if (!_underline || lines == 0) {
        return;
    }
    float height = _layout.textHeight / static_cast<float>(lines);
    float radius = height * DecorationThicknessPerLineHeight / 2;
    float bottom = _layout.textBottom;
    for (int line = 0; line < lines; ++line) {
        float y = bottom + static_cast<float>(lines - 1 - line) * height + (_strikethrough ? height / 2 : 0);
        float x = getLineOffsetX(line);
        _decorations.push_back({{x, y}, {x + getLineWidth(line), y}, radius, _textColor});
    }
}

void Label::draw(Renderer& renderer, const AffineTransform& worldTransform)
{
    // Made before the window had its size: rasterise again, once, at the window's scale.
    if (currentRasterScale() != _rasterScale) {
        updateContent();
    }
    if (_quads.empty() && _decorations.empty()) {
        return;
    }
    Color3B tint = getDisplayedColor();
    std::uint8_t opacity = getDisplayedOpacity();
    Color4B fill = drawColor(_textColor, tint, opacity);
    // White leaves a colour unchanged, so the node's tint reaches only the fill and the
    // decorations, while opacity fades every layer.
    Color4B outline = drawColor(_outlineColor, Color3B::White, opacity);
    Color4B shadow = drawColor(_shadowColor, Color3B::White, opacity);
    // The glyph quads go in first and in the order of _quads, then the decorations. textureAt
    // depends on this: an index past _quads is a decoration and has no texture.
    _drawQuads.clear();
    for (const GlyphQuad& glyph : _quads) {
        Color4B color = glyph.layer == GlyphQuad::Layer::Fill ? fill
            : glyph.layer == GlyphQuad::Layer::Outline        ? outline
                                                              : shadow;
        _drawQuads.push_back(quadOf(glyph.box, glyph.uv, color));
    }
    for (const DecorationLine& line : _decorations) {
        // The box reaches one radius past both ends and to both sides: from x 10 to 60 at y 0 with
        // radius 2 it starts at (8, -2) and measures 54 x 4. Only from.y is read, so lines are
        // drawn level.
        Rect box {std::min(line.from.x, line.to.x) - line.radius, line.from.y - line.radius,
            std::abs(line.to.x - line.from.x) + 2 * line.radius, 2 * line.radius};
        _drawQuads.push_back(quadOf(box, {}, drawColor(line.color, tint, opacity)));
    }
    QuadCommand command;
    command.globalZ = getGlobalZOrder();
    command.modelView = worldTransform;
    // One command per run of quads on one texture; the renderer merges neighbouring runs.
    std::size_t runStart = 0;
    auto textureAt = [&](std::size_t index) -> Texture2D* {
        return index < _quads.size()
            ? GlyphAtlas::getInstance().pageTexture(static_cast<std::size_t>(_quads[index].page))
            : nullptr;
    };
    // Runs keep the back to front order, which sorting by page would break. Quads on pages 0, 0,
    // 1, 0 and one underline make four commands, of 2, 1, 1 and 1 quads.
    while (runStart < _drawQuads.size()) {
        Texture2D* texture = textureAt(runStart);
        std::size_t runEnd = runStart + 1;
        while (runEnd < _drawQuads.size() && textureAt(runEnd) == texture) {
            ++runEnd;
        }
        command.texture = texture;
        // Points into _drawQuads, which must not grow inside this loop; it stays as it is until
        // this label draws again.
        command.quads = _drawQuads.data() + runStart;
        command.quadCount = runEnd - runStart;
        renderer.addQuads(command);
        runStart = runEnd;
    }
}

} // namespace eng

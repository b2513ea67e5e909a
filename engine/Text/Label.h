#pragma once

#include "Render/Renderer.h"
#include "Scene/Node.h"
#include "Text/GlyphAtlas.h"
#include "Text/TextLayout.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class FontFace;

enum class LabelEffect { Outline, Shadow, Underline, Strikethrough, All };

// UTF-8 text drawn from the shared glyph atlas. Every setter measures the label again at once,
// so the content size is right straight after it. Sizes are in points, fractional, and may be 0.
// The font is a font file or a system font name; what it cannot draw, the fallback fonts draw.
// Glyphs are rasterised at the window's pixels a point and drawn back at their size in points.
class Label : public Node {
public:
    static Label* create();
    static Label* createWithTTF(std::string_view text, std::string_view fontFile, float fontSize,
        Size dimensions = {}, TextHAlignment horizontal = TextHAlignment::Left,
        TextVAlignment vertical = TextVAlignment::Top);
    // The same: a system font name resolves to the fallback fonts.
    static Label* createWithSystemFont(std::string_view text, std::string_view fontName, float fontSize,
        Size dimensions = {}, TextHAlignment horizontal = TextHAlignment::Left,
        TextVAlignment vertical = TextVAlignment::Top);
    bool init() override;
    bool initWithFont(std::string_view text, std::string_view fontName, float fontSize, Size dimensions,
        TextHAlignment horizontal, TextVAlignment vertical);

    void setString(std::string_view text);
    const std::string& getString() const { return _text; }
    void setFontName(std::string_view fontName);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    // Multiplied by the node's displayed colour and opacity.
    void setTextColor(Color4B color);
    Color4B getTextColor() const { return _textColor; }

    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return _options.horizontal; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return _options.vertical; }
    void setAlignment(TextHAlignment horizontal, TextVAlignment vertical);
    // 0 on an axis lets that side follow the text; a width wraps it.
    void setDimensions(float width, float height);
    Size getDimensions() const { return _options.dimensions; }
    void setAdditionalKerning(float space);

    // The outline grows the glyphs by `size` points all round, and the label by as much.
    void enableOutline(Color4B color, float size);
    void enableShadow(Color4B color = {0, 0, 0, 128}, Size offset = {2, -2}, int blur = 0);
    void enableUnderline();
    void enableStrikethrough();
    void disableEffect(LabelEffect effect = LabelEffect::All);
    bool isOutlined() const { return _outlineSize > 0; }
    Color4B getOutlineColor() const { return _outlineColor; }
    float getOutlineSize() const { return _outlineSize; }
    bool isShadowEnabled() const { return _shadowEnabled; }
    Color4B getShadowColor() const { return _shadowColor; }
    Size getShadowOffset() const { return _shadowOffset; }
    int getShadowBlurRadius() const { return _shadowBlur; }

    float getLineWidth(int line) const;
    float getLineOffsetX(int line) const;
    float getTextHeight() const { return _layout.textHeight; }

    // One glyph picture to draw, in the label's space.
    struct GlyphQuad {
        enum class Layer { Shadow, Outline, Fill };
        Layer layer = Layer::Fill;
        int page = 0;
        Rect box;
        Rect uv;
    };
    const std::vector<GlyphQuad>& getGlyphQuads() const { return _quads; }

    // A thick line under or through text, drawn after the glyphs.
    struct DecorationLine {
        Vec2 from;
        Vec2 to;
        float radius = 0; // half the thickness
        Color4B color;
    };
    const std::vector<DecorationLine>& getDecorationLines() const { return _decorations; }

    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

protected:
    // Measures and places everything again; subclasses that decorate call it first.
    virtual void updateContent();
    // The underline or strikethrough of each line, in the text colour; subclasses restyle it.
    virtual void updateDecorations();
    std::vector<DecorationLine>& decorationLines() { return _decorations; }

private:
    void placeGlyphs(const std::vector<FontFace*>& faces);

    // Window pixels a point, at which glyphs are rasterised so that text stays sharp.
    float _rasterScale = 1;

    std::string _text;
    std::string _fontName;
    float _fontSize = 12;
    float _requestedLineHeight = 0;
    Color4B _textColor {255, 255, 255, 255};
    LayoutOptions _options;
    Color4B _outlineColor {0, 0, 0, 255};
    float _outlineSize = 0;
    bool _shadowEnabled = false;
    Color4B _shadowColor {0, 0, 0, 128};
    Size _shadowOffset {2, -2};
    int _shadowBlur = 0;
    bool _underline = false;
    bool _strikethrough = false;

    std::u32string _codes; // the text decoded, kept for its room
    TextLayout _layout;
    std::vector<GlyphQuad> _quads;
    std::vector<DecorationLine> _decorations;
    std::vector<Quad> _drawQuads; // reused every frame
};

} // namespace eng

#pragma once

#include "Text/Label.h"
#include "Widgets/Text.h"

#include <string_view>

namespace kz2 {

// A label whose underline or strikethrough is a thick line in a colour of its own.
class LabelEnh : public eng::Label {
public:
    static LabelEnh* create();

    void draw(eng::Renderer& renderer, const eng::AffineTransform& worldTransform) override;

    float underlineRadius = 1.0f; // half the thickness of each line, in points
    eng::Color3B underlineColor = eng::Color3B::Black;

protected:
    void updateDecorations() override;

private:
    void restyleDecorations();
};

// An interface text drawn by a `LabelEnh`, for underlined links.
class TextEnh : public eng::ui::Text {
public:
    static TextEnh* create();

    // How much the text grows while pressed (with touch scaling on): 0.04 is 4%.
    void setOnSelectScale(float offset) { _onSelectedScaleOffset = offset; }
    LabelEnh* getLabelEnh() const;

protected:
    void initRenderer() override;
};

// A text lying on a grey copy of itself, half a point right and down: the copy is the back layer,
// an existing text (an editor scene's, say) that the owner keeps placing, and this text is its child.
// The back layer holds this text; this text does not hold the back layer.
class LayeredText : public eng::ui::Text {
public:
    static constexpr eng::Color4B DefaultBackLayerColor {166, 166, 166, 255};

    static LayeredText* create();
    // A layered text on `source`, which turns grey; null for a null source.
    static LayeredText* create(eng::ui::Text* source);

    void addLayer(eng::ui::Text* text);
    // Null when none was added, or after this text left it.
    eng::ui::Text* getBackLayer() const;

    void setLayeredString(std::string_view text);
    void setLayeredFontSize(float size);
    void setLayeredPosition(eng::Vec2 position);
    void setBackLayerOpacity(std::uint8_t opacity);
    // Scale the back layer, and widen the shadow's offset as it shrinks.
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);

    eng::Color4B backLayerColor = DefaultBackLayerColor;

private:
    eng::ui::Text* _backLayer = nullptr; // our parent while we lie on it
};

// Where the front text lies in its back layer at a scale: (0.5, -0.5) at 1, further out below it.
eng::Vec2 layeredTextOffset(float scaleX, float scaleY);

} // namespace kz2

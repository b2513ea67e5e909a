#pragma once

#include "Base/Ref.h"
#include "Scene/Node.h"
#include "Text/Label.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::test {

// How tall a window draws the letters of the game's texts. The measure is what a reader needs: the
// lowercase letters' height when a text has any, else that of its capitals and figures, each read
// from the glyph that the font rasterises at the text's size.

// The ink height in points of `sample`'s glyph in `font` at `size`; nothing if the font draws none.
inline std::optional<float> glyphHeight(const std::string& font, float size, std::string_view sample)
{
    RefPtr<Label> probe = Label::create();
    probe->setFontName(font);
    probe->setFontSize(size);
    probe->setString(sample);
    for (const Label::GlyphQuad& quad : probe->getGlyphQuads()) {
        if (quad.layer == Label::GlyphQuad::Layer::Fill) {
            return quad.box.size.height;
        }
    }
    return std::nullopt;
}

// Letters whose ink reaches neither above the middle band nor below the baseline.
constexpr std::string_view ShortLetters = "acemnorsuvwxz";

// Pixels that the shortest letters of `label` reach, drawn as it stands in its scene at
// `pixelsPerPoint` window pixels a point; nothing for a text with no letter or figure.
inline std::optional<float> letterPixels(const Label& label, float pixelsPerPoint)
{
    const std::string& text = label.getString();
    const bool lowercase = text.find_first_of(ShortLetters) != std::string::npos;
    const bool tall = std::any_of(
        text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); });
    if (!lowercase && !tall) {
        return std::nullopt;
    }
    const std::optional<float> points
        = glyphHeight(label.getFontName(), label.getFontSize(), lowercase ? "x" : "0");
    if (!points) {
        return std::nullopt;
    }
    // The scene's vertical stretch of the label: the length of its y axis in the world.
    const AffineTransform world = label.getNodeToWorldTransform();
    return *points * std::hypot(world.c, world.d) * pixelsPerPoint;
}

struct SmallText {
    std::string text;
    float pixels = 0;
    float fontSize = 0; // points
    float stretch = 0; // of the label's points in the scene's
};

// Every text under `root` that shows on the screen `screen` (world points) and whose letters reach
// fewer than `least` pixels at `pixelsPerPoint`.
inline void collectSmallTexts(
    const Node* node, const Rect& screen, float pixelsPerPoint, float least, std::vector<SmallText>& found)
{
    if (!node->isVisible() || node->getDisplayedOpacity() == 0) {
        return;
    }
    if (const auto* label = dynamic_cast<const Label*>(node)) {
        const Size size = label->getContentSize();
        const Vec2 low = label->convertToWorldSpace({0, 0});
        const Vec2 high = label->convertToWorldSpace({size.width, size.height});
        const bool onScreen = std::max(low.x, high.x) > screen.minX()
            && std::min(low.x, high.x) < screen.maxX() && std::max(low.y, high.y) > screen.minY()
            && std::min(low.y, high.y) < screen.maxY();
        const std::optional<float> pixels = letterPixels(*label, pixelsPerPoint);
        if (onScreen && pixels && *pixels < least) {
            const AffineTransform world = label->getNodeToWorldTransform();
            found.push_back(
                {label->getString(), *pixels, label->getFontSize(), std::hypot(world.c, world.d)});
        }
    }
    for (const auto* children : {&node->getChildren(), &node->getProtectedChildren()}) {
        for (const Node* child : *children) {
            collectSmallTexts(child, screen, pixelsPerPoint, least, found);
        }
    }
}

inline std::vector<SmallText> smallTexts(
    const Node* root, const Rect& screen, float pixelsPerPoint, float least)
{
    std::vector<SmallText> found;
    collectSmallTexts(root, screen, pixelsPerPoint, least, found);
    return found;
}

// For a failure message: each small text with its height.
inline std::string describe(const std::vector<SmallText>& texts)
{
    std::string out;
    for (const SmallText& text : texts) {
        out += "\"" + text.text + "\" at " + std::to_string(text.pixels) + " px ("
            + std::to_string(text.fontSize) + " points at scale " + std::to_string(text.stretch) + "); ";
    }
    return out;
}

} // namespace eng::test

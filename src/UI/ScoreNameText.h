#pragma once

#include "Base/Ref.h"

#include <string>
#include <string_view>

namespace eng {
class Node;
namespace ui {
class Text;
}
} // namespace eng

namespace kz2 {

// The font a player's name is drawn in: the game's own when it has every character of the name,
// otherwise the system font, which draws any script.
struct NameFont {
    const char* file;
    float size; // points
};

inline constexpr const char* SystemFont = "sans-serif";

// Whether the game's font has a glyph for every character of the text.
bool isDrawableInGameFont(std::string_view text);
// Gives the text the game's font or the fallback by the name; true for the game's font.
bool applyNameFont(eng::ui::Text* text, std::string_view name, NameFont gameFont, NameFont fallback);
// Shows the name whole when it fits `width` points as the text draws it, else as many of its first
// characters as fit with "..." after them, so that a long name stays inside its row.
void fitNameToWidth(eng::ui::Text* text, const std::string& name, float width);
// The first text widget in the tree, the node before its children.
eng::ui::Text* findFirstText(eng::Node* node);

} // namespace kz2

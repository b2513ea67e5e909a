#pragma once

#include <string>
#include <string_view>

namespace eng {
class Node;
namespace ui {
class Text;
}
} // namespace eng

namespace kz2 {

// The pieces that the consent and age cards share: the texts and links in their scenes' holders,
// and the way a card comes in.
namespace cards {

inline constexpr const char* Font = "fonts/pogolarkbold_v3.ttf";

// A black text centred on `holder`'s origin (its centre when the holder has a size); with a size the
// text wraps inside it so that long lines never leave the card.
eng::ui::Text* addText(eng::Node* holder, std::string_view text, float fontSize);
// An underlined link that opens `url` in the system browser when tapped; a link with no address
// shows but opens nothing.
eng::ui::Text* makeLink(std::string_view text, std::string url, float fontSize);

// Dims the screen under `card` and pops the card in at its place, both on `parent`: the card's first
// parent is the dimming layer, which its fade-out later takes away.
void popIn(eng::Node* card, eng::Node* parent);

} // namespace cards
} // namespace kz2

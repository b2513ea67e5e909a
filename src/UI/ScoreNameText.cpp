/*
 * Chooses a font for a player's name by its characters and shortens a name that is too wide for
 * its row. fitNameToWidth sets each trial text on the real widget and measures it, so the font and
 * scale must be in place first, for instance through applyNameFont.
 */
#include "UI/ScoreNameText.h"

#include "Scene/Node.h"
#include "Text/Utf8.h"
#include "Utils/Unicode.h"
#include "Widgets/Text.h"

#include <algorithm>
#include <cmath>

namespace kz2 {
namespace {

constexpr const char* CutNameEnd = "...";

float drawnWidth(const eng::ui::Text* text)
{
    return text->getContentSize().width * std::abs(text->getScaleX());
}

// The first `kept` characters of the name and the mark of a cut.
std::string cutName(const std::string& name, std::size_t kept)
{
    std::string cut = kept == 0 ? std::string() : name;
    if (kept > 0) {
        adoptNameString(cut, kept);
    }
    return cut + CutNameEnd;
}

} // namespace

bool isDrawableInGameFont(std::string_view text)
{
    const std::u32string codePoints = eng::decodeUtf8(text);
    return std::ranges::all_of(codePoints, isKZFontUnicode);
}

bool applyNameFont(eng::ui::Text* text, std::string_view name, NameFont gameFont, NameFont fallback)
{
    const bool own = isDrawableInGameFont(name);
    const NameFont& chosen = own ? gameFont : fallback;
    if (text != nullptr) {
        text->setFontName(chosen.file);
        text->setFontSize(chosen.size);
    }
    return own;
}

void fitNameToWidth(eng::ui::Text* text, const std::string& name, float width)
{
    text->setString(name);
    if (drawnWidth(text) <= width) {
        return;
    }
    // Halving the count lays a 5,000-character name out a dozen times, not thousands.
    std::size_t fits = 0;
    // From here on, fits characters are taken to fit and tooMany are known not to. If 10 of 16
    // fit, the tries are 8, 12, 10 and 11.
    std::size_t tooMany = eng::decodeUtf8(name).size();
    while (tooMany - fits > 1) {
        const std::size_t tried = fits + (tooMany - fits) / 2;
        text->setString(cutName(name, tried));
        (drawnWidth(text) <= width ? fits : tooMany) = tried;
    }
    // Set again because the last try may have been too wide; with no room at all, "..." is still
    // shown.
    text->setString(cutName(name, fits));
}

eng::ui::Text* findFirstText(eng::Node* node)
{
    if (node == nullptr) {
        return nullptr;
    }
    if (auto* text = dynamic_cast<eng::ui::Text*>(node)) {
        return text;
    }
    for (eng::Node* child : node->getChildren()) {
        if (eng::ui::Text* found = findFirstText(child)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace kz2

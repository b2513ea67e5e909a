#include "UI/ScoreNameText.h"

#include "Scene/Node.h"
#include "Text/Utf8.h"
#include "Utils/Unicode.h"
#include "Widgets/Text.h"

#include <algorithm>

namespace kz2 {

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

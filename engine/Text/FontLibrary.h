#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class FontFace;

// Resolves font names to faces. A name that is no font file (a system font name such as
// "sans-serif", or a file that is missing) and a glyph that a face lacks both use the fallback fonts.
// Main thread only.
class FontLibrary {
public:
    static FontLibrary& getInstance();

    // Font files tried in order after a label's own font; names resolve through the file search.
    void setFallbackFonts(std::vector<std::string> names);

    // The label's own face (when it loads) followed by the fallbacks; empty when none loads.
    const std::vector<FontFace*>& facesFor(std::string_view fontName);
    // The first face that has the glyph; none when no face has it, so that it is left out rather
    // than drawn as a font's missing-glyph box.
    static FontFace* faceForGlyph(const std::vector<FontFace*>& faces, char32_t code);

    // Forgets loaded faces; for tests that change the search paths.
    void clear();

private:
    FontLibrary();
    FontFace* faceForFile(const std::string& name, bool reportMissing);

    std::vector<std::string> _fallbackNames;
    std::unordered_map<std::string, std::unique_ptr<FontFace>> _faces; // by name, null when it failed
    // Looked up by a view: a label that lays out every frame makes no key.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view> {}(name); }
    };
    std::unordered_map<std::string, std::vector<FontFace*>, NameHash, std::equal_to<>> _chains;
};

} // namespace eng

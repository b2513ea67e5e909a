/*
 * Turns a font name into an ordered list of faces and picks from such a list the first face that
 * has a given character. Faces are owned by _faces, one per name, and the lists in _chains only
 * point to them. Each list is built on first request and kept until the fallbacks change or clear
 * is called, so a list obtained earlier must not be used after either.
 */
#include "Text/FontLibrary.h"

#include "Base/Report.h"
#include "Files/FileUtils.h"
#include "Text/FontFace.h"

#include <algorithm>
#include <cctype>

namespace eng {

namespace {

// The content ships DejaVu Sans Bold under this name: it draws nearly every character the game shows.
constexpr std::string_view DefaultFallbackFont = "fonts/sans_bold.ttf";

// System font names ("sans-serif", "Arial") name no file: they quietly take the fallback.
bool looksLikeFontFile(std::string_view name)
{
    // Only the last extension counts, in any case: "Title.TTF" passes, while "Arial" and
    // "title.ttf.bak" do not.
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    std::string extension(name.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "ttf" || extension == "otf" || extension == "ttc";
}

} // namespace

FontLibrary& FontLibrary::getInstance()
{
    // Kept past exit: labels in statics may still ask during shutdown.
    static auto* library = new FontLibrary();
    return *library;
}

FontLibrary::FontLibrary()
    : _fallbackNames {std::string(DefaultFallbackFont)}
{
}

void FontLibrary::setFallbackFonts(std::vector<std::string> names)
{
    _fallbackNames = std::move(names);
    // The lists have the old fallbacks built in. The faces stay loaded, since new lists can reuse
    // them.
    _chains.clear();
}

void FontLibrary::clear()
{
    // The lists go first because they point into the faces.
    _chains.clear();
    _faces.clear();
}

FontFace* FontLibrary::faceForFile(const std::string& name, bool reportMissing)
{
    if (auto found = _faces.find(name); found != _faces.end()) {
        return found->second.get();
    }
    std::string path = FileUtils::getInstance().fullPathForFilename(name);
    std::unique_ptr<FontFace> face = path.empty() ? nullptr : FontFace::load(path);
    if (!face && reportMissing) {
        if (path.empty()) {
            reportf("{}: font file is missing; the fallback font draws instead", name);
        } else {
            reportf("{}: not a font that can be read; the fallback font draws instead", name);
        }
    }
    // A failed load is stored as null, so the file is not tried, or reported, again until clear.
    return _faces.emplace(name, std::move(face)).first->second.get();
}

const std::vector<FontFace*>& FontLibrary::facesFor(std::string_view fontName)
{
    if (auto found = _chains.find(fontName); found != _chains.end()) {
        return found->second;
    }
    std::string key(fontName);
    std::vector<FontFace*> chain;
    if (looksLikeFontFile(fontName)) {
        if (FontFace* own = faceForFile(key, true)) {
            chain.push_back(own);
        }
    }
    for (const std::string& fallback : _fallbackNames) {
        FontFace* face = faceForFile(fallback, true);
        // A label whose own font is also a fallback gets that face once, at the front.
        if (face && std::find(chain.begin(), chain.end(), face) == chain.end()) {
            chain.push_back(face);
        }
    }
    return _chains.emplace(key, std::move(chain)).first->second;
}

FontFace* FontLibrary::faceForGlyph(const std::vector<FontFace*>& faces, char32_t code)
{
    for (FontFace* face : faces) {
        if (face->hasGlyph(code)) {
            return face;
        }
    }
    return nullptr;
}

} // namespace eng

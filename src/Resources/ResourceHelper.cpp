/*
 * Resolves bare sprite-frame names against theme folders and moves sprite sheets in and out of the
 * caches. The process-wide ThemeFolders state drives each lookup: the current folder first, then
 * "original/", then the previous one. setThemeFolder has to run before a theme's own frames can
 * win over the default art. SpriteDelegate applies the same search to full names containing
 * "original/".
 */
#include "Resources/ResourceHelper.h"

#include "Base/Report.h"
#include "Files/FileUtils.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Render/Texture2D.h"
#include "Render/TextureCache.h"

#include <array>

namespace kz2 {
namespace {

// The trailing slash counts: the delegate cuts off exactly this many characters to get the bare
// name.
constexpr std::string_view DefaultArtFolder = "original/";

// Each holds a theme name with its slash, such as "rainy/", or is empty before the first switch.
struct ThemeFolders {
    std::string current;
    std::string previous;
};

ThemeFolders& folders()
{
    static ThemeFolders state;
    return state;
}

// Same order as firstHeld, and the two must stay in step. With "sleepy/" current and "rainy/"
// previous, "a.png" gives "sleepy/a.png", "original/a.png" and "rainy/a.png".
std::array<std::string, 3> candidates(const char* frameName)
{
    const std::string name = frameName == nullptr ? std::string() : std::string(frameName);
    return {folders().current + name, std::string(DefaultArtFolder) + name, folders().previous + name};
}

// Animations look frames up by name as they play, so the lookup builds each candidate in one kept
// buffer instead of allocating three names a call.
eng::SpriteFrame* firstHeld(std::string_view frameName)
{
    // Overwritten on each pass; only the frame pointer leaves the function, never a view of this
    // buffer.
    thread_local std::string candidate;
    const ThemeFolders& held = folders();
    for (const std::string_view folder :
        {std::string_view(held.current), DefaultArtFolder, std::string_view(held.previous)}) {
        candidate.assign(folder);
        candidate.append(frameName);
        if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->findSpriteFrame(candidate)) {
            return frame;
        }
    }
    return nullptr;
}

// A missing frame is the content's fault: say so once a name, not once a frame.
void reportMissingFrame(const char* frameName)
{
    eng::reportfOnce(
        "{}: no such sprite frame in the theme's folders", frameName == nullptr ? "" : frameName);
}

struct SheetPaths {
    std::string sheet;
    std::string image;
};

// Callers treat an empty path as a file that was not found.
SheetPaths sheetPaths(const std::string& sheetName)
{
    auto& files = eng::FileUtils::getInstance();
    return {files.fullPathForFilename("res/" + sheetName + ".plist"),
        files.fullPathForFilename("res/" + sheetName + ".png")};
}

} // namespace

namespace resourceHelper {

eng::SpriteFrame* getSpriteFrameForTheme(const char* frameName)
{
    // A string_view built from a null pointer is undefined, so null becomes an empty name.
    eng::SpriteFrame* frame
        = firstHeld(frameName == nullptr ? std::string_view() : std::string_view(frameName));
    if (frame == nullptr) {
        reportMissingFrame(frameName);
    }
    return frame;
}

// Gives the folder-qualified name of the first held frame. With none held, it answers the previous
// theme's candidate and reports nothing, so a returned name does not prove that a frame exists.
std::string getSpriteNameForTheme(const char* frameName)
{
    const auto names = candidates(frameName);
    for (const std::string& candidate : names) {
        if (eng::SpriteFrameCache::getInstance()->findSpriteFrame(candidate) != nullptr) {
            return candidate;
        }
    }
    return names[2];
}

bool containsSpriteFrameForTheme(const char* frameName, bool alsoPrevious)
{
    const auto names = candidates(frameName);
    // The first two candidates are the current and the default folder; the third is the previous
    // theme's.
    const std::size_t tried = alsoPrevious ? names.size() : 2;
    for (std::size_t i = 0; i < tried; ++i) {
        if (eng::SpriteFrameCache::getInstance()->findSpriteFrame(names[i]) != nullptr) {
            return true;
        }
    }
    return false;
}

eng::Sprite* getSpriteForTheme(const char* frameName)
{
    eng::SpriteFrame* frame = getSpriteFrameForTheme(frameName);
    return frame == nullptr ? nullptr : eng::Sprite::createWithSpriteFrame(frame);
}

// The name may include a subfolder: "ui/ui_star" gives audio-ogg/ui/ui_star.ogg.
std::string getAudioFile(const std::string& soundName)
{
    return "audio-ogg/" + soundName + ".ogg";
}

void loadSpriteSheetToCache(std::string sheetName)
{
    const SheetPaths paths = sheetPaths(sheetName);
    auto* textures = eng::TextureCache::getInstance();
    // The cached image stands for the whole sheet, so a repeated load ends here without reading
    // the plist again.
    if (!paths.image.empty() && textures->getTextureForKey(paths.image) != nullptr) {
        return;
    }
    std::string text;
    // A missing plist does not stop the load: the image is still cached, only without frames.
    if (paths.sheet.empty()) {
        eng::reportfOnce("res/{}.plist: no such sprite sheet", sheetName);
    } else {
        text = eng::FileUtils::getInstance().getStringFromFile(paths.sheet);
    }
    if (paths.image.empty()) {
        eng::reportfOnce("res/{}.png: no such image", sheetName);
        return;
    }
    eng::Texture2D* texture = textures->addImage(paths.image);
    if (texture != nullptr && !text.empty()) {
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFileContent(text, texture, paths.sheet);
    }
}

void unloadSpriteSheetFromCache(const std::string& sheetName)
{
    const SheetPaths paths = sheetPaths(sheetName);
    if (paths.image.empty()) {
        return;
    }
    auto* textures = eng::TextureCache::getInstance();
    if (eng::Texture2D* texture = textures->getTextureForKey(paths.image)) {
        // Frames go first, while the texture pointer that identifies them is still held by the
        // cache.
        eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromTexture(texture);
        textures->removeTextureForKey(paths.image);
    }
}

// Refers to the live state, so the text changes with the next switch; copy it to keep the old
// folder.
const std::string& currentThemeFolder()
{
    return folders().current;
}
const std::string& previousThemeFolder()
{
    return folders().previous;
}

void setThemeFolder(const std::string& theme)
{
    ThemeFolders& state = folders();
    state.previous = state.current;
    state.current = theme + "/";
    // After a first switch to "rainy" both folders are "rainy/"; a second one to "sleepy" leaves
    // "rainy/" as previous.
    if (state.previous.empty()) {
        state.previous = state.current;
    }
}

void clearThemeFolders()
{
    folders() = {};
}

} // namespace resourceHelper

eng::SpriteFrame* SpriteDelegate::getSpriteFrameByName(std::string_view name)
{
    if (name.find(DefaultArtFolder) != std::string::npos) {
        // The names concerned begin with the folder, so what follows it is the bare name.
        if (eng::SpriteFrame* themed = firstHeld(name.substr(DefaultArtFolder.size()))) {
            return themed;
        }
    }
    // Other names, and those the three folders lack, are looked up exactly as given.
    return eng::SpriteFrameCache::getInstance()->findSpriteFrame(name);
}

SpriteDelegate* enableSceneSpriteReaderDelegate()
{
    // Static because the cache is given its address; repeated calls install the same object.
    static SpriteDelegate delegate;
    eng::SpriteFrameCache::getInstance()->setDelegate(&delegate);
    return &delegate;
}

} // namespace kz2

/*
 * Turns the text of a sheet into plain structs, checks them against the image and registers one
 * frame per valid entry. One map finds frames by name, and a second records which names each
 * source brought in, so that a source can be removed as a whole. Loading from a file resolves the
 * path and fetches the image, then passes the text on to the content loader, which does the
 * registering. Look-ups return borrowed pointers to frames that the first map keeps alive.
 */
#include "Render/SpriteFrameCache.h"

#include "Base/Report.h"
#include "Render/SpriteFrame.h"
#include "Render/Texture2D.h"
#include "Render/TextureCache.h"

#include "Files/FileUtils.h"
#include "Files/PropertyList.h"

#include <optional>
#include <vector>

namespace eng {
namespace {

// One entry as the list states it: the rectangle has the unturned size, and the source size is
// zero when the list gives none.
struct SheetFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size sourceSize;
};

struct Sheet {
    std::string texture;
    int textureWidth = 0;
    int textureHeight = 0;
    std::vector<SheetFrame> frames;
};

// A missing key reads as 0. A sheet without its texture size therefore fails the later size check,
// and a frame without a width is skipped as empty.
float numberOf(const ValueMap& dict, const std::string& name)
{
    auto found = dict.find(name);
    return found == dict.end() ? 0.0f : found->second.asFloat();
}

// Reports (naming `source`) and answers nothing when the text is no sheet.
std::optional<Sheet> parseSheet(std::string_view text, std::string_view source)
{
    std::string error;
    Value root = parsePropertyList(text, error);
    const ValueMap& dict = root.asValueMap();
    auto frames = dict.find("frames");
    auto texture = dict.find("texture");
    // A parse error, a missing key and a value of the wrong type all end here; the parser's
    // message is added only when there is one.
    if (!error.empty() || frames == dict.end() || frames->second.getType() != Value::Type::Map
        || texture == dict.end() || texture->second.getType() != Value::Type::String) {
        reportf("{}: not a sprite sheet{}{}", source, error.empty() ? "" : ": ", error);
        return std::nullopt;
    }
    Sheet sheet;
    sheet.texture = texture->second.asString();
    sheet.textureWidth = static_cast<int>(numberOf(dict, "textureWidth"));
    sheet.textureHeight = static_cast<int>(numberOf(dict, "textureHeight"));
    for (const auto& [name, value] : frames->second.asValueMap()) {
        const ValueMap& entry = value.asValueMap();
        SheetFrame frame;
        frame.name = name;
        frame.rect = Rect(
            numberOf(entry, "x"), numberOf(entry, "y"), numberOf(entry, "width"), numberOf(entry, "height"));
        auto rotated = entry.find("rotated");
        frame.rotated = rotated != entry.end() && rotated->second.asBool();
        frame.offset = {numberOf(entry, "offsetX"), numberOf(entry, "offsetY")};
        frame.sourceSize = {numberOf(entry, "sourceWidth"), numberOf(entry, "sourceHeight")};
        sheet.frames.push_back(std::move(frame));
    }
    return sheet;
}

// The rectangle that the frame covers in its image.
Rect regionOf(const SheetFrame& frame)
{
    if (!frame.rotated) {
        return frame.rect;
    }
    // The sides swap for a turned frame: one drawn as 30 x 10 at (100, 0) covers 10 x 30 in the
    // sheet, up to x 110 and y 30.
    return {frame.rect.origin, {frame.rect.size.height, frame.rect.size.width}};
}

// Keeps the trailing slash so that a file name can be appended: "ui/menu.plist" gives "ui/", and a
// bare file name gives an empty string.
std::string folderOf(std::string_view path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    // Never destroyed: statics that hold engine objects outlive the process's last frame.
    static auto* cache = new SpriteFrameCache();
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(std::string_view plistPath)
{
    std::string path = FileUtils::getInstance().fullPathForFilename(plistPath);
    if (path.empty()) {
        reportfOnce("{}: no such sprite sheet", plistPath);
        return false;
    }
    std::string text = FileUtils::getInstance().getStringFromFile(path);
    // Parsed here only to learn the image's name; the content loader parses the same text again
    // for the frames.
    auto sheet = parseSheet(text, plistPath);
    if (!sheet) {
        return false;
    }
    // The folder comes from the resolved path, so the image is sought beside the list that was
    // actually found.
    Texture2D* texture = TextureCache::getInstance()->addImage(folderOf(path) + sheet->texture);
    if (!texture) {
        return false;
    }
    // The path as the caller wrote it becomes the key, not the resolved one, so later queries and
    // removals must spell it the same way.
    return addSpriteFramesWithFileContent(text, texture, plistPath);
}

bool SpriteFrameCache::addSpriteFramesWithFileContent(
    std::string_view plistText, Texture2D* texture, std::string_view source)
{
    // The substitute label serves the reports only; frames without a source are not recorded under
    // any file.
    std::string_view name = source.empty() ? std::string_view("sprite sheet") : source;
    auto sheet = parseSheet(plistText, name);
    if (!sheet) {
        return false;
    }
    if (!texture) {
        reportf("{}: the sheet has no image", name);
        return false;
    }
    Rect bounds {
        0, 0, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh())};
    // Frame rectangles are in pixels of the expected image, so one of another size would show the
    // wrong regions.
    if (sheet->textureWidth != texture->getPixelsWide() || sheet->textureHeight != texture->getPixelsHigh()) {
        reportf("{}: the sheet expects a {} x {} image, the image is {} x {}", name, sheet->textureWidth,
            sheet->textureHeight, texture->getPixelsWide(), texture->getPixelsHigh());
        return false;
    }
    // Taken only after the checks above, so a rejected sheet is not recorded as loaded. The entry
    // is created even if every frame is then skipped.
    std::set<std::string>* names = source.empty() ? nullptr : &_framesOfFile[std::string(source)];
    for (const SheetFrame& frame : sheet->frames) {
        Rect region = regionOf(frame);
        // Touching the border is allowed: in an image 256 wide, a region 30 wide fits at x 226 but
        // not at 227.
        bool inside = region.minX() >= 0 && region.minY() >= 0 && region.maxX() <= bounds.maxX()
            && region.maxY() <= bounds.maxY() && !region.empty();
        if (!inside) {
            reportf("{}: frame \"{}\" lies outside its image", name, frame.name);
            // A bad frame costs only itself; the others are still added and the result stays true.
            continue;
        }
        SpriteFrame* made = SpriteFrame::createWithTexture(texture, frame.rect, frame.rotated, frame.offset,
            frame.sourceSize.empty() ? frame.rect.size : frame.sourceSize);
        made->setName(frame.name);
        // A later frame of the same name replaces the earlier one here, while sprites that hold
        // the old frame keep it.
        _frames.insert_or_assign(frame.name, RefPtr<SpriteFrame>(made));
        if (names) {
            names->insert(frame.name);
        }
    }
    return true;
}

// Adds or replaces a single frame without recording a source for it; null is ignored.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, std::string_view name)
{
    if (frame) {
        _frames.insert_or_assign(std::string(name), RefPtr<SpriteFrame>(frame));
    }
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(std::string_view plistPath) const
{
    return _framesOfFile.find(plistPath) != _framesOfFile.end();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(std::string_view name) const
{
    // A delegate that wants the cache's own entry has to call findSpriteFrame, since asking here
    // again for the same name would come straight back to it.
    if (_delegate) {
        if (SpriteFrame* frame = _delegate->getSpriteFrameByName(name)) {
            return frame;
        }
    }
    return findSpriteFrame(name);
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(std::string_view name) const
{
    auto found = _frames.find(name);
    // The pointer is borrowed: a caller that needs the frame beyond its removal from the cache
    // must hold its own reference.
    return found == _frames.end() ? nullptr : found->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(std::string_view name)
{
    auto found = _frames.find(name);
    if (found != _frames.end()) {
        _frames.erase(found);
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(std::string_view plistPath)
{
    auto file = _framesOfFile.find(plistPath);
    if (file == _framesOfFile.end()) {
        return;
    }
    // Names that were already removed one by one are passed over. The record goes last because the
    // loop walks its set.
    for (const std::string& name : file->second) {
        removeSpriteFrameByName(name);
    }
    _framesOfFile.erase(file);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture)
{
    // Matches by texture identity, whichever sheet or caller the frame came from.
    std::erase_if(_frames, [texture](const auto& entry) { return entry.second->getTexture() == texture; });
}

void SpriteFrameCache::removeSpriteFrames()
{
    // Only the cache's references are dropped, so frames in use by sprites live on; the delegate
    // stays installed.
    _frames.clear();
    _framesOfFile.clear();
}

} // namespace eng

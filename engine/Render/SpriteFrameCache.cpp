#include "Render/SpriteFrameCache.h"

#include "Base/Report.h"
#include "Render/SpriteFrame.h"
#include "Render/Texture2D.h"
#include "Render/TextureCache.h"

#include <pugixml.hpp>

#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace eng {
namespace {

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

// The value that follows <key>name</key> in a property-list dictionary.
pugi::xml_node valueOf(pugi::xml_node dict, std::string_view name)
{
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        if (name == key.text().get()) {
            return key.next_sibling();
        }
    }
    return {};
}

double numberOf(pugi::xml_node dict, std::string_view name)
{
    return valueOf(dict, name).text().as_double();
}

std::optional<Sheet> parseSheet(std::string_view text)
{
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size())) {
        return std::nullopt;
    }
    pugi::xml_node root = document.child("plist").child("dict");
    pugi::xml_node frames = valueOf(root, "frames");
    if (!root || std::string_view(frames.name()) != "dict") {
        return std::nullopt;
    }
    Sheet sheet;
    sheet.texture = valueOf(root, "texture").text().get();
    sheet.textureWidth = static_cast<int>(numberOf(root, "textureWidth"));
    sheet.textureHeight = static_cast<int>(numberOf(root, "textureHeight"));
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node dict = key.next_sibling();
        if (std::string_view(dict.name()) != "dict") {
            return std::nullopt;
        }
        SheetFrame frame;
        frame.name = key.text().get();
        frame.rect = Rect(static_cast<float>(numberOf(dict, "x")), static_cast<float>(numberOf(dict, "y")),
            static_cast<float>(numberOf(dict, "width")), static_cast<float>(numberOf(dict, "height")));
        frame.rotated = std::string_view(valueOf(dict, "rotated").name()) == "true";
        frame.offset = {static_cast<float>(numberOf(dict, "offsetX")), static_cast<float>(numberOf(dict, "offsetY"))};
        frame.sourceSize = {static_cast<float>(numberOf(dict, "sourceWidth")),
            static_cast<float>(numberOf(dict, "sourceHeight"))};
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
    return {frame.rect.origin, {frame.rect.size.height, frame.rect.size.width}};
}

bool readText(std::string_view path, std::string& text)
{
    std::ifstream in {std::string(path), std::ios::binary};
    if (!in) {
        return false;
    }
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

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
    std::string text;
    if (!readText(plistPath, text)) {
        reportf("{}: cannot read the sprite sheet", plistPath);
        return false;
    }
    auto sheet = parseSheet(text);
    if (!sheet || sheet->texture.empty()) {
        reportf("{}: not a sprite sheet", plistPath);
        return false;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(folderOf(plistPath) + sheet->texture);
    if (!texture) {
        return false;
    }
    return addSpriteFramesWithFileContent(text, texture, plistPath);
}

bool SpriteFrameCache::addSpriteFramesWithFileContent(std::string_view plistText, Texture2D* texture, std::string_view source)
{
    std::string_view name = source.empty() ? std::string_view("sprite sheet") : source;
    auto sheet = parseSheet(plistText);
    if (!sheet) {
        reportf("{}: not a sprite sheet", name);
        return false;
    }
    if (!texture) {
        reportf("{}: the sheet has no image", name);
        return false;
    }
    Rect bounds {0, 0, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh())};
    if (sheet->textureWidth != texture->getPixelsWide() || sheet->textureHeight != texture->getPixelsHigh()) {
        reportf("{}: the sheet expects a {} x {} image, the image is {} x {}", name, sheet->textureWidth,
            sheet->textureHeight, texture->getPixelsWide(), texture->getPixelsHigh());
        return false;
    }
    std::set<std::string>* names = source.empty() ? nullptr : &_framesOfFile[std::string(source)];
    for (const SheetFrame& frame : sheet->frames) {
        Rect region = regionOf(frame);
        bool inside = region.minX() >= 0 && region.minY() >= 0 && region.maxX() <= bounds.maxX()
            && region.maxY() <= bounds.maxY() && !region.empty();
        if (!inside) {
            reportf("{}: frame \"{}\" lies outside its image", name, frame.name);
            continue;
        }
        SpriteFrame* made = SpriteFrame::createWithTexture(texture, frame.rect, frame.rotated, frame.offset,
            frame.sourceSize.empty() ? frame.rect.size : frame.sourceSize);
        made->setName(frame.name);
        _frames.insert_or_assign(frame.name, RefPtr<SpriteFrame>(made));
        if (names) {
            names->insert(frame.name);
        }
    }
    return true;
}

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
    if (_delegate) {
        if (SpriteFrame* frame = _delegate->getSpriteFrameByName(std::string(name))) {
            return frame;
        }
    }
    return findSpriteFrame(name);
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(std::string_view name) const
{
    auto found = _frames.find(name);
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
    for (const std::string& name : file->second) {
        removeSpriteFrameByName(name);
    }
    _framesOfFile.erase(file);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture)
{
    std::erase_if(_frames, [texture](const auto& entry) { return entry.second->getTexture() == texture; });
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    std::erase_if(_frames, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void SpriteFrameCache::removeSpriteFrames()
{
    _frames.clear();
    _framesOfFile.clear();
}

} // namespace eng

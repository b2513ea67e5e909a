#include "Render/TextureCache.h"

#include "Base/Report.h"
#include "Files/FileUtils.h"
#include "Render/GLContext.h"
#include "Render/Texture2D.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"

#include <vector>

namespace eng {

TextureCache* TextureCache::getInstance()
{
    // Never destroyed: statics that hold engine objects outlive the process's last frame.
    static auto* cache = new TextureCache();
    return cache;
}

Texture2D* TextureCache::addImage(std::string_view path)
{
    if (Texture2D* cached = getTextureForKey(path)) {
        return cached;
    }
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) {
        reportfOnce("{}: no such image", path);
        return nullptr;
    }
    // Stamped before decoding: a file that changes meanwhile is decoded again at its next load.
    const FileStamp stamp = stampOf(fullPath);
    if (Texture2D* kept = takeReleased(fullPath, stamp)) {
        return kept;
    }
    bool unqueued = false;
    if (Texture2D* joined = joinAsync(fullPath, unqueued)) {
        return joined;
    }
    Texture2D* texture = Texture2D::createWithFile(fullPath);
    if (texture) {
        _textures.emplace(fullPath, Held {texture, stamp, currentGLContext()});
    }
    if (unqueued) {
        // Those who asked the worker for it hear as they would have from the worker.
        Director::getInstance()->getScheduler()->performFunctionInMainThread(
            [this, fullPath, stamp] { finishAsync(fullPath, stamp, {}); });
    }
    return texture;
}

Texture2D* TextureCache::takeReleased(const std::string& fullPath, const FileStamp& stamp)
{
    RefPtr<Texture2D> kept = _released.take(fullPath, stamp);
    if (!kept) {
        return nullptr;
    }
    // As a fresh decoding comes: its last holder may have changed its filtering or wrapping.
    kept->setTexParameters({});
    Texture2D* texture = kept.get();
    _textures.emplace(fullPath, Held {std::move(kept), stamp, currentGLContext()});
    return texture;
}

void TextureCache::addTexture(Texture2D* texture, std::string_view key)
{
    if (texture) {
        _textures.insert_or_assign(std::string(key), Held {RefPtr<Texture2D>(texture), std::nullopt});
    }
}

auto TextureCache::find(std::string_view key) const -> Textures::const_iterator
{
    auto found = _textures.find(key);
    if (found == _textures.end() && !key.empty()) {
        // Keys are full paths; callers may name the file as they loaded it.
        std::string fullPath = FileUtils::getInstance().fullPathForFilename(key);
        if (!fullPath.empty()) {
            found = _textures.find(fullPath);
        }
    }
    return found;
}

Texture2D* TextureCache::getTextureForKey(std::string_view key) const
{
    auto found = find(key);
    return found == _textures.end() ? nullptr : found->second.texture.get();
}

void TextureCache::removeTextureForKey(std::string_view key)
{
    auto found = find(key);
    if (found == _textures.end()) {
        return;
    }
    if (const Held& held = found->second; held.stamp) {
        _released.keep(found->first, *held.stamp, held.context, held.texture);
    }
    _textures.erase(found);
}

void TextureCache::removeAllTextures()
{
    _textures.clear();
    _released.clear();
}

} // namespace eng

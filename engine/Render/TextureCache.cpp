#include "Render/TextureCache.h"

#include "Render/Texture2D.h"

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
    Texture2D* texture = Texture2D::createWithFile(path);
    if (texture) {
        _textures.emplace(std::string(path), texture);
    }
    return texture;
}

void TextureCache::addTexture(Texture2D* texture, std::string_view key)
{
    if (texture) {
        _textures.insert_or_assign(std::string(key), RefPtr<Texture2D>(texture));
    }
}

Texture2D* TextureCache::getTextureForKey(std::string_view key) const
{
    auto found = _textures.find(key);
    return found == _textures.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(std::string_view key)
{
    auto found = _textures.find(key);
    if (found != _textures.end()) {
        _textures.erase(found);
    }
}

void TextureCache::removeTexture(Texture2D* texture)
{
    std::erase_if(_textures, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeUnusedTextures()
{
    std::erase_if(_textures, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void TextureCache::removeAllTextures()
{
    _textures.clear();
}

} // namespace eng

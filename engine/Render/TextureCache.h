#pragma once

#include "Base/Ref.h"
#include "Render/Texture2D.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

// Textures by key: the full path of the file they were loaded from, or a name given to `addTexture`.
class TextureCache {
public:
    using LoadedCallback = std::function<void(Texture2D*)>;

    static TextureCache* getInstance();

    // Null (with a report) when the file does not decode.
    Texture2D* addImage(std::string_view path);
    // Decodes on a worker, uploads and calls back on the main thread through the scheduler's
    // queue. Always calls back: with the cached texture, the new one, or null when it failed.
    void addImageAsync(std::string_view path, LoadedCallback callback);
    void addTexture(Texture2D* texture, std::string_view key);

    Texture2D* getTextureForKey(std::string_view key) const;
    void removeTextureForKey(std::string_view key);
    void removeAllTextures();

private:
    TextureCache() = default;
    struct AsyncState;
    void finishAsync(const std::string& path, const Texture2D::Image& image);

    using Textures = std::map<std::string, RefPtr<Texture2D>, std::less<>>;
    Textures::const_iterator find(std::string_view key) const;

    Textures _textures;
    // Made by the first asynchronous load.
    std::unique_ptr<AsyncState, void (*)(AsyncState*)> _async {nullptr, nullptr};
};

} // namespace eng

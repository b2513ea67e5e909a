#pragma once

#include "Base/Ref.h"
#include "Files/FileStamp.h"
#include "Render/ReleasedTextures.h"
#include "Render/Texture2D.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Textures by key: the full path of the file they were loaded from, or a name given to `addTexture`.
// A texture of a file that is removed stays in a bounded store of released ones, and a later load of
// the unchanged file takes it back there without decoding; `removeAllTextures` empties the store too.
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

    // What the released textures kept for a later load hold.
    const ReleasedTextures& getReleasedTextures() const { return _released; }

private:
    TextureCache() = default;
    struct AsyncState;
    void finishAsync(const std::string& path, const FileStamp& stamp, const Texture2D::Image& image);
    // For a load on the main thread of a file that the worker was asked for, so that it is decoded
    // once: the worker's texture when it is decoding the file already (waiting for it); else null,
    // with `unqueued` set when the file was taken out of the worker's queue for the caller to decode.
    Texture2D* joinAsync(const std::string& fullPath, bool& unqueued);
    Texture2D* adopt(const std::string& path, const FileStamp& stamp, const Texture2D::Image& image);
    // The released texture of the file as it is now, back in the cache; null when none is kept.
    Texture2D* takeReleased(const std::string& fullPath, const FileStamp& stamp);

    struct Held {
        RefPtr<Texture2D> texture;
        std::optional<FileStamp> stamp; // of the file when it was decoded; none for textures given by name
        void* context = nullptr; // the GL context current at the decoding
    };
    using Textures = std::map<std::string, Held, std::less<>>;
    Textures::const_iterator find(std::string_view key) const;

    Textures _textures;
    ReleasedTextures _released;
    // Made by the first asynchronous load.
    std::unique_ptr<AsyncState, void (*)(AsyncState*)> _async {nullptr, nullptr};
};

} // namespace eng

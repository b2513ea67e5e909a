#pragma once

#include "Base/Ref.h"
#include "Files/FileStamp.h"
#include "Render/Texture2D.h"

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

// Textures of files that the texture cache let go of, kept for a load of the same file soon after:
// the game releases its world's sheet when a run ends and loads it again for the next. Bounded by
// the bytes that the kept pictures take on the device, the oldest dropped first. A kept texture is
// handed back only while its file has the stamp that it had when it was decoded, and only in the GL
// context that made it.
class ReleasedTextures {
public:
    // About two worlds' sheets with their backdrops.
    static constexpr std::size_t BoundBytes = 24 * 1024 * 1024;

    // `context` is the GL context that made the texture (null when headless). Textures larger than
    // the bound are not kept.
    void keep(std::string fullPath, const FileStamp& stamp, void* context, RefPtr<Texture2D> texture);
    // The kept texture of the file as it is now, taken out of the store; null when there is none.
    RefPtr<Texture2D> take(const std::string& fullPath, const FileStamp& stamp);
    void clear();

    // Bytes of pixels held by the kept textures, as the device holds them.
    std::size_t bytes() const { return _bytes; }
    std::size_t count() const { return _kept.size(); }

    static std::size_t bytesOf(const Texture2D& texture);

private:
    struct Kept {
        std::string fullPath;
        FileStamp stamp;
        void* context = nullptr;
        RefPtr<Texture2D> texture;
    };

    std::vector<Kept> _kept; // oldest first
    std::size_t _bytes = 0;
};

} // namespace eng

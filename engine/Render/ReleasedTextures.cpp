#include "Render/ReleasedTextures.h"

#include "Render/GLContext.h"

#include <algorithm>

namespace eng {
namespace {

constexpr std::size_t BytesPerPixel = 4; // RGBA

} // namespace

std::size_t ReleasedTextures::bytesOf(const Texture2D& texture)
{
    return static_cast<std::size_t>(texture.getPixelsWide())
        * static_cast<std::size_t>(texture.getPixelsHigh()) * BytesPerPixel;
}

void ReleasedTextures::keep(
    std::string fullPath, const FileStamp& stamp, void* context, RefPtr<Texture2D> texture)
{
    const std::size_t bytes = bytesOf(*texture);
    if (bytes > BoundBytes) {
        return;
    }
    // A file released twice is kept once, as its latest texture.
    take(fullPath, stamp);
    _kept.push_back({std::move(fullPath), stamp, context, std::move(texture)});
    _bytes += bytes;
    std::size_t dropped = 0;
    while (_bytes > BoundBytes) {
        _bytes -= bytesOf(*_kept[dropped++].texture);
    }
    _kept.erase(_kept.begin(), _kept.begin() + static_cast<std::ptrdiff_t>(dropped));
}

RefPtr<Texture2D> ReleasedTextures::take(const std::string& fullPath, const FileStamp& stamp)
{
    auto found = std::find_if(
        _kept.begin(), _kept.end(), [&](const Kept& kept) { return kept.fullPath == fullPath; });
    if (found == _kept.end()) {
        return nullptr;
    }
    RefPtr<Texture2D> texture = std::move(found->texture);
    // A GL name means nothing in another context, nor a headless texture's missing one in any.
    const bool current = found->stamp == stamp && found->context == currentGLContext();
    _bytes -= bytesOf(*texture);
    _kept.erase(found);
    return current ? texture : nullptr;
}

void ReleasedTextures::clear()
{
    _kept.clear();
    _bytes = 0;
}

} // namespace eng

#pragma once

#include "Base/Ref.h"
#include "Math/Geometry.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// An RGBA image on the GPU. One pixel is one point. Without a GL context (headless runs) the
// texture keeps only its size, so frames and sprites still measure themselves.
class Texture2D : public Ref {
public:
    enum class Filter : std::uint8_t { Linear, Nearest };
    enum class Wrap : std::uint8_t { ClampToEdge, Repeat };
    struct TexParams {
        Filter minFilter = Filter::Linear;
        Filter magFilter = Filter::Linear;
        Wrap wrapS = Wrap::ClampToEdge;
        Wrap wrapT = Wrap::ClampToEdge;
    };

    Texture2D() = default;

    // `rgba` holds width x height pixels, rows bottom-up as GL reads them unless `topDown`.
    // Straight alpha is premultiplied here; already premultiplied data passes as it is.
    static Texture2D* createWithPixels(
        const std::uint8_t* rgba, int width, int height, bool premultiplied, bool topDown = true);
    bool initWithPixels(const std::uint8_t* rgba, int width, int height, bool premultiplied, bool topDown);
    // Decodes an image file (PNG and whatever SDL_image reads); reports and fails on a bad one.
    static Texture2D* createWithFile(std::string_view path);
    bool initWithFile(std::string_view path);
    // Top-down premultiplied pixels, width x 4 bytes a row, as a worker decodes them. They stay in
    // the decoder's own block: a sheet of millions of pixels is not copied once more.
    struct Image {
        int width = 0;
        int height = 0;
        std::shared_ptr<const std::uint8_t> data;
        bool valid() const { return width > 0 && height > 0 && data; }
        std::span<const std::uint8_t> pixels() const
        {
            return valid() ? std::span(
                       data.get(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
                           : std::span<const std::uint8_t>();
        }
    };
    // Thread-safe: touches no GL, and premultiplies off the main thread. Reports and returns an
    // empty image on failure.
    static Image decodeFile(std::string_view path);
    // How many image files were decoded since the start, on any thread.
    static std::uint64_t decodeCount();
    bool initWithImage(const Image& image);

    // How many textures were given pixels since the start: a texture made in place of a freed one
    // may take its name, so a drawing that looks the same may show other pixels.
    static std::uint64_t uploadCount();

    // The largest side, in pixels, that the device takes; a common size when headless.
    static int maxTextureSize();

    // The GL name, 0 without a context.
    unsigned getName() const { return _name; }
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    const std::string& getPath() const { return _path; }
    void setPath(std::string_view path) { _path = path; }

    void setTexParameters(const TexParams& params);

protected:
    ~Texture2D() override;

private:
    friend class RenderTexture;
    // An empty texture that a render texture draws into.
    bool initEmpty(int width, int height);
    void applyParams();

    unsigned _name = 0;
    void* _context = nullptr; // the GL context that owns the name
    int _width = 0;
    int _height = 0;
    bool _premultiplied = true;
    TexParams _params;
    std::string _path;
};

} // namespace eng

#include "Render/Texture2D.h"

#include "Base/Ref.h"
#include "Base/Report.h"
#include "Render/GLContext.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>

#include <atomic>

namespace eng {
namespace {

constexpr int BytesPerPixel = 4;
constexpr int HeadlessMaxTextureSize = 4096; // pixels: what every GLES2 device of the game's era takes
constexpr unsigned MaxChannel = 255;
constexpr unsigned ChannelBits = 8;

std::uint64_t uploads = 0; // on the GL thread only
std::atomic<std::uint64_t> decodes = 0;

GLint glFilter(Texture2D::Filter filter)
{
    return filter == Texture2D::Filter::Nearest ? GL_NEAREST : GL_LINEAR;
}

GLint glWrap(Texture2D::Wrap wrap)
{
    return wrap == Texture2D::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
}

// Rounded c x a / 255, exact for every channel and alpha (so 255 at alpha 255 stays 255), without a
// division.
std::uint8_t scaledChannel(unsigned channel, unsigned alpha)
{
    const unsigned product = channel * alpha + MaxChannel / 2 + 1;
    return static_cast<std::uint8_t>((product + (product >> ChannelBits)) >> ChannelBits);
}

void premultiply(std::uint8_t* pixels, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* p = pixels + i * BytesPerPixel;
        const unsigned a = p[3];
        // A sheet is mostly empty space and solid paint, which keep or lose their colour whole.
        if (a == MaxChannel) {
            continue;
        }
        if (a == 0) {
            p[0] = p[1] = p[2] = 0;
            continue;
        }
        p[0] = scaledChannel(p[0], a);
        p[1] = scaledChannel(p[1], a);
        p[2] = scaledChannel(p[2], a);
    }
}

} // namespace

int Texture2D::maxTextureSize()
{
    if (!hasGLContext()) {
        return HeadlessMaxTextureSize;
    }
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

Texture2D* Texture2D::createWithPixels(
    const std::uint8_t* rgba, int width, int height, bool premultiplied, bool topDown)
{
    return createWith<Texture2D>([&](Texture2D& texture) {
        return texture.initWithPixels(rgba, width, height, premultiplied, topDown);
    });
}

Texture2D* Texture2D::createWithFile(std::string_view path)
{
    return createWith<Texture2D>([&](Texture2D& texture) { return texture.initWithFile(path); });
}

Texture2D::~Texture2D()
{
    // Only in the context that made it: the name may mean another texture in a later one.
    if (_name != 0 && currentGLContext() == _context) {
        glDeleteTextures(1, &_name);
    }
}

std::uint64_t Texture2D::uploadCount()
{
    return uploads;
}

bool Texture2D::initWithPixels(
    const std::uint8_t* rgba, int width, int height, bool premultiplied, bool topDown)
{
    if (width <= 0 || height <= 0 || !rgba) {
        return false;
    }
    auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Pixels that are ready go up as they are: a large sheet is not copied once more.
    const std::uint8_t* upload = rgba;
    std::vector<std::uint8_t> pixels;
    if (!premultiplied || !topDown) {
        pixels.assign(rgba, rgba + count * BytesPerPixel);
        upload = pixels.data();
    }
    if (!premultiplied) {
        premultiply(pixels.data(), count);
    }
    if (!topDown) {
        std::size_t row = static_cast<std::size_t>(width) * BytesPerPixel;
        for (int y = 0; y < height / 2; ++y) {
            std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
        }
    }
    _width = width;
    _height = height;
    _premultiplied = true;
    if (!hasGLContext()) {
        return true;
    }
    glGenTextures(1, &_name);
    _context = currentGLContext();
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, upload);
    ++uploads;
    applyParams();
    return true;
}

std::uint64_t Texture2D::decodeCount()
{
    return decodes.load();
}

Texture2D::Image Texture2D::decodeFile(std::string_view path)
{
    ++decodes;
    std::string file(path);
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        reportf("{}: cannot read the image ({})", file, IMG_GetError());
        return {};
    }
    // ABGR8888 is R, G, B, A in memory on little-endian machines: what GL_RGBA reads. A PNG with
    // alpha decodes so already and needs no conversion.
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    if (!rgba) {
        reportf("{}: cannot convert the image ({})", file, SDL_GetError());
        return {};
    }
    std::shared_ptr<SDL_Surface> surface(rgba, SDL_FreeSurface);
    SDL_LockSurface(rgba);
    auto* pixels = static_cast<std::uint8_t*>(rgba->pixels);
    // Four-byte pixels leave no padding at the end of a row, so the surface is the image as it is.
    premultiply(pixels, static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    // The surface stays locked while the image holds its pixels, and is freed with the last holder.
    image.data = std::shared_ptr<const std::uint8_t>(std::move(surface), pixels);
    return image;
}

bool Texture2D::initWithImage(const Image& image)
{
    if (!image.valid()) {
        return false;
    }
    return initWithPixels(image.pixels().data(), image.width, image.height, true, true);
}

bool Texture2D::initWithFile(std::string_view path)
{
    if (!initWithImage(decodeFile(path))) {
        return false;
    }
    _path = path;
    return true;
}

bool Texture2D::initEmpty(int width, int height)
{
    if (width <= 0 || height <= 0) {
        return false;
    }
    _width = width;
    _height = height;
    _premultiplied = true;
    if (!hasGLContext()) {
        return true;
    }
    glGenTextures(1, &_name);
    _context = currentGLContext();
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ++uploads;
    applyParams();
    return true;
}

void Texture2D::setTexParameters(const TexParams& params)
{
    _params = params;
    applyParams();
}

void Texture2D::applyParams()
{
    if (_name == 0 || !hasGLContext()) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter(_params.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter(_params.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, glWrap(_params.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, glWrap(_params.wrapT));
}

} // namespace eng

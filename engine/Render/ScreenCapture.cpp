/*
 * Reads pixels back from the bound framebuffer and writes such pixels to a PNG, turning the rows
 * over and undoing the alpha premultiplication on the way.
 */
#include "Render/ScreenCapture.h"

#include "Base/Report.h"
#include "Render/GLContext.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string>

namespace eng {
namespace {

constexpr int BytesPerPixel = 4;
constexpr int BitsPerPixel = 32;
constexpr unsigned MaxChannel = 255;

} // namespace

std::vector<std::uint8_t> readFramebufferPixels(int x, int y, int width, int height)
{
    if (!hasGLContext() || width <= 0 || height <= 0) {
        return {};
    }
    std::vector<std::uint8_t> pixels(
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * BytesPerPixel);
    // Rows must be packed tightly to fit the buffer: an alignment of 8 would pad a row of 3 pixels
    // from 12 to 16 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool savePixelsToPng(const std::vector<std::uint8_t>& bottomUp, int width, int height, std::string_view path)
{
    std::string file(path);
    const std::size_t row = static_cast<std::size_t>(std::max(width, 0)) * BytesPerPixel;
    // The size must match exactly, because the loops below index by width and height without
    // further checks. Negative sizes count as 0.
    if (bottomUp.empty() || bottomUp.size() != row * static_cast<std::size_t>(std::max(height, 0))) {
        reportf("{}: no picture of {} x {} pixels to save", file, width, height);
        return false;
    }
    SDL_Surface* surface
        = SDL_CreateRGBSurfaceWithFormat(0, width, height, BitsPerPixel, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        reportf("{}: {}", file, SDL_GetError());
        return false;
    }
    for (int y = 0; y < height; ++y) {
        // Steps by the surface's pitch, which may be larger than a row of pixels.
        auto* out = static_cast<std::uint8_t*>(surface->pixels)
            + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch);
        // In a picture of height 3, output row 0 takes input row 2.
        const std::uint8_t* in = &bottomUp[static_cast<std::size_t>(height - 1 - y) * row];
        for (std::size_t x = 0; x < row; x += BytesPerPixel) {
            unsigned a = in[x + 3];
            for (std::size_t c = 0; c < 3; ++c) {
                // Divides the alpha back out, rounding to nearest: 64 at alpha 128 gives (16320 +
                // 64) / 128 = 128. Alpha 0 has no colour to recover and must not divide. A channel
                // above its alpha, as additive blending can leave, would pass 255 and is capped.
                out[x + c] = a == 0
                    ? 0
                    : static_cast<std::uint8_t>(std::min(MaxChannel, (in[x + c] * MaxChannel + a / 2) / a));
            }
            out[x + 3] = static_cast<std::uint8_t>(a);
        }
    }
    bool saved = IMG_SavePNG(surface, file.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) {
        reportf("{}: cannot write the image ({})", file, IMG_GetError());
    }
    return saved;
}

} // namespace eng

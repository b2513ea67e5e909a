#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

// A rectangle of the bound framebuffer in pixels from its lower-left corner: RGBA as drawn
// (premultiplied), bottom row first. Empty without a GL context.
std::vector<std::uint8_t> readFramebufferPixels(int x, int y, int width, int height);

// Writes such pixels as a PNG of straight alpha, top row first. Reports and answers false on failure.
bool savePixelsToPng(const std::vector<std::uint8_t>& bottomUp, int width, int height, std::string_view path);

} // namespace eng

/*
 * Arithmetic and hashing on the commands, boxes and vertices of a camera pass; it makes no GL
 * calls and keeps no state. The look functions feed raw bytes through one running 64-bit hash, so
 * the same input in the same order gives the same number. The geometry functions turn a batch's
 * points into the screen rectangle they cover.
 */
#include "Render/RenderPass.h"

#include "Render/GLProgram.h"
#include "Render/Texture2D.h"

#include <algorithm>
#include <limits>

namespace eng {
namespace {

constexpr std::uint64_t HashStart = 14695981039346656037ull; // FNV-1a
constexpr std::uint64_t HashFactor = 1099511628211ull;

void mix(std::uint64_t& hash, const void* data, std::size_t bytes)
{
    const auto* at = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) {
        hash = (hash ^ at[i]) * HashFactor;
    }
}

// Hashes the value's bytes as they lie in memory, so 0.0f and -0.0f differ. A type with padding
// would bring in indeterminate bytes.
template<typename T> void mixValue(std::uint64_t& hash, const T& value)
{
    mix(hash, &value, sizeof value);
}

} // namespace

PixelBox areaOf(const Target& target)
{
    return {target.x, target.y, target.width, target.height};
}

glm::mat4 toMat4(const AffineTransform& t)
{
    // glm indexes by column first, so the translation goes into column 3.
    glm::mat4 m(1.0f);
    m[0][0] = t.a;
    m[0][1] = t.b;
    m[1][0] = t.c;
    m[1][1] = t.d;
    m[3][0] = t.tx;
    m[3][1] = t.ty;
    return m;
}

// An empty box still counts by its position: {0, 0, 10, 10} with {20, 5, 0, 0} gives {0, 0, 20,
// 10}.
PixelBox spanOf(const PixelBox& a, const PixelBox& b)
{
    const int left = std::min(a.x, b.x);
    const int bottom = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int top = std::max(a.y + a.height, b.y + b.height);
    return {left, bottom, right - left, top - bottom};
}

std::uint64_t lookOf(const Command& command, const std::vector<QuadVertex>& vertices, const ClipBox* clip)
{
    std::uint64_t hash = HashStart;
    mix(hash, vertices.data() + command.first * VerticesPerQuad,
        command.count * VerticesPerQuad * sizeof(QuadVertex));
    // The objects themselves, by address: another texture or state may come to hold the same name.
    mixValue(hash, reinterpret_cast<std::uintptr_t>(command.texture));
    mixValue(hash, command.texture ? command.texture->getName() : 0u);
    mixValue(hash, reinterpret_cast<std::uintptr_t>(command.programState));
    // The address stays the same when a state changes in place; the version is what tells the two
    // apart.
    mixValue(hash, command.programState ? command.programState->version() : 0u);
    mixValue(hash, command.blend.src);
    mixValue(hash, command.blend.dst);
    if (clip) {
        mixValue(hash, clip->pixels);
    }
    return hash;
}

std::uint64_t lookOfClear(Color4F color)
{
    std::uint64_t look = HashStart;
    mixValue(look, color);
    return look;
}

Rect pixelSpan(const Command& command, const std::vector<QuadVertex>& vertices, const glm::mat4& toClip,
    const PixelBox& area)
{
    float left = std::numeric_limits<float>::max();
    float bottom = left;
    // lowest(), since min() is the smallest positive float and would be wrong for negative pixels.
    float right = std::numeric_limits<float>::lowest();
    float top = right;
    const std::size_t end = (command.first + command.count) * VerticesPerQuad;
    for (std::size_t i = command.first * VerticesPerQuad; i < end; ++i) {
        const glm::vec4 at = toClip * glm::vec4(vertices[i].x, vertices[i].y, 0.0f, 1.0f);
        // Clip space runs from -1 to 1: with area.x 100 and width 800, clip x 0.5 lands on 100 +
        // 0.75 * 800 = 700. There is no division by w, so `toClip` must leave it at 1.
        const float x = static_cast<float>(area.x) + (at.x + 1.0f) / 2.0f * static_cast<float>(area.width);
        const float y = static_cast<float>(area.y) + (at.y + 1.0f) / 2.0f * static_cast<float>(area.height);
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
    // With no vertices the limits stay crossed, which gives the empty rectangle.
    return right < left ? Rect {} : Rect {left, bottom, right - left, top - bottom};
}

QuadVertex transformed(const QuadVertex& vertex, const AffineTransform& t)
{
    QuadVertex out = vertex;
    Vec2 p = t.apply({vertex.x, vertex.y});
    out.x = p.x;
    out.y = p.y;
    return out;
}

} // namespace eng

#pragma once

#include "Math/Geometry.h"
#include "Render/ClipBox.h"
#include "Render/Renderer.h"

#include <glm/mat4x4.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

class GLProgramState;
class Texture2D;

// What the GLES2 back-end collects of a camera pass before it draws it, and the arithmetic on it
// that needs no context.

inline constexpr std::size_t VerticesPerQuad = 4;
inline constexpr std::size_t NoClip = static_cast<std::size_t>(-1);

struct Target {
    unsigned framebuffer = 0;
    int x = 0; // where the target's area starts in its framebuffer: the screen's letterbox
    int y = 0;
    int width = 0;
    int height = 0;
    glm::mat4 projection {1.0f};
};

PixelBox areaOf(const Target& target);

struct Command {
    float globalZ = 0;
    bool custom = false;
    Texture2D* texture = nullptr;
    GLProgramState* programState = nullptr;
    BlendFunc blend;
    std::size_t first = 0; // quad index in the pass's vertices, or the custom function's index
    std::size_t count = 0;
    std::size_t clip = NoClip; // the pass's clip whose scissor it needs
};

struct Pass {
    std::uint16_t cameraFlag = 1;
    AffineTransform view;
    std::vector<Command> commands;
    std::vector<QuadVertex> vertices;
    std::vector<std::function<void()>> functions;
    std::vector<QuadVertex> upload; // the quads in drawing order
    std::vector<ClipBox> clips;
    std::vector<std::size_t> openClips; // indices into `clips`, innermost last
    std::uint64_t serial = 0;
};

glm::mat4 toMat4(const AffineTransform& t);
// The smallest box that holds both.
PixelBox spanOf(const PixelBox& a, const PixelBox& b);
// All that a batch of quads puts on the screen: its corners, colours and texture coordinates, its
// texture, program and uniforms, its blending and its clip.
std::uint64_t lookOf(const Command& command, const std::vector<QuadVertex>& vertices, const ClipBox* clip);
// All that a clear puts on the screen.
std::uint64_t lookOfClear(Color4F color);
// The pixels of `area` that the batch's corners span; `toClip` maps its points to clip space.
Rect pixelSpan(const Command& command, const std::vector<QuadVertex>& vertices, const glm::mat4& toClip,
    const PixelBox& area);
QuadVertex transformed(const QuadVertex& vertex, const AffineTransform& t);

} // namespace eng

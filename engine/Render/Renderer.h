#pragma once

#include "Math/Geometry.h"

#include <glm/mat4x4.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace eng {

class GLProgramState;
class Texture2D;

// Blend factors carry the GL enum values, so game code may pass GL constants straight in.
namespace blend {
inline constexpr unsigned Zero = 0;
inline constexpr unsigned One = 1;
inline constexpr unsigned SrcColor = 0x0300;
inline constexpr unsigned OneMinusSrcColor = 0x0301;
inline constexpr unsigned SrcAlpha = 0x0302;
inline constexpr unsigned OneMinusSrcAlpha = 0x0303;
inline constexpr unsigned DstAlpha = 0x0304;
inline constexpr unsigned OneMinusDstAlpha = 0x0305;
inline constexpr unsigned DstColor = 0x0306;
inline constexpr unsigned OneMinusDstColor = 0x0307;
} // namespace blend

struct BlendFunc {
    unsigned src = blend::One;
    unsigned dst = blend::OneMinusSrcAlpha;

    constexpr bool operator==(const BlendFunc&) const = default;

    static const BlendFunc Disable;
    // The default: textures are premultiplied.
    static const BlendFunc AlphaPremultiplied;
    static const BlendFunc AlphaNonPremultiplied;
    static const BlendFunc Additive;
};
inline constexpr BlendFunc BlendFunc::Disable {blend::One, blend::Zero};
inline constexpr BlendFunc BlendFunc::AlphaPremultiplied {blend::One, blend::OneMinusSrcAlpha};
inline constexpr BlendFunc BlendFunc::AlphaNonPremultiplied {blend::SrcAlpha, blend::OneMinusSrcAlpha};
inline constexpr BlendFunc BlendFunc::Additive {blend::SrcAlpha, blend::One};

// 24 bytes: attribute 0 reads x and y, attribute 1 the colour, attribute 2 u and v.
struct QuadVertex {
    float x = 0, y = 0, z = 0;
    Color4B color;
    float u = 0, v = 0;
};
static_assert(sizeof(QuadVertex) == 24);

// Corners in storage order; indices 0, 1, 2, 3, 2, 1 make its two triangles.
struct Quad {
    QuadVertex tl, bl, tr, br;
};

// Quads in a node's space. The renderer copies them at once, so the array may change after.
struct QuadCommand {
    float globalZ = 0;
    Texture2D* texture = nullptr; // null draws untextured (white texels)
    GLProgramState* programState = nullptr; // null means the default program
    BlendFunc blend;
    const Quad* quads = nullptr;
    std::size_t quadCount = 0;
    AffineTransform modelView;
};

// A callback that issues its own GL (scissor, stencil, strips) at its place in the pass.
struct CustomCommand {
    float globalZ = 0;
    std::function<void()> function;
};

// Collects the frame's draw commands and submits them in batches. The base does nothing, so the
// game runs headless; the GLES2 back-end derives from it. The scene calls one pass per camera.
class Renderer {
public:
    virtual ~Renderer() = default;

    // `view` maps world points to the camera's design-space points.
    virtual void beginCameraPass(std::uint16_t cameraFlag, const AffineTransform& view)
    {
        _visitingCameraFlag = cameraFlag;
        _view = view;
    }
    // Sorts the pass's commands by global z (stably) and submits them.
    virtual void endCameraPass() { }

    virtual void addQuads(const QuadCommand& /*command*/) { }
    virtual void addCustomCommand(const CustomCommand& /*command*/) { }

    // Quads and custom commands added until the matching `popClip` show only inside `worldBox` (world
    // points of the current pass), cut to any clip pushed before.
    virtual void pushClip(const Rect& /*worldBox*/) { }
    virtual void popClip() { }

    // For custom commands while they run: world points to clip space for the current pass.
    virtual glm::mat4 viewProjection() const { return glm::mat4(1.0f); }
    // Scissor boxes are in world points of the current pass.
    virtual void setScissorEnabled(bool /*enabled*/) { }
    virtual bool isScissorEnabled() const { return false; }
    virtual void setScissorRect(const Rect& /*worldPoints*/) { }
    virtual Rect scissorRect() const { return {}; }
    // After a custom command changed GL state behind the renderer's back.
    virtual void invalidateState() { }
    // While set (by a custom command, at its place in the pass), quads draw with this state.
    virtual void setProgramOverride(GLProgramState* /*state*/) { }

    // Draw calls and vertices submitted since the last `beginFrame`.
    virtual void beginFrame() { }
    // After the frame's last pass: anything held back for it is drawn.
    virtual void endFrame() { }
    virtual std::size_t drawCallCount() const { return 0; }
    virtual void addDrawStats(std::size_t /*drawCalls*/, std::size_t /*vertices*/) { }

    std::uint16_t visitingCameraFlag() const { return _visitingCameraFlag; }
    const AffineTransform& viewTransform() const { return _view; }

private:
    std::uint16_t _visitingCameraFlag = 1;
    AffineTransform _view;
};

} // namespace eng

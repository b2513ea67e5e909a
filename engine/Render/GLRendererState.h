#pragma once

// The GLES2 back-end's own state, shared by the renderer's calls and its drawing of passes; no other
// file includes it.

#include "Render/BatchOrder.h"
#include "Render/FrameDamage.h"
#include "Render/GLProgram.h"
#include "Render/GLRenderer.h"
#include "Render/RenderPass.h"
#include "Render/Texture2D.h"

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace eng {

inline constexpr std::size_t IndicesPerQuad = 6;
// 16-bit indices reach 65,536 vertices.
inline constexpr std::size_t MaxQuadsPerDraw = 65536 / VerticesPerQuad;
// Until the host says otherwise: the game's design width at a 2:3 screen, one point a pixel.
inline constexpr Size DefaultDesignSize {640, 960};

struct GLRenderer::State {
    Size designSize = DefaultDesignSize;
    int viewportWidth = static_cast<int>(DefaultDesignSize.width);
    int viewportHeight = static_cast<int>(DefaultDesignSize.height);
    std::vector<Target> targets;
    // Open passes are the first `depth`; the rest keep their capacity for later frames. A deque,
    // because a pass may begin inside a custom command of another.
    std::deque<Pass> passes;
    std::size_t depth = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    std::size_t vertexBufferBytes = 0;
    RefPtr<Texture2D> white;
    RefPtr<GLProgramState> defaultState;

    // Cached GL state; custom commands reset it.
    bool stateValid = false;
    const GLProgramState* boundState = nullptr;
    unsigned boundTexture = 0;
    BlendFunc boundBlend;
    glm::mat4 boundMvp {0.0f};

    bool scissorEnabled = false;
    Rect scissor;

    std::size_t drawCalls = 0;
    std::size_t vertexCount = 0;
    std::vector<DrawCallEntry>* listing = nullptr;

    bool buffersBound = false;
    std::uint64_t flushes = 0;
    std::uint64_t bufferHolds = 0; // the serial of the pass whose quads the vertex buffer holds
    GLProgramState* programOverride = nullptr;

    // While the window keeps its picture: the screen's clears and passes of the frame, drawn at
    // its end where it changed.
    bool keepsPicture = false;
    bool drawingAtOnce = false; // this frame is drawn whole as it comes
    FrameDamage damage;
    std::vector<Color4F> heldClears;
    std::optional<PixelBox> clearedArea;
    std::deque<Pass> held; // the first `heldCount`; the rest keep their room
    std::size_t heldCount = 0;
    std::uint64_t uploadsSeen = 0;
    std::optional<PixelBox> lastScreen;

    bool holds() const { return keepsPicture && !drawingAtOnce && targets.size() == 1; }
    // Takes the screen's pass to the frame's end; false when it is to be drawn now, and everything
    // held before it with it.
    bool hold(Pass& pass, const glm::mat4& mvp);
    void holdClear(Color4F color);
    // Draws what was held, inside `box`.
    void drawHeld(const PixelBox& box);
    void endHeldFrame();
    static void clearPixels(Color4F color);

    void bindBuffers(const Pass& pass);
    void drawBatch(const Pass& pass, const Command& batch, const glm::mat4& mvp);
    void flush(Pass& pass, const glm::mat4& mvp);
    // What a flush found in force and which clip's scissor it has set since.
    struct ScissorInForce {
        std::size_t clip = NoClip;
        bool enabled = false; // before the first clip: GL's and the renderer's own
        GLint box[4] = {};
        bool rendererEnabled = false;
        Rect rendererBox;
    };
    void useClip(const Pass& pass, std::size_t clip, ScissorInForce& inForce);
    // Moves quads of one state together where nothing between overlaps them, and lays the pass's
    // quads out in drawing order; false (nothing done) when the quads are in it as submitted.
    bool regroup(Pass& pass, bool inSubmissionOrder);

    // Kept from pass to pass for their room; a pass regroups before it flushes, so a pass begun
    // inside another's custom command finds them free.
    std::vector<BatchItem> batchItems;
    std::vector<std::size_t> batchSequence;
    BatchScratch batchScratch;
    std::vector<Command> regrouped;

    Target& target() { return targets.back(); }
    const Target& target() const { return targets.back(); }
    const Pass* pass() const { return depth == 0 ? nullptr : &passes[depth - 1]; }
    Pass* open() { return depth == 0 ? nullptr : &passes[depth - 1]; }
};

} // namespace eng

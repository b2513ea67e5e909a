#pragma once

#include "Render/Renderer.h"

#include <memory>
#include <vector>

namespace eng {

// The GLES2 back-end. Needs a current context when made and while used. Quads of one pass are
// sorted stably by global z and merged into one draw call while texture, program state and
// blending stay the same; custom commands run at their place between them. Clipped quads are cut to
// their clip's box where they can be, so that clips do not part batches.
class GLRenderer : public Renderer {
public:
    GLRenderer();
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    // The renderer that render textures draw through; the last one made.
    static GLRenderer* current();

    // The design area (points) shown over the default framebuffer's viewport (pixels).
    void setDesignSize(Size points);
    Size designSize() const;
    void setViewportPixels(int width, int height);
    // The same placed in a larger framebuffer, from its lower-left corner: the host's letterbox.
    void setViewportPixels(int x, int y, int width, int height);
    void clear(Color4F color);

    void beginCameraPass(std::uint16_t cameraFlag, const AffineTransform& view) override;
    void endCameraPass() override;
    void addQuads(const QuadCommand& command) override;
    void addCustomCommand(const CustomCommand& command) override;
    void pushClip(const Rect& worldBox) override;
    void popClip() override;

    glm::mat4 viewProjection() const override;
    void setScissorEnabled(bool enabled) override;
    bool isScissorEnabled() const override;
    void setScissorRect(const Rect& worldPoints) override;
    Rect scissorRect() const override;
    void invalidateState() override;
    void setProgramOverride(GLProgramState* state) override;

    void beginFrame() override;
    void endFrame() override;
    std::size_t drawCallCount() const override;
    std::size_t vertexCount() const;
    void addDrawStats(std::size_t drawCalls, std::size_t vertices) override;

    // One draw call as it was made, to find what parts a frame's batches: its texture (none for a
    // call that a custom command made itself) and how many vertices it drew.
    struct DrawCallEntry {
        const Texture2D* texture = nullptr;
        std::size_t vertices = 0;
        bool custom = false;
    };
    // Every draw call from the next `beginFrame` on goes into `into` (cleared there); null stops it.
    void listDrawCalls(std::vector<DrawCallEntry>* into);

    // The window keeps its picture from one frame to the next, so a frame need draw only where it
    // differs from the last: the screen's passes are held to the frame's end, compared with the last
    // frame's, and drawn, all of them in order, under a scissor of the box that changed. A pass with
    // custom commands, a render target drawn or a texture made draws the whole frame.
    void setKeepsPicture(bool keeps);
    // The next frame is drawn whole: the window's picture was lost or is not the last frame's.
    void redrawWhole();

    // A render target replaces the screen until popped: framebuffer, its pixel size, and the
    // projection that maps its points 1:1 to its pixels.
    void pushRenderTarget(unsigned framebuffer, int width, int height);
    void popRenderTarget();

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace eng

/*
 * Records quads and custom commands into the open camera pass and turns each pass into GL draw
 * calls. Vertices are moved into world space as they come in, clips cut or tag them, and
 * endCameraPass sorts by globalZ before it draws the pass or holds it for endFrame. Passes and
 * render targets are both stacks, so a begin or push needs its end or pop; the bottom target is
 * the screen. Quads and custom commands that arrive outside a pass are dropped.
 */
#include "Render/GLRenderer.h"

#include "Base/Report.h"
#include "Render/ClipBox.h"
#include "Render/GLRendererState.h"

#include <GLES2/gl2.h>
#include <glm/gtc/matrix_transform.hpp>

#include <string_view>
#include <vector>

namespace eng {
namespace {

constexpr float DepthRange = 1024.0f; // points either side of z = 0 that the projection keeps
constexpr std::uint8_t WhiteTexel[4] = {255, 255, 255, 255};
GLRenderer* currentRenderer = nullptr;

} // namespace

GLRenderer::GLRenderer()
    : _state(std::make_unique<State>())
{
    currentRenderer = this;
    // The shaders are GLSL ES: a desktop GL context would take them and draw nothing.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version || std::string_view(version).rfind("OpenGL ES", 0) != 0) {
        reportf("renderer: the GL context is not OpenGL ES 2 or later ({})", version ? version : "none");
    }
    GLProgramCache::getInstance()->loadDefaultGLPrograms();
    // Comes after loadDefaultGLPrograms, which registers the program that this name looks up.
    _state->defaultState
        = GLProgramState::getOrCreateWithGLProgramName(GLProgram::ShaderPositionTextureColor);
    _state->white = Texture2D::createWithPixels(WhiteTexel, 1, 1, true);

    std::vector<GLushort> indices(MaxQuadsPerDraw * IndicesPerQuad);
    for (std::size_t q = 0; q < MaxQuadsPerDraw; ++q) {
        // One fixed index list fits all quads, as each stores its corners as tl, bl, tr, br. Quad
        // 2 starts at vertex 8 and gets 8, 9, 10, 11, 10, 9: two triangles sharing the edge from
        // bl to tr. Indices are 16 bits wide, so MaxQuadsPerDraw must not exceed 16384.
        auto base = static_cast<GLushort>(q * VerticesPerQuad);
        const GLushort pattern[IndicesPerQuad] = {0, 1, 2, 3, 2, 1};
        for (std::size_t i = 0; i < IndicesPerQuad; ++i) {
            indices[q * IndicesPerQuad + i] = static_cast<GLushort>(base + pattern[i]);
        }
    }
    glGenBuffers(1, &_state->indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _state->indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
        indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &_state->vertexBuffer);
    // Left bound, it would make a later glDrawElements read its index pointer as an offset into
    // this buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    // The screen's entry has to exist before setViewportPixels, which writes to the front target.
    _state->targets.push_back({});
    setViewportPixels(_state->viewportWidth, _state->viewportHeight);
}

GLRenderer::~GLRenderer()
{
    glDeleteBuffers(1, &_state->vertexBuffer);
    glDeleteBuffers(1, &_state->indexBuffer);
    // An older renderer may go after a newer one was made, which then stays current.
    if (currentRenderer == this) {
        currentRenderer = nullptr;
    }
}

GLRenderer* GLRenderer::current()
{
    return currentRenderer;
}

void GLRenderer::setDesignSize(Size points)
{
    _state->designSize = points;
    // Keeps the letterbox where it is.
    const Target& screen = _state->targets.front();
    setViewportPixels(screen.x, screen.y, screen.width, screen.height);
}

Size GLRenderer::designSize() const
{
    return _state->designSize;
}

void GLRenderer::setViewportPixels(int width, int height)
{
    setViewportPixels(0, 0, width, height);
}

void GLRenderer::setViewportPixels(int x, int y, int width, int height)
{
    _state->viewportWidth = width;
    _state->viewportHeight = height;
    Target& screen = _state->targets.front();
    screen.x = x;
    screen.y = y;
    screen.width = width;
    screen.height = height;
    screen.projection = glm::ortho(
        0.0f, _state->designSize.width, 0.0f, _state->designSize.height, -DepthRange, DepthRange);
    // With a render target pushed, only the stored numbers change; popRenderTarget applies them
    // when the screen comes back.
    if (_state->targets.size() == 1) {
        glViewport(x, y, width, height);
    }
}

void GLRenderer::clear(Color4F color)
{
    if (_state->holds()) {
        _state->holdClear(color);
        return;
    }
    // glClear obeys the scissor, so the test is off during the clear, then back on if
    // scissorEnabled says so.
    glDisable(GL_SCISSOR_TEST);
    State::clearPixels(color);
    if (_state->scissorEnabled) {
        glEnable(GL_SCISSOR_TEST);
    }
}

void GLRenderer::setKeepsPicture(bool keeps)
{
    _state->keepsPicture = keeps;
    _state->damage.wholeFrame();
}

void GLRenderer::redrawWhole()
{
    _state->damage.wholeFrame();
}

void GLRenderer::pushRenderTarget(unsigned framebuffer, int width, int height)
{
    Target target;
    target.framebuffer = framebuffer;
    target.width = width;
    target.height = height;
    target.projection = glm::ortho(
        0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -DepthRange, DepthRange);
    _state->targets.push_back(target);
    // What the render target gets may show on the screen through a sprite that looks the same.
    _state->damage.wholeFrame();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
}

void GLRenderer::popRenderTarget()
{
    // The screen's own entry stays, so a surplus pop does nothing.
    if (_state->targets.size() <= 1) {
        return;
    }
    _state->targets.pop_back();
    const Target& target = _state->target();
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(target.x, target.y, target.width, target.height);
}

void GLRenderer::beginCameraPass(std::uint16_t cameraFlag, const AffineTransform& view)
{
    Renderer::beginCameraPass(cameraFlag, view);
    // Ended passes keep their slot and their vectors' capacity for reuse; depth counts the open
    // ones, and a slot is added only when nesting goes deeper than before.
    if (_state->depth == _state->passes.size()) {
        _state->passes.emplace_back();
    }
    Pass& pass = _state->passes[_state->depth++];
    pass.cameraFlag = cameraFlag;
    pass.view = view;
    pass.commands.clear();
    pass.vertices.clear();
    pass.functions.clear();
    pass.upload.clear();
    pass.clips.clear();
    pass.openClips.clear();
}

void GLRenderer::pushClip(const Rect& worldBox)
{
    Pass* pass = _state->open();
    if (!pass) {
        return;
    }
    // A nested clip gets the innermost open one as its enclosing box. openClips holds indices into
    // clips, and popClip removes only the index, as commands may still refer to the box.
    const ClipBox* enclosing = pass->openClips.empty() ? nullptr : &pass->clips[pass->openClips.back()];
    ClipBox clip = makeClipBox(areaOf(_state->target()), viewProjection(), worldBox, enclosing);
    pass->openClips.push_back(pass->clips.size());
    pass->clips.push_back(clip);
}

void GLRenderer::popClip()
{
    Pass* pass = _state->open();
    if (pass && !pass->openClips.empty()) {
        pass->openClips.pop_back();
    }
}

void GLRenderer::addQuads(const QuadCommand& command)
{
    Pass* open = _state->open();
    if (!open || command.quadCount == 0 || !command.quads) {
        return;
    }
    Pass& pass = *open;
    Command out;
    out.globalZ = command.globalZ;
    out.texture = command.texture;
    out.programState = command.programState;
    out.blend = command.blend;
    // Counted in quads: with 12 vertices stored, this command starts at quad 3.
    out.first = pass.vertices.size() / VerticesPerQuad;
    out.count = command.quadCount;
    pass.commands.push_back(out);
    // Transforming here, rather than through a uniform, lets quads with different modelViews share
    // one draw call.
    const AffineTransform& t = command.modelView;
    for (std::size_t i = 0; i < command.quadCount; ++i) {
        const Quad& quad = command.quads[i];
        pass.vertices.push_back(transformed(quad.tl, t));
        pass.vertices.push_back(transformed(quad.bl, t));
        pass.vertices.push_back(transformed(quad.tr, t));
        pass.vertices.push_back(transformed(quad.br, t));
    }
    if (!pass.openClips.empty()) {
        Command& added = pass.commands.back();
        const std::optional<std::size_t> kept = cutQuadsToClip(
            {pass.vertices.data() + added.first * VerticesPerQuad, added.count * VerticesPerQuad},
            pass.clips[pass.openClips.back()]);
        // The value is the number of quads left. With first 3, count 5 and kept 2, the vertices
        // shrink to 20, so the next command starts right after, at quad 5.
        if (kept) {
            added.count = *kept;
            pass.vertices.resize((added.first + added.count) * VerticesPerQuad);
        } else {
            added.clip = pass.openClips.back(); // drawn whole under the clip's scissor
        }
        if (added.count == 0) {
            pass.commands.pop_back();
        }
    }
}

void GLRenderer::addCustomCommand(const CustomCommand& command)
{
    Pass* open = _state->open();
    if (!open || !command.function) {
        return;
    }
    Pass& pass = *open;
    Command out;
    out.globalZ = command.globalZ;
    out.custom = true;
    // For a custom command this indexes functions, so it is taken before the push_back below.
    out.first = pass.functions.size();
    out.clip = pass.openClips.empty() ? NoClip : pass.openClips.back();
    pass.functions.push_back(command.function);
    pass.commands.push_back(out);
}

glm::mat4 GLRenderer::viewProjection() const
{
    const Pass* pass = _state->pass();
    return _state->target().projection * toMat4(pass ? pass->view : viewTransform());
}

void GLRenderer::endCameraPass()
{
    Pass* open = _state->open();
    if (!open) {
        return;
    }
    Pass& pass = *open;
    auto byZ = [](const Command& a, const Command& b) { return a.globalZ < b.globalZ; };
    const bool sorted = std::is_sorted(pass.commands.begin(), pass.commands.end(), byZ);
    if (!sorted) {
        // Stable, so equal globalZ keeps submission order: z values 0, 1, 0 draw as first, third,
        // second.
        std::stable_sort(pass.commands.begin(), pass.commands.end(), byZ);
    }
    if (!_state->regroup(pass, sorted)) {
        // The usual case: submission order is drawing order, and every batch is contiguous.
        pass.upload.swap(pass.vertices);
    }
    // Only an outermost pass can be held, and hold may still refuse, in which case the pass is
    // drawn now.
    if (_state->depth == 1 && _state->holds() && _state->hold(pass, viewProjection())) {
        --_state->depth;
        return;
    }
    // The depth drops only afterwards, because viewProjection reads the view of the pass still
    // open.
    _state->flush(pass, viewProjection());
    pass.functions.clear(); // what the callbacks hold goes now, not at the next frame
    --_state->depth;
    if (const Pass* outer = _state->pass()) {
        Renderer::beginCameraPass(outer->cameraFlag, outer->view);
    }
}

void GLRenderer::setScissorEnabled(bool enabled)
{
    _state->scissorEnabled = enabled;
    if (enabled) {
        glEnable(GL_SCISSOR_TEST);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

bool GLRenderer::isScissorEnabled() const
{
    return _state->scissorEnabled;
}

void GLRenderer::setScissorRect(const Rect& worldPoints)
{
    _state->scissor = worldPoints;
    // Converted with the target and view of this moment; a later change to either needs another
    // call.
    const PixelBox pixels = scissorPixels(areaOf(_state->target()), viewProjection(), worldPoints);
    glScissor(pixels.x, pixels.y, pixels.width, pixels.height);
}

Rect GLRenderer::scissorRect() const
{
    return _state->scissor;
}

void GLRenderer::invalidateState()
{
    _state->stateValid = false;
}

void GLRenderer::beginFrame()
{
    _state->drawCalls = 0;
    _state->vertexCount = 0;
    if (_state->listing != nullptr) {
        _state->listing->clear();
    }
}

void GLRenderer::endFrame()
{
    if (_state->keepsPicture) {
        _state->endHeldFrame();
    }
}

void GLRenderer::listDrawCalls(std::vector<DrawCallEntry>* into)
{
    // Keeps the pointer without owning it, so the vector has to outlive the listing or be taken
    // off with null.
    _state->listing = into;
}

std::size_t GLRenderer::drawCallCount() const
{
    return _state->drawCalls;
}

std::size_t GLRenderer::vertexCount() const
{
    return _state->vertexCount;
}

void GLRenderer::addDrawStats(std::size_t drawCalls, std::size_t vertices)
{
    _state->drawCalls += drawCalls;
    if (_state->listing != nullptr) {
        _state->listing->insert(_state->listing->end(), drawCalls, {nullptr, vertices, true});
    }
    _state->vertexCount += vertices;
}

void GLRenderer::setProgramOverride(GLProgramState* state)
{
    _state->programOverride = state;
    // Marks the remembered GL state as stale, since the program it was set for may no longer be
    // the one to use.
    _state->stateValid = false;
}

} // namespace eng

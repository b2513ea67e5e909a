#include "Render/GLRenderer.h"

#include "Base/Report.h"
#include "Render/BatchOrder.h"
#include "Render/ClipBox.h"
#include "Render/FrameDamage.h"
#include "Render/GLProgram.h"
#include "Render/Texture2D.h"

#include <GLES2/gl2.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace eng {
namespace {

constexpr std::size_t VerticesPerQuad = 4;
constexpr std::size_t IndicesPerQuad = 6;
// 16-bit indices reach 65,536 vertices.
constexpr std::size_t MaxQuadsPerDraw = 65536 / VerticesPerQuad;
constexpr float DepthRange = 1024.0f; // points either side of z = 0 that the projection keeps
constexpr std::uint8_t WhiteTexel[4] = {255, 255, 255, 255};
// Until the host says otherwise: the game's design width at a 2:3 screen, one point a pixel.
constexpr Size DefaultDesignSize {640, 960};
constexpr std::size_t NoClip = static_cast<std::size_t>(-1);

struct Target {
    unsigned framebuffer = 0;
    int x = 0; // where the target's area starts in its framebuffer: the screen's letterbox
    int y = 0;
    int width = 0;
    int height = 0;
    glm::mat4 projection {1.0f};
};

PixelBox areaOf(const Target& target)
{
    return {target.x, target.y, target.width, target.height};
}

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

glm::mat4 toMat4(const AffineTransform& t)
{
    glm::mat4 m(1.0f);
    m[0][0] = t.a;
    m[0][1] = t.b;
    m[1][0] = t.c;
    m[1][1] = t.d;
    m[3][0] = t.tx;
    m[3][1] = t.ty;
    return m;
}

PixelBox spanOf(const PixelBox& a, const PixelBox& b)
{
    const int left = std::min(a.x, b.x);
    const int bottom = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int top = std::max(a.y + a.height, b.y + b.height);
    return {left, bottom, right - left, top - bottom};
}

constexpr std::uint64_t HashStart = 14695981039346656037ull; // FNV-1a
constexpr std::uint64_t HashFactor = 1099511628211ull;

void mix(std::uint64_t& hash, const void* data, std::size_t bytes)
{
    const auto* at = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) {
        hash = (hash ^ at[i]) * HashFactor;
    }
}

template<typename T> void mixValue(std::uint64_t& hash, const T& value)
{
    mix(hash, &value, sizeof value);
}

// All that a batch of quads puts on the screen: its corners, colours and texture coordinates, its
// texture, program and uniforms, its blending and its clip.
std::uint64_t lookOf(const Command& command, const std::vector<QuadVertex>& vertices, const ClipBox* clip)
{
    std::uint64_t hash = HashStart;
    mix(hash, vertices.data() + command.first * VerticesPerQuad,
        command.count * VerticesPerQuad * sizeof(QuadVertex));
    mixValue(hash, command.texture);
    mixValue(hash, command.texture ? command.texture->getName() : 0u);
    mixValue(hash, command.programState);
    mixValue(hash, command.programState ? command.programState->version() : 0u);
    mixValue(hash, command.blend.src);
    mixValue(hash, command.blend.dst);
    if (clip) {
        mixValue(hash, clip->pixels);
    }
    return hash;
}

// The pixels of `area` that the batch's corners span; `toClip` maps its points to clip space.
Rect pixelSpan(const Command& command, const std::vector<QuadVertex>& vertices, const glm::mat4& toClip,
    const PixelBox& area)
{
    float left = std::numeric_limits<float>::max();
    float bottom = left;
    float right = std::numeric_limits<float>::lowest();
    float top = right;
    const std::size_t end = (command.first + command.count) * VerticesPerQuad;
    for (std::size_t i = command.first * VerticesPerQuad; i < end; ++i) {
        const glm::vec4 at = toClip * glm::vec4(vertices[i].x, vertices[i].y, 0.0f, 1.0f);
        const float x = static_cast<float>(area.x) + (at.x + 1.0f) / 2.0f * static_cast<float>(area.width);
        const float y = static_cast<float>(area.y) + (at.y + 1.0f) / 2.0f * static_cast<float>(area.height);
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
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

} // namespace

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

namespace {
GLRenderer* currentRenderer = nullptr;
}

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
    _state->defaultState
        = GLProgramState::getOrCreateWithGLProgramName(GLProgram::ShaderPositionTextureColor);
    _state->white = Texture2D::createWithPixels(WhiteTexel, 1, 1, true);

    std::vector<GLushort> indices(MaxQuadsPerDraw * IndicesPerQuad);
    for (std::size_t q = 0; q < MaxQuadsPerDraw; ++q) {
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
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    _state->targets.push_back({});
    setViewportPixels(_state->viewportWidth, _state->viewportHeight);
}

GLRenderer::~GLRenderer()
{
    glDeleteBuffers(1, &_state->vertexBuffer);
    glDeleteBuffers(1, &_state->indexBuffer);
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
    glDisable(GL_SCISSOR_TEST);
    State::clearPixels(color);
    if (_state->scissorEnabled) {
        glEnable(GL_SCISSOR_TEST);
    }
}

void GLRenderer::State::clearPixels(Color4F color)
{
    glClearColor(color.r, color.g, color.b, color.a);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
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
    out.first = pass.vertices.size() / VerticesPerQuad;
    out.count = command.quadCount;
    pass.commands.push_back(out);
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
        std::stable_sort(pass.commands.begin(), pass.commands.end(), byZ);
    }
    if (!_state->regroup(pass, sorted)) {
        // The usual case: submission order is drawing order, and every batch is contiguous.
        pass.upload.swap(pass.vertices);
    }
    if (_state->depth == 1 && _state->holds() && _state->hold(pass, viewProjection())) {
        --_state->depth;
        return;
    }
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

void GLRenderer::State::holdClear(Color4F color)
{
    const PixelBox area = areaOf(target());
    std::uint64_t look = HashStart;
    mixValue(look, color);
    damage.addDraw(look,
        Rect {static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.width),
            static_cast<float>(area.height)});
    heldClears.push_back(color);
    clearedArea = clearedArea ? spanOf(*clearedArea, area) : area;
}

bool GLRenderer::State::hold(Pass& pass, const glm::mat4& mvp)
{
    const bool custom = std::any_of(
        pass.commands.begin(), pass.commands.end(), [](const Command& command) { return command.custom; });
    if (custom) {
        // What a custom command draws cannot be told from the frame before.
        damage.wholeFrame();
        const PixelBox area = areaOf(target());
        drawHeld(clearedArea ? spanOf(*clearedArea, area) : area);
        drawingAtOnce = true;
        return false;
    }
    const PixelBox area = areaOf(target());
    for (const Command& command : pass.commands) {
        const ClipBox* clip = command.clip == NoClip ? nullptr : &pass.clips[command.clip];
        damage.addDraw(lookOf(command, pass.upload, clip), pixelSpan(command, pass.upload, mvp, area));
    }
    if (heldCount == held.size()) {
        held.emplace_back();
    }
    std::swap(held[heldCount++], pass);
    return true;
}

void GLRenderer::State::drawHeld(const PixelBox& box)
{
    const bool wasEnabled = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    GLint was[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, was);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x, box.y, box.width, box.height);
    for (const Color4F& color : heldClears) {
        clearPixels(color);
    }
    for (std::size_t i = 0; i < heldCount; ++i) {
        flush(held[i], target().projection * toMat4(held[i].view));
    }
    glScissor(was[0], was[1], was[2], was[3]);
    if (!wasEnabled) {
        glDisable(GL_SCISSOR_TEST);
    }
    heldClears.clear();
    heldCount = 0;
}

void GLRenderer::State::endHeldFrame()
{
    const std::uint64_t uploads = Texture2D::uploadCount();
    const PixelBox screen = areaOf(target());
    if (uploads != uploadsSeen || !lastScreen || *lastScreen != screen) {
        damage.wholeFrame();
    }
    uploadsSeen = uploads;
    lastScreen = screen;
    const std::optional<PixelBox> box = damage.endFrame(clearedArea ? spanOf(*clearedArea, screen) : screen);
    if (box && !drawingAtOnce) {
        drawHeld(*box);
    }
    heldClears.clear();
    heldCount = 0;
    clearedArea.reset();
    if (drawingAtOnce) {
        // Its draws after the custom command were not compared, so the next frame has no record of
        // them to go by.
        damage.wholeFrame();
        drawingAtOnce = false;
    }
}

void GLRenderer::listDrawCalls(std::vector<DrawCallEntry>* into)
{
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

void GLRenderer::State::bindBuffers(const Pass& pass)
{
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    if (bufferHolds != pass.serial) {
        std::size_t bytes = pass.upload.size() * sizeof(QuadVertex);
        vertexBufferBytes = std::max(bytes, vertexBufferBytes);
        // A fresh store each time: the driver need not wait for draws that still read the old one.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBufferBytes), nullptr, GL_DYNAMIC_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), pass.upload.data());
        bufferHolds = pass.serial;
    }
    glEnableVertexAttribArray(GLProgram::AttributePosition);
    glEnableVertexAttribArray(GLProgram::AttributeColor);
    glEnableVertexAttribArray(GLProgram::AttributeTexCoord);
    glEnable(GL_BLEND);
    stateValid = false;
    buffersBound = true;
}

void GLRenderer::State::drawBatch(const Pass& pass, const Command& batch, const glm::mat4& mvp)
{
    if (!buffersBound) {
        bindBuffers(pass);
    }
    const GLProgramState* state = batch.programState ? batch.programState : defaultState.get();
    if (programOverride) {
        state = programOverride;
    }
    if (!state) {
        return; // the built-in programs did not build: reported when the renderer was made
    }
    if (!stateValid || state != boundState || mvp != boundMvp) {
        state->apply(mvp);
        boundState = state;
        boundMvp = mvp;
    }
    unsigned texture = batch.texture ? batch.texture->getName() : white->getName();
    if (!stateValid || texture != boundTexture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        boundTexture = texture;
    }
    if (!stateValid || batch.blend != boundBlend) {
        glBlendFunc(batch.blend.src, batch.blend.dst);
        boundBlend = batch.blend;
    }
    stateValid = true;
    for (std::size_t done = 0; done < batch.count; done += MaxQuadsPerDraw) {
        std::size_t count = std::min(MaxQuadsPerDraw, batch.count - done);
        auto offset
            = static_cast<std::uintptr_t>((batch.first + done) * VerticesPerQuad * sizeof(QuadVertex));
        auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
        glVertexAttribPointer(GLProgram::AttributePosition, 2, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(offset + offsetof(QuadVertex, x)));
        glVertexAttribPointer(GLProgram::AttributeColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
            reinterpret_cast<const void*>(offset + offsetof(QuadVertex, color)));
        glVertexAttribPointer(GLProgram::AttributeTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(offset + offsetof(QuadVertex, u)));
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(count * IndicesPerQuad), GL_UNSIGNED_SHORT, nullptr);
        ++drawCalls;
        vertexCount += count * VerticesPerQuad;
        if (listing != nullptr) {
            listing->push_back({batch.texture ? batch.texture : white.get(), count * VerticesPerQuad, false});
        }
    }
}

void GLRenderer::State::useClip(const Pass& pass, std::size_t clip, ScissorInForce& inForce)
{
    if (clip == inForce.clip) {
        return;
    }
    if (inForce.clip == NoClip) {
        inForce.enabled = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
        glGetIntegerv(GL_SCISSOR_BOX, inForce.box);
        inForce.rendererEnabled = scissorEnabled;
        inForce.rendererBox = scissor;
    }
    inForce.clip = clip;
    if (clip == NoClip) {
        if (inForce.enabled) {
            glEnable(GL_SCISSOR_TEST);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glScissor(inForce.box[0], inForce.box[1], inForce.box[2], inForce.box[3]);
        scissorEnabled = inForce.rendererEnabled;
        scissor = inForce.rendererBox;
        return;
    }
    PixelBox box = pass.clips[clip].pixels;
    if (inForce.enabled) {
        // Inside a scissor that was in force already.
        const GLint x0 = std::max(box.x, inForce.box[0]);
        const GLint y0 = std::max(box.y, inForce.box[1]);
        const GLint x1 = std::min(box.x + box.width, inForce.box[0] + inForce.box[2]);
        const GLint y1 = std::min(box.y + box.height, inForce.box[1] + inForce.box[3]);
        box = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x, box.y, box.width, box.height);
    scissorEnabled = true;
    scissor = pass.clips[clip].world;
}

void GLRenderer::State::flush(Pass& pass, const glm::mat4& mvp)
{
    pass.serial = ++flushes;
    buffersBound = false;
    stateValid = false;
    Command batch;
    bool pending = false;
    ScissorInForce inForce;
    auto drawPending = [&] {
        if (pending) {
            useClip(pass, batch.clip, inForce);
            drawBatch(pass, batch, mvp);
            pending = false;
        }
    };
    for (const Command& command : pass.commands) {
        if (command.custom) {
            drawPending();
            useClip(pass, command.clip, inForce);
            // Client-side arrays need no buffer bound; the command may change anything.
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
            buffersBound = false;
            stateValid = false;
            pass.functions[command.first]();
            glEnable(GL_BLEND);
            continue;
        }
        bool joins = pending && command.texture == batch.texture && command.programState == batch.programState
            && command.blend == batch.blend && command.clip == batch.clip
            && command.first == batch.first + batch.count;
        if (joins) {
            batch.count += command.count;
            continue;
        }
        drawPending();
        batch = command;
        pending = true;
    }
    drawPending();
    useClip(pass, NoClip, inForce);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

bool GLRenderer::State::regroup(Pass& pass, bool inSubmissionOrder)
{
    batchItems.clear();
    for (const Command& command : pass.commands) {
        BatchItem item {
            command.texture, command.programState, command.blend, command.custom, {}, command.clip};
        if (!command.custom) {
            const QuadVertex* vertex = pass.vertices.data() + command.first * VerticesPerQuad;
            item.box = {vertex->x, vertex->y, vertex->x, vertex->y};
            for (const QuadVertex* end = vertex + command.count * VerticesPerQuad; vertex != end; ++vertex) {
                item.box.grow({vertex->x, vertex->y, vertex->x, vertex->y});
            }
        }
        batchItems.push_back(item);
    }
    if (!batchOrder(batchItems, batchSequence, batchScratch) && inSubmissionOrder) {
        return false;
    }
    // Lay the quads out in drawing order so that each batch is one contiguous range.
    regrouped.clear();
    pass.upload.clear();
    pass.upload.reserve(pass.vertices.size());
    for (std::size_t index : batchSequence) {
        Command command = pass.commands[index];
        if (!command.custom) {
            auto from = pass.vertices.begin() + static_cast<std::ptrdiff_t>(command.first * VerticesPerQuad);
            command.first = pass.upload.size() / VerticesPerQuad;
            pass.upload.insert(
                pass.upload.end(), from, from + static_cast<std::ptrdiff_t>(command.count * VerticesPerQuad));
        }
        regrouped.push_back(command);
    }
    pass.commands.swap(regrouped);
    return true;
}

void GLRenderer::setProgramOverride(GLProgramState* state)
{
    _state->programOverride = state;
    _state->stateValid = false;
}

} // namespace eng

/*
 * Draws passes of quads through GLES2, either as they come or held to the frame's end and replayed
 * only inside the box that changed. On the held path, holdClear and hold describe each draw to
 * `damage`, and endHeldFrame takes the changed box from it for drawHeld. Both paths end in flush,
 * which merges neighbouring commands into batches and draws them through useClip, drawBatch and
 * bindBuffers. A pass needs its quads laid out in `upload`, as regroup does, before it is held or
 * flushed.
 */
#include "Render/GLRendererState.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace eng {

// glClear obeys the scissor test, so under drawHeld's scissor this clears only the changed box.
void GLRenderer::State::clearPixels(Color4F color)
{
    glClearColor(color.r, color.g, color.b, color.a);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GLRenderer::State::holdClear(Color4F color)
{
    // A clear is recorded as a draw over the whole target, so a changed clear colour counts as a
    // change like any other.
    const PixelBox area = areaOf(target());
    damage.addDraw(lookOfClear(color),
        Rect {static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.width),
            static_cast<float>(area.height)});
    heldClears.push_back(color);
    clearedArea = clearedArea ? spanOf(*clearedArea, area) : area;
}

bool GLRenderer::State::hold(Pass& pass, const glm::mat4& mvp)
{
    // Looked for before any command is recorded, so a pass that must be drawn now leaves no
    // partial record in `damage`.
    const bool custom = std::any_of(
        pass.commands.begin(), pass.commands.end(), [](const Command& command) { return command.custom; });
    if (custom) {
        // What a custom command draws cannot be told from the frame before.
        damage.wholeFrame();
        const PixelBox area = areaOf(target());
        // What was held comes earlier in the frame, so it has to reach the screen before the
        // caller draws this pass.
        drawHeld(clearedArea ? spanOf(*clearedArea, area) : area);
        // From here holds() is false, until endHeldFrame resets the flag.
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
    // The swap avoids copying the quads, but hands the caller an older pass with its old contents,
    // kept for its capacity: it must be emptied before reuse.
    std::swap(held[heldCount++], pass);
    return true;
}

void GLRenderer::State::drawHeld(const PixelBox& box)
{
    // The scissor set here also limits the clips inside the passes: useClip finds it in force and
    // intersects each clip with it.
    const bool wasEnabled = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    GLint was[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, was);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x, box.y, box.width, box.height);
    for (const Color4F& color : heldClears) {
        clearPixels(color);
    }
    for (std::size_t i = 0; i < heldCount; ++i) {
        // The matrix given to hold is not kept; it is rebuilt from the target's projection and the
        // pass's own view.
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
    // An upload can change a texture's pixels while the commands that use it stay the same, so any
    // upload since the last frame counts as a change everywhere. The first frame, with no
    // lastScreen, is whole too.
    const std::uint64_t uploads = Texture2D::uploadCount();
    const PixelBox screen = areaOf(target());
    if (uploads != uploadsSeen || !lastScreen || *lastScreen != screen) {
        damage.wholeFrame();
    }
    uploadsSeen = uploads;
    lastScreen = screen;
    const std::optional<PixelBox> box = damage.endFrame(clearedArea ? spanOf(*clearedArea, screen) : screen);
    // Without a box nothing changed and nothing is drawn. A frame drawn at once is on the screen
    // already, so its box goes unused.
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

// Binding and sending are separate: the vertices go to GL only if `bufferHolds` names another
// flush. A flush that binds again after a custom command need not send its quads twice.
void GLRenderer::State::bindBuffers(const Pass& pass)
{
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    if (bufferHolds != pass.serial) {
        std::size_t bytes = pass.upload.size() * sizeof(QuadVertex);
        // The store keeps the largest size asked for so far and never shrinks.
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

// GL calls are skipped for state equal to the last batch's, unless `stateValid` is off, when
// program, texture and blend are all set again. An override wins over the batch's own program, and
// that over the default.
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
    // With four vertices a quad, one draw reaches 16,384 quads: a batch of 20,000 is drawn as
    // 16,384 and then 3,616.
    for (std::size_t done = 0; done < batch.count; done += MaxQuadsPerDraw) {
        std::size_t count = std::min(MaxQuadsPerDraw, batch.count - done);
        // The indices start from the buffer's beginning for every draw, so the attribute pointers
        // are moved to the first quad instead.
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

// The scissor found in force is saved on going from NoClip to a clip, not between clips, so that
// the return to NoClip restores the original one.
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
        // Both boxes become edges and the inner edges win: x 10 to 60 inside x 40 to 140 leaves 40
        // to 60, a width of 20. Boxes that do not meet give a negative size, held at 0 because
        // glScissor rejects negative ones and would leave the old box in force.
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
    // Serials start at 1, so the initial `bufferHolds` of 0 matches no pass, and a pass flushed
    // again gets a new one and is sent again.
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
            // Quads waiting in the batch were submitted earlier and must be drawn before the
            // custom command.
            drawPending();
            useClip(pass, command.clip, inForce);
            // Client-side arrays need no buffer bound; the command may change anything.
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
            buffersBound = false;
            stateValid = false;
            // For a custom command `first` is an index into `functions`, not a quad.
            pass.functions[command.first]();
            glEnable(GL_BLEND);
            continue;
        }
        // The quads must also be contiguous: a batch with first 4 and count 3 takes only a command
        // whose first is 7.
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

// Gives batchOrder the state and bounds of each command, then copies the quads in the order it
// returns. Afterwards `first` counts quads in `upload`, no longer in `vertices`, so the same
// commands must not be regrouped again.
bool GLRenderer::State::regroup(Pass& pass, bool inSubmissionOrder)
{
    batchItems.clear();
    for (const Command& command : pass.commands) {
        BatchItem item {
            command.texture, command.programState, command.blend, command.custom, {}, command.clip};
        if (!command.custom) {
            // The first vertex is read before the loop, so a quad command needs at least one quad.
            const QuadVertex* vertex = pass.vertices.data() + command.first * VerticesPerQuad;
            item.box = {vertex->x, vertex->y, vertex->x, vertex->y};
            for (const QuadVertex* end = vertex + command.count * VerticesPerQuad; vertex != end; ++vertex) {
                item.box.grow({vertex->x, vertex->y, vertex->x, vertex->y});
            }
        }
        batchItems.push_back(item);
    }
    // Even when batchOrder moves nothing, commands that are not in submission order still need
    // their quads copied.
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
            // If commands of 2 and 3 quads are drawn in reverse, the second gets first 0 and the
            // first gets 3. Custom commands keep theirs.
            command.first = pass.upload.size() / VerticesPerQuad;
            pass.upload.insert(
                pass.upload.end(), from, from + static_cast<std::ptrdiff_t>(command.count * VerticesPerQuad));
        }
        regrouped.push_back(command);
    }
    pass.commands.swap(regrouped);
    return true;
}

} // namespace eng

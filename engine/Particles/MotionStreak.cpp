/*
 * Draws a ribbon that trails a moving node and fades with age. Each update ages the points and
 * drops the dead ones, adds the node's position if it has moved far enough, then rebuilds the
 * ribbon's edges and texture coordinates; draw queues a command that sends them to OpenGL. The
 * arrays run in parallel, oldest point first: point i owns entries 2i and 2i + 1 of the vertices,
 * colours and texture coordinates, and only the first _nuPoints points are live. Points are kept
 * in the parent's space, so the trail stays behind when the node moves.
 */
#include "Particles/MotionStreak.h"

#include "Base/Ref.h"
#include "Render/GLProgram.h"
#include "Render/RenderPass.h"
#include "Render/Texture2D.h"
#include "Render/TextureCache.h"

#include <GLES2/gl2.h>
#include <glm/mat4x4.hpp>

#include <algorithm>

namespace eng {
namespace {

constexpr int UpdatePriority = 1;
constexpr float OpaqueAlpha = 255.0f;
// A new point keeps this many shortest segments from the point before the last, so that the strip
// does not fold back on itself.
constexpr float SegmentsFromBeforeLast = 2.0f;

// Drawn when the streak has no texture of its own. Never released: it may outlive the context.
Texture2D* whiteTexture()
{
    static Texture2D* white = [] {
        constexpr unsigned char WhiteTexel[4] = {255, 255, 255, 255};
        auto* texture = Texture2D::createWithPixels(WhiteTexel, 1, 1, true);
        texture->retain();
        return texture;
    }();
    return white;
}

} // namespace

MotionStreak::MotionStreak() = default;
MotionStreak::~MotionStreak() = default;

MotionStreak* MotionStreak::create(
    float fadeSeconds, float minSegment, float strokeWidth, Color3B color, Texture2D* texture)
{
    return createWith<MotionStreak>([&](MotionStreak& streak) {
        return streak.initWithFade(fadeSeconds, minSegment, strokeWidth, color, texture);
    });
}

MotionStreak* MotionStreak::create(
    float fadeSeconds, float minSegment, float strokeWidth, Color3B color, std::string_view imageFile)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(imageFile);
    // A failed load fails the whole creation; passing the null on would give a plain
    // white-textured streak instead.
    return texture ? create(fadeSeconds, minSegment, strokeWidth, color, texture) : nullptr;
}

bool MotionStreak::initWithFade(
    float fadeSeconds, float minSegment, float strokeWidth, Color3B color, Texture2D* texture)
{
    // Written as a negation so that NaN is refused along with zero and negative times; the fade
    // rate below divides by this value.
    if (!Node::init() || !(fadeSeconds > 0)) {
        return false;
    }
    setAnchorPoint({0, 0});
    // A minimum of -1 asks for a fifth of the width: a stroke of 20 gives segments of at least 4.
    _minSeg = minSegment == -1.0f ? strokeWidth / 5.0f : minSegment;
    _stroke = strokeWidth;
    _fadeDelta = 1.0f / fadeSeconds;
    // Room for one new point a frame over the whole fade at the assumed frame rate, plus two.
    setMaxPoints(static_cast<int>(fadeSeconds * AssumedFramesPerSecond) + 2);
    setTexture(texture);
    Node::setColor(color);
    return true;
}

// Resizes every parallel array together and drops the current trail. Two points is the least that
// makes a strip.
void MotionStreak::setMaxPoints(int count)
{
    _maxPoints = std::max(count, 2);
    _nuPoints = 0;
    auto points = static_cast<std::size_t>(_maxPoints);
    _pointVertexes.assign(points, Vec2 {});
    _pointState.assign(points, 0.0f);
    _vertices.assign(points * 2, Vec2 {});
    _colorPointer.assign(points * 2, Color4B {});
    _texCoords.assign(points * 2, Vec2 {});
}

void MotionStreak::setTexture(Texture2D* texture)
{
    _texture = texture;
    // Without a texture the opaque white texel is drawn, whose bytes are the same premultiplied or
    // not.
    bool premultiplied = !texture || texture->hasPremultipliedAlpha();
    _blend = premultiplied ? BlendFunc::AlphaPremultiplied : BlendFunc::AlphaNonPremultiplied;
}

void MotionStreak::setGLProgramState(GLProgramState* state)
{
    _programState = state;
}

void MotionStreak::reset()
{
    // Only the count is cleared, as entries beyond it are never read. Calling this around a jump
    // in position keeps the ribbon from stretching across the gap.
    _nuPoints = 0;
}

void MotionStreak::setColor(Color3B color)
{
    tintWithColor(color);
}

void MotionStreak::tintWithColor(Color3B color)
{
    Node::setColor(color);
    for (int i = 0; i < _nuPoints * 2; ++i) {
        auto& vertex = _colorPointer[static_cast<std::size_t>(i)];
        // The alpha stays, because it holds how far each point has faded.
        vertex = {color.r, color.g, color.b, vertex.a};
    }
}

void MotionStreak::onEnter()
{
    Node::onEnter();
    scheduleUpdate(UpdatePriority);
}

void MotionStreak::onExit()
{
    unscheduleUpdate();
    Node::onExit();
}

void MotionStreak::update(float dt)
{
    // Fading comes first, to free room for the new point and so that the count taken next is of
    // survivors. Counted earlier, 5 points with one lost and one added would look like no change.
    fadePoints(dt);
    int before = _nuPoints;
    addPoint(getPosition());
    // Fast mode builds the edges of the new point only and leaves the older ones as they were.
    // Otherwise all edges are rebuilt, since a new point also changes the direction at its
    // neighbour.
    if (_fastMode && before > 0 && _nuPoints > before) {
        buildVertices(before);
    } else if (!_fastMode || _nuPoints != before) {
        buildVertices(0);
    }
    // Stretches the texture once over the whole trail, from 0 at the oldest point to 1 at the
    // newest: 5 points get 0, 0.25, 0.5, 0.75 and 1. A lone point gets 0 and avoids a division by
    // zero.
    float step = _nuPoints > 1 ? 1.0f / static_cast<float>(_nuPoints - 1) : 0.0f;
    for (int i = 0; i < _nuPoints; ++i) {
        float along = static_cast<float>(i) * step;
        _texCoords[static_cast<std::size_t>(2 * i)] = {0, along};
        _texCoords[static_cast<std::size_t>(2 * i + 1)] = {1, along};
    }
}

// Each point's state runs from 1 down to 0. With a fade of 2 seconds, an update of 0.5 seconds
// takes 0.25, so a point is dropped at its fourth update. Survivors are packed to the front in
// place, which is sound because the target index never passes the source.
void MotionStreak::fadePoints(float dt)
{
    float fade = dt * _fadeDelta;
    int kept = 0;
    for (int i = 0; i < _nuPoints; ++i) {
        auto from = static_cast<std::size_t>(i);
        float state = _pointState[from] - fade;
        if (state <= 0) {
            continue;
        }
        auto to = static_cast<std::size_t>(kept++);
        _pointState[to] = state;
        _pointVertexes[to] = _pointVertexes[from];
        for (std::size_t edge = 0; edge < 2; ++edge) {
            // The edges must move along with their point, since fast mode does not rebuild them.
            _vertices[2 * to + edge] = _vertices[2 * from + edge];
            _colorPointer[2 * to + edge] = _colorPointer[2 * from + edge];
            _colorPointer[2 * to + edge].a = static_cast<unsigned char>(state * OpaqueAlpha);
        }
    }
    _nuPoints = kept;
}

void MotionStreak::addPoint(Vec2 position)
{
    // When full, new positions are skipped until old points fade away.
    if (_nuPoints >= _maxPoints) {
        return;
    }
    if (_nuPoints > 0) {
        // Distances are compared squared, which spares the square roots. With a minimum segment of
        // 4 the limits are 16 to the last point and 64, a distance of 8, to the one before; steps
        // of exactly 4 along a straight line still pass.
        float minimum = _minSeg * _minSeg;
        bool nearLast
            = (_pointVertexes[static_cast<std::size_t>(_nuPoints - 1)] - position).lengthSquared() < minimum;
        bool nearBefore = _nuPoints > 1
            && (_pointVertexes[static_cast<std::size_t>(_nuPoints - 2)] - position).lengthSquared()
                < minimum * SegmentsFromBeforeLast * SegmentsFromBeforeLast;
        if (nearLast || nearBefore) {
            return;
        }
    }
    auto index = static_cast<std::size_t>(_nuPoints++);
    _pointVertexes[index] = position;
    _pointState[index] = 1.0f;
    Color3B colour = getColor();
    _colorPointer[2 * index] = _colorPointer[2 * index + 1] = {colour.r, colour.g, colour.b, 255};
}

// Gives each point two edges, half the stroke to either side. For points (0, 0) and (10, 0) and a
// stroke of 4, the first gets (0, 2) and (0, -2). The end points have one neighbour and use
// themselves as the other.
void MotionStreak::buildVertices(int from)
{
    float half = _stroke / 2;
    for (int i = std::max(from, 0); i < _nuPoints; ++i) {
        auto index = static_cast<std::size_t>(i);
        // The edge is across the direction through the neighbours.
        auto previous = static_cast<std::size_t>(std::max(i - 1, 0));
        auto next = static_cast<std::size_t>(std::min(i + 1, _nuPoints - 1));
        // Coinciding neighbours give a zero direction, so the ribbon narrows to the point itself
        // there rather than filling with NaN.
        Vec2 along = (_pointVertexes[next] - _pointVertexes[previous]).normalized();
        Vec2 across = Vec2 {-along.y, along.x} * half;
        _vertices[2 * index] = _pointVertexes[index] + across;
        _vertices[2 * index + 1] = _pointVertexes[index] - across;
    }
}

AffineTransform MotionStreak::stripTransform(const AffineTransform& worldTransform) const
{
    // The points are already in the parent's space, so the node's own transform is cancelled,
    // leaving the parent's world transform.
    return worldTransform * getParentToNodeTransform();
}

void MotionStreak::draw(Renderer& renderer, const AffineTransform& worldTransform)
{
    if (_nuPoints < 2) {
        return;
    }
    // The transform is captured by value, but the arrays are read through this when the command
    // runs, so the streak must still exist then.
    renderer.addCustomCommand({getGlobalZOrder(),
        [this, &renderer, stripWorld = stripTransform(worldTransform)] { drawStrip(renderer, stripWorld); }});
}

void MotionStreak::drawStrip(Renderer& renderer, const AffineTransform& stripWorld) const
{
    auto* state = _programState.get();
    if (!state) {
        state = GLProgramState::getOrCreateWithGLProgramName(GLProgram::ShaderPositionTextureColor);
    }
    if (!state) {
        return;
    }
    state->apply(renderer.viewProjection() * toMat4(stripWorld));
    // With no buffer bound, the attribute pointers below are addresses in client memory; with one
    // bound they would be taken as offsets into it. The arrays must not be resized before the draw
    // call has read them.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(GLProgram::AttributePosition);
    glEnableVertexAttribArray(GLProgram::AttributeColor);
    glEnableVertexAttribArray(GLProgram::AttributeTexCoord);
    glEnable(GL_BLEND);
    glBlendFunc(_blend.src, _blend.dst);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, (_texture ? _texture.get() : whiteTexture())->getName());
    glVertexAttribPointer(GLProgram::AttributePosition, 2, GL_FLOAT, GL_FALSE, 0, _vertices.data());
    glVertexAttribPointer(GLProgram::AttributeTexCoord, 2, GL_FLOAT, GL_FALSE, 0, _texCoords.data());
    auto vertexCount = static_cast<std::size_t>(_nuPoints) * 2;
    // Colours are kept straight; a premultiplied blend needs them multiplied by their alpha.
    const Color4B* colours = _colorPointer.data();
    if (_blend.src == blend::One) {
        _premultipliedColors.resize(vertexCount);
        for (std::size_t i = 0; i < vertexCount; ++i) {
            // The products are computed as int, so they cannot overflow a byte: a red of 200 at
            // alpha 128 becomes 100. The copy leaves the straight colours intact for the next fade
            // or tint.
            Color4B c = _colorPointer[i];
            _premultipliedColors[i]
                = {static_cast<unsigned char>(c.r * c.a / 255), static_cast<unsigned char>(c.g * c.a / 255),
                    static_cast<unsigned char>(c.b * c.a / 255), c.a};
        }
        colours = _premultipliedColors.data();
    }
    glVertexAttribPointer(GLProgram::AttributeColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colours);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(vertexCount));
    renderer.addDrawStats(1, vertexCount);
    // The calls above changed OpenGL state directly, so the renderer must not go on relying on
    // what it had set before.
    renderer.invalidateState();
}

} // namespace eng

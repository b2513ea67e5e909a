/*
 * Draws one textured quad, kept ready in `_quad` and refreshed in parts. Setters that change the
 * region, trimming or flips recompute positions and texture coordinates, while colour is worked
 * out when the quad is asked for. `setTextureRect` is the centre of it: the ways to set a texture
 * or frame lead there, and it resets the region, the content size and the remembered frame
 * together. The callers therefore set the texture before it and the frame after it.
 */
#include "Render/Sprite.h"

#include "Base/Ref.h"
#include "Base/Report.h"
#include "Render/GLProgram.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Render/Texture2D.h"
#include "Render/TextureCache.h"

#include <utility>

namespace eng {
namespace {

constexpr float MaxChannel = 255.0f;

struct TexCoord {
    float u = 0, v = 0;
};

} // namespace

Sprite::Sprite()
{
    setAnchorPoint({0.5f, 0.5f});
}

Sprite::~Sprite() = default;

Sprite* Sprite::create()
{
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(std::string_view imageFile)
{
    return createWith<Sprite>([&](Sprite& sprite) { return sprite.initWithFile(imageFile); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    // Checked here already, because the content size is read before `initWithTexture` can refuse a
    // null texture.
    if (!texture) {
        return nullptr;
    }
    return createWithTexture(texture, Rect {{}, texture->getContentSize()});
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    return createWith<Sprite>([&](Sprite& sprite) { return sprite.initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    return createWith<Sprite>([&](Sprite& sprite) { return sprite.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(std::string_view name)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        reportfOnce("{}: no such sprite frame", name);
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init()
{
    return Node::init();
}

bool Sprite::initWithFile(std::string_view imageFile)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(imageFile);
    if (!texture) {
        return false;
    }
    return initWithTexture(texture, Rect {{}, texture->getContentSize()}, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    if (!texture || !init()) {
        return false;
    }
    // Must precede `setTextureRect`, which needs the texture's pixel size to compute the
    // coordinates.
    _texture = texture;
    setTextureRect(rect, rotated);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame || !init()) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (!frame) {
        return;
    }
    // `setTextureRect` clears `_frame`, which may hold the last reference to this same frame. The
    // extra reference keeps it alive until it is stored again.
    RefPtr<SpriteFrame> keep(frame);
    _texture = frame->getTexture();
    // Set before the rectangle, because the geometry computed there already uses the offset.
    _frameOffset = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // After the rectangle: setting a rectangle directly forgets the frame.
    _frame = std::move(keep);
}

void Sprite::setSpriteFrame(std::string_view name)
{
    // An unknown name gives a null frame, which leaves the sprite as it was.
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

// Compares by content rather than by pointer: another frame object with the same texture, region
// and rotation also counts as displayed. Offset and untrimmed size are not compared.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const
{
    return frame && frame->getTexture() == _texture.get() && frame->getRect() == _rect
        && frame->isRotated() == _rotated;
}

void Sprite::setTexture(Texture2D* texture, bool keepRect)
{
    // Setting the same texture again changes nothing, not even a rectangle that covers just part
    // of it.
    if (texture == _texture.get()) {
        return;
    }
    _texture = texture;
    _frame = nullptr; // the frame names another texture now
    if (texture && !keepRect) {
        _frameOffset = {};
        setTextureRect(Rect {{}, texture->getContentSize()});
    } else {
        // Coordinates are fractions of the texture's size, so a kept rectangle still needs new
        // ones. With a null texture the old ones stay, unused, as `draw` then skips the sprite.
        updateQuadTexCoords();
    }
}

void Sprite::setTexture(std::string_view imageFile)
{
    setTexture(TextureCache::getInstance()->addImage(imageFile));
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize)
{
    _frame = nullptr;
    _rect = rect;
    _texCoordRect = rect;
    _rotated = rotated;
    // An empty untrimmed size means that nothing was trimmed: the box is the rectangle itself and
    // an earlier frame's offset no longer applies.
    _untrimmedSize = untrimmedSize.empty() ? rect.size : untrimmedSize;
    if (untrimmedSize.empty()) {
        _frameOffset = {};
    }
    // The node takes the untrimmed size, so frames trimmed differently keep the same anchor and do
    // not jump when swapped.
    setContentSize(_untrimmedSize);
    updateQuadGeometry();
    updateQuadTexCoords();
}

// Changes what is sampled but not the size or position drawn. It lasts until the next
// `setTextureRect`, which sets both rectangles alike.
void Sprite::setTextureCoords(const Rect& rect)
{
    _texCoordRect = rect;
    updateQuadTexCoords();
}

void Sprite::setFlippedX(bool flipped)
{
    if (_flippedX != flipped) {
        _flippedX = flipped;
        // The corners move too, since a flip mirrors the trim offset; the content size stays.
        updateQuadGeometry();
        updateQuadTexCoords();
    }
}

void Sprite::setFlippedY(bool flipped)
{
    if (_flippedY != flipped) {
        _flippedY = flipped;
        updateQuadGeometry();
        updateQuadTexCoords();
    }
}

void Sprite::setGLProgramState(GLProgramState* state)
{
    _programState = state;
}

void Sprite::setGLProgram(GLProgram* program)
{
    _programState = GLProgramState::getOrCreateWithGLProgram(program);
}

void Sprite::updateQuadGeometry()
{
    // A trimmed frame sits inside the untrimmed box, moved by its offset (mirrored by a flip).
    Vec2 offset {_flippedX ? -_frameOffset.x : _frameOffset.x, _flippedY ? -_frameOffset.y : _frameOffset.y};
    // The offset is from centre to centre. A 60 wide rectangle in a 100 wide box with offset 5
    // spans 25 to 85; flipped it spans 15 to 75, the exact mirror image.
    float x0 = (_untrimmedSize.width - _rect.size.width) / 2 + offset.x;
    float y0 = (_untrimmedSize.height - _rect.size.height) / 2 + offset.y;
    float x1 = x0 + _rect.size.width;
    float y1 = y0 + _rect.size.height;
    _quad.tl.x = x0;
    _quad.tl.y = y1;
    _quad.bl.x = x0;
    _quad.bl.y = y0;
    _quad.tr.x = x1;
    _quad.tr.y = y1;
    _quad.br.x = x1;
    _quad.br.y = y0;
}

void Sprite::updateQuadTexCoords()
{
    if (!_texture) {
        return;
    }
    float width = static_cast<float>(_texture->getPixelsWide());
    float height = static_cast<float>(_texture->getPixelsHigh());
    const Rect& r = _texCoordRect;
    TexCoord tl, bl, tr, br;
    if (_rotated) {
        // Turned a quarter clockwise in the sheet: the frame's top edge is the region's right edge.
        float left = r.minX() / width;
        // `r.size` is the upright frame's size, so width and height trade places in the sheet: a
        // 30 x 8 frame at (10, 20) covers x from 10 to 18 and y from 20 to 50.
        float right = (r.minX() + r.size.height) / width;
        float top = r.minY() / height;
        float bottom = (r.minY() + r.size.width) / height;
        tl = {right, top};
        tr = {right, bottom};
        bl = {left, top};
        br = {left, bottom};
    } else {
        float left = r.minX() / width;
        float right = r.maxX() / width;
        float top = r.minY() / height;
        float bottom = r.maxY() / height;
        tl = {left, top};
        tr = {right, top};
        bl = {left, bottom};
        br = {right, bottom};
    }
    // Flips swap texture corners and leave the positions alone. They come after the rotation is
    // resolved, so they act on the upright frame's axes; both together make a half turn.
    if (_flippedX) {
        std::swap(tl, tr);
        std::swap(bl, br);
    }
    if (_flippedY) {
        std::swap(tl, bl);
        std::swap(tr, br);
    }
    auto set = [](QuadVertex& vertex, TexCoord uv) {
        vertex.u = uv.u;
        vertex.v = uv.v;
    };
    set(_quad.tl, tl);
    set(_quad.bl, bl);
    set(_quad.tr, tr);
    set(_quad.br, br);
}

void Sprite::updateQuadColor() const
{
    float alpha = getDisplayedOpacity() / MaxChannel;
    Color3B rgb = getDisplayedColor();
    // The tint must match the texels: premultiplied ones need the colour scaled by opacity too,
    // straight ones carry opacity in alpha alone. No texture counts as premultiplied.
    bool premultiply = !_texture || _texture->hasPremultipliedAlpha();
    float scale = premultiply ? alpha : 1.0f;
    // Adding 0.5 rounds to nearest, as the cast truncates: 101 at opacity 128 is about 50.7 and
    // becomes 51.
    auto channel = [scale](unsigned char c) { return static_cast<unsigned char>(c * scale + 0.5f); };
    Color4B color {channel(rgb.r), channel(rgb.g), channel(rgb.b), getDisplayedOpacity()};
    _quad.tl.color = color;
    _quad.bl.color = color;
    _quad.tr.color = color;
    _quad.br.color = color;
}

// The reference is to the sprite's own quad, so later changes to the sprite show through it. Copy
// it to keep a snapshot.
const Quad& Sprite::getQuad() const
{
    updateQuadColor();
    return _quad;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& worldTransform)
{
    // A command with a null texture would draw a plain white quad, so a sprite without one sends
    // nothing.
    if (!_texture || _rect.empty()) {
        return;
    }
    QuadCommand command;
    command.globalZ = getGlobalZOrder();
    command.texture = _texture.get();
    command.programState = _programState.get();
    command.blend = _blend;
    // Goes through `getQuad` so that the colours reflect the current tint and opacity before the
    // renderer copies the quad.
    command.quads = &getQuad();
    command.quadCount = 1;
    command.modelView = worldTransform;
    renderer.addQuads(command);
}

} // namespace eng

/*
 * Asks a writer for particle records once per update, turns each record into a coloured, rotated
 * quad, and submits the quads as one command at draw time. Records and quads sit in two arrays of
 * equal size that share an index, and _written says how many from the start belong to the current
 * frame. Texture coordinates and the choice to multiply colours by alpha are settled by the
 * setters but used when quads are built, so a change to them shows after the next update. Updates
 * run only between onEnter and onExit.
 */
#include "EngineExt/CustomParticleSystemQuad.h"

#include "Render/SpriteFrame.h"
#include "Render/Texture2D.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>

namespace kz2 {
namespace {

constexpr int UpdatePriority = 1; // after the writers' owners at the default priority
constexpr float ByteScale = 255;

// Clamps before scaling, because converting a float that the byte cannot hold is undefined. The
// fraction is dropped, so 0.5 gives 127. A NaN becomes 0, since fmax returns its other argument.
std::uint8_t toByte(float channel)
{
    return static_cast<std::uint8_t>(std::fmin(std::fmax(channel, 0.0f), 1.0f) * ByteScale);
}

} // namespace

CustomParticleSystemQuad* CustomParticleSystemQuad::createWithTotalParticles(int count)
{
    return eng::createWith<CustomParticleSystemQuad>(
        [&](CustomParticleSystemQuad& system) { return system.initWithTotalParticles(count); });
}

bool CustomParticleSystemQuad::initWithTotalParticles(int count)
{
    // The count is checked before the casts below, where a negative one would become a huge size.
    // Zero is accepted and leaves both arrays empty.
    if (count < 0 || !Node::init()) {
        return false;
    }
    _particles.assign(static_cast<std::size_t>(count), {});
    _quads.assign(static_cast<std::size_t>(count), {});
    _totalParticles = count;
    initTexCoordsWithRect({});
    return true;
}

void CustomParticleSystemQuad::setTexture(eng::Texture2D* texture)
{
    eng::Size size = texture ? texture->getContentSize() : eng::Size {};
    setTextureWithRect(texture, {{0, 0}, size});
}

void CustomParticleSystemQuad::setTextureWithRect(eng::Texture2D* texture, const eng::Rect& rect)
{
    if (texture != _texture.get()) {
        _texture = texture;
        updateBlendFunc();
    }
    initTexCoordsWithRect(rect);
}

void CustomParticleSystemQuad::setDisplayFrame(eng::SpriteFrame* frame)
{
    if (!frame || !frame->getTexture()) {
        return;
    }
    if (_texture && frame->getTexture()->getName() == _texture->getName()) {
        return;
    }
    setTexture(frame->getTexture());
}

void CustomParticleSystemQuad::setBlendFunc(eng::BlendFunc blend)
{
    if (blend.src == _blend.src && blend.dst == _blend.dst) {
        return;
    }
    _blend = blend;
    updateBlendFunc();
}

void CustomParticleSystemQuad::updateBlendFunc()
{
    if (!_texture) {
        return;
    }
    _opacityModifiesColor = false;
    bool premultipliedBlend = _blend.src == eng::BlendFunc::AlphaPremultiplied.src
        && _blend.dst == eng::BlendFunc::AlphaPremultiplied.dst;
    if (premultipliedBlend) {
        if (_texture->hasPremultipliedAlpha()) {
            _opacityModifiesColor = true;
        } else {
            // Colours that were not multiplied by alpha need a blend that does the multiplying, so
            // the premultiplied blend is swapped here while the flag stays false.
            _blend = eng::BlendFunc::AlphaNonPremultiplied;
        }
    }
}

void CustomParticleSystemQuad::setBlendAdditive(bool additive)
{
    if (additive) {
        _blend = eng::BlendFunc::Additive;
    } else if (!_texture || _texture->hasPremultipliedAlpha()) {
        // With no texture yet this is a provisional choice: setting one later runs
        // updateBlendFunc, which swaps the blend if the texture's alpha is not premultiplied.
        _blend = eng::BlendFunc::AlphaPremultiplied;
    } else {
        _blend = eng::BlendFunc::AlphaNonPremultiplied;
    }
}

bool CustomParticleSystemQuad::isBlendAdditive() const
{
    return _blend.src == eng::BlendFunc::Additive.src && _blend.dst == eng::BlendFunc::Additive.dst;
}

void CustomParticleSystemQuad::initTexCoordsWithRect(const eng::Rect& rect)
{
    eng::Size size = _texture ? _texture->getContentSize() : rect.size;
    // An empty size would divide by zero below. Initialisation comes through here, having neither
    // a texture nor a rect, and gets the full 0 to 1 range.
    if (size.empty()) {
        _texLeft = _texTop = 0;
        _texRight = _texBottom = 1;
        return;
    }
    // Points become fractions of the texture: a 32 by 64 rect at (32, 0) in a 128 by 64 texture
    // gives left 0.25, right 0.5, top 0 and bottom 1.
    _texLeft = rect.origin.x / size.width;
    _texTop = rect.origin.y / size.height;
    _texRight = _texLeft + rect.size.width / size.width;
    _texBottom = _texTop + rect.size.height / size.height;
}

void CustomParticleSystemQuad::setTotalParticles(int count)
{
    // Lowering the count keeps the arrays. With 100 allocated and a count of 40, the writer is
    // still offered 100 records but at most 40 are drawn.
    if (count <= getAllocatedParticles()) {
        _totalParticles = std::max(count, 0);
        return;
    }
    // Growing blanks both arrays, so anything a writer kept in its records between frames is lost.
    _particles.assign(static_cast<std::size_t>(count), {});
    _quads.assign(static_cast<std::size_t>(count), {});
    _totalParticles = count;
}

void CustomParticleSystemQuad::onEnter()
{
    Node::onEnter();
    scheduleUpdate(UpdatePriority);
}

void CustomParticleSystemQuad::onExit()
{
    unscheduleUpdate();
    Node::onExit();
}

void CustomParticleSystemQuad::update(float dt)
{
    if (!_writer) {
        _written = 0;
        return;
    }
    float opacity = static_cast<float>(getDisplayedOpacity()) / ByteScale;
    // The clamp keeps the writer's answer usable as an index bound, as _totalParticles never
    // exceeds the size of either array.
    _written = std::clamp(
        _writer->updateParticles(_particles.data(), getAllocatedParticles(), getWorldToNodeTransform(), dt),
        0, _totalParticles);
    for (int i = 0; i < _written; ++i) {
        ParticleRecord& particle = _particles[static_cast<std::size_t>(i)];
        // The faded alpha goes back into the stored record, so a writer has to set alpha afresh
        // every frame. One that left it alone at half opacity would see 1, then about 0.5, then
        // 0.25.
        particle.color.a *= opacity;
        buildQuad(i, particle);
    }
}

void CustomParticleSystemQuad::buildQuad(int index, const ParticleRecord& particle)
{
    eng::Color4F c = particle.color;
    if (_opacityModifiesColor) {
        c = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    }
    eng::Color4B color {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    float h = particle.size / 2;
    // Top left, bottom left, top right, bottom right: the vertex pointers and both coordinate
    // tables below must keep this same order.
    eng::Vec2 corners[4] = {{-h, h}, {-h, -h}, {h, h}, {h, -h}};
    if (particle.rotation != 0) {
        // The sign is flipped so that positive degrees turn clockwise with y pointing up: at 90
        // the top left corner (-h, h) moves to (h, h).
        float radians = -particle.rotation * std::numbers::pi_v<float> / 180;
        float cr = std::cos(radians);
        float sr = std::sin(radians);
        for (eng::Vec2& corner : corners) {
            corner = {corner.x * cr - corner.y * sr, corner.x * sr + corner.y * cr};
        }
    }
    eng::Quad& quad = _quads[static_cast<std::size_t>(index)];
    eng::QuadVertex* vertices[4] = {&quad.tl, &quad.bl, &quad.tr, &quad.br};
    const float us[4] = {_texLeft, _texLeft, _texRight, _texRight};
    const float vs[4] = {_texTop, _texBottom, _texTop, _texBottom};
    for (int k = 0; k < 4; ++k) {
        *vertices[k] = {
            particle.position.x + corners[k].x, particle.position.y + corners[k].y, 0, color, us[k], vs[k]};
    }
}

void CustomParticleSystemQuad::draw(eng::Renderer& renderer, const eng::AffineTransform& worldTransform)
{
    if (_written < 1) {
        return;
    }
    eng::QuadCommand command;
    command.globalZ = getGlobalZOrder();
    command.texture = _texture.get();
    command.blend = _blend;
    // The command points into _quads. Its modelView takes the quads from node space to the world,
    // the reverse of the mapping that update hands to the writer.
    command.quads = _quads.data();
    command.quadCount = static_cast<std::size_t>(_written);
    command.modelView = worldTransform;
    renderer.addQuads(command);
}

std::string CustomParticleSystemQuad::getDescription() const
{
    return fmt::format(
        "<CustomParticleSystemQuad | Tag = {}, Total Particles = {}>", getTag(), _totalParticles);
}

} // namespace kz2

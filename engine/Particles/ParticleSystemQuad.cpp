/*
 * Turns the particle arrays kept by the base system into textured quads and hands them to the
 * renderer. The init methods size `_quads`, `postStep` rewrites one quad for each live particle,
 * and `draw` submits that many quads without computing them again. Changes of texture rectangle,
 * opacity or tint therefore show only once `postStep` has run again, while a change of blending or
 * program reaches the next `draw`. The code relies on `_quads` holding at least `_particleCount`
 * entries, with live particles packed at the front of the arrays.
 */
#include "Particles/ParticleSystemQuad.h"

#include "Base/Ref.h"
#include "Render/GLProgram.h"
#include "Render/SpriteFrame.h"
#include "Render/Texture2D.h"
#include "Render/TextureCache.h"

#include <cmath>

namespace eng {
namespace {

constexpr float RadiansPerDegree = 0.01745329252f;
constexpr float ColourScale = 255.0f;

// Clamps before the cast, because converting a float outside the byte's range is undefined. The
// fraction is dropped, not rounded: 0.5 gives 127.5 and so 127.
unsigned char colourByte(float unit)
{
    return static_cast<unsigned char>(std::clamp(unit, 0.0f, 1.0f) * ColourScale);
}

} // namespace

ParticleSystemQuad::ParticleSystemQuad() = default;
ParticleSystemQuad::~ParticleSystemQuad() = default;

ParticleSystemQuad* ParticleSystemQuad::create(std::string_view file)
{
    return createWith<ParticleSystemQuad>(
        [&](ParticleSystemQuad& system) { return system.initWithFile(file); });
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int count)
{
    return createWith<ParticleSystemQuad>(
        [&](ParticleSystemQuad& system) { return system.initWithTotalParticles(count); });
}

bool ParticleSystemQuad::initWithTotalParticles(int count)
{
    if (!ParticleSystem::initWithTotalParticles(count)) {
        return false;
    }
    // Sized only after the base has accepted the count. `assign` also discards quads from an
    // earlier initialisation.
    _quads.assign(static_cast<std::size_t>(count), Quad {});
    return true;
}

bool ParticleSystemQuad::initWithDictionary(const ValueMap& dictionary, std::string_view folder)
{
    if (!ParticleSystem::initWithDictionary(dictionary, folder)) {
        return false;
    }
    // The file name is read back from the base, so this has to follow the base's initialiser. With
    // no name, the current texture stays.
    if (!getTextureFileName().empty()) {
        setTexture(TextureCache::getInstance()->addImage(getTextureFileName()));
    }
    return true;
}

void ParticleSystemQuad::setTotalParticles(int count)
{
    ParticleSystem::setTotalParticles(count);
    // Only grows: after a lower total the spare quads stay, which is harmless because `postStep`
    // and `draw` go by `_particleCount`. Growing may move the storage, so a pointer from
    // `getQuads` must be fetched again.
    if (_quads.size() < static_cast<std::size_t>(getTotalParticles())) {
        _quads.resize(static_cast<std::size_t>(getTotalParticles()));
    }
}

void ParticleSystemQuad::setTexture(Texture2D* texture)
{
    Size size = texture ? texture->getContentSize() : Size {};
    setTextureWithRect(texture, {{0, 0}, size});
}

void ParticleSystemQuad::setTextureWithRect(Texture2D* texture, const Rect& rect)
{
    _texture = texture;
    // With no texture or no pixels there is nothing to divide by, so `rect` is ignored and the
    // coordinates fall back to the full 0 to 1 range.
    if (!texture || texture->getPixelsWide() == 0 || texture->getPixelsHigh() == 0) {
        _left = _top = 0;
        _right = _bottom = 1;
        return;
    }
    auto width = static_cast<float>(texture->getPixelsWide());
    auto height = static_cast<float>(texture->getPixelsHigh());
    _left = rect.minX() / width;
    _top = rect.minY() / height;
    _right = rect.maxX() / width;
    _bottom = rect.maxY() / height;
}

void ParticleSystemQuad::setDisplayFrame(SpriteFrame* frame)
{
    if (frame) {
        setTextureWithRect(frame->getTexture(), frame->getRect());
    }
}

void ParticleSystemQuad::setBlendAdditive(bool additive)
{
    // Judged by the texture held at this moment, and no texture counts as premultiplied.
    // `setTexture` does not choose the blending again, so set the texture before calling this with
    // false.
    bool premultiplied = !_texture || _texture->hasPremultipliedAlpha();
    _blend = additive   ? BlendFunc::Additive
        : premultiplied ? BlendFunc::AlphaPremultiplied
                        : BlendFunc::AlphaNonPremultiplied;
}

void ParticleSystemQuad::setBlendFactors(unsigned source, unsigned destination)
{
    _blend = {source, destination};
}

void ParticleSystemQuad::setGLProgramState(GLProgramState* state)
{
    _programState = state;
}

void ParticleSystemQuad::postStep()
{
    float opacity = getDisplayedOpacity() / ColourScale;
    AffineTransform birthPlace = birthPlaceToNode();
    const auto& p = _particleData;
    for (int i = 0; i < _particleCount; ++i) {
        auto index = static_cast<std::size_t>(i);
        // A particle's offset and its birth place are kept apart. Only the birth place goes
        // through the transform, which is fetched once for the whole step.
        Vec2 position = Vec2 {p.posx[index], p.posy[index]}
            + birthPlace.apply({p.startPosX[index], p.startPosY[index]});
        buildQuad(_quads[index], index, position, opacity);
    }
}

void ParticleSystemQuad::buildQuad(Quad& quad, std::size_t i, Vec2 position, float opacity) const
{
    const auto& p = _particleData;
    float alpha = p.colorA[i] * opacity;
    // With premultiplied colour, red 1 at alpha 0.5 and node opacity 0.5 gives alpha 0.25, and red
    // is scaled to 0.25 as well. Without it, red stays 1 and only alpha fades.
    float tint = _opacityModifyRGB ? alpha : 1.0f;
    Color4B colour {colourByte(p.colorR[i] * tint), colourByte(p.colorG[i] * tint),
        colourByte(p.colorB[i] * tint), colourByte(alpha)};
    float half = p.size[i] / 2;
    // Rotation is clockwise in degrees, like a node's.
    float turn = -p.rotation[i] * RadiansPerDegree;
    float cosine = std::cos(turn);
    float sine = std::sin(turn);
    // Rotates an offset from the centre, then moves it to the particle's position. At a rotation
    // of 90 the cosine is 0 and the sine -1, so the corner (half, half) lands on (half, -half):
    // top right turns to bottom right.
    auto corner = [&](float dx, float dy, float u, float v) {
        QuadVertex vertex;
        vertex.x = position.x + dx * cosine - dy * sine;
        vertex.y = position.y + dx * sine + dy * cosine;
        vertex.color = colour;
        vertex.u = u;
        vertex.v = v;
        return vertex;
    };
    quad.tl = corner(-half, half, _left, _top);
    quad.bl = corner(-half, -half, _left, _bottom);
    quad.tr = corner(half, half, _right, _top);
    quad.br = corner(half, -half, _right, _bottom);
}

void ParticleSystemQuad::draw(Renderer& renderer, const AffineTransform& worldTransform)
{
    if (_particleCount == 0) {
        return;
    }
    QuadCommand command;
    command.globalZ = getGlobalZOrder();
    command.texture = _texture.get();
    command.programState = _programState.get();
    command.blend = _blend;
    // The command points into `_quads` rather than owning a copy, and covers the live particles
    // only, not the spare quads behind them.
    command.quads = _quads.data();
    command.quadCount = static_cast<std::size_t>(_particleCount);
    command.modelView = worldTransform;
    renderer.addQuads(command);
}

} // namespace eng

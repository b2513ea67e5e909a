/*
 * Moves the live particles of an emitter by editing the engine's per-particle arrays directly.
 * Scrolling shifts the stored positions and then ends particles that have gone too far left or
 * down, while the per-step update derives a fresh velocity from each particle's place. Opacity is
 * kept as a fraction and written over the particles' alpha both when it is set and on each step.
 */
#include "EngineExt/ParticleSystemQuadCustom.h"

#include "Render/GLProgram.h"
#include "Render/Texture2D.h"
#include "Scene/Director.h"

#include <cmath>

namespace kz2 {
namespace {

constexpr float RecycleMargin = -10; // points left of or below the parent's origin
constexpr float SmallestLength = 2e-37f;
constexpr float PushScale = 2;

} // namespace

ParticleSystemQuadCustom* ParticleSystemQuadCustom::create(std::string_view file)
{
    return eng::createWith<ParticleSystemQuadCustom>(
        [&](ParticleSystemQuadCustom& system) { return system.initWithFile(file); });
}

// A failed load comes back as null and is passed on, so callers have to check the result.
ParticleSystemQuadCustom* ParticleSystemQuadCustom::createCustom(std::string_view file)
{
    auto* system = create(file);
    if (system) {
        system->makeEmitterCustom();
    }
    return system;
}

void ParticleSystemQuadCustom::moveWithOffset(float dy)
{
    for (int i = 0; i < _particleCount; ++i) {
        _particleData.posy[static_cast<std::size_t>(i)] += dy;
    }
}

void ParticleSystemQuadCustom::repositionParticles(eng::Vec2 offset)
{
    for (int i = 0; i < _particleCount; ++i) {
        _particleData.posx[static_cast<std::size_t>(i)] += offset.x;
        _particleData.posy[static_cast<std::size_t>(i)] += offset.y;
    }
}

// The index reaches the arrays unchecked, so the caller must keep it within the particles in use.
void ParticleSystemQuadCustom::placeParticle(int index, eng::Vec2 position)
{
    _particleData.posx[static_cast<std::size_t>(index)] = position.x;
    _particleData.posy[static_cast<std::size_t>(index)] = position.y;
}

// The rectangle is ignored, and particles to the right or above are left alone. Without rotation
// or scale, a system at x -7 puts a particle stored at x -4 at -11, which ends it.
void ParticleSystemQuadCustom::recycleOutOfBoundsParticles(const eng::Rect& /*bounds*/)
{
    eng::AffineTransform toParent = getNodeToParentTransform();
    for (int i = 0; i < _particleCount; ++i) {
        auto k = static_cast<std::size_t>(i);
        eng::Vec2 p = toParent.apply({_particleData.posx[k], _particleData.posy[k]});
        if (p.x < RecycleMargin || p.y < RecycleMargin) {
            // Only the remaining life is cleared. The count and the array order stay unchanged, so
            // the loop's indices remain valid.
            _particleData.timeToLive[k] = 0;
        }
    }
}

void ParticleSystemQuadCustom::setOpacity(std::uint8_t opacity)
{
    _opacity = static_cast<float>(opacity) / 255;
    for (int i = 0; i < _particleCount; ++i) {
        _particleData.colorA[static_cast<std::size_t>(i)] = _opacity;
    }
}

// The base version is not called; this override sets velocity, position and alpha and leaves the
// remaining life alone.
void ParticleSystemQuadCustom::updateParticles(float dt)
{
    for (int i = 0; i < _particleCount; ++i) {
        auto k = static_cast<std::size_t>(i);
        float x = _particleData.posx[k];
        float y = _particleData.posy[k];
        float lengthSquared = x * x + y * y;
        float length = std::sqrt(lengthSquared);
        // A particle exactly at unit distance, at the emitter or too close to it gets no push.
        eng::Vec2 radial;
        if (lengthSquared != 1 && length >= SmallestLength) {
            radial = {x / length, y / length};
        }
        float radialAccel = _particleData.radialAccel[k];
        float tangentialAccel = _particleData.tangentialAccel[k];
        // The velocity is replaced, not accumulated, so a particle has no momentum from earlier
        // steps. The tangential part uses the radial direction turned a quarter circle, (-y, x).
        // At (3, 4) with gravity (0, -10), radial acceleration 5 and no tangential one, the result
        // is 2 * (3, -6) = (6, -12).
        _particleData.dirX[k]
            = PushScale * (_gravity.x + radial.x * radialAccel - radial.y * tangentialAccel);
        _particleData.dirY[k]
            = PushScale * (_gravity.y + radial.y * radialAccel + radial.x * tangentialAccel);
        _particleData.posx[k] += _particleData.dirX[k] * dt * _yCoordFlipped;
        _particleData.posy[k] += _particleData.dirY[k] * dt * _yCoordFlipped;
        // Written on every step so that particles emitted after the last opacity change take it as
        // well.
        _particleData.colorA[k] = _opacity;
    }
}

void ParticleQuadCustomSystem::moveWithOffset(float dy)
{
    if (!_system) {
        return;
    }
    // Scroll first, so that the recycling test sees the new positions and ends particles in the
    // same call that pushed them out.
    _system->moveWithOffset(dy);
    auto* director = eng::Director::getInstance();
    _system->recycleOutOfBoundsParticles({director->getVisibleOrigin(), director->getVisibleSize()});
}

} // namespace kz2

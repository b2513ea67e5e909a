/*
 * Simulates a particle emitter: each update emits what is due, ages the live particles, moves them
 * by the emitter's mode, removes the dead and calls postStep. The state lies in parallel arrays
 * whose first _particleCount entries are alive, so a birth appends and a death moves the last
 * entry into the gap. At birth the random end values become per-second deltas, which age then adds
 * up. Positions are relative to the emitter; startPos records where it was at the birth, and
 * birthPlaceToNode turns that into an offset for drawing.
 */
#include "Particles/ParticleSystem.h"

#include "Base/Random.h"
#include "Base/Ref.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float RadiansPerDegree = 0.01745329252f;
constexpr int UpdatePriority = 1;

// The spread of a variance, from the shared random engine so that a seed repeats a run.
float randomMinus1To1()
{
    return randomReal(-1.0f, 1.0f);
}

float clampedUnit(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

// The unit vector from the emitter towards a point; zero at the emitter itself.
Vec2 awayFromCentre(float x, float y)
{
    float length = std::sqrt(x * x + y * y);
    // The zero check keeps 0/0 from putting NaN into the velocity and then the position.
    return length > 0 ? Vec2 {x / length, y / length} : Vec2 {};
}

} // namespace

void ParticleData::resize(std::size_t capacity)
{
    // The list in copy must match this one: a field left out here has no storage, one left out
    // there keeps the dead particle's value. capacity() reads only posx, so the arrays must stay
    // equally long.
    for (auto* field :
        {&posx, &posy, &startPosX, &startPosY, &colorR, &colorG, &colorB, &colorA, &deltaColorR, &deltaColorG,
            &deltaColorB, &deltaColorA, &size, &deltaSize, &rotation, &deltaRotation, &timeToLive, &dirX,
            &dirY, &radialAccel, &tangentialAccel, &angle, &degreesPerSecond, &radius, &deltaRadius}) {
        field->resize(capacity);
    }
    atlasIndex.resize(capacity);
}

void ParticleData::copy(std::size_t to, std::size_t from)
{
    for (auto* field :
        {&posx, &posy, &startPosX, &startPosY, &colorR, &colorG, &colorB, &colorA, &deltaColorR, &deltaColorG,
            &deltaColorB, &deltaColorA, &size, &deltaSize, &rotation, &deltaRotation, &timeToLive, &dirX,
            &dirY, &radialAccel, &tangentialAccel, &angle, &degreesPerSecond, &radius, &deltaRadius}) {
        (*field)[to] = (*field)[from];
    }
    atlasIndex[to] = atlasIndex[from];
}

ParticleSystem* ParticleSystem::create(std::string_view file)
{
    return createWith<ParticleSystem>([&](ParticleSystem& system) { return system.initWithFile(file); });
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int count)
{
    return createWith<ParticleSystem>(
        [&](ParticleSystem& system) { return system.initWithTotalParticles(count); });
}

bool ParticleSystem::initWithTotalParticles(int count)
{
    if (!Node::init() || count < 0) {
        return false;
    }
    _totalParticles = count;
    _particleData.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < _particleData.capacity(); ++i) {
        _particleData.atlasIndex[i] = static_cast<unsigned>(i);
    }
    _isActive = true;
    return true;
}

void ParticleSystem::setTotalParticles(int count)
{
    count = std::max(count, 0);
    if (static_cast<std::size_t>(count) > _particleData.capacity()) {
        _particleData.resize(static_cast<std::size_t>(count));
    }
    _totalParticles = count;
    _particleCount = std::min(_particleCount, count);
}

void ParticleSystem::onEnter()
{
    Node::onEnter();
    scheduleUpdate(UpdatePriority);
}

void ParticleSystem::onExit()
{
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::resetSystem()
{
    _isActive = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particleCount = 0;
}

void ParticleSystem::stopSystem()
{
    _isActive = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

void ParticleSystem::update(float dt)
{
    if (_isActive && _emissionRate > 0) {
        float secondsPerParticle = 1.0f / _emissionRate;
        if (_particleCount < _totalParticles) {
            _emitCounter += dt;
        }
        // At 10 particles a second and a counter of 0.25 s, due is 2 and 0.05 s carries over. The
        // cap comes before the cast, since converting a float beyond int's range is undefined.
        auto due = static_cast<int>(
            std::min(_emitCounter / secondsPerParticle, static_cast<float>(_totalParticles)));
        int born = std::min(due, _totalParticles - _particleCount);
        emit(born);
        // When room runs out, the unborn are forgotten, not postponed: 5 due with 2 places free
        // gives 2 births and a counter of 0, so no burst follows later.
        _emitCounter = born == due ? _emitCounter - born * secondsPerParticle : 0.0f;
        _elapsed += dt;
        if (_duration != DurationInfinity && _duration < _elapsed) {
            stopSystem();
        }
    }
    // Newborns are aged and moved in this same step, by the whole dt. The dead go only after the
    // movement, so updateParticles may meet particles whose timeToLive is zero or less.
    age(dt);
    switch (_emitterMode) {
    case Mode::Gravity:
        moveWithGravity(dt);
        break;
    case Mode::Radius:
        moveAroundCentre(dt);
        break;
    case Mode::Custom:
        updateParticles(dt);
        break;
    }
    removeDead();
    postStep();
}

void ParticleSystem::emit(int count)
{
    for (int i = 0; i < count; ++i) {
        initParticle(static_cast<std::size_t>(_particleCount));
        ++_particleCount;
    }
}

void ParticleSystem::initParticle(std::size_t i)
{
    auto& p = _particleData;
    // A life of 2 with variance 0.5 gives 1.5 to 2.5 s. A life of 0 gets inverse 0, which makes
    // its deltas 0 instead of infinite.
    p.timeToLive[i] = std::max(0.0f, _life + _lifeVar * randomMinus1To1());
    float inverseLife = p.timeToLive[i] > 0 ? 1.0f / p.timeToLive[i] : 0.0f;
    p.posx[i] = _sourcePosition.x + _posVar.x * randomMinus1To1();
    p.posy[i] = _sourcePosition.y + _posVar.y * randomMinus1To1();

    Color4F start {clampedUnit(_startColor.r + _startColorVar.r * randomMinus1To1()),
        clampedUnit(_startColor.g + _startColorVar.g * randomMinus1To1()),
        clampedUnit(_startColor.b + _startColorVar.b * randomMinus1To1()),
        clampedUnit(_startColor.a + _startColorVar.a * randomMinus1To1())};
    Color4F end {clampedUnit(_endColor.r + _endColorVar.r * randomMinus1To1()),
        clampedUnit(_endColor.g + _endColorVar.g * randomMinus1To1()),
        clampedUnit(_endColor.b + _endColorVar.b * randomMinus1To1()),
        clampedUnit(_endColor.a + _endColorVar.a * randomMinus1To1())};
    p.colorR[i] = start.r;
    p.colorG[i] = start.g;
    p.colorB[i] = start.b;
    p.colorA[i] = start.a;
    p.deltaColorR[i] = (end.r - start.r) * inverseLife;
    p.deltaColorG[i] = (end.g - start.g) * inverseLife;
    p.deltaColorB[i] = (end.b - start.b) * inverseLife;
    p.deltaColorA[i] = (end.a - start.a) * inverseLife;

    float startSize = std::max(0.0f, _startSize + _startSizeVar * randomMinus1To1());
    // The marker -1 means no change of size: the end takes the start already drawn, variance
    // included, so deltaSize is 0.
    float endSize = _endSize == StartSizeEqualToEndSize
        ? startSize
        : std::max(0.0f, _endSize + _endSizeVar * randomMinus1To1());
    p.size[i] = startSize;
    p.deltaSize[i] = (endSize - startSize) * inverseLife;

    float startSpin = _startSpin + _startSpinVar * randomMinus1To1();
    float endSpin = _endSpin + _endSpinVar * randomMinus1To1();
    p.rotation[i] = startSpin;
    p.deltaRotation[i] = (endSpin - startSpin) * inverseLife;

    // Free records a world position and Relative one in the parent's space; birthPlaceToNode takes
    // its current position in the same space, so the two must change together.
    Vec2 origin = _positionType == PositionType::Free ? convertToWorldSpace({})
        : _positionType == PositionType::Relative     ? getPosition()
                                                      : Vec2 {};
    p.startPosX[i] = origin.x;
    p.startPosY[i] = origin.y;
    initMovement(i, inverseLife);
}

void ParticleSystem::initMovement(std::size_t i, float inverseLife)
{
    auto& p = _particleData;
    float direction = (_angle + _angleVar * randomMinus1To1()) * RadiansPerDegree;
    if (_emitterMode == Mode::Radius) {
        float startRadius = _startRadius + _startRadiusVar * randomMinus1To1();
        float endRadius = _endRadius == StartRadiusEqualToEndRadius
            ? startRadius
            : _endRadius + _endRadiusVar * randomMinus1To1();
        p.radius[i] = startRadius;
        p.deltaRadius[i] = (endRadius - startRadius) * inverseLife;
        p.angle[i] = direction;
        // Kept in radians because moveAroundCentre adds it to the angle that goes to cos and sin.
        p.degreesPerSecond[i]
            = (_rotatePerSecond + _rotatePerSecondVar * randomMinus1To1()) * RadiansPerDegree;
        return;
    }
    float speed = _speed + _speedVar * randomMinus1To1();
    p.dirX[i] = std::cos(direction) * speed;
    p.dirY[i] = std::sin(direction) * speed;
    p.radialAccel[i] = _radialAccel + _radialAccelVar * randomMinus1To1();
    p.tangentialAccel[i] = _tangentialAccel + _tangentialAccelVar * randomMinus1To1();
    if (_rotationIsDir) {
        // atan2 counts anticlockwise and the sign is turned, so heading along +y gives -90
        // degrees. Only the start value is replaced; deltaRotation still turns the particle.
        p.rotation[i] = -std::atan2(p.dirY[i], p.dirX[i]) / RadiansPerDegree;
    }
}

void ParticleSystem::age(float dt)
{
    auto& p = _particleData;
    for (int i = 0; i < _particleCount; ++i) {
        p.timeToLive[i] -= dt;
        // The last step may run past the end of life, so the clamps keep colours within 0 to 1 and
        // the size from going negative.
        p.colorR[i] = clampedUnit(p.colorR[i] + p.deltaColorR[i] * dt);
        p.colorG[i] = clampedUnit(p.colorG[i] + p.deltaColorG[i] * dt);
        p.colorB[i] = clampedUnit(p.colorB[i] + p.deltaColorB[i] * dt);
        p.colorA[i] = clampedUnit(p.colorA[i] + p.deltaColorA[i] * dt);
        p.size[i] = std::max(0.0f, p.size[i] + p.deltaSize[i] * dt);
        p.rotation[i] += p.deltaRotation[i] * dt;
    }
}

void ParticleSystem::moveWithGravity(float dt)
{
    auto& p = _particleData;
    for (int i = 0; i < _particleCount; ++i) {
        // Radial acceleration points away from the emitter's origin, not from _sourcePosition; the
        // tangent is that direction turned by 90 degrees, (1, 0) to (0, 1).
        Vec2 radial = awayFromCentre(p.posx[i], p.posy[i]);
        Vec2 tangential {-radial.y, radial.x};
        Vec2 acceleration = radial * p.radialAccel[i] + tangential * p.tangentialAccel[i] + _gravity;
        p.dirX[i] += acceleration.x * dt;
        p.dirY[i] += acceleration.y * dt;
        p.posx[i] += p.dirX[i] * dt;
        p.posy[i] += p.dirY[i] * dt * _yCoordFlipped;
    }
}

void ParticleSystem::moveAroundCentre(float dt)
{
    auto& p = _particleData;
    for (int i = 0; i < _particleCount; ++i) {
        p.angle[i] += p.degreesPerSecond[i] * dt;
        p.radius[i] += p.deltaRadius[i] * dt;
        // The position is worked out afresh from angle and radius, so the source position set at
        // birth has no effect in this mode. Angle 0 and radius 10 give (-10, 0).
        p.posx[i] = -std::cos(p.angle[i]) * p.radius[i];
        p.posy[i] = -std::sin(p.angle[i]) * p.radius[i] * _yCoordFlipped;
    }
}

void ParticleSystem::removeDead()
{
    auto& p = _particleData;
    for (int i = 0; i < _particleCount;) {
        if (p.timeToLive[i] > 0) {
            ++i;
            continue;
        }
        --_particleCount;
        if (i != _particleCount) {
            // The last live entry fills the gap and i stays, as the moved one is still untested:
            // with entry 0 of 3 dead, entry 2 goes to 0 and is tested next. The particles' order
            // is not kept.
            p.copy(static_cast<std::size_t>(i), static_cast<std::size_t>(_particleCount));
        }
    }
}

AffineTransform ParticleSystem::birthPlaceToNode() const
{
    // drawn = position - M (now - birth place), with M taking the origin's space to this node's.
    AffineTransform linear;
    Vec2 now;
    switch (_positionType) {
    case PositionType::Free:
        linear = getWorldToNodeTransform();
        now = convertToWorldSpace({});
        break;
    case PositionType::Relative:
        linear = getParentToNodeTransform();
        now = getPosition();
        break;
    case PositionType::Grouped:
        // All zeros send every birth place to (0, 0), so a particle is drawn at its plain position
        // and moves with the node.
        return {0, 0, 0, 0, 0, 0};
    }
    // Only the linear part applies to a difference of places, so the translation is cleared before
    // the shift is taken. With the emitter at x 100 at the birth and 130 now, unrotated and
    // unscaled, the offset is -30 and the emitter's movement cancels out.
    linear.tx = 0;
    linear.ty = 0;
    Vec2 shift = linear.apply(now);
    linear.tx = -shift.x;
    linear.ty = -shift.y;
    return linear;
}

Vec2 ParticleSystem::drawnPosition(std::size_t i) const
{
    const auto& p = _particleData;
    return Vec2 {p.posx[i], p.posy[i]} + birthPlaceToNode().apply({p.startPosX[i], p.startPosY[i]});
}

} // namespace eng

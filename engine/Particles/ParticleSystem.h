#pragma once

#include "Files/Value.h"
#include "Scene/Node.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The live particles, one entry of each array per particle; the first `count` are alive. Kept as
// separate arrays so that a step walks memory in order, and so that subclasses may move particles.
struct ParticleData {
    std::vector<float> posx, posy; // relative to the emitter, points
    std::vector<float> startPosX, startPosY; // where the emitter was when the particle was born
    std::vector<float> colorR, colorG, colorB, colorA; // 0 to 1
    std::vector<float> deltaColorR, deltaColorG, deltaColorB, deltaColorA; // per second
    std::vector<float> size, deltaSize; // points, points per second
    std::vector<float> rotation, deltaRotation; // degrees, degrees per second
    std::vector<float> timeToLive; // seconds
    std::vector<unsigned> atlasIndex;
    // Gravity (and custom) mode.
    std::vector<float> dirX, dirY; // points per second
    std::vector<float> radialAccel, tangentialAccel; // points per second squared
    // Radius mode.
    std::vector<float> angle, degreesPerSecond; // radians, radians per second
    std::vector<float> radius, deltaRadius; // points, points per second

    void resize(std::size_t capacity);
    std::size_t capacity() const { return posx.size(); }
    // Copies every field of particle `from` over particle `to`.
    void copy(std::size_t to, std::size_t from);
};

// An emitter of particles, set up in code or from a particle description file (a property list).
// It simulates without drawing; `ParticleSystemQuad` draws.
//
// Keys of the file (missing ones read 0): maxParticles, duration (-1 for ever), emitterType (0
// gravity, 1 radius, 2 custom), particleLifespan, angle, sourcePositionx/y, the colours
// startColor{Red,Green,Blue,Alpha} and finishColor..., startParticleSize, finishParticleSize (-1 for
// the start size), rotationStart, rotationEnd, each of these with a ...Variance key (the colour
// variances are startColorVariance{Red,...}, finishColorVariance{Red,...}, the position one
// sourcePositionVariancex/y); gravity mode: gravityx/y, speed, radialAcceleration,
// tangentialAcceleration (variances speedVariance, radialAccelVariance, tangentialAccelVariance),
// rotationIsDir; radius mode: maxRadius, minRadius (-1 for the start radius), rotatePerSecond, with
// maxRadiusVariance, minRadiusVariance and rotatePerSecondVariance; emissionRate (optional: else
// maxParticles / particleLifespan), yCoordFlipped (-1 flips y), positionType (0 free, 1 relative,
// 2 grouped), blendFuncSource, blendFuncDestination (GL factors) and textureFileName (relative to
// the file's folder, or found through the search paths).
class ParticleSystem : public Node {
public:
    // Movement: gravity and radius are built in; in custom mode the subclass's `updateParticles`
    // moves the particles, while ageing, colour, size, rotation, death and emission stay the same.
    enum class Mode { Gravity = 0, Radius = 1, Custom = 2 };
    // Free: born particles stay where they were in the world. Relative: they follow the emitter's
    // parent but not the emitter. Grouped: they move with the emitter.
    enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

    static constexpr float DurationInfinity = -1.0f;
    static constexpr float StartSizeEqualToEndSize = -1.0f;
    static constexpr float StartRadiusEqualToEndRadius = -1.0f;

    // Null, with a report naming the file, when it is missing or not a particle description.
    static ParticleSystem* create(std::string_view file);
    static ParticleSystem* createWithTotalParticles(int count);
    bool initWithFile(std::string_view file);
    // `folder` is where the texture file name is looked for first.
    virtual bool initWithDictionary(const ValueMap& dictionary, std::string_view folder);
    virtual bool initWithTotalParticles(int count);

    // Starts emitting again from nothing: the live particles go, the duration starts over.
    void resetSystem();
    // Stops emitting; the live particles live out their lives.
    void stopSystem();
    bool isActive() const { return _isActive; }
    int getParticleCount() const { return _particleCount; }
    int getTotalParticles() const { return _totalParticles; }
    virtual void setTotalParticles(int count);

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    Mode getEmitterMode() const { return _emitterMode; }
    void setEmitterMode(Mode mode) { _emitterMode = mode; }
    void setPositionType(PositionType type) { _positionType = type; }

    float getDuration() const { return _duration; }
    void setDuration(float seconds) { _duration = seconds; }
    void setEmissionRate(float perSecond) { _emissionRate = perSecond; }
    void setSourcePosition(Vec2 position) { _sourcePosition = position; }
    void setPosVar(Vec2 variance) { _posVar = variance; }
    void setLife(float seconds) { _life = seconds; }
    void setLifeVar(float seconds) { _lifeVar = seconds; }
    void setAngle(float degrees) { _angle = degrees; }
    void setAngleVar(float degrees) { _angleVar = degrees; }

    void setStartColor(Color4F color) { _startColor = color; }
    void setEndColor(Color4F color) { _endColor = color; }
    void setStartSize(float points) { _startSize = points; }
    void setEndSize(float points) { _endSize = points; }
    void setStartSpin(float degrees) { _startSpin = degrees; }
    void setStartSpinVar(float degrees) { _startSpinVar = degrees; }
    void setEndSpin(float degrees) { _endSpin = degrees; }

    // Gravity mode.
    void setGravity(Vec2 gravity) { _gravity = gravity; }
    void setSpeed(float speed) { _speed = speed; }
    void setSpeedVar(float speed) { _speedVar = speed; }
    void setRadialAccel(float accel) { _radialAccel = accel; }

    void setStartRadius(float points) { _startRadius = points; }
    void setEndRadius(float points) { _endRadius = points; }
    void setRotatePerSecond(float degrees) { _rotatePerSecond = degrees; }

    // The texture that the file names, resolved to a full path (empty when it names none).
    const std::string& getTextureFileName() const { return _textureFileName; }

    // Where a live particle is drawn, in this node's space: its position plus this transform of
    // its birth place (the same for every particle of a frame).
    AffineTransform birthPlaceToNode() const;
    Vec2 drawnPosition(std::size_t index) const;

protected:
    // The custom mode's movement of the live particles.
    virtual void updateParticles(float /*dt*/) { }
    // After every step, with the live particles in place.
    virtual void postStep() { }
    // The file's blend factors, for the drawing subclass.
    virtual void setBlendFactors(unsigned /*source*/, unsigned /*destination*/) { }

    ParticleData _particleData;
    int _particleCount = 0;
    Vec2 _gravity;
    float _yCoordFlipped = 1.0f;

private:
    void emit(int count);
    void initParticle(std::size_t index);
    void initMovement(std::size_t index, float inverseLife);
    void age(float dt);
    void moveWithGravity(float dt);
    void moveAroundCentre(float dt);
    void removeDead();
    void readCommonKeys(const ValueMap& dictionary);
    void readModeKeys(const ValueMap& dictionary);

    bool _isActive = true;
    int _totalParticles = 0;
    float _elapsed = 0;
    float _emitCounter = 0;
    float _duration = DurationInfinity;
    float _emissionRate = 0;
    Mode _emitterMode = Mode::Gravity;
    PositionType _positionType = PositionType::Free;

    Vec2 _sourcePosition, _posVar;
    float _life = 0, _lifeVar = 0;
    float _angle = 0, _angleVar = 0;
    Color4F _startColor, _startColorVar {0, 0, 0, 0}, _endColor, _endColorVar {0, 0, 0, 0};
    float _startSize = 0, _startSizeVar = 0, _endSize = 0, _endSizeVar = 0;
    float _startSpin = 0, _startSpinVar = 0, _endSpin = 0, _endSpinVar = 0;

    float _speed = 0, _speedVar = 0;
    float _radialAccel = 0, _radialAccelVar = 0, _tangentialAccel = 0, _tangentialAccelVar = 0;
    bool _rotationIsDir = false;

    float _startRadius = 0, _startRadiusVar = 0, _endRadius = 0, _endRadiusVar = 0;
    float _rotatePerSecond = 0, _rotatePerSecondVar = 0;

    std::string _textureFileName;
};

} // namespace eng

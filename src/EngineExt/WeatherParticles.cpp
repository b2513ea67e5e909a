#include "EngineExt/WeatherParticles.h"

#include "Audio/AudioEngine.h"
#include "Base/Random.h"
#include "Core/Globals.h"
#include "Math/Geometry.h"
#include "Render/Texture2D.h"
#include "Render/TextureCache.h"
#include "Scene/Director.h"
#include "Utils/Curves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace kz2 {
namespace {

constexpr float MaxLevel = 5;
constexpr float FirstStepFrames = 120;
constexpr float FramesPerLevel = 60; // a step lasts (from level + 0.5) times this
constexpr float WindPerIntensity = 6; // points per frame at full strength
constexpr float InitialShare = 0.4f; // of the particles alive after a reset
constexpr int SoundCountdownFrames = 10;
constexpr float EdgeMargin = 10; // points beyond the right edge where initial particles may start
constexpr float FirstFromLevel = 2, FirstToLevel = 3; // the storm's first step after a reset
constexpr float StepLevelLead = 0.5f; // levels added to a step's own before it sets the step's length
// The lists that each mode draws from, which overlap: strong 0 to 2, moderate 2 to 5, light 5 to 7
// (four draws over three lists give the last one two chances).
constexpr int StrongSchedules = 3;
constexpr int FirstModerateSchedule = 2, ModerateSchedules = 4;
constexpr int FirstLightSchedule = 5, LightDraws = 4;
constexpr int SwayStartDegrees = 360; // a particle's sway starts at a whole degree below this
constexpr int FallSpeedSteps = 3; // particles fall at one of three speeds...
constexpr float FallSpeedStep = 0.5f, SlowestFallSpeed = 0.5f; // ...0.5, 1 or 1.5 points per frame
constexpr float StartScaleBase = 1, StartScaleSpread = 1; // the snow of a reset, 1 to 2 times the texture
constexpr float StartHeightBase = 2, StartHeightSpread = 1; // screen heights above the bottom
constexpr float CircleScaleBase = 1, CircleScaleSpread = 0.5f; // the snow blown in, 1 to 1.5 times
constexpr int SwaySteps = 20; // sway rates run 0.40 to 1.40 in steps of 1/20
constexpr float MinimumSwayRate = 0.4f; // degrees per frame
constexpr float FullTurn = 360; // degrees
constexpr float FullTurnRadians = 2 * std::numbers::pi_v<float>;
constexpr float SwayAmplitude = 1.0f / 3; // points per frame
constexpr float SnowArcStart = 57; // degrees
constexpr float SnowArcCalm = 122 - SnowArcStart; // degrees of arc with no storm
constexpr float SnowArcStorm = 148; // more degrees at full storm
constexpr float SnowArcGrowth = 1.8f;
constexpr float SandIntensity = 0.9f;
constexpr float SandSwayBase = 10;
constexpr int SandSpawnPerFrame = 40;
constexpr float SandSpawnWidth = 320; // points upwind of the screen
constexpr float SandSpawnHeight = 700; // points either side of the anchor
constexpr float SandScaleJitter = 0.05f;
constexpr float SandWaveRelax = 0.5f;
constexpr float SandWavePeriods = 0.25f; // of a full wave across the screen's width
constexpr float SandColourRoll = 100; // either side of 0: above 0 the grain is dark
constexpr eng::Color4F DarkSand {0.276f, 0.241f, 0.092f, 1};
constexpr eng::Color4F LightSand {0.543f, 0.435f, 0.169f, 1};
constexpr const char* SnowTexture = "res/snow.png";
constexpr const char* StormSound = "audio-ogg/blizzard.ogg";
constexpr float StormSoundVolume = 1; // as it is started; it is silenced at once until the storm sets it

// The nearest whole number, for the sine's small arguments: the library's rounding is a call of its
// own, made twice a grain.
float roundSmall(float value)
{
    return static_cast<float>(static_cast<std::int32_t>(value + (value < 0 ? -0.5f : 0.5f)));
}

// A sine good to a few millionths, for the grains of a storm, where two thousand a frame make the
// library's exact one the larger part of the frame.
float grainSine(float radians)
{
    constexpr float Pi = std::numbers::pi_v<float>;
    float x = radians - FullTurnRadians * roundSmall(radians / FullTurnRadians); // [-pi, pi]
    if (x > Pi / 2) {
        x = Pi - x;
    } else if (x < -Pi / 2) {
        x = -Pi - x;
    }
    const float x2 = x * x;
    return x * (1 + x2 * (-1.0f / 6 + x2 * (1.0f / 120 + x2 * (-1.0f / 5040 + x2 * (1.0f / 362880)))));
}

float grainCosine(float radians)
{
    return grainSine(radians + std::numbers::pi_v<float> / 2);
}

float advanceSway(float angle, float rate)
{
    angle += rate * CoreTime::fpsFactor;
    return angle > FullTurn ? angle - FullTurn : angle;
}

} // namespace

const std::vector<int>& WeatherSchedule::list(int schedule)
{
    static const std::array<std::vector<int>, ScheduleCount> Schedules {{
        {2, 3, 4, 5, 5, 5, 5, 4, 5, 4, 3, 3, 2, 2, 1, 1, 0, -1},
        {2, 3, 4, 5, 5, 5, 4, 5, 5, 5, 5, 5, 4, 5, 5, 4, 4, 5, 5, 4, 5, 5, 4, 3, 2, 1, 0, -1},
        {0, 2, 2, 1, 2, 3, 3, 3, 2, 2, 3, 3, 2, 3, 4, 3, 1, 2, 2, 2, 3, 2, 1, 0, -1},
        {0, 1, 3, 0, 2, 4, 3, 3, 2, 3, 4, 3, 1, 2, 2, 3, 4, 2, 2, 3, 3, 4, 3, 2, 1, 0, -1},
        {0, 1, 2, 2, 3, 3, 2, 3, 3, 2, 2, 3, 2, 3, 4, 3, 4, 3, 2, 1, 2, 2, 2, 3, 2, 1, 0, -1},
        {0, 1, 2, 1, 1, 2, 2, 3, 2, 1, 1, 0, -1},
        {0, 1, 1, 2, 1, 2, 2, 1, 1, 1, 0, -1},
        {0, 1, 2, 3, 3, 3, 2, 1, 0, -1},
    }};
    static const std::vector<int> Calm {0, 0, -1};
    return schedule >= 0 && schedule < ScheduleCount ? Schedules[static_cast<std::size_t>(schedule)] : Calm;
}

int WeatherSchedule::pick(int mode, int current)
{
    constexpr int LastSchedule = ScheduleCount - 1;
    switch (mode) {
    case Calm:
        return CalmSchedule;
    case Light:
        return std::min(FirstLightSchedule + eng::randomInt(0, LightDraws - 1), LastSchedule);
    case Moderate:
        return FirstModerateSchedule + eng::randomInt(0, ModerateSchedules - 1);
    case Strong:
        return eng::randomInt(0, StrongSchedules - 1);
    default:
        return current;
    }
}

void WeatherSchedule::reset()
{
    _schedule = 0;
    _index = 1;
}

int WeatherSchedule::next(int mode)
{
    ++_index;
    if (list(_schedule)[static_cast<std::size_t>(_index)] == EndOfList) {
        // A new list is read from its start: lists differ in length, so the old place may lie
        // beyond the new list's end.
        _schedule = pick(mode, _schedule);
        _index = 0;
    }
    return list(_schedule)[static_cast<std::size_t>(_index)];
}

void WeatherSchedule::dissipate()
{
    const std::vector<int>& levels = list(_schedule);
    auto end = static_cast<int>(std::find(levels.begin(), levels.end(), EndOfList) - levels.begin());
    _index = std::max(end - 2, 0);
}

WeatherParticles::~WeatherParticles()
{
    // The renderer keeps a plain pointer to this writer.
    if (_renderer) {
        _renderer->setParticleWriter(nullptr);
    }
}

bool WeatherParticles::prepareRenderer(const std::string& texturePath, int count, eng::BlendFunc blend)
{
    eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    _width = visible.width;
    _height = visible.height;
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(texturePath);
    _textureWidth = texture ? texture->getContentSize().width : 0;
    _renderer = CustomParticleSystemQuad::createWithTotalParticles(count);
    if (!_renderer) {
        return false;
    }
    _renderer->setTexture(texture);
    _renderer->setBlendFunc(blend);
    _renderer->setParticleWriter(this);
    _layer = eng::Layer::create();
    _layer->setContentSize(visible);
    _layer->setCascadeOpacityEnabled(true);
    _layer->addChild(_renderer);
    _renderer->setCameraMask(_layer->getCameraMask(), true);
    _particleCount = count;
    _pool.reserve(static_cast<std::size_t>(count));
    _active.reserve(static_cast<std::size_t>(count));
    _free.reserve(static_cast<std::size_t>(count));
    return true;
}

void WeatherParticles::resetPool()
{
    _active.clear();
    _free.clear();
    _pool.assign(static_cast<std::size_t>(_particleCount), {});
    for (std::uint32_t i = 0; i < _pool.size(); ++i) {
        _free.push_back(i);
    }
}

float WeatherParticles::drawWindDirection() const
{
    return eng::randomReal(0, 2) < 1 ? 1.0f : -1.0f;
}

void WeatherParticles::resetSteps()
{
    _stepCounter = 0;
    _schedule.reset();
    _fromLevel = FirstFromLevel;
    _toLevel = FirstToLevel;
    _stepLength = FirstStepFrames;
    _halfWindForce = 0;
    _rise = IncreasingIntensityParametricFunc;
}

float WeatherParticles::stepSchedule()
{
    _stepCounter += 1;
    if (_stepCounter >= _stepLength) {
        _stepCounter = 0;
        _fromLevel = _toLevel;
        _toLevel = static_cast<float>(_schedule.next(scheduleMode));
        _stepLength = (_fromLevel + StepLevelLead) * FramesPerLevel;
        _rise = _fromLevel == _toLevel ? FullIntensityParametricFunc : IncreasingIntensityParametricFunc;
        if (_fromLevel == 0 && _toLevel > 0) {
            _windDirection = drawWindDirection();
        }
    }
    float f = std::clamp(_rise(_stepCounter, _stepLength), 0.0f, 1.0f);
    return _fromLevel / MaxLevel * (1 - f) + _toLevel / MaxLevel * f;
}

void WeatherParticles::randomizeSway(Record& record) const
{
    record.swayAngle = static_cast<float>(eng::randomInt(0, SwayStartDegrees - 1));
    record.verticalSpeed
        = static_cast<float>(eng::randomInt(0, FallSpeedSteps - 1)) * FallSpeedStep + SlowestFallSpeed;
    record.swayRate = static_cast<float>(eng::randomInt(0, SwaySteps)) / SwaySteps + MinimumSwayRate;
    record.spawnEdge = _windDirection > 0 ? 0 : _width;
}

WeatherParticles::Record* WeatherParticles::spawn()
{
    if (_free.empty()) {
        return nullptr;
    }
    std::uint32_t index = _free.back();
    _free.pop_back();
    _active.push_back(index);
    return &_pool[index];
}

template<class Gone> void WeatherParticles::recycle(Gone gone)
{
    std::size_t kept = 0;
    for (std::uint32_t index : _active) {
        if (gone(_pool[index])) {
            _free.push_back(index);
        } else {
            _active[kept++] = index;
        }
    }
    _active.resize(kept);
}

void WeatherParticles::dissipateStorm()
{
    scheduleMode = WeatherSchedule::Calm;
    _stepLength = std::min(_stepLength, FirstStepFrames);
    _schedule.dissipate();
}

int WeatherParticles::updateParticles(
    ParticleRecord* particles, int capacity, const eng::AffineTransform& worldToNode, float /*dt*/)
{
    int written = 0;
    for (std::uint32_t index : _active) {
        if (written >= capacity) {
            break;
        }
        const Record& record = _pool[index];
        const float reach = _textureWidth * record.scale;
        if (_drawsOnlySeen
            && (record.x < -reach || record.x > _width + reach || record.y < -reach
                || record.y > _height + reach)) {
            continue;
        }
        ParticleRecord& out = particles[written++];
        out.position = worldToNode.apply({record.x, record.y});
        out.color = record.color;
        out.deltaColor = record.color;
        out.size = _textureWidth * record.scale;
        out.deltaSize = 1;
        out.rotation = 0;
        out.deltaRotation = 0;
        out.atlasIndex = 0;
    }
    return written;
}

BlizzardParticles::~BlizzardParticles()
{
    stopAudio();
}

bool BlizzardParticles::prepare(int count)
{
    if (!prepareRenderer(SnowTexture, count, eng::BlendFunc::Additive)) {
        return false;
    }
    _initialCount = static_cast<int>(std::ceil(InitialShare * static_cast<float>(count)));
    _soundId = eng::AudioEngine::play2d(StormSound, true, StormSoundVolume);
    eng::AudioEngine::setVolume(_soundId, 0);
    return true;
}

void BlizzardParticles::stopAudio()
{
    if (_soundId != eng::AudioEngine::INVALID_AUDIO_ID) {
        eng::AudioEngine::stop(_soundId);
        _soundId = eng::AudioEngine::INVALID_AUDIO_ID;
    }
}

void BlizzardParticles::reset()
{
    resetPool();
    // A storm that was stopped starts its sound again, so that a storm blowing up anew is heard.
    if (_soundId == eng::AudioEngine::INVALID_AUDIO_ID) {
        _soundId = eng::AudioEngine::play2d(StormSound, true, StormSoundVolume);
    }
    eng::AudioEngine::setVolume(_soundId, 0);
    resetSteps();
    _windDirection = drawWindDirection();
    _intensity = 0;
    for (int i = 0; i < _initialCount; ++i) {
        Record* record = spawn();
        if (!record) {
            break;
        }
        randomizeSway(*record);
        record->scale = StartScaleBase + eng::randomReal(0, StartScaleSpread);
        record->color = {1, 1, 1, 1};
        record->x = eng::randomReal(0, 1) * (_width + EdgeMargin);
        record->y = StartHeightBase * _height + eng::randomReal(0, StartHeightSpread) * _height;
    }
    _soundCountdown = SoundCountdownFrames;
}

void BlizzardParticles::moveWithOffset(float dy)
{
    float i = _intensity = stepSchedule();
    float strength = i * i;
    _halfWindForce = _windDirection * WindPerIntensity * strength;
    if (_soundCountdown == 0) {
        _volume = strength * strength;
        eng::AudioEngine::setVolume(_soundId, _volume);
        _soundCountdown = SoundCountdownFrames;
    } else {
        --_soundCountdown;
    }
    auto target = static_cast<int>(
        static_cast<float>(_initialCount) + strength * static_cast<float>(_particleCount - _initialCount));

    float direction = _windDirection;
    recycle([this, direction](const Record& r) { return r.y < 0 || IsPxOutside(direction, r.x); });
    for (std::uint32_t index : _active) {
        Record& r = _pool[index];
        r.swayAngle = advanceSway(r.swayAngle, r.swayRate);
        r.x += std::cos(eng::degreesToRadians(r.swayAngle)) * SwayAmplitude
            + CoreTime::fpsFactor * strength * WindPerIntensity * direction;
        r.y -= dy + CoreTime::fpsFactor * r.verticalSpeed;
    }
    for (int n = target - activeCount(); n > 0; --n) {
        spawnOnCircle();
    }
}

void BlizzardParticles::spawnOnCircle()
{
    Record* record = spawn();
    if (!record) {
        return;
    }
    randomizeSway(*record);
    // Half the screen's diagonal: the circle passes just outside its corners.
    float radius = std::ceil(0.5f * std::sqrt(_width * _width + _height * _height));
    float reach = std::min(SnowArcGrowth * _intensity, 1.0f);
    float theta
        = eng::degreesToRadians(SnowArcStart + eng::randomReal(0, 1) * (reach * SnowArcStorm + SnowArcCalm));
    record->x = _width / 2 + std::cos(theta) * radius * _windDirection;
    record->y = _height / 2 + std::sin(theta) * radius;
    record->scale = CircleScaleBase + eng::randomReal(0, 1) * CircleScaleSpread;
    record->color = {1, 1, 1, 1};
}

bool SandStormParticles::prepare(const std::string& texturePath, int count)
{
    // Most of a storm's grains are off the screen while it gathers above or has passed below.
    _drawsOnlySeen = true;
    return prepareRenderer(texturePath, count, eng::BlendFunc::AlphaPremultiplied);
}

void SandStormParticles::colorAndScale(Record& record) const
{
    record.scale = baseScale + eng::randomReal(-SandScaleJitter, SandScaleJitter);
    eng::Color4F color = eng::randomReal(-SandColourRoll, SandColourRoll) > 0 ? DarkSand : LightSand;
    color.a = alpha;
    record.color = color;
}

void SandStormParticles::reset()
{
    resetPool();
    _lowestY = std::numeric_limits<float>::max();
    resetSteps();
    _windDirection = 1;
    _intensity = SandIntensity;
    _initialCount = static_cast<int>(std::ceil(InitialShare * static_cast<float>(_particleCount)));
    for (int i = 0; i < _initialCount; ++i) {
        Record* record = spawn();
        if (!record) {
            break;
        }
        randomizeSway(*record);
        colorAndScale(*record);
        record->x = eng::randomReal(0, 1) * (_width + EdgeMargin);
        record->y = anchorY + eng::randomReal(0, 1) * _height;
        _lowestY = std::min(_lowestY, record->y);
    }
    scrollSum = 0;
}

void SandStormParticles::moveWithOffset(float dy)
{
    // Only the scroll's place within one wave matters; kept small, the wave's sine stays cheap and
    // exact however far the run has climbed.
    const float wavelength = _width / SandWavePeriods;
    scrollSum = wavelength > 0 ? std::fmod(scrollSum + dy, wavelength) : 0.0f;
    anchorY -= dy;
    float strength = SandIntensity * SandIntensity;
    float direction = _windDirection;
    _halfWindForce = direction * WindPerIntensity * strength;
    float drift = strength * (swayStrength - SandSwayBase);
    auto target = static_cast<int>(
        static_cast<float>(_initialCount) + strength * static_cast<float>(_particleCount - _initialCount));

    recycle([this, direction](const Record& r) { return r.y < 0 || IsPxOutside(direction, r.x); });
    const float sideways = drift * direction * CoreTime::fpsFactor;
    if (allAboveScreen(dy)) {
        driftUnseen(sideways, dy);
    } else {
        blow(sideways, dy, FullTurnRadians / wavelength);
    }
    for (int n = std::min(target - activeCount(), SandSpawnPerFrame); n > 0; --n) {
        Record* record = spawn();
        if (!record) {
            break;
        }
        randomizeSway(*record);
        colorAndScale(*record);
        record->x = direction > 0 ? eng::randomReal(-SandSpawnWidth, 0)
                                  : _width + eng::randomReal(0, SandSpawnWidth);
        record->y = anchorY + eng::randomReal(-SandSpawnHeight, SandSpawnHeight);
        _lowestY = std::min(_lowestY, record->y);
    }
}

bool SandStormParticles::allAboveScreen(float dy) const
{
    return _lowestY - dy > _height + _textureWidth * (baseScale + SandScaleJitter);
}

int SandStormParticles::updateParticles(
    ParticleRecord* particles, int capacity, const eng::AffineTransform& worldToNode, float dt)
{
    // A storm gathering above the screen has nothing to draw, and most frames of a climb see none.
    return allAboveScreen(0) ? 0 : WeatherParticles::updateParticles(particles, capacity, worldToNode, dt);
}

void SandStormParticles::blow(float sideways, float dy, float waveTurn)
{
    const float fps = CoreTime::fpsFactor;
    _lowestY = std::numeric_limits<float>::max();
    for (std::uint32_t index : _active) {
        Record& r = _pool[index];
        r.swayAngle = advanceSway(r.swayAngle, r.swayRate);
        r.x += sideways + grainCosine(eng::degreesToRadians(r.swayAngle)) * SwayAmplitude;
        float wave = grainSine(waveTurn * (r.y + scrollSum + r.x - _width / 2));
        r.verticalSpeed += SandWaveRelax * fps * (wave - r.verticalSpeed);
        r.y -= r.verticalSpeed * fps + dy;
        _lowestY = std::min(_lowestY, r.y);
    }
}

void SandStormParticles::driftUnseen(float sideways, float dy)
{
    // The sway and the wave only move a grain about where it was placed, which no one sees above the
    // screen; the drift is kept, so that the grains stand across the band as they would when it comes
    // into view. Every grain falls by the scroll alone, and so does the lowest.
    for (std::uint32_t index : _active) {
        Record& r = _pool[index];
        r.swayAngle = advanceSway(r.swayAngle, r.swayRate);
        r.x += sideways;
        r.y -= dy;
    }
    _lowestY -= dy;
}

} // namespace kz2

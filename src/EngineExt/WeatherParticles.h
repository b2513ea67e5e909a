#pragma once

#include "EngineExt/CustomParticleSystemQuad.h"

#include "Scene/Layer.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace kz2 {

// The storm levels (0 to 5) that a weather walks through, one list at a time.
class WeatherSchedule {
public:
    static constexpr int ScheduleCount = 8;
    static constexpr int EndOfList = -1;
    static constexpr int CalmSchedule = -1; // the index of the calm list

    // Which lists follow when one ends.
    enum Mode : std::int32_t { Calm = 0, Light = 1, Moderate = 2, Strong = 3 };

    void reset();
    // Moves to the next level; a list that ends gives way to the one that `mode` picks, read from
    // its start.
    int next(int mode);
    // Leads to the list's last level (0 in every list) at the next step and its end at the one after.
    void dissipate();
    int scheduleIndex() const { return _schedule; }
    int position() const { return _index; }

private:
    static const std::vector<int>& list(int schedule);
    static int pick(int mode, int current);

    int _schedule = 0;
    int _index = 0;
};

// What the blizzard and the sand storm share: a pool of records moved between an active and a
// free list without allocating, a renderer on a layer of the visible size, and the storm's steps.
class WeatherParticles : public ParticleWriter {
public:
    ~WeatherParticles() override;

    eng::Layer* getLayer() const { return _layer.get(); }
    CustomParticleSystemQuad* getRenderer() const { return _renderer; }
    float getWindForce() const { return 2 * _halfWindForce; }
    void dissipateStorm();
    bool isStormDissipated() const { return _halfWindForce == 0 && scheduleMode == WeatherSchedule::Calm; }
    bool IsPxOutside(float direction, float x) const { return direction < 0 ? x < 0 : x > _width; }

    int activeCount() const { return static_cast<int>(_active.size()); }
    int freeCount() const { return static_cast<int>(_free.size()); }
    float intensity() const { return _intensity; }
    float windDirection() const { return _windDirection; }

    int updateParticles(
        ParticleRecord* particles, int capacity, const eng::AffineTransform& worldToNode, float dt) override;

    std::int32_t scheduleMode = WeatherSchedule::Calm;

protected:
    struct Record {
        float verticalSpeed = 0; // points per frame
        float swayAngle = 0; // degrees
        float swayRate = 0; // degrees per frame
        float spawnEdge = 0; // points
        float scale = 1;
        eng::Color4F color {1, 1, 1, 1};
        float x = 0, y = 0; // world points
    };

    bool prepareRenderer(const std::string& texturePath, int count, eng::BlendFunc blend);
    void resetPool();
    void resetSteps();
    // One frame of the level walk: answers the intensity.
    float stepSchedule();
    void randomizeSway(Record& record) const;
    // The last free record, moved to the end of the active list; null when none is free.
    Record* spawn();
    // Drops from the active list, in order, the records that `gone` picks, onto the free list.
    template<class Gone> void recycle(Gone gone);
    float drawWindDirection() const;

    eng::RefPtr<eng::Layer> _layer;
    CustomParticleSystemQuad* _renderer = nullptr; // a child of the layer
    std::vector<Record> _pool;
    std::vector<std::uint32_t> _active;
    std::vector<std::uint32_t> _free;
    WeatherSchedule _schedule;
    float (*_rise)(float, float) = nullptr; // the intensity curve of the current step
    float _width = 0, _height = 0;
    float _fromLevel = 0, _toLevel = 0;
    float _stepCounter = 0, _stepLength = 0; // frames
    float _windDirection = 1;
    float _halfWindForce = 0;
    float _intensity = 0;
    float _textureWidth = 0; // points
    bool _drawsOnlySeen = false; // records off the screen get no quad
    int _particleCount = 0;
    int _initialCount = 0;
};

// Snow with a looping storm sound, its strength following the level schedules.
class BlizzardParticles : public WeatherParticles {
public:
    ~BlizzardParticles() override;
    bool prepare(int count);
    void reset();
    void moveWithOffset(float dy);
    void stopAudio();
    float getVolume() const { return _volume; }
    int getSoundId() const { return _soundId; }

private:
    void spawnOnCircle();

    int _soundId = -1;
    int _soundCountdown = 0; // frames
    float _volume = 0;
};

// Blowing sand of two colours at a fixed strength.
class SandStormParticles : public WeatherParticles {
public:
    bool prepare(const std::string& texturePath, int count);
    void reset();
    void moveWithOffset(float dy);
    int updateParticles(
        ParticleRecord* particles, int capacity, const eng::AffineTransform& worldToNode, float dt) override;

    float anchorY = 0; // world points around which new sand is placed
    float alpha = 1;
    float baseScale = 1;
    float scrollSum = 0; // points scrolled since the reset, within one wave of the sand
    float swayStrength = 0;

private:
    void colorAndScale(Record& record) const;
    // Whether every grain is above the screen, by more than a grain's reach, after a scroll of `dy`.
    bool allAboveScreen(float dy) const;
    // A frame of the grains that the storm blows where they may be seen.
    void blow(float sideways, float dy, float waveTurn);
    // A frame of the grains while all of them are above the screen.
    void driftUnseen(float sideways, float dy);

    // The lowest grain's height after the last frame (points; no lower while the grains only drift).
    float _lowestY = std::numeric_limits<float>::max();
};

} // namespace kz2

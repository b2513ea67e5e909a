/*
 * Polls readings into a fixed array, converts them when they are flushed, and averages a batch
 * into one tilt. `update` fills the queue and `flushData` empties it; pausing closes the device
 * and discards what waits.
 */
#include "Platform/TiltSensor.h"

#include <cmath>

namespace kz2 {
namespace {

constexpr float AverageDivisor = 10.0f; // the game's tilt is a tenth of the averaged reading
constexpr int UprightOrientation = 0;
constexpr int UpsideDownOrientation = 2;

} // namespace

TiltSensor* TiltSensor::instance = nullptr;

bool TiltSensor::initialize()
{
    _device = eng::Accelerometer::open();
    _reading = true;
    return true;
}

void TiltSensor::update()
{
    if (!_reading || !_device) {
        return;
    }
    eng::Accelerometer::Reading reading;
    while (_device->poll(reading)) {
        addSample(reading.x, reading.y, reading.z);
    }
}

void TiltSensor::addSample(float x, float y, float z)
{
    // At 51 waiting the count drops to 50, so the new reading overwrites index 50 and the first 50
    // stay.
    if (_count >= MaxWaiting) {
        --_count;
    }
    _samples[static_cast<std::size_t>(_count++)] = {x, y, z};
}

void TiltSensor::flushData(std::vector<eng::Acceleration>& out)
{
    for (int i = 0; i < _count; ++i) {
        const auto& sample = _samples[static_cast<std::size_t>(i)];
        // A reading of (0.2, 0.9, 0.1) goes out as (-0.2, -0.9, 0.1): y is never positive, and its
        // sign survives in `_orientation`, which the last sample decides.
        out.push_back({-static_cast<double>(sample.x), -std::fabs(static_cast<double>(sample.y)),
            static_cast<double>(sample.z), 0.0});
        _orientation = sample.y > 0.0f ? UprightOrientation : UpsideDownOrientation;
    }
    _count = 0;
}

void TiltSensor::pause()
{
    _device.reset();
    _reading = false;
    _count = 0;
}

void TiltSensor::resume()
{
    if (_reading) {
        return;
    }
    initialize();
    _count = 0;
}

void TiltSensor::surfaceChanged(int orientation, float scale)
{
    _orientation = orientation;
    _scale = scale;
}

bool averageAcceleration(const std::vector<eng::Acceleration>& samples, eng::Acceleration& out)
{
    // With no samples `out` keeps whatever the caller had in it.
    if (samples.empty()) {
        return false;
    }
    out = {};
    for (const auto& sample : samples) {
        out.x += sample.x;
        out.y += sample.y;
        out.z += sample.z;
    }
    // Four samples whose x sums to 2 are divided by 40, giving 0.05.
    const auto divisor = static_cast<double>(static_cast<float>(samples.size()) * AverageDivisor);
    out.x /= divisor;
    out.y /= divisor;
    out.z /= divisor;
    return true;
}

} // namespace kz2

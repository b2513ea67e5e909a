#pragma once

#include "Input/Accelerometer.h"

#include <array>
#include <memory>
#include <vector>

namespace kz2 {

// Collects accelerometer readings between frames. At most 51 wait: the first 50 since the last
// flush and the newest one, so a long frame keeps its start and its latest tilt.
class TiltSensor {
public:
    static constexpr int MaxWaiting = 51;
    static TiltSensor* instance;

    // Opens the device's accelerometer; true even when there is none (nothing is then sampled).
    bool initialize();
    // Reads every reading that came in, without waiting.
    void update();
    void addSample(float x, float y, float z);
    // Hands out the waiting samples as the game's accelerations and forgets them.
    void flushData(std::vector<eng::Acceleration>& out);
    void pause();
    void resume();
    void surfaceChanged(int orientation, float scale);

    int waitingCount() const { return _count; }
    bool isReading() const { return _reading; }

private:
    static constexpr std::size_t Capacity = 100;

    std::unique_ptr<eng::Accelerometer> _device;
    std::array<eng::Accelerometer::Reading, Capacity> _samples {};
    int _count = 0;
    int _orientation = 0;
    float _scale = 1.0f;
    bool _reading = false;
};

// One acceleration from a frame's samples: their sums over ten times their count; none for none.
bool averageAcceleration(const std::vector<eng::Acceleration>& samples, eng::Acceleration& out);

} // namespace kz2

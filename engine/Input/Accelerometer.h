#pragma once

#include <memory>

namespace eng {

// One acceleration handed to the game, in the platform's units divided as the game needs.
struct Acceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

// The device's accelerometer, polled without blocking. Readings are in metres per second squared.
class Accelerometer {
public:
    struct Reading {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
    };

    // The first accelerometer of the device, or null when it has none (most desktops).
    static std::unique_ptr<Accelerometer> open();
    virtual ~Accelerometer() = default;

    // The next reading that came in since the last call; false when none waits.
    virtual bool poll(Reading& reading) = 0;

protected:
    Accelerometer() = default;
    Accelerometer(const Accelerometer&) = delete;
    Accelerometer& operator=(const Accelerometer&) = delete;
};

} // namespace eng

/*
 * Finds the first accelerometer that SDL can open and polls it. `open` starts SDL's sensor
 * subsystem, and the object it returns takes over both the sensor and that start.
 */
#include "Input/Accelerometer.h"

#include <SDL.h>

namespace eng {
namespace {

constexpr int Axes = 3;

// SDL keeps the latest value of a sensor; a value counts as new when its time stamp moved.
class SdlAccelerometer : public Accelerometer {
public:
    explicit SdlAccelerometer(SDL_Sensor* sensor)
        : _sensor(sensor)
    {
    }
    ~SdlAccelerometer() override
    {
        // The sensor must be closed while its subsystem still runs. SDL counts the starts, so
        // other users keep theirs.
        SDL_SensorClose(_sensor);
        SDL_QuitSubSystem(SDL_INIT_SENSOR);
    }

    bool poll(Reading& reading) override
    {
        SDL_SensorUpdate();
        float data[Axes] {};
        Uint64 stamp = 0;
        // The first reading counts whatever its stamp, even 0. On false, `reading` is left
        // untouched.
        if (SDL_SensorGetDataWithTimestamp(_sensor, &stamp, data, Axes) != 0
            || (_hasLast && stamp == _lastStamp)) {
            return false;
        }
        _lastStamp = stamp;
        _hasLast = true;
        reading = {data[0], data[1], data[2]};
        return true;
    }

private:
    SDL_Sensor* _sensor;
    Uint64 _lastStamp = 0;
    bool _hasLast = false;
};

} // namespace

std::unique_ptr<Accelerometer> Accelerometer::open()
{
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) {
        return nullptr;
    }
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            if (SDL_Sensor* sensor = SDL_SensorOpen(i)) {
                return std::make_unique<SdlAccelerometer>(sensor);
            }
        }
    }
    // Balances the start above when no object takes it over.
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
    return nullptr;
}

} // namespace eng

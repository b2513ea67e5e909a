/*
 * Turns accelerometer samples into one averaged tilt a frame for the game. Messages drive it: one
 * sets the callback and creates the sensor, another schedules the frame update, a third removes
 * it. Each update polls the sensor, drains its samples and passes the average to the callback. The
 * callback message has to come before the start message, or the sensor misses its `surfaceChanged`
 * call.
 */
#include "Platform/PlatformExtension.h"

#include "Core/NotificationCenter.h"
#include "Platform/PlatformMessageHandler.h"
#include "Platform/TiltSensor.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"

#include <memory>

namespace kz2 {
namespace {

constexpr int PortraitOrientation = 2;
constexpr float SurfaceScale = 1.0f;

// Null until the first callback message, hence the checks before each use. `TiltSensor::instance`
// points to the same object.
std::unique_ptr<TiltSensor> s_tiltSensor;
PlatformMessageHandler s_platformMessageHandler;

} // namespace

PlatformExtension PlatformExtension::s_platformExtension;

void registerExtensions()
{
    // Without a global centre nothing is registered, so the centre must exist before this call.
    if (NotificationCenter* center = getGlobalNotificationCenter()) {
        center->registerHandler(&PlatformExtension::s_platformExtension);
        center->registerHandler(&s_platformMessageHandler);
    }
}

void PlatformExtension::handleMessage(Message& message)
{
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    switch (message.id) {
    case Msg_Set_Accelerometer_Callback:
        if (const auto* set = message.as<MsgSetAccelerometerCallback>()) {
            _callback = set->callback;
        }
        if (!s_tiltSensor) {
            s_tiltSensor = std::make_unique<TiltSensor>();
            TiltSensor::instance = s_tiltSensor.get();
        }
        s_tiltSensor->initialize();
        break;
    case Msg_Start_Accelerometer:
        // `this` is also the key by which the stop message unschedules the update.
        scheduler->scheduleUpdate(this, UpdatePriority, [this](float frameTime) { update(frameTime); });
        if (s_tiltSensor) {
            s_tiltSensor->surfaceChanged(PortraitOrientation, SurfaceScale);
        }
        break;
    case Msg_Stop_Accelerometer:
        scheduler->unscheduleUpdate(this);
        break;
    default:
        break;
    }
}

void PlatformExtension::update(float /*frameTime*/)
{
    if (s_tiltSensor) {
        s_tiltSensor->update();
    }
    if (!_callback) {
        return;
    }
    // Emptied so that samples of the previous frame can't enter this average; the vector keeps its
    // storage.
    _frameSamples.clear();
    if (s_tiltSensor) {
        s_tiltSensor->flushData(_frameSamples);
    }
    eng::Acceleration average;
    // With no average there is no callback that frame. The event argument is null, so receivers
    // must not dereference it.
    if (averageAcceleration(_frameSamples, average)) {
        _callback(average, nullptr);
    }
}

void PlatformExtension::onEnterBackground()
{
    if (s_tiltSensor) {
        s_tiltSensor->pause();
    }
}

void PlatformExtension::onEnterForeground()
{
    if (s_tiltSensor) {
        s_tiltSensor->resume();
    }
}

void PlatformExtension::onScreenSizeChanged(int /*width*/, int /*height*/) { }

} // namespace kz2

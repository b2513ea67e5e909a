#pragma once

#include "Core/Message.h"
#include "Core/MessageHandler.h"
#include "Input/Accelerometer.h"

#include <functional>
#include <vector>

namespace eng {
class Event;
} // namespace eng

namespace kz2 {

using AccelerometerCallback = std::function<void(const eng::Acceleration&, eng::Event*)>;

// `Msg_Set_Accelerometer_Callback`: where the frame's tilt goes.
struct MsgSetAccelerometerCallback : Payload<MsgSetAccelerometerCallback, "MsgSetAccelerometerCallback"> {
    AccelerometerCallback callback;

    explicit MsgSetAccelerometerCallback(AccelerometerCallback receiver)
        : Payload(Msg_Set_Accelerometer_Callback)
        , callback(std::move(receiver))
    {
    }
};

// Samples the accelerometer while started and hands the game one averaged tilt a frame.
class PlatformExtension : public MessageHandler {
public:
    static constexpr int UpdatePriority = 1;
    static PlatformExtension s_platformExtension;

    void handleMessage(Message& message) override;
    void update(float frameTime);
    void onEnterBackground();
    void onEnterForeground();
    void onScreenSizeChanged(int width, int height);

private:
    AccelerometerCallback _callback;
    std::vector<eng::Acceleration> _frameSamples;
};

// Puts the platform extension and the platform message handler on the global message centre.
void registerExtensions();

} // namespace kz2

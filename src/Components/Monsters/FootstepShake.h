#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kz2 {

class Component;
struct Message;

// The frame events of a stamping creature's walk.
inline constexpr const char* LeftStomp = "left-leg-stomp";
inline constexpr const char* RightStomp = "right-leg-stomp";

// A heavy creature's footstep: both screen cameras shake 12 to 18 points either way along each axis
// and swing back, the interface's the other way round. A camera that is missing, or still shaking
// from the last footstep or a scare, sits this one out; the other is still tried.
void shakeCamerasForFootstep();
// One camera of the two (0 the world's, 1 the interface's).
void shakeCameraForFootstep(std::int32_t cameraIndex);

// A stamping creature's frame event: a footstep shakes the cameras when `shakes`, then, when
// `audible`, plays the next of its two sounds, which take turns by `soundIndex`. Other events are
// left alone.
void stampOnFrameEvent(std::string_view eventName, bool shakes, bool audible, std::int32_t& soundIndex,
    const std::array<const char*, 2>& sounds);
// Hidden and shown creatures fall silent and speak again; once the run ends their steps shake no
// more.
void stampOnMessage(Component& creature, const Message& message, bool& shakes);

} // namespace kz2

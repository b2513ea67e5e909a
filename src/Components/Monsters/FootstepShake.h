#pragma once

#include <cstdint>

namespace kz2 {

// A heavy creature's footstep: both screen cameras shake 12 to 18 points either way along each axis
// and swing back, the interface's the other way round. A camera that is missing, or still shaking
// from the last footstep or a scare, sits this one out; the other is still tried.
void shakeCamerasForFootstep();
// One camera of the two (0 the world's, 1 the interface's).
void shakeCameraForFootstep(std::int32_t cameraIndex);

} // namespace kz2

#pragma once

#include "Core/EntityId.h"

namespace kz2 {

struct Message;

// The spring state of the camera: the hero's excess height over the threshold is its target.
struct CameraSpring {
    float velocity = 0.0f; // points per second
    float displacement = 0.0f; // points still owed; negative while scroll is owed
    float stiffness = 0.0f; // per second squared
    float damping = 0.0f; // per second
};

// What the camera reads of the hero and the globals in one frame.
struct CameraInput {
    float heroY = 0.0f; // the hero node's screen y, points
    float jumpOffset = 0.0f; // points per frame, positive while rising
    bool falling = false;
    float threshold = 0.0f; // the threshold in use, points
    float visibleHeight = 0.0f; // points
    float deltaTime = 0.0f; // seconds
};

// One semi-implicit step of the spring; re-targets it while the hero rises above the threshold.
// Answers the frame's scroll offset (negative moves the world down, so the view climbs).
float stepCameraSpring(CameraSpring& spring, const CameraInput& input);

// The undamped scroll: the whole of the rising hero's height over `threshold`, at once; 0 while it
// is below it or falling.
float standardScrollOffset(float heroY, bool falling, float threshold);

// Follows the hero with a critically damped spring whenever the rising hero is above the camera
// threshold (the global `threshold`); the stiffness is the global `cameraK`.
class DampedCameraBehaviorController {
public:
    static constexpr float DefaultStiffness = 80.5682f; // (2 pi / 0.7 s)^2, per second squared
    static constexpr float DefaultDamping = 17.95196f; // 2 sqrt(DefaultStiffness), per second

    void init(EntityId player);
    // Only `Msg_Set_Camera_Offset`: follows the hero that many points lower while it is not 0.
    void handleMessage(Message& message);
    // One step; the frame's vertical scroll offset in points.
    float performBehavior();
    // The same frame without the spring, against `Globals::ScrollingThreshold`.
    float performStandardScrolling() const;

    const CameraSpring& spring() const { return _spring; }
    bool isLocked() const { return _locked; }
    float lockedThreshold() const { return _lockedThreshold; }

private:
    CameraSpring _spring {0.0f, 0.0f, DefaultStiffness, DefaultDamping};
    float _lockedThreshold = 0.0f; // points
    bool _locked = false;
    EntityId _player;
};

} // namespace kz2

#pragma once

#include "Base/Ref.h"

namespace eng {
class Controller;
class EventListenerController;
} // namespace eng

namespace kz2 {

class GameScene;

// Where a controller steers the tilt input and how fast: each frame the tilt moves `weight` of the
// way to `target`.
struct Steering {
    float weight = 1.0f; // share of the target taken per frame
    float target = 0.0f; // tilt
};

// The steering of the left stick held at `deflection` (-1 full left .. 1 full right).
Steering stickSteering(float deflection);
double blendSteering(double tilt, Steering steering);

// Game controllers in the game scene: in a run the D-pad and left stick steer, the right stick and
// the shoulder buttons aim and shoot, B shoots straight up and X or pause toggle the pause; in the
// menus the controller sends the menus' navigation messages.
class SceneController {
public:
    static constexpr float AimCooldownSeconds = 0.25f;

    explicit SceneController(GameScene& scene);
    ~SceneController();
    SceneController(const SceneController&) = delete;
    SceneController& operator=(const SceneController&) = delete;

    // Once a frame in a run: blends the tilt toward the steering target and aims with the sticks.
    void steer();

    void keyDown(int keyCode);
    void keyUp(int keyCode);
    void axisMoved(const eng::Controller* controller, int axisCode);
    void connected() { _controllerConnected = true; }
    void disconnected();

    bool isConnected() const { return _controllerConnected; }
    float steerWeight() const { return _steerWeight; }
    float steerTarget() const { return _steerTarget; }

private:
    bool inRun() const;
    void keyDownInRun(int keyCode);
    void aimAndShoot(float stickX);
    void aimFromSticks();

    GameScene& _scene;
    eng::RefPtr<eng::EventListenerController> _listener;
    bool _controllerConnected = false;
    float _steerWeight = 1.0f;
    float _steerTarget = 0.0f;
    float _aimCooldown = AimCooldownSeconds; // seconds
};

} // namespace kz2

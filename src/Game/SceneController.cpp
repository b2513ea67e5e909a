/*
 * Translates game controller input into messages, steering and aim for a game scene. The listener
 * set up in the constructor feeds keyDown, keyUp and axisMoved, and each asks inRun whether the
 * input is meant for the run or for a menu. During a run the D-pad and left stick only store a
 * steering weight and target; steer, which is to be called once a frame, blends them into
 * CoreAccel::accelX and polls the right sticks. Shots from axis events and from that polling share
 * _aimCooldown, so the two paths together keep to one rate of fire.
 */
#include "Game/SceneController.h"

#include "Core/Broadcast.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Game/GameScene.h"
#include "Input/Controller.h"
#include "Input/EventDispatcher.h"
#include "Input/EventListener.h"
#include "Scene/Director.h"

#include <cmath>

namespace kz2 {
namespace {

using Key_ = eng::ControllerKey;

constexpr float DesignHalfWidth = 320.0f; // points
constexpr float DpadSteerWeight = 0.05f; // share of the target taken per frame
// A third of the way a frame: a key or stick let go stops the hero within a few frames.
constexpr float StickSteerWeight = 0.3f; // share of the target taken per frame
constexpr float StickSteerScale = 0.5f; // tilt per unit of stick deflection
constexpr float AimDeadZone = 0.05f; // stick length
constexpr float ShootDeadZone = 0.1f;
constexpr float MenuStickThreshold = 0.45f;
constexpr float AngleCentre = 160.0f; // points of half the tap's x
// Comes to 0.2375 degrees a point. A tap at x 640 gives (320 - 160) * 0.2375 = 38 degrees, one at
// 320 gives 0 and one at 0 gives -38.
constexpr float AngleScale = 1.9f * 0.125f; // degrees per point
constexpr int LeadingDevice = 0;

constexpr int code(Key_ key)
{
    return static_cast<int>(key);
}

void tapAt(float x)
{
    MsgControllerTap tap({x, 0.0f});
    sendMessage(tap);
}

// Maps a deflection of -1 to 1 onto the design width: -1 gives 0, 0 gives 320 and 1 gives 640.
float tapX(float stickX)
{
    return (stickX + 1.0f) * DesignHalfWidth;
}

float shootingAngle(float x)
{
    return (x * 0.5f - AngleCentre) * AngleScale;
}

float stickLength(const eng::Controller& controller)
{
    const float x = controller.getKeyStatus(code(Key_::JoystickRightX)).value;
    const float y = controller.getKeyStatus(code(Key_::JoystickRightY)).value;
    return std::hypot(x, y);
}

} // namespace

// A stick held fully over aims for a tilt of 0.5, while the D-pad aims for 1 but closes in on it
// more slowly.
Steering stickSteering(float deflection)
{
    return {StickSteerWeight, deflection * StickSteerScale};
}

// Moves the tilt a fixed share of the remaining way, so it nears the target without passing it.
// From 0 towards 0.5 with weight 0.3, the first two frames give 0.15 and 0.255.
double blendSteering(double tilt, Steering steering)
{
    return tilt * (1.0 - steering.weight) + steering.target * steering.weight;
}

SceneController::SceneController(GameScene& scene)
    : _scene(scene)
{
    _listener = eng::EventListenerController::create();
    _listener->onConnected = [this](eng::Controller*, eng::Event*) { connected(); };
    _listener->onDisconnected = [this](eng::Controller*, eng::Event*) { disconnected(); };
    _listener->onKeyDown = [this](eng::Controller*, int key, eng::Event*) { keyDown(key); };
    _listener->onKeyUp = [this](eng::Controller*, int key, eng::Event*) { keyUp(key); };
    _listener->onAxisEvent = [this](eng::Controller* pad, int axis, eng::Event*) { axisMoved(pad, axis); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _listener.get(), scene.getSceneNode());
    eng::Controller::startDiscoveryController();
    // A controller connected before the listener existed may not announce itself, so the list is
    // read once here.
    _controllerConnected = !eng::Controller::getAllController().empty();
}

SceneController::~SceneController()
{
    // The engine scene may be drawn once more after the game scene is gone.
    eng::Director::getInstance()->getEventDispatcher()->removeEventListener(_listener.get());
}

bool SceneController::inRun() const
{
    return _scene.getSceneMode() == GameSceneMode::Gameplay;
}

void SceneController::disconnected()
{
    // The leaving controller is still listed while its disconnection is dispatched.
    _controllerConnected = eng::Controller::getAllController().size() > 1;
}

void SceneController::keyDown(int keyCode)
{
    if (inRun()) {
        keyDownInRun(keyCode);
        return;
    }
    switch (static_cast<Key_>(keyCode)) {
    case Key_::ButtonA:
        broadcast(Msg_Show_Scores);
        break;
    case Key_::ButtonB:
    case Key_::ButtonStart:
        broadcast(Msg_Controller_Start);
        break;
    case Key_::DpadUp:
        broadcast(Msg_Controller_Next_Item);
        break;
    case Key_::DpadDown:
        broadcast(Msg_Controller_Previous_Item);
        break;
    case Key_::DpadLeft:
        broadcast(Msg_Controller_Left);
        break;
    case Key_::DpadRight:
        broadcast(Msg_Controller_Right);
        break;
    default:
        break;
    }
}

void SceneController::keyDownInRun(int keyCode)
{
    switch (static_cast<Key_>(keyCode)) {
    case Key_::ButtonB:
        tapAt(DesignHalfWidth);
        break;
    case Key_::ButtonX:
    case Key_::ButtonPause:
        // The director's pause is the machine's, whichever source paused it.
        broadcast(eng::Director::getInstance()->isPaused() ? Msg_Resume_From_Pause : Msg_Pause);
        break;
    case Key_::DpadLeft:
        // One press is enough: the stored target keeps acting in steer until keyUp or the left
        // stick replaces it.
        _steerWeight = DpadSteerWeight;
        _steerTarget = -1.0f;
        break;
    case Key_::DpadRight:
        _steerWeight = DpadSteerWeight;
        _steerTarget = 1.0f;
        break;
    case Key_::ButtonLeftShoulder:
    case Key_::ButtonRightShoulder:
    case Key_::ButtonRightThumbstick: {
        // The key handler is not told which controller was pressed, so the leading one's stick is
        // read. Without it the deflection counts as 0, which aims at angle 0 with a tap at x 320.
        const eng::Controller* pad = eng::Controller::getControllerByDeviceId(LeadingDevice);
        aimAndShoot(pad ? pad->getKeyStatus(code(Key_::JoystickRightX)).value : 0.0f);
        break;
    }
    default:
        break;
    }
}

void SceneController::keyUp(int keyCode)
{
    // Relies on the D-pad codes lying together in the enum from DpadUp to DpadCenter. Releasing
    // any of them, up and down included, sets the target back to 0.
    if (inRun() && keyCode >= code(Key_::DpadUp) && keyCode <= code(Key_::DpadCenter)) {
        _steerWeight = DpadSteerWeight;
        _steerTarget = 0.0f;
    }
}

void SceneController::aimAndShoot(float stickX)
{
    const float x = tapX(stickX);
    // The angle is stored before the tap is sent, so that a handler of the tap finds the new one.
    Entity::setFloatProperty(_scene.getPlayerId(), Key::ShootingAngle, shootingAngle(x));
    tapAt(x);
}

void SceneController::axisMoved(const eng::Controller* controller, int axisCode)
{
    // Only the leading device's axis events count here, whereas aimFromSticks looks at every
    // controller.
    if (controller == nullptr || controller->getDeviceId() != LeadingDevice) {
        return;
    }
    const float v = controller->getKeyStatus(axisCode).value;
    const bool run = inRun();
    switch (static_cast<Key_>(axisCode)) {
    case Key_::JoystickLeftX:
        if (run) {
            const Steering steering = stickSteering(v);
            _steerWeight = steering.weight;
            _steerTarget = steering.target;
        } else if (v < -MenuStickThreshold) {
            broadcast(Msg_Controller_Left);
        } else if (v > MenuStickThreshold) {
            broadcast(Msg_Controller_Right);
        }
        break;
    case Key_::JoystickLeftY:
        if (!run && v < -MenuStickThreshold) {
            broadcast(Msg_Controller_Previous_Item);
        } else if (!run && v > MenuStickThreshold) {
            broadcast(Msg_Controller_Next_Item);
        }
        break;
    case Key_::JoystickRightX:
        if (!run) {
            MsgWithFloat axis(Msg_Controller_Axis, v);
            sendMessage(axis);
            break;
        }
        // The length takes in both axes, so a stick pushed straight up counts as aiming although
        // its x is 0.
        if (stickLength(*controller) > AimDeadZone) {
            Entity::setBoolProperty(_scene.getPlayerId(), Key::IsAiming, true);
        }
        // A stick back near its centre clears the wait, so the next push shoots at once. Lengths
        // above 0.05 and up to 0.1 aim without shooting.
        if (stickLength(*controller) <= ShootDeadZone) {
            _aimCooldown = 0.0f;
        } else if (_aimCooldown <= 0.0f) {
            aimAndShoot(v);
            _aimCooldown = AimCooldownSeconds;
        }
        break;
    case Key_::JoystickRightY:
        // During a run the vertical axis needs no event of its own, as aimFromSticks polls it
        // through stickLength.
        if (!run) {
            MsgWithFloat scroll(Msg_Controller_Scroll, v);
            sendMessage(scroll);
        }
        break;
    default:
        break;
    }
}

void SceneController::steer()
{
    // With no controller the tilt is left alone, so that the blend does not drag another source's
    // value towards the stored target.
    if (!_controllerConnected) {
        return;
    }
    CoreAccel::accelX = blendSteering(CoreAccel::accelX, {_steerWeight, _steerTarget});
    aimFromSticks();
    // Counted down after the sticks are polled, so a shot fired in this frame already has this
    // frame's time taken off its wait. The value may fall below zero, which is why the tests ask
    // for zero or less.
    _aimCooldown -= CoreTime::deltaTime;
}

void SceneController::aimFromSticks()
{
    const EntityId hero = _scene.getPlayerId();
    bool aiming = false;
    for (const eng::Controller* pad : eng::Controller::getAllController()) {
        const float length = stickLength(*pad);
        if (length < AimDeadZone) {
            continue;
        }
        aiming = true;
        const float x = tapX(pad->getKeyStatus(code(Key_::JoystickRightX)).value);
        // When several sticks are pushed, a later controller overwrites the angle of an earlier
        // one.
        Entity::setFloatProperty(hero, Key::ShootingAngle, shootingAngle(x));
        if (length > ShootDeadZone && _aimCooldown <= 0.0f) {
            tapAt(x);
            _aimCooldown = AimCooldownSeconds;
            // Stopping here allows one shot a call and keeps the angle of the controller that
            // fired.
            break;
        }
    }
    // Runs only when no stick is beyond the dead zone: the hero stops aiming, and the next push
    // need not wait out the old cooldown.
    if (!aiming) {
        _aimCooldown = 0.0f;
        Entity::setBoolProperty(hero, Key::IsAiming, false);
    }
}

} // namespace kz2

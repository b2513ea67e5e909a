/*
 * Feeds a controller hub with made-up key and pad input and compares the events that it hands out,
 * with no window or device involved. Taking the events also empties the queue, so a check sees
 * just what happened since the last one, and the order of calls matters. Keyboard and pads act as
 * one device, and an event is expected only when their combined state changes. The stick scaling
 * is checked on its own at the end.
 */
#include "ControllerHub.h"

#include <gtest/gtest.h>

using namespace kz2::desktop;
using Kind = ControllerEvent::Kind;
using Code = ControllerCode;

namespace {

// These helpers leave the fields that do not matter at their defaults, so that whole events can be
// compared.
ControllerEvent connected()
{
    return {Kind::Connected};
}
ControllerEvent down(Code code)
{
    return {Kind::ButtonDown, code};
}
ControllerEvent up(Code code)
{
    return {Kind::ButtonUp, code};
}
ControllerEvent axis(Code code, float value)
{
    return {Kind::Axis, code, value};
}

using Events = std::vector<ControllerEvent>;

} // namespace

TEST(KeyboardController, ConnectsAtTheFirstMappedKeyAndMapsEachButton)
{
    ControllerHub hub;
    // A key without a mapping neither sends an event nor connects the controller.
    hub.keyDown(SDLK_F5, false);
    EXPECT_TRUE(hub.takeEvents().empty());
    EXPECT_FALSE(hub.isConnected());

    hub.keyDown(SDLK_SPACE, false);
    EXPECT_EQ(hub.takeEvents(), (Events {connected(), down(Code::ButtonB)}));
    EXPECT_TRUE(hub.isConnected());

    const std::pair<SDL_Keycode, Code> keys[]
        = {{SDLK_RETURN, Code::ButtonStart}, {SDLK_KP_ENTER, Code::ButtonStart}, {SDLK_ESCAPE, Code::ButtonX},
            {SDLK_p, Code::ButtonX}, {SDLK_TAB, Code::ButtonA}};
    for (auto [key, code] : keys) {
        hub.keyDown(key, false);
        hub.keyUp(key);
        EXPECT_EQ(hub.takeEvents(), (Events {down(code), up(code)})) << key;
    }
}

TEST(KeyboardController, SendsOnlyChanges)
{
    ControllerHub hub;
    hub.keyDown(SDLK_LEFT, false);
    hub.keyDown(SDLK_LEFT, true); // auto-repeat
    hub.keyDown(SDLK_a, false); // a second key for the same direction
    EXPECT_EQ(hub.takeEvents(),
        (Events {connected(), axis(Code::JoystickLeftX, -ControllerHub::KeyStickDeflection)}));
    // The direction counts its keys separately and ends only when the last of them is up.
    hub.keyUp(SDLK_LEFT);
    EXPECT_TRUE(hub.takeEvents().empty()) << "A still holds the stick left";
    // D against the held A brings the stick to 0; letting A go then leaves D alone, and the stick
    // moves right.
    hub.keyDown(SDLK_d, false);
    hub.keyUp(SDLK_a);
    EXPECT_EQ(hub.takeEvents(),
        (Events {
            axis(Code::JoystickLeftX, 0), axis(Code::JoystickLeftX, ControllerHub::KeyStickDeflection)}));
    // Up and down give the full 1 and -1, unlike left and right, which use KeyStickDeflection.
    hub.keyDown(SDLK_UP, false);
    hub.keyUp(SDLK_UP);
    hub.keyDown(SDLK_DOWN, false);
    EXPECT_EQ(hub.takeEvents(),
        (Events {axis(Code::JoystickLeftY, 1), axis(Code::JoystickLeftY, 0), axis(Code::JoystickLeftY, -1)}));

    hub.keyDown(SDLK_ESCAPE, false);
    hub.keyDown(SDLK_p, false);
    hub.keyUp(SDLK_ESCAPE);
    EXPECT_EQ(hub.takeEvents(), (Events {down(Code::ButtonX)})) << "P still holds X";
    hub.keyUp(SDLK_SPACE); // never went down
    EXPECT_TRUE(hub.takeEvents().empty());
}

TEST(KeyboardController, LosingFocusReleasesEverything)
{
    ControllerHub hub;
    hub.keyDown(SDLK_RIGHT, false);
    hub.keyDown(SDLK_SPACE, false);
    // Drops the connection and the two presses, so that only the releases are left to check.
    hub.takeEvents();
    hub.releaseKeyboard();
    auto events = hub.takeEvents();
    EXPECT_EQ(events.size(), 2u);
    // Searched for one by one, because the order of the releases is left open.
    EXPECT_NE(std::find(events.begin(), events.end(), up(Code::ButtonB)), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), axis(Code::JoystickLeftX, 0)), events.end());
    EXPECT_TRUE(hub.isConnected()) << "the keyboard stays plugged in";
}

TEST(RealController, SharesDeviceZeroWithTheKeyboard)
{
    ControllerHub hub;
    hub.padAdded(3);
    // Adding the same pad again must not report a second connection.
    hub.padAdded(3);
    EXPECT_EQ(hub.takeEvents(), (Events {connected()}));
    hub.keyDown(SDLK_SPACE, false);
    hub.padButton(3, SDL_CONTROLLER_BUTTON_B, true);
    hub.keyUp(SDLK_SPACE);
    EXPECT_EQ(hub.takeEvents(), (Events {down(Code::ButtonB)})) << "the pad still holds B";

    hub.padAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // The pad's vertical axis is turned round: its lowest raw value arrives as 1, the same as the
    // up key.
    hub.padAxis(3, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    hub.padAxis(3, SDL_CONTROLLER_AXIS_RIGHTX, 1000); // rest drift
    EXPECT_EQ(hub.takeEvents(), (Events {axis(Code::JoystickLeftX, 1), axis(Code::JoystickLeftY, 1)}));

    // The pad still reports full right, yet the newer key decides.
    hub.keyDown(SDLK_LEFT, false);
    EXPECT_EQ(hub.takeEvents(), (Events {axis(Code::JoystickLeftX, -ControllerHub::KeyStickDeflection)}))
        << "the last mover wins";

    // Unplugged: what it held is let go and the stick falls back to the keyboard; the device stays.
    hub.keyUp(SDLK_LEFT);
    hub.padAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 20000);
    hub.takeEvents();
    hub.padRemoved(3);
    auto events = hub.takeEvents();
    // Each control is released just once; the vertical axis is among them because the pad has held
    // it at 1 since the earlier step.
    EXPECT_EQ(
        events, (Events {up(Code::ButtonB), axis(Code::JoystickLeftX, 0), axis(Code::JoystickLeftY, 0)}));
    EXPECT_TRUE(hub.isConnected());
}

TEST(RealController, HotPlugWithoutKeyboard)
{
    ControllerHub hub;
    // The press is forgotten, not kept for later: adding pad 7 afterwards brings no ButtonA.
    hub.padButton(7, SDL_CONTROLLER_BUTTON_A, true); // not added yet
    EXPECT_TRUE(hub.takeEvents().empty());
    hub.padAdded(7);
    hub.padAdded(8);
    hub.padButton(8, SDL_CONTROLLER_BUTTON_START, true);
    // Pad 8 is still there, so losing pad 7 does not disconnect the device.
    hub.padRemoved(7);
    EXPECT_EQ(hub.takeEvents(), (Events {connected(), down(Code::ButtonStart)}));
    hub.padRemoved(8);
    // The held button is released before the disconnection is reported.
    EXPECT_EQ(hub.takeEvents(), (Events {up(Code::ButtonStart), {Kind::Disconnected}}));
    EXPECT_FALSE(hub.isConnected());
    hub.padRemoved(8);
    EXPECT_TRUE(hub.takeEvents().empty());
}

TEST(RealController, StickDeadZoneAndScale)
{
    EXPECT_EQ(stickValue(0), 0.0f);
    EXPECT_EQ(stickValue(4000), 0.0f);
    EXPECT_EQ(stickValue(-4000), 0.0f);
    EXPECT_FLOAT_EQ(stickValue(32767), 1.0f);
    // The negative side has one step more, and dividing -32768 by 32767 would overshoot; the
    // result must still end at -1.
    EXPECT_FLOAT_EQ(stickValue(-32768), -1.0f);
    float half = stickValue(16384);
    EXPECT_GT(half, 0.35f);
    // A plain division by 32767 gives slightly more than 0.5 and would fail, so the dead zone has
    // to lower the values outside it as well.
    EXPECT_LT(half, 0.5f);
    EXPECT_FLOAT_EQ(stickValue(-16384), -half);
}

#include "Components/Player/PlayerInputComponents.h"
#include "ControllerHub.h"
#include "Game/SceneController.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kz2;
using namespace kz2::desktop;

namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr float ScreenWidth = 640.0f; // design points
constexpr float PlatformHalfWidth = 60.0f; // design points
constexpr float StoppedSpeed = 1.0f; // design points a frame

// The arrow key's path to the hero at 60 frames a second: the keyboard's stick, the run's stick
// steering, the per-frame blend and the tilt filter.
class SteeredHero {
public:
    // Runs a frame and returns how far the hero moved in it, in design points.
    float frame()
    {
        for (const ControllerEvent& event : hub.takeEvents()) {
            if (event.kind == ControllerEvent::Kind::Axis && event.code == ControllerCode::JoystickLeftX) {
                _steering = stickSteering(event.value);
            }
        }
        _tilt = blendSteering(_tilt, _steering);
        const TiltStep step = filterTilt(_filtered, _tilt, FrameSeconds);
        _filtered = step.filteredTilt;
        return 2.0f * step.dx;
    }
    float frames(int count)
    {
        float moved = 0.0f;
        for (int i = 0; i < count; ++i) {
            moved += frame();
        }
        return moved;
    }

    ControllerHub hub;

private:
    Steering _steering {1.0f, 0.0f}; // a connected controller holds the tilt at 0 until it steers
    double _tilt = 0.0;
    double _filtered = 0.0;
};

} // namespace

TEST(KeyboardSteering, AHeldKeyCrossesTheScreenInAboutASecond)
{
    SteeredHero hero;
    hero.hub.keyDown(SDLK_RIGHT, false);
    hero.frames(120);
    const float speed = hero.frame() / FrameSeconds;
    EXPECT_GT(ScreenWidth / speed, 0.9f);
    EXPECT_LT(ScreenWidth / speed, 1.2f);
    hero.hub.keyUp(SDLK_RIGHT);
    hero.hub.keyDown(SDLK_LEFT, false);
    hero.frames(120);
    EXPECT_NEAR(hero.frame() / FrameSeconds, -speed, 0.01f) << "left is as fast as right";
}

TEST(KeyboardSteering, ATenthOfASecondTapMovesHalfAPlatformAndStopsSoonAfterRelease)
{
    constexpr int TapFrames = 6; // 0.1 s
    constexpr int MostFramesToStop = 12; // 0.2 s
    SteeredHero hero;
    hero.hub.keyDown(SDLK_LEFT, false);
    float moved = hero.frames(TapFrames);
    hero.hub.keyUp(SDLK_LEFT);
    int framesToStop = 0;
    for (float step = hero.frame(); std::fabs(step) >= StoppedSpeed && framesToStop < 600;
         step = hero.frame()) {
        EXPECT_LT(step, 0.0f) << "the hero drifts on the way it went, never back";
        moved += step;
        ++framesToStop;
    }
    EXPECT_LT(moved, 0.0f);
    EXPECT_GT(std::fabs(moved), PlatformHalfWidth / 2.0f) << "a tap still steers";
    EXPECT_LE(std::fabs(moved), PlatformHalfWidth);
    EXPECT_LE(framesToStop, MostFramesToStop);
}

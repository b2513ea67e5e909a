// Full screen on an X server without a window manager: nobody grants it, so the window keeps its
// size, and the game must still draw its whole picture into the window that it really has.

#include "XvfbDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace kz2::testing;

namespace {

constexpr int ScreenWidth = 640; // pixels, larger than the window asked for
constexpr int ScreenHeight = 900;
constexpr int WindowWidth = 396;
constexpr int WindowHeight = 704;
constexpr Rgb CardTeal {18, 165, 148}; // the first-start card's band
constexpr int Tolerance = 6; // per channel
constexpr int EnoughTeal = 2000; // pixels: the band is tens of thousands
constexpr int CentredWithin = 3; // pixels between the band's margins on either side
constexpr double ShowLimit = 120; // seconds for a loaded machine to show the card

bool isTeal(Rgb c)
{
    return std::abs(c.r - CardTeal.r) <= Tolerance && std::abs(c.g - CardTeal.g) <= Tolerance
        && std::abs(c.b - CardTeal.b) <= Tolerance;
}

struct Box {
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    int pixels = 0;
    void add(int x, int y)
    {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        ++pixels;
    }
};

} // namespace

TEST(FullScreen, WithoutAWindowManagerTheWholePictureFitsTheWindowThatTheGameHas)
{
    if (const std::string missing = XvfbDisplay::missingTools(); !missing.empty()) {
        GTEST_SKIP() << "full screen on a bare display needs Xvfb, xdotool and import; missing: " << missing;
    }
    const char* assets = std::getenv("KZ2_TEST_ASSETS");
    ASSERT_TRUE(assets) << "KZ2_TEST_ASSETS names the built content";
    const std::filesystem::path root
        = std::filesystem::temp_directory_path() / ("kz2-full-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "data");
    std::ofstream(root / "settings") << "window = " << WindowWidth << "x" << WindowHeight << "\n";

    XvfbDisplay display;
    ASSERT_TRUE(display.start(ScreenWidth, ScreenHeight)) << "Xvfb did not start";
    ChildProcess game;
    ASSERT_TRUE(game.start({KZ2_GAME_PROGRAM, "--data-dir", (root / "data").string(), "--assets", assets,
                               "--settings", (root / "settings").string(), "--fullscreen"},
        {display.variable(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
            "XDG_CONFIG_HOME=" + (root / "config").string(), "ASAN_OPTIONS=detect_leaks=0"},
        root / "game.log"));

    // The window is what is not the display's black; the new player's first card shows in it.
    Box window, teal;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(ShowLimit);
    while (std::chrono::steady_clock::now() < end && game.running() && teal.pixels < EnoughTeal) {
        const ScreenShot shot = display.grab();
        window = {};
        teal = {};
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                const Rgb c = shot.at(x, y);
                if (c.r + c.g + c.b > 0) {
                    window.add(x, y);
                }
                if (isTeal(c)) {
                    teal.add(x, y);
                }
            }
        }
    }
    game.stop();
    std::ifstream in(root / "game.log");
    const std::string log {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove_all(root);

    ASSERT_GE(teal.pixels, EnoughTeal) << "the first card did not show; the game's log:\n" << log;
    EXPECT_GT(teal.left, window.left) << "the card's band stands inside the window";
    EXPECT_LT(teal.right, window.right) << "and is not cut at its right edge";
    EXPECT_NEAR(teal.left - window.left, window.right - teal.right, CentredWithin)
        << "the picture stands in the middle of the window from " << window.left << " to " << window.right
        << "; the band from " << teal.left << " to " << teal.right;
}

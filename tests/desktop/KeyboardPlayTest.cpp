// Plays the real program with the keyboard on a private X display and reads what happens off the
// screen: the hero is the only thing drawn in its body's orange, and a run shows its pause button.

#include "XvfbDisplay.h"

#include "Files/FileUtils.h"
#include "Profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

using namespace kz2::testing;

namespace {

constexpr int ScreenWidth = 396; // pixels; the smallest window, which fills the display
constexpr int ScreenHeight = 704;
constexpr float DesignWidth = 640; // points across the screen
constexpr float Scale = ScreenWidth / DesignWidth; // pixels a point

constexpr Rgb HeroOrange {255, 130, 56};
constexpr Rgb SeedAmber {255, 176, 32};
constexpr int ExactTolerance = 6; // per channel: only flat, unblended paper matches
constexpr int HeroMinimumPixels = 250; // the body alone is about 1,500
constexpr int SeedMinimumPixels = 12; // a seed is about 60
constexpr int SeedMostPixels = 200; // a moving platform's amber top is several hundred
constexpr float CentredWithin = 40; // pixels
constexpr float ShortestStep = 8; // pixels
// Limits on waits for what the game shows; a loaded machine draws few frames a second, and the game
// then runs slower than the clock, so they are generous and never a reason to sleep.
constexpr double StartLimit = 120; // seconds
constexpr double ShowLimit = 20;
constexpr int SteerAttempts = 3; // runs in which one steering is tried, when runs end under it
constexpr int GoneGrabs = 2; // screens in a row without the hero: it fell, and the run is ending
constexpr double FallLimit = 90;

// The run's pause button: a pale disc with two dark bars on the score's amber band, around this point
// of the screen. The world tints it, so it is told by lightness: the band is never that pale.
constexpr float PauseButtonX = 58, PauseButtonY = 62; // points from the top left
constexpr float PauseButtonReach = 30; // points
constexpr int PaleChannel = 200; // the disc's every channel is above it; the band's blue is not
constexpr int DarkSum = 200; // the bars' channels add up to less
constexpr int PauseDiscMinimumPixels = 250; // the disc is about 650
constexpr int PauseBarsMinimumPixels = 25; // the bars are about 100

// The scores alert: a card in the middle of the screen, a little above it, whose band is the
// cards' flat teal from side to side and whose ok button stands below the message.
constexpr float VisibleHeight = DesignWidth * 16 / 9; // points
constexpr float AlertCentreY = VisibleHeight * 0.53f; // points from the bottom
constexpr float AlertWidth = 560, AlertHeight = 440; // points
constexpr float AlertBandHeight = 90;
constexpr float AlertOkX = DesignWidth / 2, AlertOkY = AlertCentreY - AlertHeight / 2 + 74;
constexpr Rgb CardTeal {18, 165, 148};
constexpr float BandTealShare = 0.5f; // of the band's pixels: no menu has that much teal there
constexpr double QuietLimit = 4; // seconds in which a closed alert must not have started a run
constexpr int FewestFrames = 5; // frames that a loaded machine still draws in two seconds

bool near(Rgb a, Rgb b, int tolerance = ExactTolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance
        && std::abs(a.b - b.b) <= tolerance;
}

struct Blob {
    int pixels = 0;
    float x = 0; // pixels
    float y = 0;
};

Blob colourBlob(const ScreenShot& shot, Rgb colour)
{
    Blob blob;
    double sumX = 0, sumY = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (near(shot.at(x, y), colour)) {
                ++blob.pixels;
                sumX += x;
                sumY += y;
            }
        }
    }
    if (blob.pixels > 0) {
        blob.x = static_cast<float>(sumX / blob.pixels);
        blob.y = static_cast<float>(sumY / blob.pixels);
    }
    return blob;
}

struct Lightness {
    int pale = 0;
    int dark = 0;
};

Lightness lightnessInBox(const ScreenShot& shot, int left, int top, int right, int bottom)
{
    Lightness counts;
    for (int y = std::max(top, 0); y < std::min(bottom, shot.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, shot.width); ++x) {
            const Rgb c = shot.at(x, y);
            counts.pale += std::min({c.r, c.g, c.b}) > PaleChannel ? 1 : 0;
            counts.dark += c.r + c.g + c.b < DarkSum ? 1 : 0;
        }
    }
    return counts;
}

// Seeds in flight: small patches of the seed's amber, each counted once by a flood fill.
int seedsAbove(const ScreenShot& shot, float heroY)
{
    std::vector<bool> seen(static_cast<std::size_t>(shot.width) * shot.height, false);
    int seeds = 0;
    for (int y = 0; y < static_cast<int>(heroY); ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const std::size_t start = static_cast<std::size_t>(y) * shot.width + x;
            if (seen[start] || !near(shot.at(x, y), SeedAmber)) {
                continue;
            }
            int size = 0;
            std::vector<std::pair<int, int>> open {{x, y}};
            seen[start] = true;
            while (!open.empty()) {
                auto [px, py] = open.back();
                open.pop_back();
                ++size;
                for (auto [dx, dy] : {std::pair {1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = px + dx, ny = py + dy;
                    if (nx < 0 || ny < 0 || nx >= shot.width || ny >= shot.height) {
                        continue;
                    }
                    const std::size_t index = static_cast<std::size_t>(ny) * shot.width + nx;
                    if (!seen[index] && near(shot.at(nx, ny), SeedAmber)) {
                        seen[index] = true;
                        open.emplace_back(nx, ny);
                    }
                }
            }
            seeds += size >= SeedMinimumPixels && size <= SeedMostPixels ? 1 : 0;
        }
    }
    return seeds;
}

class KeyboardPlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = XvfbDisplay::missingTools(); !missing.empty()) {
            GTEST_SKIP() << "keyboard play needs Xvfb, xdotool and ImageMagick's import; missing: "
                         << missing;
        }
        const char* assets = std::getenv("KZ2_TEST_ASSETS");
        ASSERT_TRUE(assets) << "KZ2_TEST_ASSETS names the built content";
        root = std::filesystem::temp_directory_path() / ("kz2-keys-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "config");
        // A player past the first-start cards, as the headless player starts.
        eng::FileUtils::getInstance().setWritablePath((root / "data").string());
        kz2::sim::preparePlayedProfile();
        std::ofstream(root / "settings") << "window = " << ScreenWidth << "x" << ScreenHeight << "\n";

        ASSERT_TRUE(display.start(ScreenWidth, ScreenHeight)) << "Xvfb did not start";
        ASSERT_TRUE(game.start({KZ2_GAME_PROGRAM, "--data-dir", (root / "data").string(), "--assets", assets,
                                   "--settings", (root / "settings").string()},
            {display.variable(), "SDL_VIDEODRIVER=x11", "SDL_VIDEO_X11_FORCE_EGL=1", "SDL_AUDIODRIVER=dummy",
                "XDG_CONFIG_HOME=" + (root / "config").string(),
                "KZ2_FRAME_LOG=" + (root / "frames.log").string(),
                // The X and GL drivers keep allocations to the end that the leak checker cannot read.
                "ASAN_OPTIONS=detect_leaks=0"},
            root / "game.log"));
        // With no window manager the keyboard goes to the window under the pointer.
        display.xdotool({"mousemove", std::to_string(ScreenWidth / 2), std::to_string(ScreenHeight - 4)});
    }

    void TearDown() override
    {
        if (!root.empty()) {
            const std::optional<int> code = game.stop();
            EXPECT_EQ(code, 0) << "the game ends cleanly on SIGTERM; its log:\n" << log();
            std::filesystem::remove_all(root);
        }
    }

    std::string log() const
    {
        std::ifstream in(root / "game.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void keyDown(const char* key) { display.xdotool({"keydown", key}); }
    void keyUp(const char* key) { display.xdotool({"keyup", key}); }
    void tap(const char* key) { display.xdotool({"key", key}); }

    ScreenShot grab()
    {
        ScreenShot shot = display.grab();
        EXPECT_FALSE(shot.rgb.empty()) << "the screen could not be read";
        return shot;
    }

    Blob hero() { return colourBlob(grab(), HeroOrange); }

    bool showsPauseButton(const ScreenShot& shot) const
    {
        const int left = static_cast<int>((PauseButtonX - PauseButtonReach) * Scale);
        const int top = static_cast<int>((PauseButtonY - PauseButtonReach) * Scale);
        const int right = static_cast<int>((PauseButtonX + PauseButtonReach) * Scale);
        const int bottom = static_cast<int>((PauseButtonY + PauseButtonReach) * Scale);
        const Lightness counts = lightnessInBox(shot, left, top, right, bottom);
        return counts.pale >= PauseDiscMinimumPixels && counts.dark >= PauseBarsMinimumPixels;
    }

    bool inRun(const ScreenShot& shot) const
    {
        return showsPauseButton(shot) && colourBlob(shot, HeroOrange).pixels >= HeroMinimumPixels;
    }

    bool showsAlert(const ScreenShot& shot) const
    {
        const int left = static_cast<int>((DesignWidth - AlertWidth) / 2 * Scale) + 2;
        const int right = static_cast<int>((DesignWidth + AlertWidth) / 2 * Scale) - 2;
        const int top = static_cast<int>((VisibleHeight - AlertCentreY - AlertHeight / 2) * Scale) + 2;
        const int bottom = top + static_cast<int>(AlertBandHeight * Scale);
        int teal = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                teal += near(shot.at(x, y), CardTeal) ? 1 : 0;
            }
        }
        return teal > BandTealShare * static_cast<float>((right - left) * (bottom - top));
    }

    // Tab asks for the scores, which with no server set brings the alert; it is pressed again until
    // the menu is up to hear it.
    bool openAlert()
    {
        return waitFor(StartLimit, [&](const ScreenShot& shot) {
            if (showsAlert(shot)) {
                return true;
            }
            tap("Tab");
            pauseFor(1);
            return false;
        });
    }

    long framesLogged() const
    {
        std::ifstream in(root / "frames.log");
        return std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
    }

    // The processes that the game has started and that still run.
    std::vector<std::string> childrenOfGame() const
    {
        std::vector<std::string> children;
        std::error_code error;
        const std::filesystem::path tasks = "/proc/" + std::to_string(game.pid()) + "/task";
        for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
            std::ifstream in(task.path() / "children");
            for (std::string child; in >> child;) {
                children.push_back(child);
            }
        }
        return children;
    }

    enum class Steered : std::uint8_t { Done, RunEnded, TimedOut, NoRun };

    // Holds `key` until `done` holds for the hero on the screen, or `seconds` pass. A steered hero
    // may miss every platform, all the more on a loaded machine, where the screen is read seldom and
    // a press lasts long; the key is then let go as soon as the hero has fallen from the screen or
    // the run's button has gone, before the game falls into the menu: held there, an arrow pages
    // the carousel, maybe to a locked world that no Enter starts.
    Steered hold(const char* key, double seconds, const std::function<bool(const Blob&)>& done)
    {
        Steered outcome = Steered::TimedOut;
        int gone = 0;
        keyDown(key);
        waitFor(seconds, [&](const ScreenShot& shot) {
            const Blob now = colourBlob(shot, HeroOrange);
            gone = now.pixels < HeroMinimumPixels ? gone + 1 : 0;
            if (gone >= GoneGrabs || !showsPauseButton(shot)) {
                outcome = Steered::RunEnded;
            } else if (gone == 0 && done(now)) {
                outcome = Steered::Done;
            }
            return outcome != Steered::TimedOut;
        });
        keyUp(key);
        return outcome;
    }

    // `hold` in a run, tried again in a new run while runs end under the key; `begin` sees the hero
    // as each try starts.
    Steered steer(const char* key, const std::function<void(const Blob&)>& begin,
        const std::function<bool(const Blob&)>& done)
    {
        Steered outcome = Steered::RunEnded;
        for (int attempt = 0; attempt < SteerAttempts && outcome == Steered::RunEnded; ++attempt) {
            if (!startRun()) {
                return Steered::NoRun;
            }
            begin(hero());
            outcome = hold(key, ShowLimit, done);
        }
        return outcome;
    }

    // Enter starts a run from the menu; it is pressed again until the run shows. True at once in a
    // run.
    bool startRun()
    {
        return waitFor(StartLimit, [&](const ScreenShot& shot) {
            if (inRun(shot)) {
                return true;
            }
            tap("Return");
            pauseFor(1);
            return false;
        });
    }

    // Polls the screen until `done` holds or `seconds` pass; true when it held.
    bool waitFor(double seconds, const std::function<bool(const ScreenShot&)>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end && game.running()) {
            if (ScreenShot shot = display.grab(); !shot.rgb.empty() && done(shot)) {
                return true;
            }
        }
        return false;
    }

    static void pauseFor(double seconds)
    {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }

    std::filesystem::path root;
    XvfbDisplay display;
    ChildProcess game;
};

} // namespace

TEST_F(KeyboardPlayTest, SteersWrapsShootsPausesResumesAndFalls)
{
    ASSERT_TRUE(startRun()) << "no run started; the game's log:\n" << log();

    // Each check below is told apart from the others: one that fails does not hide what the rest
    // find. Only what a later step stands on, a run on the screen, stops the test.
    // A seed is in flight for a moment only, which a slow reading of the screen can miss: Space is
    // pressed again until one is seen.
    const Blob start = hero();
    EXPECT_TRUE(waitFor(ShowLimit, [&](const ScreenShot& shot) {
        if (seedsAbove(shot, colourBlob(shot, HeroOrange).y) > 0) {
            return true;
        }
        tap("space");
        return false;
    })) << "no seed flew up after Space";

    // From whichever side it starts on, the hero is steered to the middle; from there a short press
    // of either key moves it a little that way.
    const float middle = ScreenWidth * 0.5f;
    const char* towardsMiddle = start.x < middle ? "Right" : "Left";
    const Steered centred = steer(
        towardsMiddle, [](const Blob&) {},
        [&](const Blob& now) { return std::abs(now.x - middle) < CentredWithin; });
    ASSERT_NE(centred, Steered::NoRun) << "no run started again; the game's log:\n" << log();
    EXPECT_EQ(centred, Steered::Done)
        << towardsMiddle << " steers the hero from x " << start.x << " to the middle";
    // A press is let go as soon as the hero has moved a step, however many frames that took.
    for (const char* key : {"Left", "Right"}) {
        const float sign = key[0] == 'L' ? -1.0f : 1.0f;
        float before = 0;
        float moved = 0;
        const Steered stepped = steer(
            key, [&](const Blob& now) { before = now.x; },
            [&](const Blob& now) {
                moved = now.x - before;
                return sign * moved > ShortestStep;
            });
        ASSERT_NE(stepped, Steered::NoRun) << "no run started again; the game's log:\n" << log();
        EXPECT_EQ(stepped, Steered::Done)
            << "a short press of " << key << " steers that way, moved " << moved;
        EXPECT_LT(std::abs(moved), middle) << "and keeps the hero on the screen";
    }

    // Held right, the hero leaves by the right edge and comes back by the left one: only a wrap
    // takes it leftwards while the key steers right. A hero held against one side may meet a
    // hazard on the way.
    float last = 0;
    const Steered wrapped = steer(
        "Right", [&](const Blob& now) { last = now.x; },
        [&](const Blob& now) {
            const bool back = last - now.x > ScreenWidth / 3.0f;
            last = now.x;
            return back;
        });
    ASSERT_NE(wrapped, Steered::NoRun) << "no run started again; the game's log:\n" << log();
    EXPECT_EQ(wrapped, Steered::Done) << "the hero came back by the other edge";

    // The pause screen covers the run's button, and nothing moves under it.
    ASSERT_TRUE(startRun()) << "no run to pause; the game's log:\n" << log();
    tap("Escape");
    std::vector<std::uint8_t> previous;
    const bool paused = waitFor(ShowLimit, [&](const ScreenShot& shot) {
        const bool still = shot.rgb == previous;
        previous = shot.rgb;
        return still && !showsPauseButton(shot);
    });
    EXPECT_TRUE(paused) << "Escape shows the pause screen";

    if (paused) {
        tap("Escape");
        EXPECT_TRUE(waitFor(ShowLimit, [&](const ScreenShot& shot) { return inRun(shot); }))
            << "Escape resumes the run";
    }
    ASSERT_TRUE(startRun()) << "no run to fall from; the game's log:\n" << log();

    // Steered one way without a stop, the hero soon misses every platform and the run ends.
    keyDown("Left");
    int withoutButton = 0;
    const bool fell = waitFor(FallLimit, [&](const ScreenShot& shot) {
        withoutButton = showsPauseButton(shot) ? 0 : withoutButton + 1;
        return withoutButton >= 2;
    });
    keyUp("Left");
    EXPECT_TRUE(fell) << "the hero fell and the run ended";
    EXPECT_TRUE(game.running()) << "the game goes on after a run";
}

// The scores alert is a card of the game's own: the frames go on under it, it starts no process, any
// of Enter, Escape and Space closes it, as a click on its ok does, and none of them reaches the menu
// beneath to start a run. With the alert up, SIGTERM ends the game cleanly (checked as the test ends).
TEST_F(KeyboardPlayTest, TheScoresAlertRunsOnUnderItsCardClosesByKeyOrClickAndEndsOnSigterm)
{
    const auto closeBy = [&](const std::function<void()>& answer, const char* name) {
        ASSERT_TRUE(openAlert()) << "Tab brought no alert; the game's log:\n" << log();
        answer();
        EXPECT_TRUE(waitFor(ShowLimit, [&](const ScreenShot& shot) { return !showsAlert(shot); }))
            << name << " did not close the alert";
        EXPECT_FALSE(waitFor(QuietLimit, [&](const ScreenShot& shot) { return showsPauseButton(shot); }))
            << name << " on the alert reached the menu and started a run";
    };
    closeBy([&] { tap("Return"); }, "Enter");
    closeBy([&] { tap("Escape"); }, "Escape");
    closeBy([&] { tap("space"); }, "Space");
    closeBy(
        [&] {
            display.xdotool({"mousemove", "--sync", std::to_string(static_cast<int>(AlertOkX * Scale)),
                std::to_string(static_cast<int>((VisibleHeight - AlertOkY) * Scale)), "click", "1"});
        },
        "a click on ok");

    ASSERT_TRUE(openAlert());
    const long before = framesLogged();
    pauseFor(2);
    EXPECT_GT(framesLogged(), before + FewestFrames) << "the frames stopped while the alert was up";
    EXPECT_TRUE(childrenOfGame().empty()) << "the alert started a process of its own";
}

#include "XSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <thread>

namespace kz2::playtest {
namespace {

using namespace std::chrono_literals;

constexpr int WindowWidth = 450; // screen pixels; 9:16 unless KZ2_PLAY_WINDOW asks for another size
constexpr int WindowHeight = 800;
constexpr float DesignWidth = 640.0f; // points across the screen, whatever its height
constexpr float WideRatio = 16.0f / 9.0f; // height over width, up to the tallest that the game lays out
constexpr float TallRatio = 19.5f / 9.0f;
constexpr float ColumnRise = 34.0f; // points the menu column stands higher on the tallest screens
constexpr auto PollStep = 150ms;
constexpr auto CardLimit = 120s; // the first start builds every cache under the sanitizers
constexpr auto RunLimit = 180s; // a run ends once the hero is steered off the platforms
constexpr auto SteerTime = 1500ms; // each push to the left, then the hero is left to fall
constexpr auto FallLimit = 5s; // for the menu to come back after a push
constexpr auto ExitLimit = 30s;
constexpr auto TapAnswer = 4s; // for the menu column to leave after a tap that starts a run
constexpr int MostTaps = 6;
constexpr auto SettleStep = 1s; // between two pictures of the score card that must agree
constexpr auto SettleLimit = 60s;
constexpr double SameBox = 6.0; // mean channel difference under which two pictures of a box agree
constexpr int LabelDrift = 4; // pixels a label may stand aside between two pictures of one number
constexpr float CardTop = 2.0f; // points the score card stands below the top on the shortest screen
constexpr float CardCoinX = 135.0f; // points right of the middle: the gold ring of the coins' coin
constexpr int SamplePixelsPerRadius = 225; // of window width for each pixel sampled around a point

// A place on the screen, in the game's points from the bottom left.
struct Point {
    float x;
    float y;
};

// What a screen shows, read from a few points of its buttons: each holds when every point is
// strongly coloured, which the paper, the greys and the icons on the buttons are not.
struct Mark {
    const char* name;
    std::vector<Point> points;
};

// The character the carousel has chosen stands in the middle of its band at the bottom.
constexpr Point SelectedCharacter {320.0f, 230.0f};

class PlayThrough : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::string missing = testing::XvfbDisplay::missingTools(); !missing.empty()) {
            GTEST_SKIP() << "no play-through without " << missing;
        }
        std::random_device seed;
        root = std::filesystem::temp_directory_path() / ("kz2-play-" + std::to_string(seed()));
        std::filesystem::create_directories(root / "data");
        if (const char* size = std::getenv("KZ2_PLAY_WINDOW")) {
            std::sscanf(size, "%dx%d", &windowWidth, &windowHeight);
        }
        std::ofstream(root / "settings") << "window = " << windowWidth << "x" << windowHeight << "\n";
        if (const char* folder = std::getenv("KZ2_SHOTS")) {
            shots = folder;
        }
    }
    void TearDown() override
    {
        game.reset();
        display.reset();
        if (!root.empty() && !HasFailure()) {
            std::filesystem::remove_all(root);
        }
    }

    // The game, on a display of its own size, with the profile in `root`.
    void launch()
    {
        ++launches;
        display.emplace();
        ASSERT_TRUE(display->start(windowWidth, windowHeight)) << "Xvfb did not start";
        window = {windowWidth, windowHeight};
        game.emplace();
        // The GL driver of the virtual display keeps what it loads until exit; the checks of our
        // own code find leaks in the other tests.
        ASSERT_TRUE(game->start({KZ2_GAME_PROGRAM, "--assets", KZ2_GAME_ASSETS, "--data-dir",
                                    (root / "data").string(), "--settings", (root / "settings").string()},
            {display->variable(), "SDL_VIDEODRIVER=x11", "SDL_VIDEO_X11_FORCE_EGL=1", "SDL_AUDIODRIVER=dummy",
                "ASAN_OPTIONS=detect_leaks=0"},
            logFile()));
        // Keys go to the window under the pointer, as there is no window manager.
        display->xdotool({"mousemove", std::to_string(windowWidth / 2), std::to_string(windowHeight / 2)});
    }
    void quit()
    {
        ASSERT_TRUE(closeTopWindow(display->name()));
        ASSERT_TRUE(waitFor([this] { return !game->running(); }, ExitLimit)) << "the game did not close";
        EXPECT_EQ(game->exitCode(), 0) << log();
        game.reset();
        display.reset();
    }

    // The window opens at the size asked for on a screen of that size, so the game fills it.
    float ratio() const
    {
        return std::clamp(static_cast<float>(window.height) / window.width, WideRatio, TallRatio);
    }
    float visibleHeight() const { return DesignWidth * ratio(); }
    float screenCoefficient() const { return (ratio() - WideRatio) / (TallRatio - WideRatio); }
    std::pair<int, int> pixelOf(Point point) const
    {
        const float scale = static_cast<float>(window.width) / DesignWidth;
        const float bar = (static_cast<float>(window.height) - visibleHeight() * scale) / 2.0f;
        return {static_cast<int>(std::lround(point.x * scale)),
            static_cast<int>(std::lround(bar + (visibleHeight() - point.y) * scale))};
    }
    bool shows(const testing::ScreenShot& grab, const Mark& mark) const
    {
        return std::all_of(mark.points.begin(), mark.points.end(), [&](Point point) {
            const auto [x, y] = pixelOf(point);
            return colourfulNear(grab, x, y, sampleRadius());
        });
    }
    bool showsNone(const testing::ScreenShot& grab, const Mark& mark) const
    {
        return std::none_of(mark.points.begin(), mark.points.end(), [&](Point point) {
            const auto [x, y] = pixelOf(point);
            return colourfulNear(grab, x, y, sampleRadius());
        });
    }
    int sampleRadius() const { return std::max(1, window.width / SamplePixelsPerRadius); }
    bool click(Point point) const
    {
        const auto [x, y] = pixelOf(point);
        return display->xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
    }
    bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (condition()) {
                return true;
            }
            if (game && !game->running()) {
                return false;
            }
            std::this_thread::sleep_for(PollStep);
        }
        return false;
    }
    // Waits until two pictures in a row show what is wanted, so that a passing object is not taken
    // for a screen; keeps the last picture when shots are asked for.
    bool waitForScreen(const std::function<bool(const testing::ScreenShot&)>& condition,
        std::chrono::milliseconds limit, const char* shot)
    {
        int inARow = 0;
        const bool seen = waitFor(
            [&] {
                last = display->grab();
                inARow = condition(last) ? inARow + 1 : 0;
                return inARow >= 2;
            },
            limit);
        keep(last, shot);
        return seen;
    }
    void keep(const testing::ScreenShot& grab, const std::string& shot) const
    {
        if (shots.empty() || grab.rgb.empty()) {
            return;
        }
        std::ofstream out(shots / (shot + ".ppm"), std::ios::binary);
        out << "P6\n" << grab.width << ' ' << grab.height << "\n255\n";
        out.write(
            reinterpret_cast<const char*>(grab.rgb.data()), static_cast<std::streamsize>(grab.rgb.size()));
    }
    // Each launch keeps its own log, so that a failure's first launch can still be read.
    std::filesystem::path logFile() const { return root / ("game-" + std::to_string(launches) + ".log"); }
    std::string log() const
    {
        std::ifstream in(logFile());
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Both cards stand in the middle of the screen, a little above it, at their full size.
    Point onCard(float cardWidth, float cardHeight, float x, float y) const
    {
        return {DesignWidth / 2 - cardWidth / 2 + x, visibleHeight() * 0.53f - cardHeight / 2 + y};
    }
    Point acceptButton() const { return onCard(560, 700, 280, 118); }
    Point nextButton() const { return onCard(553, 640, 468, 166); }
    Point okButton() const { return onCard(553, 640, 276, 400); }
    // Left and right of a pill's label; around a round button's icon.
    static Mark pill(const char* name, Point centre, float reach)
    {
        return {name, {{centre.x - reach, centre.y}, {centre.x + reach, centre.y}}};
    }
    static Mark disc(const char* name, Point centre, float reach)
    {
        return {name,
            {{centre.x - reach, centre.y}, {centre.x + reach, centre.y}, {centre.x, centre.y - reach},
                {centre.x, centre.y + reach}}};
    }
    Mark consentCard() const { return pill("the accept button", acceptButton(), 115); }
    Mark ageCard() const { return disc("the next year button", nextButton(), 31); }
    Mark okShown() const { return pill("the ok button", okButton(), 70); }
    // The alert: its band at the top and its ok button below the message.
    Point alertOkButton() const { return onCard(560, 440, 280, 74); }
    Mark alertShown() const
    {
        Mark mark = pill("the alert", alertOkButton(), 70);
        mark.points.push_back(onCard(560, 440, 60, 404));
        mark.points.push_back(onCard(560, 440, 440, 404));
        return mark;
    }
    // The sound and scores buttons of the column at its rest place on the right.
    Mark menuColumn() const
    {
        const float rise = ColumnRise * screenCoefficient();
        Mark sound = disc("", {556, 481 + rise}, 28);
        Mark scores = disc("", {556, 371 + rise}, 28);
        sound.points.insert(sound.points.end(), scores.points.begin(), scores.points.end());
        sound.name = "the menu column";
        return sound;
    }

    // The score card's best score and coins, as boxes of the screen: left, top, width, height.
    enum Box { Best, Coins };
    std::array<int, 4> scoreBox(Box which) const
    {
        const float top = visibleHeight() + CardTop - CardTop * screenCoefficient();
        const std::pair<Point, Point> corners[] = {
            {{DesignWidth / 2 - 45, top - 132 + 22}, {DesignWidth / 2 + 45, top - 132 - 22}},
            {{DesignWidth / 2 + 120, top - 58 + 26}, {DesignWidth / 2 + 200, top - 58 - 26}},
        };
        const auto [from, to] = corners[which];
        const auto [left, upper] = pixelOf(from);
        const auto [right, lower] = pixelOf(to);
        return {left, upper, right - left, lower - upper};
    }
    // Labels between their numbers' changes are placed by a damper, so a picture of the same number
    // may stand a few pixels aside: the best match within that reach counts.
    static bool sameBox(const testing::ScreenShot& a, const testing::ScreenShot& b, std::array<int, 4> box)
    {
        const auto [x, y, width, height] = box;
        double best = std::numeric_limits<double>::max();
        for (int shift = -LabelDrift; shift <= LabelDrift; ++shift) {
            double sum = 0;
            for (int dy = 0; dy < height; ++dy) {
                for (int dx = 0; dx < width; ++dx) {
                    const testing::Rgb p = a.at(x + dx, y + dy);
                    const testing::Rgb q = b.at(x + dx + shift, y + dy);
                    sum += std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
                }
            }
            best = std::min(best, sum / (width * height));
        }
        return best <= SameBox;
    }
    bool sameScores(const testing::ScreenShot& a, const testing::ScreenShot& b) const
    {
        return sameBox(a, b, scoreBox(Best)) && sameBox(a, b, scoreBox(Coins));
    }
    // The coin at the left of the coins oval: the card has dropped in.
    Mark cardShown() const
    {
        const float top = visibleHeight() + CardTop - CardTop * screenCoefficient();
        return {"the score card's coin ring", {{DesignWidth / 2 + CardCoinX, top - 58}}};
    }
    // The score card once it is in and its numbers have stopped moving: the card drops in after the
    // menu, and the coins count down into the level bar after a run.
    testing::ScreenShot settledScores(const char* shot)
    {
        testing::ScreenShot before = display->grab();
        testing::ScreenShot now;
        const bool settled = waitFor(
            [&] {
                std::this_thread::sleep_for(SettleStep);
                now = display->grab();
                const bool still = shows(now, cardShown()) && sameScores(before, now);
                before = now;
                return still;
            },
            SettleLimit);
        keep(now, shot);
        EXPECT_TRUE(settled) << "the score card did not come to rest";
        return now;
    }

    // From the menu into a run, started by `start`, and, steered off the platforms with the keys, back
    // to the menu.
    void playRun(const char* name, const std::function<bool()>& start)
    {
        ASSERT_TRUE(start());
        ASSERT_TRUE(waitForScreen([this](const testing::ScreenShot& g) { return !shows(g, menuColumn()); },
            CardLimit, (std::string(name) + "-started").c_str()))
            << "the run did not start";
        bool over = false;
        const auto end = std::chrono::steady_clock::now() + RunLimit;
        while (!over && std::chrono::steady_clock::now() < end) {
            ASSERT_TRUE(display->xdotool({"keydown", "Left"}));
            std::this_thread::sleep_for(SteerTime);
            ASSERT_TRUE(display->xdotool({"keyup", "Left"}));
            keep(display->grab(), (std::string(name) + "-playing").c_str());
            over = waitForScreen([this](const testing::ScreenShot& g) { return shows(g, menuColumn()); },
                FallLimit, (std::string(name) + "-over").c_str());
            ASSERT_TRUE(game->running()) << log();
        }
        ASSERT_TRUE(over) << "the run never ended";
    }

    bool key(const char* name) const { return display->xdotool({"key", name}); }
    // Enter on the menu until a run starts: after a run, the first press may end the level bar's
    // filling instead, as a tap does.
    bool startByKey(const char* shot)
    {
        for (int press = 0; press < MostTaps; ++press) {
            if (!key("Return")) {
                return false;
            }
            if (waitForScreen([this](const testing::ScreenShot& g) { return !shows(g, menuColumn()); },
                    TapAnswer, shot)) {
                return true;
            }
        }
        return false;
    }
    // Tab asks for the scores, which with no server set brings the alert; `answer` closes it, and
    // the menu beneath stays: what closed the alert started no run.
    void openAndCloseAlert(const std::function<bool()>& answer, const char* name)
    {
        ASSERT_TRUE(key("Tab"));
        ASSERT_TRUE(waitForScreen([this](const testing::ScreenShot& g) { return shows(g, alertShown()); },
            CardLimit, (std::string("alert-") + name).c_str()))
            << "Tab brought no alert";
        ASSERT_TRUE(answer());
        ASSERT_TRUE(waitForScreen(
            [this](
                const testing::ScreenShot& g) { return !shows(g, alertShown()) && shows(g, menuColumn()); },
            CardLimit, (std::string("alert-closed-") + name).c_str()))
            << name << " did not close the alert";
        EXPECT_FALSE(waitForScreen([this](const testing::ScreenShot& g) { return !shows(g, menuColumn()); },
            TapAnswer, (std::string("after-alert-") + name).c_str()))
            << name << " on the alert reached the menu and started a run";
    }

    std::filesystem::path root;
    std::filesystem::path shots;
    std::optional<testing::XvfbDisplay> display;
    std::optional<testing::ChildProcess> game;
    struct {
        int width = WindowWidth;
        int height = WindowHeight;
    } window;
    testing::ScreenShot last;
    int windowWidth = WindowWidth;
    int windowHeight = WindowHeight;
    int launches = 0;
};

TEST_F(PlayThrough, ANewPlayerGetsThroughTheCardsPlaysTwiceAndSkipsTheCardsAtTheNextStart)
{
    launch();
    ASSERT_TRUE(waitForScreen(
        [this](const testing::ScreenShot& g) { return shows(g, consentCard()); }, CardLimit, "consent"))
        << "the consent card never came; the game said:\n"
        << log();
    ASSERT_TRUE(click(acceptButton()));

    ASSERT_TRUE(waitForScreen(
        [this](const testing::ScreenShot& g) { return shows(g, ageCard()) && showsNone(g, okShown()); },
        CardLimit, "age"))
        << "the age card never came, or offered ok before a year was chosen";
    ASSERT_TRUE(click(nextButton()));
    ASSERT_TRUE(waitForScreen(
        [this](const testing::ScreenShot& g) { return shows(g, okShown()); }, CardLimit, "age-year"))
        << "choosing a year did not offer ok";
    ASSERT_TRUE(click(okButton()));
    ASSERT_TRUE(waitForScreen(
        [this](const testing::ScreenShot& g) { return shows(g, menuColumn()); }, CardLimit, "menu"))
        << "the menu never came after the cards";
    const testing::ScreenShot newPlayer = settledScores("menu-settled");

    // The first run starts with Start the moment the menu shows, the next with a tap on the character
    // screen: on the chosen character, or left of the column above the carousel. Each leaves its
    // score as the level's best.
    playRun("first", [this] { return display->xdotool({"key", "Return"}); });
    const testing::ScreenShot firstPlayed = settledScores("first-settled");
    EXPECT_FALSE(sameBox(newPlayer, firstPlayed, scoreBox(Best)))
        << "the first run left no best score on the card";
    // A tap may first end the level bar's filling, as it would for a player, who taps again.
    playRun("again", [this] {
        for (int tap = 0; tap < MostTaps; ++tap) {
            if (!click(tap % 2 == 0 ? SelectedCharacter : Point {DesignWidth / 4, visibleHeight() * 0.6f})) {
                return false;
            }
            if (waitForScreen([this](const testing::ScreenShot& g) { return !shows(g, menuColumn()); },
                    TapAnswer, "again-tapped")) {
                return true;
            }
        }
        return false;
    });
    const testing::ScreenShot played = settledScores("again-settled");
    EXPECT_FALSE(sameBox(newPlayer, played, scoreBox(Best))) << "two runs left no best score on the card";
    quit();

    // The cards were answered once and for all.
    launch();
    bool cardSeen = false;
    ASSERT_TRUE(waitForScreen(
        [&](const testing::ScreenShot& g) {
            cardSeen = cardSeen || shows(g, consentCard()) || shows(g, ageCard());
            return shows(g, menuColumn());
        },
        CardLimit, "next-start"));
    EXPECT_FALSE(cardSeen);
    // The best score and the coins of the first start are shown again once the card has come in.
    EXPECT_TRUE(waitForScreen(
        [&](const testing::ScreenShot& g) { return sameScores(g, played); }, CardLimit, "next-start-scores"))
        << "the next start forgot the best score or the coins";
    quit();
}

// A player with only a keyboard: the arrows move the focus along a card's buttons and Enter presses
// the focused one, through both first-start cards, a run and its end, where Enter (pressed again if
// the first press only ends the level bar's filling) starts the next run, and the scores alert,
// which Enter closes without the menu beneath hearing it; the menu then starts a run by key again.
TEST_F(PlayThrough, AKeyboardAloneGetsThroughTheCardsARunAndTheScoresAlert)
{
    launch();
    ASSERT_TRUE(waitForScreen(
        [this](const testing::ScreenShot& g) { return shows(g, consentCard()); }, CardLimit, "keys-consent"))
        << "the consent card never came; the game said:\n"
        << log();
    ASSERT_TRUE(key("Return"));

    ASSERT_TRUE(waitForScreen(
        [this](const testing::ScreenShot& g) { return shows(g, ageCard()) && showsNone(g, okShown()); },
        CardLimit, "keys-age"))
        << "the age card never came";
    // The focus starts on the next year's button.
    ASSERT_TRUE(key("Return"));
    ASSERT_TRUE(waitForScreen(
        [this](const testing::ScreenShot& g) { return shows(g, okShown()); }, CardLimit, "keys-age-year"))
        << "Enter on the focused arrow chose no year";
    ASSERT_TRUE(key("Left"));
    ASSERT_TRUE(waitForScreen([this](const testing::ScreenShot& g) { return shows(g, okShown()); }, CardLimit,
        "keys-age-ok-focused"));
    ASSERT_TRUE(key("Return"));
    ASSERT_TRUE(waitForScreen(
        [this](const testing::ScreenShot& g) { return shows(g, menuColumn()); }, CardLimit, "keys-menu"))
        << "Left and Enter did not answer the age card";

    playRun("keys-run", [this] { return key("Return"); });
    settledScores("keys-run-settled");
    playRun("keys-again", [this] { return startByKey("keys-again"); });
    settledScores("keys-again-settled");

    openAndCloseAlert([this] { return key("Return"); }, "return");
    EXPECT_TRUE(startByKey("keys-back")) << "the menu did not start a run by key after the alert";
}

} // namespace
} // namespace kz2::playtest

#pragma once

#include "Core/MessageHandler.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kz2::sim {

// Listens to the game's broadcasts to count runs and scores and to see what never ends: a scene
// change, a capture by a monster, a fall into the menu, or a menu that never lets a run start.
class GameWatch : public MessageHandler {
public:
    static constexpr std::int64_t SceneChangeFrames = 600; // 10 s
    static constexpr std::int64_t FallFrames = 900; // 15 s
    static constexpr std::int64_t CaptureFrames = 1200; // 20 s
    static constexpr std::int64_t MenuFrames = 2400; // 40 s in a menu while the player asks to play

    void handleMessage(Message& message) override;
    // Called after each stepped frame with its number; the reason of a stall, or empty. A frame in
    // which the game stood paused does not age a scene change, a capture or a fall: the player
    // holds them, not the game. The menu's wait counts every frame.
    std::string check(std::int64_t frame, bool paused = false);
    // The score that the run shows now.
    void showScore(std::int32_t score);

    std::int32_t runs() const { return _runs; }
    std::int32_t finishedRuns() const { return _finishedRuns; }
    std::int32_t bestScore() const { return _bestScore; }
    std::int32_t score() const { return _score; }
    bool interactive() const { return _interactive; }
    bool runOver() const { return _runOver; }
    // The hero of the run is falling into the menu: the run is lost, the world still streams past.
    bool falling() const { return _fallSince.has_value(); }

private:
    std::int64_t _frame = 0;
    std::int32_t _runs = 0;
    std::int32_t _finishedRuns = 0;
    std::int32_t _bestScore = 0;
    std::int32_t _score = 0;
    bool _interactive = false;
    bool _runOver = false;
    std::optional<std::int64_t> _sceneChangeSince {0}; // the boot is the first change
    std::optional<std::int64_t> _fallSince;
    std::optional<std::int64_t> _caughtSince;
    std::optional<std::int64_t> _menuSince;
};

} // namespace kz2::sim

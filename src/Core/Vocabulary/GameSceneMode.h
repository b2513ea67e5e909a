#pragma once

#include <cstdint>

namespace kz2 {

// What the game scene shows. `getSceneMode()` answers it as an int, -1 without a game scene.
enum class GameSceneMode : std::int32_t {
    MenuStart = 0, // the menu world around the character selection
    MenuStartAfterWhatsNew = 1, // as MenuStart, built after the what's-new scene; becomes MenuStart
    Mode2 = 2, // the menu world showing the leaderboard
    Gameplay = 3, // a run
    GameOver = 4, // the game-over world after a run
    Mode5 = 5, // the game-over world showing the leaderboard
};

} // namespace kz2

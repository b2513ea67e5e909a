#pragma once

#include <initializer_list>
#include <string>

namespace eng {
class FiniteTimeAction;
} // namespace eng

namespace kz2 {

class GameScene;

// How the game scene rebuilds its world around the menus: the theme switch when the character's
// category changes, the switch to the leaderboard's world, and the erase of the run's world before the
// game-over world comes in.
class GameSceneSwitches {
public:
    explicit GameSceneSwitches(GameScene& scene);

    // True while a theme or leaderboard switch is under way.
    bool running() const;
    void switchTheme(const std::string& previousName, const std::string& newName);
    void switchToLeaderboard();
    // Clears the world for the game-over or leaderboard world; true when it faded anything in GameOver.
    bool eraseAnimated();

private:
    // Slides out (or fades, for field decor) every entity that a switch takes away, quiets and
    // disables it.
    void hideForSwitch(bool fadeFieldDecor);
    void runSwitch(std::initializer_list<eng::FiniteTimeAction*> steps);

    GameScene& _scene;
};

} // namespace kz2

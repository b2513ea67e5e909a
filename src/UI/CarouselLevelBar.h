#pragma once

#include "Base/Ref.h"
#include "Math/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Node;
class Sprite;
namespace ui {
class LoadingBar;
class Text;
} // namespace ui
} // namespace eng

namespace kz2 {

class CharacterSelectionScreenController;
class LayeredText;

// How far the player is toward the next level: a bar, the points collected and required, the icon of
// the level's collectible and a small open lock. After a run stars fly from the score card's coins
// into it, one a point; when the last lands the points go to the characters' keeper.
class CharacterLevelBar {
public:
    static constexpr float StarFlightSeconds = 1.0f;

    void assignAssets(eng::Node* holder, CharacterSelectionScreenController* owner);
    void assignPlayerLevel(int level);
    void updateBarNumbers(int collected, int required);
    void fireStar(float duration, int points, int newTotal);
    bool updatePoints(int total);
    void breakUpdatingProcess();
    // Hands the points over once the last star has been launched and none is still flying; a
    // filling whose stars could not fly (no coins label to start from) ends here at once.
    void finishIfLanded();
    void runGlowEffect(float duration);
    void setBarScale(float sx, float sy);
    float getBarScale() const;
    void setLockScale(float sx, float sy);
    void setBarPercent(float percent);
    float getBarPercent() const;
    void setOpacity(unsigned opacity);
    void fadeIn(float duration);
    void fadeOut(float duration);

    // The frame of the icon that stands for a level's collectible.
    static const char* coinSpriteNameForLevel(int level);
    // The icon of the level that the bar shows.
    const char* getCoinSpriteNameByCurrentLevel() const { return coinSpriteNameForLevel(_shownLevel); }

    // Set by the filling.
    float percentPerPoint = 0;
    int pointsToAdd = 0;
    bool fillingFinished = false;
    bool allStarsLaunched = false;

    int getShownLevel() const { return _shownLevel; }
    int getRequiredPoints() const { return _requiredPoints; }
    int getShownPoints() const { return _shownPoints; }
    std::size_t getFlyingStarCount() const { return _flyingStars.size(); }
    eng::ui::Text* getLeftNumber() const { return _leftNumber; }
    eng::ui::Text* getRightNumber() const { return _rightNumber; }
    eng::Sprite* getLockIcon() const { return _lockIcon; }
    LayeredText* getLevelUpText() const { return _levelUpText; }
    eng::Node* getBar() const { return _bar; }

private:
    void starArrived(eng::Node* star, int points);
    void handOverPoints();
    void bump(eng::Node* node);
    // The level-up words as a whole: their back layer, which carries the front one.
    eng::Node* levelUpWords() const;

    CharacterSelectionScreenController* _owner = nullptr;
    eng::Node* _bar = nullptr;
    eng::ui::LoadingBar* _progressBar = nullptr;
    eng::Sprite* _backBar = nullptr;
    eng::ui::Text* _leftNumber = nullptr;
    eng::ui::Text* _rightNumber = nullptr;
    LayeredText* _levelUpText = nullptr;
    eng::Sprite* _lockIcon = nullptr;
    eng::Node* _numberDivider = nullptr;
    eng::Sprite* _numberStar = nullptr;
    eng::Sprite* _glow = nullptr;
    eng::Node* _glowClip = nullptr;
    std::vector<eng::RefPtr<eng::Node>> _flyingStars;
    std::vector<std::int32_t> _pendingNumbers;
    std::int32_t _shownLevel = -1;
    std::int32_t _requiredPoints = 1;
    std::int32_t _shownPoints = 0;
};

} // namespace kz2

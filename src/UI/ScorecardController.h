#pragma once

#include "Base/Ref.h"
#include "Core/MessageHandler.h"
#include "Scene/Node.h"
#include "UI/CharacterSelectorDelegate.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng::ui {
class Text;
class Button;
class ImageView;
} // namespace eng::ui

namespace kz2 {

// The strip at the top of every screen: the run's score, the level's best, the coins, the rank and the
// pause button. Built once and moved into each scene's topmost layer.
class ScorecardController : public CharacterSelectorDelegate, public MessageHandler {
public:
    ~ScorecardController() override;

    void loadAssets();
    void prepare(eng::Node* layer);
    void handleMessage(Message& message) override;
    void onSelectorUpdate() override;

    void setScore(std::int32_t score);
    void setCoins(std::int32_t coins);
    void setGold(std::int32_t gold) { (void)gold; }
    void setHighScore(std::int32_t highScore, bool force);
    void setScoreLabelValue(std::int32_t value, bool force);
    void setCoinsLabelValue(std::int32_t value);
    void setRank(const std::string& text);
    void setRankByScore(std::int32_t rank);

    void hideScorecard();
    void hideScorecardAnimated(float seconds);
    void revealScorecard(float seconds);
    void showScorecardAnimated(float delay);
    void colorifyUIComponentsForTheme(const std::string& theme, float seconds);
    void switchCoinIcon(const std::string& theme, float seconds);
    void showPauseButton();

    eng::Node* getRoot() const { return _root.get(); }
    eng::ui::Text* getScoreLabel() const { return _scoreLabel; }
    eng::ui::Text* getHighScoreLabel() const { return _highScoreLabel; }
    eng::ui::Text* getCoinsLabel() const { return _coinsLabel; }
    eng::Node* getCoinsOval() const { return _coinsOval; }
    eng::Node* getHighScoreOval() const { return _highScoreOval; }
    eng::ui::Button* getPauseButton() const { return _pauseButton; }
    bool isBestScoreNoticeShown() const { return _bestScoreNoticeShown; }

    // One damper step: follows a label's width only past `threshold` points, keeping it centred.
    void procesScoreLabel(eng::ui::Text* label, std::vector<float>& samples, float threshold);
    void tickDamper();

private:
    void findParts();
    void fitPartsToScreen();
    void onPauseButtonClickEvent();
    void recentre(eng::ui::Text* label, std::int32_t value, bool force, std::int32_t& firstDigit,
        std::vector<float>& samples);
    void showRankPanel();
    void showBestScoreNotice();

    std::int32_t _shownHighScore = -1;
    bool _bestScoreNoticeShown = false;
    bool _pauseRequested = false;
    std::int32_t _topNotchHeight = 0;
    float _uiScale = 1.0f;
    std::int32_t _score = 0;
    std::int32_t _scoreFirstDigit = -1;
    std::int32_t _highScoreFirstDigit = -1;
    std::int32_t _coinsTextLength = -1;
    std::int32_t _shownPlayerLevel = -1; // the level whose scores the card shows
    eng::ui::Text* _scoreLabel = nullptr;
    eng::ui::Text* _highScoreLabel = nullptr;
    eng::ui::Text* _goldLabel = nullptr;
    eng::ui::Text* _coinsLabel = nullptr;
    eng::ui::Text* _rankLabel = nullptr;
    eng::Node* _goldPanel = nullptr;
    eng::Node* _coinsPanel = nullptr;
    eng::ui::ImageView* _coinIcon = nullptr;
    eng::RefPtr<eng::Node> _root;
    eng::Node* _rankPanel = nullptr;
    eng::ui::Button* _pauseButton = nullptr;
    eng::Node* _coinsOval = nullptr;
    eng::Node* _highScoreOval = nullptr;
    eng::Node* _barTop = nullptr;
    std::vector<float> _scoreWidths;
    std::vector<float> _highScoreWidths;
};

// The leading decimal digit of a score; 0 for 0 and below.
int leadingDigit(std::int32_t value);

} // namespace kz2

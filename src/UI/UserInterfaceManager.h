#pragma once

#include "Base/Ref.h"
#include "Core/MessageHandler.h"
#include "Scene/Node.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kz2 {

class Scene;
class ScorecardController;
class CharacterSelectionScreenController;
class GameOverMenuController;
class LiveNotificationsManager;
class EndGameCardManager;
class HighScoresVisualManager;
class OptionsScreenController;
class BottomBand;

// The hub of the menus and screens: builds every interface controller once, moves them into each
// game scene's layers, turns the game-flow messages into calls on them and hands every message on to
// each of them. It also keeps the gold and the run's coins on the score card and decides when the
// player is asked to rate the game.
class UserInterfaceManager : public MessageHandler {
public:
    static UserInterfaceManager& getInstance();
    ~UserInterfaceManager() override;

    // Builds the controllers and listens to the game's broadcasts from here on.
    void loadData();
    void rebaseToScene(Scene* scene);
    void handleMessage(Message& message) override;
    bool isRatingPopupPending() const;
    void showRatingPopup();
    // Offers the prize machine card when there is gold for it and the video card when a video is
    // ready, then brings the offered cards in.
    void addGameOverCards();

    // A banner that slides in over the game for a moment.
    struct LiveNotification {
        std::string icon; // sprite frame name
        std::string text;
        std::string sound;
        std::uint64_t id = 0;
    };
    // Posts a standard banner and keeps a note of it.
    void postLiveNotification(LiveNotification banner);
    // The banners posted through the manager since the last clear, oldest first.
    const std::vector<LiveNotification>& pendingLiveNotifications() const { return _banners; }
    void clearLiveNotifications() { _banners.clear(); }

    Scene* getScene() const { return _scene; }
    std::int32_t getShownScore() const { return _shownScore; }
    std::int32_t getRatingThreshold() const { return _ratingThreshold; }

    ScorecardController* getScorecard() const { return _scorecard.get(); }
    BottomBand* getBottomBand() const { return _bottomBand.get(); }
    CharacterSelectionScreenController* getCharacterScreen() const { return _characterScreen.get(); }
    GameOverMenuController* getGameOverMenu() const { return _gameOverMenu.get(); }
    LiveNotificationsManager* getLiveNotifications() const { return _liveNotifications.get(); }
    EndGameCardManager* getEndGameCards() const { return _endGameCards.get(); }
    HighScoresVisualManager* getScoreMarkers() const { return _scoreMarkers.get(); }

private:
    UserInterfaceManager();
    void actOnMessage(Message& message);
    bool actOnRunMessage(Message& message);
    void actOnMenuMessage(Message& message);
    void showMainMenu();
    void hideMainMenu();
    void forward(Message& message);
    void playSessionStarted();
    void addGold(std::int32_t amount);
    void returnToMenu(float delay);
    void answerRating(Message& message);
    void storeRatingThreshold();

    Scene* _scene = nullptr;
    eng::RefPtr<eng::Node> _sceneRoot;
    std::unique_ptr<ScorecardController> _scorecard;
    std::unique_ptr<CharacterSelectionScreenController> _characterScreen;
    std::unique_ptr<LiveNotificationsManager> _liveNotifications;
    std::unique_ptr<GameOverMenuController> _gameOverMenu;
    std::unique_ptr<EndGameCardManager> _endGameCards;
    std::unique_ptr<HighScoresVisualManager> _scoreMarkers;
    // Nothing in the game makes the options screen, so this stays empty; the main menu messages
    // would bring it and take it away.
    std::unique_ptr<OptionsScreenController> _optionsScreen;
    std::unique_ptr<BottomBand> _bottomBand;
    std::int32_t _ratingThreshold = 0;
    std::int32_t _shownScore = 0;
    std::vector<LiveNotification> _banners;
};

} // namespace kz2

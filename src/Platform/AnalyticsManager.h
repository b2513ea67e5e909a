#pragma once

#include "Core/MessageHandler.h"
#include "Files/Value.h"

#include <cstdint>
#include <string>

namespace eng {
class UserDefaults;
}

namespace kz2 {

class EncryptedValueMap;
class NotificationCenter;

// Keeps the game counters and the total play time in the user defaults, turns finished games, level
// unlocks, the first monster shot and run times into analytics events for the platform, and does
// the once-a-version bookkeeping at start-up.
class AnalyticsManager : public MessageHandler {
public:
    // The user-defaults key of the games played at the current level.
    static constexpr const char* LevelGamesKey = "KZ10-stats-playsessions";

    // The process's manager, over the process's user defaults and user settings. It follows the
    // global notification centre when a new one is installed.
    static AnalyticsManager* getInstance();

    // Registers with the global notification centre, when there is one, until destroyed.
    AnalyticsManager(eng::UserDefaults& defaults, EncryptedValueMap& settings);
    ~AnalyticsManager() override;
    AnalyticsManager(const AnalyticsManager&) = delete;
    AnalyticsManager& operator=(const AnalyticsManager&) = delete;

    void loadData();
    void handleMessage(Message& message) override;
    // Registers with the global centre when it is not the one this manager already hears.
    void registerWithGlobalCenter();

    void onAppBackground();
    // A new seance after more than ten minutes in the background.
    void refreshDataIfNeeded();
    void refreshData();

    int getNumberOfTotalPlayedSessions() const { return _previousGames + _levelGames; }
    int getNumberOfPlayedSessionsInCurrentSeance() const { return _seanceGames; }
    int getNumberOfThemePlayedSessions() const { return _levelGames; }
    double getSecondsFromAppActivating() const;
    double getTotalPlayTime() const { return _totalPlayTime; }
    int getAppRuns() const { return _appRuns; }

    void sendScreenParameters();

    static inline AnalyticsManager* s_sharedAnalyticsManager = nullptr;

private:
    void gameFinished(std::int32_t score);
    void levelUnlocked(std::int32_t level);
    void monsterKilled();
    void addPlayTime(std::int32_t seconds);
    void checkVersion();
    void correctLevelScores();

    NotificationCenter* _center = nullptr; // the centre this manager is registered with
    eng::UserDefaults& _defaults;
    EncryptedValueMap& _settings;
    std::int32_t _appRuns = 0;
    std::int32_t _levelGames = 0;
    std::int32_t _seanceGames = 0;
    std::int32_t _previousGames = 0;
    double _seanceStart = 0; // seconds
    double _backgroundTime = 0; // seconds
    double _totalPlayTime = 0; // seconds
};

// "b-(b+9)" for the ten that holds n ("30-39" for 37); "b-(b+99)" for the hundred.
eng::Value value10ToValueString(int n);
eng::Value value100ToValueString(int n);

} // namespace kz2

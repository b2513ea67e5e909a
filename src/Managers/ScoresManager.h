#pragma once

#include "Core/CenterMembership.h"
#include "Core/MessageHandler.h"
#include "Managers/ScoreLists.h"
#include "Managers/ScoreServerProtocol.h"
#include "UI/LeaderboardList.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng {
class HttpClient;
class HttpResponse;
} // namespace eng

namespace kz2 {

// The player's identity towards the score server, the best and the recent ten scores of every score
// level, and the exchanges with the score server: a signed insert after every run, the leaderboard
// and the scores that become markers up the world. With no server set nothing is sent and the local
// lists work alone.
class ScoresManager : public MessageHandler {
public:
    enum class RequestState : std::int32_t {
        Idle = 0, // a list request may be sent
        InsertSent = 1,
        ListSent = 2, // new leaderboard requests wait
        InsertAnswered = 3,
        ListReceived = 4,
        WaitingForPlatform = 5, // the platform is asked whether there is a network
        Failed = 6,
    };

    static constexpr const char* MaskedWordsFile = "res/configs/badwords.plist";
    static constexpr const char* PlayerNameKey = "PogolarkPlayerName";
    static constexpr const char* PlayerIdKey = "PogolarkPlayerUUID";
    static constexpr const char* NameEditedKey = "KZPlayerNameEdited";
    static constexpr const char* BestListsKey = "PogolarkLocalHS";
    static constexpr const char* RecentListsKey = "PogolarkRecentHS";
    static constexpr std::int32_t NoRank = -1;
    static constexpr std::int32_t ScoresToday = 1; // a scores type, as the leaderboard tabs send it

    static ScoresManager& getInstance();
    ~ScoresManager() override;
    ScoresManager(const ScoresManager&) = delete;
    ScoresManager& operator=(const ScoresManager&) = delete;

    // Start-up: the masked words, the player's name and id (made on the first start) and the lists.
    void loadData();
    void handleMessage(Message& message) override;

    // Records a finished run in the lists of the current score level and writes them; 0 is no run.
    void addNewLocalScore(std::int32_t score);
    std::int32_t getHighScoreForPlayerLevel(std::int32_t scoreLevel) const;
    std::int32_t getRecentScoreForPlayerLevel(std::int32_t scoreLevel) const;
    std::int32_t getHighScoreForCurrentPlayerLevel() const;
    // The newest recent score when the last recorded run was at the current score level, else 0.
    std::int32_t getRecentScoreForLastPlayerLevel() const;
    std::int32_t getLastReceivedPlayerRank(std::int32_t scoreLevel) const;
    std::int32_t getPlayerLevelForScores() const;

    std::string getPlayerName() const { return _playerName; }
    const std::string& getPlayerId() const { return _playerId; }
    // A name the player typed: masked words become "***" in place, the result is kept, and from
    // then on names from the platform are not taken. False when the filter changed the name.
    bool setEditedPlayerName(std::string& name);
    // The own row's name on the leaderboard follows what the player types.
    void updateEditedPlayerName(const std::string& text);

    void sendHighScoreToServer(const std::string& query);
    void getHighScoresFromServerToLeaderboard(std::int32_t scoresType);
    void getHighScoresFromServer2(std::int32_t scoresType);
    void onHttpInsertScoreRequestCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void onHttpGetScoresRequestCompleted2(eng::HttpClient* client, eng::HttpResponse* response);
    // The older reader of plain list replies, between "|datastart|" and "|dataend|".
    void onHttpGetScoresRequestCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    // Null gives the text that asks the player to check the connection.
    void showErrorLoadingScoresPopup(const char* text);

    RequestState getRequestState() const { return _requestState; }
    std::int32_t getCurrentScoresType() const { return _currentScoresType; }
    bool isGlobalScoresReceived() const { return !_receivedScores.empty(); }
    // The received list is shown by the leaderboard's own fill; nothing more is done here.
    void fillGlobalScoresToList() { }
    const std::vector<GlobalHighScore>& getReceivedScores() const { return _receivedScores; }
    const ScoreLists& getBestLists() const { return _bestLists; }
    const ScoreLists& getRecentLists() const { return _recentLists; }
    LeaderboardList& getLeaderboard() { return _leaderboard; }

private:
    bool actOnLeaderboardMessage(Message& message);
    // The asking for lists, and what comes back when none can come.
    bool actOnRequestMessage(Message& message);
    ScoresManager();
    void loadIdentity();
    void recordRun(const Message& message);
    void storeLists() const;
    void askPlatformForNetwork(std::int32_t scoresType);
    void handleShowScores();
    void handleNoNetwork();
    void handleLoadFailed(const Message& message);
    void handleHideLeaderboard(const Message& message);
    void takeLeaderboard(const Message& message);
    void takePlatformName(const Message& message);
    void takePlatformId(const Message& message);
    void failList(std::string text);
    void showLeaderboardInWorld();
    bool sendRequest(const std::string& query, const char* tag);

    std::string _playerName;
    std::string _playerId;
    std::int32_t _lastRunScore = 0;
    std::int32_t _lastRunScoreLevel = 0;
    std::int32_t _currentScoresType = ScoresToday;
    bool _inRun = false;
    std::map<std::int32_t, std::int32_t> _lastReceivedRanks; // by score level
    RequestState _requestState = RequestState::Idle;
    ScoreLists _bestLists;
    LeaderboardList _leaderboard;
    std::vector<GlobalHighScore> _receivedScores;
    ScoreLists _recentLists;
    std::vector<std::string> _maskedWords;
    CenterMembership _membership {this};
};

} // namespace kz2

/*
 * Keeps the player's name and id, files finished runs into best and recent lists per score level,
 * and exchanges scores with the server over HTTP. loadData has to run first: it joins the message
 * center and loads the stored state. A finished run passes through recordRun into the local lists
 * and then out as a signed insert; list requests share sendRequest with it. The reply callbacks
 * set _requestState and pass results on as messages instead of storing them, so it is
 * handleMessage that keeps received ranks and lists.
 */
#include "Managers/ScoresManager.h"

#include "Base/Random.h"
#include "Core/Broadcast.h"
#include "Core/CommonPayloads.h"
#include "Core/NotificationCenter.h"
#include "Files/FileUtils.h"
#include "Managers/CharactersManager.h"
#include "Managers/ConfigurationSettings.h"
#include "Net/HttpClient.h"
#include "Platform/PlatformMessages.h"
#include "Storage/EncryptedValueMap.h"
#include "Utils/Random.h"
#include "Utils/StringUtils.h"

#include <ctime>

namespace kz2 {
namespace {

constexpr int FirstNameNumber = 100;
constexpr int LastNameNumber = 999;
constexpr const char* FirstNameFormat = "zibbet-%d";
constexpr const char* DefaultErrorText
    = "Connection to the scores server could not be made. Please make sure "
      "that you have internet connectivity and try again later.";
constexpr const char* OkButton = "OK";

using State = ScoresManager::RequestState;

// The file maps group names to lists of words, and all groups end up in one flat list. Groups that
// are not lists are skipped, as are entries that are empty or not strings, so maskWords is never
// handed an empty word.
std::vector<std::string> readMaskedWords()
{
    std::vector<std::string> words;
    for (const auto& [group, list] :
        eng::FileUtils::getInstance().getValueMapFromFile(ScoresManager::MaskedWordsFile)) {
        if (list.getType() != eng::Value::Type::Vector) {
            continue;
        }
        for (const eng::Value& word : list.asValueVector()) {
            if (word.getType() == eng::Value::Type::String && !word.asString().empty()) {
                words.push_back(word.asString());
            }
        }
    }
    return words;
}

std::int32_t firstScore(const ScoreLists& lists, std::int32_t scoreLevel)
{
    const auto found = lists.find(scoreLevel);
    return found == lists.end() || found->second.empty() ? 0 : found->second.front().score;
}

} // namespace

ScoresManager& ScoresManager::getInstance()
{
    static ScoresManager manager;
    return manager;
}

ScoresManager::ScoresManager() = default;

ScoresManager::~ScoresManager() = default;

void ScoresManager::loadData()
{
    _membership.join();
    _maskedWords = readMaskedWords();
    loadIdentity();
    // Sent after join and loadIdentity, so that a platform name or id that follows finds this
    // manager listening and the stored values in place to compare with.
    broadcast(Msg_Request_GameService_Connect);
    const UserSettings& settings = UserSettings::getInstance();
    _bestLists = scorelists::readStored(settings.getValueForKey(BestListsKey));
    _recentLists = scorelists::readStored(settings.getValueForKey(RecentListsKey));
    _lastReceivedRanks.clear();
    _receivedScores.clear();
    _requestState = State::Idle;
    _inRun = false;
    _leaderboard.colorifyUIComponentsForTheme(
        CharactersManager::getInstance().getCurrentCharacterCategoryName());
}

// Name and id are checked separately, so a missing one is made without touching the other. A new
// value is synchronized at once; otherwise the next start could make a different one. A drawn
// number of 437 gives the name "zibbet-437".
void ScoresManager::loadIdentity()
{
    UserSettings& settings = UserSettings::getInstance();
    _playerName = settings.getStringForKey(PlayerNameKey);
    if (_playerName.empty()) {
        _playerName
            = createStringWithFormat(FirstNameFormat, eng::randomInt(FirstNameNumber, LastNameNumber));
        settings.setStringForKey(PlayerNameKey, _playerName);
        settings.synchronize();
    }
    _playerId = settings.getStringForKey(PlayerIdKey);
    if (_playerId.empty()) {
        _playerId = generateUUID();
        settings.setStringForKey(PlayerIdKey, _playerId);
        settings.synchronize();
    }
}

std::int32_t ScoresManager::getPlayerLevelForScores() const
{
    return scorelists::scoreLevelOf(CharactersManager::getInstance().playerLevel);
}

// A score of 0 returns before _lastRunScoreLevel is set, so the level of the previous run stays in
// force. For other scores the lists are stored only when placeInBest returns true, but the level
// is noted either way.
void ScoresManager::addNewLocalScore(std::int32_t score)
{
    if (score == 0) {
        return;
    }
    const std::int32_t level = getPlayerLevelForScores();
    const Local10HighScore entry {_playerName, score, scorelists::dateText(std::time(nullptr))};
    if (scorelists::placeInBest(_bestLists[level], entry)) {
        scorelists::pushRecent(_recentLists[level], entry);
        storeLists();
    }
    UserSettings::getInstance().synchronize();
    _lastRunScoreLevel = level;
}

void ScoresManager::storeLists() const
{
    UserSettings& settings = UserSettings::getInstance();
    settings.setValueMapForKey(RecentListsKey, scorelists::toStored(_recentLists));
    settings.setValueMapForKey(BestListsKey, scorelists::toStored(_bestLists));
}

std::int32_t ScoresManager::getHighScoreForPlayerLevel(std::int32_t scoreLevel) const
{
    return firstScore(_bestLists, scoreLevel);
}

std::int32_t ScoresManager::getRecentScoreForPlayerLevel(std::int32_t scoreLevel) const
{
    return firstScore(_recentLists, scoreLevel);
}

std::int32_t ScoresManager::getHighScoreForCurrentPlayerLevel() const
{
    return getHighScoreForPlayerLevel(getPlayerLevelForScores());
}

// The level of the last run is held in memory only. After a run at score level 2, a player now at
// level 3 gets 0, even when level 3 has older recent scores.
std::int32_t ScoresManager::getRecentScoreForLastPlayerLevel() const
{
    const std::int32_t level = getPlayerLevelForScores();
    return level == _lastRunScoreLevel ? getRecentScoreForPlayerLevel(level) : 0;
}

std::int32_t ScoresManager::getLastReceivedPlayerRank(std::int32_t scoreLevel) const
{
    const auto found = _lastReceivedRanks.find(scoreLevel);
    return found == _lastReceivedRanks.end() ? NoRank : found->second;
}

// An empty or unchanged name returns true before anything is stored, so it does not set
// NameEditedKey. Masking writes into the caller's string, which lets the caller show the name that
// was kept.
bool ScoresManager::setEditedPlayerName(std::string& name)
{
    if (name.empty() || name == _playerName) {
        return true;
    }
    const bool masked = scoreserver::maskWords(name, _maskedWords);
    _playerName = name;
    UserSettings& settings = UserSettings::getInstance();
    settings.setStringForKey(PlayerNameKey, _playerName);
    settings.setBoolForKey(NameEditedKey, true);
    settings.synchronize();
    return !masked;
}

void ScoresManager::updateEditedPlayerName(const std::string& text)
{
    _leaderboard.restyleScoreName(text);
}

// _lastRunScore is kept for later list replies, which use it with the name to find the player's
// own entry. A score of 0 is left out of the local lists by addNewLocalScore but is still sent to
// the server.
void ScoresManager::recordRun(const Message& message)
{
    const auto* stats = message.as<MsgGameStats>();
    if (stats == nullptr) {
        return;
    }
    _lastRunScore = stats->score;
    addNewLocalScore(stats->score);
    // Clears the rank of the previous run, so that it does not pass for the new run's rank while
    // the insert is under way.
    _lastReceivedRanks[getPlayerLevelForScores()] = NoRank;
    _leaderboard.releaseList();
    const scoreserver::Insert insert {_playerId, _lastRunScore, _playerName, stats->framesPerSecond,
        stats->playSeconds, getPlayerLevelForScores()};
    sendHighScoreToServer(scoreserver::insertQuery(insert, onlineSettings().signingText));
}

// False means that no server is set and nothing was sent; callers then leave _requestState as it
// was, since no reply would come to change it.
bool ScoresManager::sendRequest(const std::string& query, const char* tag)
{
    const std::string url = scoreserver::pageUrl(onlineSettings().serverUrl, scoreserver::Page, query);
    if (url.empty()) {
        return false;
    }
    auto* request = eng::HttpRequest::create();
    request->setRequestType(eng::HttpRequest::Type::Get);
    request->setUrl(url);
    // The tag comes back with the response, where onHttpGetScoresRequestCompleted2 uses it to tell
    // a leaderboard reply from a marker reply.
    request->setTag(tag);
    // The client delivers on the game thread, so the manager is reached as itself.
    if (std::string_view(tag) == scoreserver::InsertTag) {
        request->setResponseCallback([](eng::HttpClient* client, eng::HttpResponse* response) {
            ScoresManager::getInstance().onHttpInsertScoreRequestCompleted(client, response);
        });
    } else {
        request->setResponseCallback([](eng::HttpClient* client, eng::HttpResponse* response) {
            ScoresManager::getInstance().onHttpGetScoresRequestCompleted2(client, response);
        });
    }
    eng::HttpClient::getInstance()->sendImmediate(request);
    return true;
}

void ScoresManager::sendHighScoreToServer(const std::string& query)
{
    _leaderboard.fillEmptyList();
    if (sendRequest(query, scoreserver::InsertTag)) {
        _requestState = State::InsertSent;
    }
}

void ScoresManager::getHighScoresFromServerToLeaderboard(std::int32_t scoresType)
{
    _currentScoresType = scoresType;
    // The timeouts belong to the client, not to the request, so they are set before sendRequest
    // hands the request over.
    auto* client = eng::HttpClient::getInstance();
    client->setTimeoutForConnect(onlineSettings().requestTimeoutSeconds);
    client->setTimeoutForRead(onlineSettings().requestTimeoutSeconds);
    const std::string query = scoreserver::leaderboardQuery(scoresType, _playerId, getPlayerLevelForScores());
    if (sendRequest(query, scoreserver::LeaderboardTag)) {
        _requestState = State::ListSent;
    }
}

void ScoresManager::getHighScoresFromServer2(std::int32_t scoresType)
{
    _currentScoresType = scoresType;
    if (sendRequest(
            scoreserver::markersQuery(scoresType, getPlayerLevelForScores()), scoreserver::MarkersTag)) {
        _requestState = State::ListSent;
    }
}

// A reply without the rank shape still counts as answered, but no message goes out and the level
// keeps the NoRank set by recordRun.
void ScoresManager::onHttpInsertScoreRequestCompleted(eng::HttpClient*, eng::HttpResponse* response)
{
    if (response == nullptr || !response->isSucceed()) {
        _requestState = State::Failed;
        return;
    }
    _requestState = State::InsertAnswered;
    if (const auto rank = scoreserver::rankOfInsertReply(response->getResponseDataString())) {
        MsgWithInt received(Msg_Character_Score_Received, *rank);
        sendMessage(received);
    }
}

void ScoresManager::onHttpGetScoresRequestCompleted2(eng::HttpClient*, eng::HttpResponse* response)
{
    if (response == nullptr) {
        failList({});
        return;
    }
    // Outcome holds only a view of the body, so this string has to live until readListReply
    // returns.
    const std::string body = response->getResponseDataString();
    const auto kind = response->getHttpRequest()->getTag() == scoreserver::LeaderboardTag
        ? scoreserver::ListKind::Leaderboard
        : scoreserver::ListKind::Markers;
    scoreserver::ListReply reply = scoreserver::readListReply(
        kind, {response->getResponseCode(), response->isSucceed(), body}, {_lastRunScore, _playerName});
    if (!reply.ok) {
        failList(std::move(reply.failureText));
        return;
    }
    // Set before the message goes out, so that handlers testing for ListSent no longer hold back.
    _requestState = State::ListReceived;
    MsgGlobalHighScores received(kind == scoreserver::ListKind::Leaderboard ? Msg_Leaderboard_Scores_Received
                                                                            : Msg_Marker_Scores_Received,
        std::move(reply.scores));
    sendMessage(received);
}

// Accepts status 200 only. Unlike onHttpGetScoresRequestCompleted2 it sends no
// Msg_Scores_Load_Failed, so a failure here only shows in the state.
void ScoresManager::onHttpGetScoresRequestCompleted(eng::HttpClient*, eng::HttpResponse* response)
{
    constexpr long HttpOk = 200;
    if (response == nullptr || response->getResponseCode() != HttpOk || !response->isSucceed()) {
        _requestState = State::Failed;
        return;
    }
    auto scores = scoreserver::readPlainList(response->getResponseDataString(), {_lastRunScore, _playerName});
    if (!scores) {
        _requestState = State::Failed;
        return;
    }
    _requestState = State::ListReceived;
    MsgGlobalHighScores received(Msg_Scores_Received, std::move(*scores));
    sendMessage(received);
}

// The state is already Failed when the message is sent, which matters to handleLoadFailed, because
// it tests for WaitingForPlatform.
void ScoresManager::failList(std::string text)
{
    _requestState = State::Failed;
    MsgPlatformText failed(Msg_Scores_Load_Failed, std::move(text));
    sendMessage(failed);
}

// Only null selects the default text; an empty string would be shown as it is, so handleLoadFailed
// turns empty texts into null.
void ScoresManager::showErrorLoadingScoresPopup(const char* text)
{
    MsgShowAlertDialog dialog;
    dialog.message = text != nullptr ? text : DefaultErrorText;
    dialog.positiveButton = OkButton;
    sendMessage(dialog);
}

} // namespace kz2

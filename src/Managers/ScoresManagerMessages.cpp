/*
 * Routes incoming messages to the leaderboard view, to the list requests and to the player's
 * stored data. Asking for scores first puts the question of a network to the platform and waits in
 * WaitingForPlatform; Msg_Switch_Scores_Type is what sends the leaderboard request itself. While
 * that request is in ListSent, further leaderboard requests are held off, and its reply returns
 * here as a message that fills _receivedScores and the view. _inRun, set and cleared by the
 * session messages, keeps error popups away during play.
 */
#include "Managers/ScoresManager.h"

#include "Core/Broadcast.h"
#include "Core/CommonPayloads.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Core/TuningHook.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Platform/PlatformMessages.h"
#include "Storage/EncryptedValueMap.h"
#include "Utils/SceneQueries.h"

namespace kz2 {
namespace {

constexpr const char* ScoresActivityKey = "scoresActivity"; // tuning: from 1 the markers are asked for
constexpr std::int32_t MarkersActive = 1;

using State = ScoresManager::RequestState;

bool modeIs(std::int32_t mode, GameSceneMode wanted)
{
    return mode == static_cast<std::int32_t>(wanted);
}

bool showsLeaderboard(std::int32_t mode)
{
    return modeIs(mode, GameSceneMode::Mode2) || modeIs(mode, GameSceneMode::Mode5);
}

} // namespace

void ScoresManager::handleMessage(Message& message)
{
    // Both helpers return true for every id they list, even when the payload or the state made
    // them do nothing, so the switch below never sees those ids.
    if (actOnLeaderboardMessage(message) || actOnRequestMessage(message)) {
        return;
    }
    switch (message.id) {
    case Msg_Game_Finished:
        _inRun = false;
        break;
    case Msg_Start_Play_Session:
        _inRun = true;
        // The cast cuts off any fraction, so a tuning value of 0.9 asks for nothing and 1 asks for
        // the markers.
        if (static_cast<std::int32_t>(TuningHook::valueForKey(ScoresActivityKey)) >= MarkersActive) {
            getHighScoresFromServer2(ScoresToday);
        }
        break;
    case Msg_Scores_Received:
    case Msg_Marker_Scores_Received:
        if (const auto* scores = message.as<MsgGlobalHighScores>()) {
            _receivedScores = scores->scores;
        }
        break;
    case Msg_Leaderboard_Scores_Received:
        takeLeaderboard(message);
        break;
    case Msg_Character_Score_Received:
        if (const auto* rank = message.as<MsgWithInt>()) {
            _lastReceivedRanks[getPlayerLevelForScores()] = rank->value;
        }
        break;
    case Msg_Show_Scores:
        handleShowScores();
        break;
    case Msg_Game_Stats:
        recordRun(message);
        break;
    case Msg_Set_PlayerName:
        takePlatformName(message);
        break;
    case Msg_Set_Player_Id:
        takePlatformId(message);
        break;
    default:
        break;
    }
}

// With a request still under way nothing is filled yet, because takeLeaderboard does it when the
// reply arrives. After a failure the popup takes the place of the rows; in other states the last
// received list is shown, which may be empty.
void ScoresManager::showLeaderboardInWorld()
{
    _leaderboard.addScoresSliderElement();
    if (_requestState == State::ListSent) {
        return;
    }
    if (_requestState == State::Failed) {
        showErrorLoadingScoresPopup(nullptr);
        return;
    }
    _leaderboard.fillGlobalScoresToLeaderboard(_receivedScores, _playerName);
}

void ScoresManager::takeLeaderboard(const Message& message)
{
    const auto* scores = message.as<MsgGlobalHighScores>();
    if (scores == nullptr) {
        return;
    }
    _receivedScores = scores->scores;
    _leaderboard.fillGlobalScoresToLeaderboard(_receivedScores, _playerName);
    // The first own entry gives the rank: an own row with rank 120 stores 120 for the current
    // score level. Without an own row the earlier rank stays.
    for (const GlobalHighScore& entry : _receivedScores) {
        if (entry.own) {
            _lastReceivedRanks[getPlayerLevelForScores()] = entry.rank;
            break;
        }
    }
}

// The type only travels in the message; _currentScoresType changes when a list is actually
// requested.
void ScoresManager::askPlatformForNetwork(std::int32_t scoresType)
{
    _leaderboard.releaseList();
    _requestState = State::WaitingForPlatform;
    MsgPlatformInt ask(Msg_Scores_RequestNetwork, scoresType);
    sendMessage(ask);
}

void ScoresManager::handleShowScores()
{
    const std::int32_t mode = getSceneMode();
    const bool fromMenu = modeIs(mode, GameSceneMode::MenuStart) || modeIs(mode, GameSceneMode::GameOver);
    if (!fromMenu || _requestState == State::ListSent) {
        broadcast(Msg_Leaderboard_Requested);
        return;
    }
    askPlatformForNetwork(ScoresToday);
}

// An answer that comes when nobody is waiting is dropped, so it cannot turn a request under way
// into a failure. Past that check the state ends as Failed even during a run, where nothing is
// shown.
void ScoresManager::handleNoNetwork()
{
    if (_requestState != State::WaitingForPlatform) {
        return;
    }
    const std::int32_t mode = getSceneMode();
    if (!_inRun) {
        if (showsLeaderboard(mode)) {
            broadcast(Msg_Leaderboard_Requested);
        } else if (!modeIs(mode, GameSceneMode::Gameplay)) {
            showErrorLoadingScoresPopup(nullptr);
        }
    }
    _requestState = State::Failed;
}

void ScoresManager::handleLoadFailed(const Message& message)
{
    const auto* failed = message.as<MsgPlatformText>();
    const std::string text = failed != nullptr ? failed->text : std::string();
    const std::int32_t mode = getSceneMode();
    // In the leaderboard modes any failure outside a run is shown. Elsewhere it is shown only
    // while the platform is being asked, and not in Gameplay. Since failList sets Failed before it
    // sends, a server failure met in those other modes brings up no popup.
    const bool show = showsLeaderboard(mode)
        ? !_inRun
        : !_inRun && !modeIs(mode, GameSceneMode::Gameplay) && _requestState == State::WaitingForPlatform;
    if (show) {
        showErrorLoadingScoresPopup(text.empty() ? nullptr : text.c_str());
    }
    _requestState = State::Failed;
}

// Acts only on a change to another scores type: the old rows slide out before the new list is
// requested. The same type again, or a request under way, leaves the rows alone.
void ScoresManager::handleHideLeaderboard(const Message& message)
{
    const auto* type = message.as<MsgWithInt>();
    if (type == nullptr || type->value == _currentScoresType || !showsLeaderboard(getSceneMode())
        || _requestState == State::ListSent) {
        return;
    }
    _leaderboard.slideRowsOut();
    _requestState = State::Idle;
    getHighScoresFromServerToLeaderboard(type->value);
}

// A name the player typed wins for good through NameEditedKey. The key is not set here, so a later
// platform name can still replace this one.
void ScoresManager::takePlatformName(const Message& message)
{
    const auto* name = message.as<MsgPlatformText>();
    UserSettings& settings = UserSettings::getInstance();
    if (name == nullptr || name->text.empty() || name->text == _playerName
        || settings.getBoolForKey(NameEditedKey, false)) {
        return;
    }
    _playerName = name->text;
    settings.setStringForKey(PlayerNameKey, _playerName);
    settings.synchronize();
}

// The id has no counterpart to NameEditedKey: a different, non-empty platform id replaces the
// stored one, including one made by loadIdentity.
void ScoresManager::takePlatformId(const Message& message)
{
    const auto* id = message.as<MsgPlatformText>();
    if (id == nullptr || id->text.empty() || id->text == _playerId) {
        return;
    }
    _playerId = id->text;
    UserSettings& settings = UserSettings::getInstance();
    settings.setStringForKey(PlayerIdKey, _playerId);
    settings.synchronize();
}

// What the menus and the world ask of the leaderboard's view; false for any other message.
bool ScoresManager::actOnRequestMessage(Message& message)
{
    switch (message.id) {
    case Msg_Request_Scores:
        if (_requestState != State::ListSent) {
            askPlatformForNetwork(_currentScoresType);
        }
        break;
    case Msg_Switch_Scores_Type:
        if (const auto* type = message.as<MsgWithInt>();
            type && type->value >= 0 && _requestState != State::ListSent) {
            // Leaves Failed or WaitingForPlatform behind before asking. With no server set nothing
            // is sent and the state stays Idle, so an old failure is not reported again.
            _requestState = State::Idle;
            getHighScoresFromServerToLeaderboard(type->value);
        }
        break;
    case Msg_Scores_NoNetwork:
        handleNoNetwork();
        break;
    case Msg_Scores_Load_Failed:
        handleLoadFailed(message);
        break;
    case Msg_Hide_Leaderboard:
        handleHideLeaderboard(message);
        break;
    default:
        return false;
    }
    return true;
}

bool ScoresManager::actOnLeaderboardMessage(Message& message)
{
    switch (message.id) {
    case Msg_Show_Main_Menu:
    case Msg_Hide_Main_Menu:
        _leaderboard.setTouchEnabled(message.id == Msg_Show_Main_Menu);
        break;
    case Msg_Show_Leaderboard_In_World:
        showLeaderboardInWorld();
        break;
    case Msg_Leaderboard_Shown:
        _leaderboard.removeScoreName();
        break;
    case Msg_Scene_Theme_Switch:
        if (const auto* theme = message.as<MsgSceneThemeSwitch>()) {
            _leaderboard.colorifyUIComponentsForTheme(theme->newName);
        }
        break;
    case Msg_Controller_Scroll:
        if (const auto* scroll = message.as<MsgWithFloat>()) {
            _leaderboard.scrollByController(scroll->value);
        }
        break;
    default:
        return false;
    }
    return true;
}

} // namespace kz2

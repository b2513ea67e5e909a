/*
 * Counts starts, games and play time in the user defaults and turns game messages into analytics
 * events, which it sends out as messages themselves. Loading reads the stored counters, reports on
 * the first run when the second one starts, and does the work due after a version change. Games
 * are counted per level and move into the count of previous games when a level is unlocked. A
 * seance is a stretch of use that ends when the app has been in the background for long enough.
 * Most numbers are sent as ranges.
 */
#include "Platform/AnalyticsManager.h"

#include "Core/CommonPayloads.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Files/UserDefaults.h"
#include "Platform/PlatformMessages.h"
#include "Scene/Director.h"
#include "Storage/EncryptedValueMap.h"
#include "Utils/SceneQueries.h"
#include "Utils/StringUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace kz2 {
namespace {

constexpr const char* AppRunsKey = "KZ10-stats-appruns";
constexpr const char* PreviousGamesKey = "KZ10-stats-prevplaysessions";
constexpr const char* TotalTimeKey = "KZ10-stats-totaltime";
constexpr const char* MonsterKillSentKey = "KZ10-stats-monsterkillsent";
constexpr const char* AppVersionKey = "KZ10-app-version";
constexpr const char* RankViewKey = "KZ10-request-rankview";
constexpr const char* HighScoreSetting = "PogolarkHighScore";
constexpr const char* LevelScoresSetting = "levelsScores";

constexpr double SeanceBreakSeconds = 600;
constexpr int FreshInstallRankViewCountdown = 10; // games before the rating prompt
constexpr int FirstRunsToReport = 1; // app runs before this start that send "First Session Ended"
constexpr int FirstBucketedLevel = 3; // unlock events send exact game counts below this level
constexpr std::array GameMilestones {
    1, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 125, 150, 175, 200, 300, 400, 500, 1000};
constexpr const char* ScreenParametersSince = "1.2.3"; // older versions never sent the screen ratio
constexpr int PercentPerRatio = 100;

// The stored level scores that one version wrote too high, and what they become.
constexpr std::size_t MisscoredLevelCount = 9;
constexpr std::size_t MisscoredIndex = 7;
constexpr int MisscoredValue = 1200;
constexpr std::array<std::pair<std::size_t, int>, 3> CorrectedScores {{{6, 400}, {7, 500}, {8, 500}}};

double now()
{
    return static_cast<double>(secondsSinceEpoch());
}

// The lower edge is n rounded down to a multiple of the size: 37 by tens gives "30-39", 1234 by
// hundreds gives "1200-1299".
eng::Value bucket(int n, float size)
{
    auto low = static_cast<int>(std::floor(static_cast<float>(n) / size) * size);
    return eng::Value(fmt::format("{}-{}", low, low + static_cast<int>(size) - 1));
}

void send(std::string name, eng::ValueMap parameters)
{
    MsgAnalyticsLogEvent event(std::move(name), std::move(parameters));
    sendMessage(event);
}

} // namespace

eng::Value value10ToValueString(int n)
{
    return bucket(n, 10.0f);
}

eng::Value value100ToValueString(int n)
{
    return bucket(n, 100.0f);
}

AnalyticsManager* AnalyticsManager::getInstance()
{
    static std::unique_ptr<AnalyticsManager> instance;
    if (!instance) {
        instance = std::make_unique<AnalyticsManager>(
            eng::UserDefaults::getInstance(), UserSettings::getInstance());
        s_sharedAnalyticsManager = instance.get();
    }
    // Done on each call, because the global centre may have been absent, or a different one, when
    // the manager was made.
    instance->registerWithGlobalCenter();
    return instance.get();
}

AnalyticsManager::AnalyticsManager(eng::UserDefaults& defaults, EncryptedValueMap& settings)
    : _defaults(defaults)
    , _settings(settings)
{
    registerWithGlobalCenter();
}

AnalyticsManager::~AnalyticsManager()
{
    // A centre that is no longer the global one may be gone already.
    if (_center && _center == getGlobalNotificationCenter()) {
        _center->unregisterHandler(this);
    }
    // An instance other than the shared one leaves the shared pointer alone.
    if (s_sharedAnalyticsManager == this) {
        s_sharedAnalyticsManager = nullptr;
    }
}

void AnalyticsManager::registerWithGlobalCenter()
{
    NotificationCenter* center = getGlobalNotificationCenter();
    // Calls with a centre already joined do nothing, so getInstance can repeat this freely.
    if (center && center != _center) {
        center->registerHandler(this);
        _center = center;
    }
}

void AnalyticsManager::loadData()
{
    refreshData();
    _appRuns = _defaults.getIntegerForKey(AppRunsKey);
    _levelGames = _defaults.getIntegerForKey(LevelGamesKey);
    _previousGames = _defaults.getIntegerForKey(PreviousGamesKey);
    _totalPlayTime = _defaults.getDoubleForKey(TotalTimeKey);
    // The count is still that of the runs before this start, so 1 means the second start, and the
    // event tells what the first run left behind. The increment below keeps it from being sent
    // again.
    if (_appRuns == FirstRunsToReport) {
        int highScore = _settings.getIntegerForKey(HighScoreSetting);
        // Zero has a label of its own, which keeps players without a score apart from the lowest
        // range: 0 gives "0", 45 gives "1-99" and 250 gives "200-299".
        eng::Value highScoreText = highScore == 0 ? eng::Value("0")
            : highScore < PercentPerRatio         ? eng::Value("1-99")
                                                  : value100ToValueString(highScore);
        send("First Session Ended",
            {{"Total Games Played", eng::Value(getNumberOfTotalPlayedSessions())},
                {"High Score", highScoreText}});
    }
    ++_appRuns;
    _defaults.setIntegerForKey(AppRunsKey, _appRuns);
    checkVersion();
    _defaults.flush();
}

// An empty stored version counts as a fresh install: it starts the rank view countdown and sends
// the screen ratio. An update corrects the level scores, and sends the ratio only if the stored
// version also passes the test against ScreenParametersSince. The new version is set here but
// flushed by loadData.
void AnalyticsManager::checkVersion()
{
    std::string stored = buildVersionConverter(_defaults.getStringForKey(AppVersionKey));
    MsgBuildInfo info;
    // The answer comes back inside the message: versionName is read straight after the send, so a
    // handler has to fill it in during that call.
    sendMessage(info);
    const std::string& current = info.versionName;
    if (!compareAppVersions(stored, current)) {
        return;
    }
    if (!stored.empty()) {
        if (compareAppVersions(stored, ScreenParametersSince)) {
            sendScreenParameters();
        }
        correctLevelScores();
    } else {
        _defaults.setIntegerForKey(RankViewKey, FreshInstallRankViewCountdown);
        sendScreenParameters();
    }
    _defaults.setStringForKey(AppVersionKey, current);
}

void AnalyticsManager::correctLevelScores()
{
    eng::ValueVector scores = _settings.getValueVectorForKey(LevelScoresSetting);
    // The size is tested first, so that index 7 here and indexes 6 to 8 below exist. After the
    // correction index 7 holds 500, so a second call finds nothing to change.
    if (scores.size() != MisscoredLevelCount || scores[MisscoredIndex].asInt() != MisscoredValue) {
        return;
    }
    for (const auto& [index, value] : CorrectedScores) {
        scores[index] = eng::Value(value);
    }
    _settings.setValueVectorForKey(LevelScoresSetting, scores);
    _settings.synchronize();
}

void AnalyticsManager::handleMessage(Message& message)
{
    switch (message.id) {
    case Msg_Game_Finished:
        // A payload of another type gives null here, and the message is passed over; the other
        // cases with a payload do the same.
        if (const auto* finished = message.as<MsgWithInt>()) {
            gameFinished(finished->value);
        }
        break;
    case Msg_Level_Unlocked:
        if (const auto* unlocked = message.as<MsgWithInt>()) {
            levelUnlocked(unlocked->value);
        }
        break;
    case Msg_Monster_Killed:
        monsterKilled();
        break;
    case Msg_Game_Stats:
        if (const auto* stats = message.as<MsgGameStats>()) {
            addPlayTime(stats->playSeconds);
        }
        break;
    default:
        break;
    }
}

void AnalyticsManager::gameFinished(std::int32_t score)
{
    // The game is counted before the total is read, so that the total includes it when it is
    // compared with the milestones. A milestone game sends three events, another game two.
    ++_levelGames;
    ++_seanceGames;
    _defaults.setIntegerForKey(LevelGamesKey, _levelGames);
    _defaults.flush();
    const int total = getNumberOfTotalPlayedSessions();
    if (std::find(GameMilestones.begin(), GameMilestones.end(), total) != GameMilestones.end()) {
        send(
            fmt::format("Game {} Ended", total), {{"High Score", value100ToValueString(Globals::HighScore)}});
    }
    send(fmt::format("Lv. {} Game Ended", Globals::PlayerLevel), {{"Score", value100ToValueString(score)}});
    send(
        "Game Ended", {{"Score", value100ToValueString(score)}, {"Level", eng::Value(Globals::PlayerLevel)}});
}

void AnalyticsManager::levelUnlocked(std::int32_t level)
{
    // Both counts are read back from the defaults, and the finished level's games join the
    // previous ones. With 12 games on this level and 30 before, the previous count becomes 42 and
    // the level count 0; from level 3 on the event says "40-49" and "10-19".
    const int levelGames = _defaults.getIntegerForKey(LevelGamesKey);
    const int previous = _defaults.getIntegerForKey(PreviousGamesKey);
    _levelGames = 0;
    _previousGames = levelGames + previous;
    const bool bucketed = level >= FirstBucketedLevel;
    eng::Value exact(std::to_string(levelGames));
    send(fmt::format("Lv. {} Unlocked", level),
        {{"Total Games Played", bucketed ? value10ToValueString(_previousGames) : exact},
            {"Current Lv. Games Played", bucketed ? value10ToValueString(levelGames) : exact},
            {"High Score", value100ToValueString(Globals::HighScore)}});
    _defaults.setIntegerForKey(PreviousGamesKey, _previousGames);
    _defaults.setIntegerForKey(LevelGamesKey, 0);
    _defaults.flush();
}

void AnalyticsManager::monsterKilled()
{
    // The flag is kept in the defaults, so the event is not repeated after a restart.
    if (_defaults.getBoolForKey(MonsterKillSentKey)) {
        return;
    }
    send("First Monster Shot",
        {{"Total Games Played", value10ToValueString(getNumberOfTotalPlayedSessions())}});
    _defaults.setBoolForKey(MonsterKillSentKey, true);
    _defaults.flush();
}

void AnalyticsManager::addPlayTime(std::int32_t seconds)
{
    // Zero or negative times are dropped, so the total cannot shrink and the defaults are not
    // written for nothing.
    if (seconds < 1) {
        return;
    }
    _totalPlayTime += seconds;
    _defaults.setDoubleForKey(TotalTimeKey, _totalPlayTime);
    _defaults.flush();
}

void AnalyticsManager::onAppBackground()
{
    _backgroundTime = now();
}

void AnalyticsManager::refreshDataIfNeeded()
{
    // A break of exactly 600 seconds still continues the seance; only a longer one starts a new
    // one, with its game count at 0.
    if (now() - _backgroundTime > SeanceBreakSeconds) {
        refreshData();
    }
}

void AnalyticsManager::refreshData()
{
    _seanceGames = 0;
    // The background time is set as well, so a break is measured from this moment until
    // onAppBackground sets a later one.
    _seanceStart = _backgroundTime = now();
}

double AnalyticsManager::getSecondsFromAppActivating() const
{
    return now() - _seanceStart;
}

void AnalyticsManager::sendScreenParameters()
{
    eng::Size frame = eng::Director::getInstance()->getFrameSize();
    // A frame 1080 wide and 1920 high gives 177.78, rounded to 178. Without a width the ratio is
    // sent as 100, which avoids dividing by zero.
    int ratio = frame.width > 0 ? static_cast<int>(std::lround(frame.height / frame.width * PercentPerRatio))
                                : PercentPerRatio;
    send("ScrParameters", {{"RatioX100", eng::Value(ratio)}});
}

} // namespace kz2

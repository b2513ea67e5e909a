/*
 * Closes a run in steps that its owner calls in order: countFrame during play, gameDidFinish once
 * the hero is lost, postGameFinishProcedure right after it, and showEndGame later. gameDidFinish
 * puts the scene into the game-over mode, which showEndGame requires. postGameFinishProcedure
 * takes one way out of three, the rating prompt, an ad or the menu, with delays that run as
 * actions on the scene's node. Scores go through Globals, and the rest of the program learns of
 * each step by message.
 */
#include "Game/GameSceneRunEnd.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Core/Broadcast.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Game/AdDecision.h"
#include "Game/GameScene.h"
#include "Managers/AdsManager.h"
#include "Managers/ConfigurationManager.h"
#include "Platform/AnalyticsManager.h"
#include "Platform/AudioManager.h"
#include "Platform/PlatformMessages.h"
#include "UI/UserInterfaceManager.h"
#include "Utils/SceneQueries.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace kz2 {
namespace {

constexpr const char* GameOverWorldSound = "audio-ogg/ui/ui_platforms_transition_in_v2.ogg";
constexpr float RatingPromptSeconds = 0.5f;
constexpr float MenuAfterRatingSeconds = 0.25f;
constexpr float MenuSeconds = 0.1f;
constexpr float AdAfterVanishSeconds = 0.25f; // the killer took the hero off the screen
constexpr float AdSeconds = 0.35f;
constexpr std::int32_t InterstitialAd = 1;
// A mask for the status fields that list ad types, whereas InterstitialAd is the type number put
// into messages. They are equal here but serve different purposes.
constexpr std::int32_t InterstitialBit = 1;
constexpr float FramesPerSecond = 60.0f;

// After one of these the ad comes sooner and the scene is erased first.
bool killerTakesTheHeroAway(std::int32_t killerType)
{
    return killerType == EntityType::Ufo || killerType == EntityType::BlackHoleMonster
        || killerType == EntityType::SleepyPillowMonster;
}

void returnToMenu(float delay)
{
    MsgWithFloat menu(Msg_Return_To_Menu, delay);
    sendMessage(menu);
}

} // namespace

GameSceneRunEnd::GameSceneRunEnd(GameScene& scene)
    : _scene(scene)
{
}

// Keeps sums only; the average is worked out once, in sendStatistics.
void GameSceneRunEnd::countFrame(float fpsFactor, float frameTime)
{
    _statistics.fpsFactorSum += fpsFactor;
    _statistics.frameTimeSum += frameTime;
    ++_statistics.frameCount;
}

void GameSceneRunEnd::gameDidFinish()
{
    const EntityId player = _scene.getPlayerId();
    Entity::setBoolProperty(player, Key::PlayerCanMove, false);
    Entity::setBoolProperty(player, Key::PlayerCanShoot, false);
    // The mode and the scores in Globals are set before the messages below go out, so their
    // receivers already find the finished state.
    _scene.setSceneMode(GameSceneMode::GameOver);
    // The cast cuts off the fraction, so 1234.9 becomes 1234.
    const auto score = static_cast<std::int32_t>(_scene.getScore());
    Globals::Score = score;
    Globals::HighScore = std::max(Globals::HighScore, score);
    MsgWithInt finished(Msg_Game_Finished, score);
    sendMessage(finished);
    sendStatistics(score);
    broadcast(Msg_Game_Finished_Cleanup);
}

void GameSceneRunEnd::sendStatistics(int score)
{
    // Without a counted frame the average would divide by zero, so no statistics are sent.
    if (_statistics.frameCount < 1) {
        return;
    }
    const float averageFactor = _statistics.fpsFactorSum / static_cast<float>(_statistics.frameCount);
    // The average factor is turned into frames per second, and adding 0.5 before the cast rounds
    // to the nearest whole number. An average of 0.98 gives 58.8, then 59.3, and is sent as 59; a
    // time of 42.6 seconds is sent as 43.
    MsgGameStats stats(score, static_cast<std::int32_t>(averageFactor * FramesPerSecond + 0.5f),
        static_cast<std::int32_t>(_statistics.frameTimeSum + 0.5f));
    sendMessage(stats);
}

void GameSceneRunEnd::postGameFinishProcedure()
{
    UserInterfaceManager& interface = UserInterfaceManager::getInstance();
    // The rating prompt goes before everything else: when it is pending, no ad is considered for
    // this run. The menu is asked for only after the prompt has been shown.
    if (interface.isRatingPopupPending()) {
        _scene.getSceneNode()->runAction(
            eng::Sequence::create({eng::DelayTime::create(RatingPromptSeconds), eng::CallFunc::create([] {
                                       UserInterfaceManager::getInstance().showRatingPopup();
                                       returnToMenu(MenuAfterRatingSeconds);
                                   })}));
        return;
    }
    if (isAdAppointed()) {
        MsgAdStatus status;
        // The receiver fills in the status during this call, so its fields can be read on the next
        // line.
        sendMessage(status);
        if ((status.adTypesAvailable & InterstitialBit) != 0) {
            float delay = AdSeconds;
            if (killerTakesTheHeroAway(Entity::getIntegerProperty(_scene.getPlayerId(), Key::KillerType))) {
                delay = AdAfterVanishSeconds;
                // The reply, whether the erase is animated, is not needed here, but the scene
                // erases only for this message type.
                MsgWithBoolReply erase(Msg_Erase_Scene);
                sendMessage(erase);
            }
            appointAd(delay);
            return;
        }
        // An ad is due but none is ready: one is requested unless it is already loading, and the
        // run goes on to the menu without waiting for it.
        if ((status.adTypesLoading & InterstitialBit) == 0) {
            MsgPlatformInt load(Msg_Load_Ad, InterstitialAd);
            sendMessage(load);
        }
    }
    returnToMenu(MenuSeconds);
}

void GameSceneRunEnd::appointAd(float delay)
{
    _scene.getSceneNode()->runAction(
        eng::Sequence::create({eng::DelayTime::create(delay), eng::CallFunc::create([] {
                                   MsgShowAd show(InterstitialAd);
                                   sendMessage(show);
                               })}));
    // Goes out at once, while the ad itself is shown only after the delay.
    broadcast(Msg_Ad_Appointed);
}

bool GameSceneRunEnd::isAdAppointed() const
{
    const AdsManager& ads = AdsManager::getInstance();
    AdCounters counters;
    counters.adsEnabled = Globals::AdsEnabled != 0;
    counters.adEverPresented = ads.adEverPresented();
    counters.adShownThisSeance = ads.adHasBeenShown();
    counters.adsThisSeance = ads.adsThisSeance();
    counters.runsSinceLastAd = ads.runsSinceLastAd();
    counters.secondsSinceLastAd = ads.getAdsFreeSeconds();
    // Without analytics the run and play time counters keep their default values, and the schedule
    // is judged with those.
    if (const AnalyticsManager* analytics = AnalyticsManager::getInstance()) {
        counters.runsThisSeance = analytics->getNumberOfPlayedSessionsInCurrentSeance();
        counters.runsInTotal = analytics->getNumberOfTotalPlayedSessions();
        counters.secondsThisSeance = analytics->getSecondsFromAppActivating();
        counters.totalPlaySeconds = analytics->getTotalPlayTime();
    }
    std::string why;
    const bool due = isAdDue(ConfigurationManager::getInstance().getAdSchedule(), counters, &why);
    // The text is passed as an argument and not as the format, so a percent sign in it is printed
    // as it is.
    native_log("%s", why.c_str());
    return due;
}

void GameSceneRunEnd::showEndGame()
{
    if (_scene.getSceneMode() != GameSceneMode::GameOver) {
        return;
    }
    if (!_endCardsShown) {
        // Set before the broadcasts, so a call that comes back here while they are being handled
        // does not show the cards twice. The flag for the world below works the same way.
        _endCardsShown = true;
        broadcast(Msg_End_Game_Shown);
        broadcast(Msg_Show_End_Game_Cards);
    }
    if (!_gameOverWorldRequested) {
        _gameOverWorldRequested = true;
        // GameScene answers this by erasing the scene and then filling the game-over world.
        broadcast(Msg_Fill_World_For_Game_Over);
        if (AudioManager* audio = AudioManager::getInstance()) {
            audio->playEffect(GameOverWorldSound);
        }
    }
}

} // namespace kz2

/*
 * Reacts to platform and game messages: finished runs and closed ads move the counters, and the
 * start request either sends the known age at once or puts up the age card. The card path runs
 * through setAge and then ageGateCompleted, which sends what a known age would have sent directly.
 * Consent follows the same pattern with its own card and a callback. loadData has to run first,
 * because it restores the age that decides between the two paths.
 */
#include "Managers/AdsManager.h"

#include "Base/Report.h"
#include "Core/Message.h"
#include "Core/NotificationCenter.h"
#include "Files/UserDefaults.h"
#include "Platform/PlatformMessages.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"
#include "Storage/EncryptedValueMap.h"
#include "UI/AgeGateCardController.h"
#include "UI/ConsentCardController.h"
#include "Utils/SceneQueries.h"

#include <chrono>
#include <limits>

namespace kz2 {
namespace {

constexpr const char* PresentedKey = "KZ2-ads-presented";
constexpr const char* BirthDateKey = "KZ2_USR_BD";
constexpr std::int64_t YearMilliseconds = 31536000000; // 365 days
// A birth date before 1970 is negative and 0 is a real date, so the mark for "nothing stored" lies
// far outside both.
constexpr std::int64_t NoBirthDate = std::numeric_limits<std::int64_t>::min() + 1;

std::int64_t systemMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch())
        .count();
}

double now()
{
    return static_cast<double>(secondsSinceEpoch());
}

eng::Node* runningScene()
{
    return eng::Director::getInstance()->getRunningScene();
}

} // namespace

std::int64_t birthDateMilliseconds(std::int64_t nowMilliseconds, std::int32_t age)
{
    using namespace std::chrono;
    const sys_time<milliseconds> now {milliseconds {nowMilliseconds}};
    const sys_days today = floor<days>(now);
    const year_month_day date {today};
    year_month_day born {date.year() - years {age}, date.month(), date.day()};
    // Only the year was changed, so the date can be invalid only for 29 February: 2024-02-29 with
    // age 10 gives 2014-02-29, which becomes 2014-02-28.
    if (!born.ok()) {
        born = year_month_day {year_month_day_last {born.year(), month_day_last {born.month()}}};
    }
    return (sys_days {born} + (now - today)).time_since_epoch().count();
}

AdsManager& AdsManager::getInstance()
{
    static AdsManager manager;
    return manager;
}

void AdsManager::loadData()
{
    _adEverPresented = eng::UserDefaults::getInstance().getIntegerForKey(PresentedKey, 0) != 0;
    renewSeance();
    const std::int64_t birthDate = UserSettings::getInstance().getLongForKey(BirthDateKey, NoBirthDate);
    // The division drops the fraction. An age of 10 is stored as a date 3652 or 3653 days back,
    // and 3652 / 365 still reads as 10. Leap days make the age rise a few days before the
    // birthday.
    _userAge = birthDate == NoBirthDate
        ? 0
        : static_cast<std::int32_t>((systemMilliseconds() - birthDate) / YearMilliseconds);
}

// Clearing _lastAdTime also turns adHasBeenShown() false. _adEverPresented stays, since it
// outlives the seance.
void AdsManager::renewSeance()
{
    _runsSinceLastAd = 0;
    _adsThisSeance = 0;
    _lastAdTime = 0.0;
    _seanceClock = now();
}

void AdsManager::handleMessage(Message& message)
{
    if (message.id == Msg_Start_Ads_Initialization) {
        startAdsInitialization();
    } else if (message.id == Msg_Process_AdsConsent) {
        showConsentCard();
    } else if (message.id == Msg_Game_Finished) {
        ++_runsSinceLastAd;
    } else if (message.id == Msg_Ad_Failed) {
        native_log("the interstitial ad failed");
    } else if (message.id == Msg_Ad_DidDisappear) {
        // This test must come before _lastAdTime is set below, which turns adHasBeenShown() true.
        // The flag is written once and later ads skip the storage.
        if (!adHasBeenShown() && !_adEverPresented) {
            eng::UserDefaults& defaults = eng::UserDefaults::getInstance();
            defaults.setIntegerForKey(PresentedKey, 1);
            defaults.flush();
            _adEverPresented = true;
        }
        _runsSinceLastAd = 0;
        _lastAdTime = now();
        ++_adsThisSeance;
    }
}

void AdsManager::startAdsInitialization()
{
    if (_userAge != 0) {
        reportAge();
        return;
    }
    // A card still on screen keeps its place: freeing it would pull its nodes out from under the
    // player, and a second card would answer twice.
    if (_ageGateCard && _ageGateCard->getCardNode()->getParent() != nullptr) {
        return;
    }
    eng::Node* scene = runningScene();
    // Without a running scene the pointer becomes null and the age stays 0, so the next start
    // message tries again.
    _ageGateCard = scene ? AgeGateCardController::create() : nullptr;
    if (_ageGateCard == nullptr) {
        eng::report("skeno/agegatecard_horz.scene: the age card cannot be shown; the ads wait for an age");
        return;
    }
    _ageGateCard->animateCardIntoView(scene);
}

void AdsManager::reportAge()
{
    MsgPlatformInt age(Msg_AgeGate_Result, _userAge);
    sendMessage(age);
    Message testVersion(Msg_Request_Test_Version);
    sendMessage(testVersion);
}

void AdsManager::showConsentCard()
{
    if (_consentCard && _consentCard->isOnScreen()) {
        return;
    }
    eng::Node* scene = runningScene();
    _consentCard = scene ? ConsentCardController::create() : nullptr;
    if (_consentCard == nullptr) {
        eng::report("skeno/consentcard_agree.scene: the consent card cannot be shown");
        return;
    }
    _consentCard->onAnswer = [this](bool agreed) { consentCompleted(agreed); };
    _consentCard->animateCardIntoView(scene);
}

void AdsManager::setAge(std::int32_t age)
{
    _userAge = age;
    UserSettings& settings = UserSettings::getInstance();
    // Only stores; nothing is sent until ageGateCompleted, so the age must be set before that call
    // or the platform receives the old value.
    settings.setLongForKey(BirthDateKey, birthDateMilliseconds(systemMilliseconds(), age));
    settings.synchronize();
}

void AdsManager::ageGateCompleted()
{
    // The card calls in from its own last step; it stays alive until that step returns.
    eng::RefPtr<AgeGateCardController> leaving = std::move(_ageGateCard);
    reportAge();
}

void AdsManager::consentCompleted(bool agreed)
{
    // The answer comes from the card's own callback, so a local reference holds the card until the
    // message has been sent.
    eng::RefPtr<ConsentCardController> leaving = std::move(_consentCard);
    MsgAdsConsentResult result(agreed);
    sendMessage(result);
}

double AdsManager::getAdsFreeSeconds() const
{
    // While no ad has closed in this seance _lastAdTime is 0, and the result is the whole clock
    // reading, a very long pause.
    return now() - _lastAdTime;
}

void AdsManager::onAppBackground()
{
    _seanceClock = now();
}

void AdsManager::refreshDataIfNeeded()
{
    // Measured from the last stamp by onAppBackground or renewSeance; exactly 600 seconds still
    // keeps the seance.
    if (now() - _seanceClock > SeanceRenewSeconds) {
        renewSeance();
    }
}

void AdsManager::refreshData()
{
    renewSeance();
}

} // namespace kz2

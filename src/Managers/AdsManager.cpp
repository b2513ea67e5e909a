#include "Managers/AdsManager.h"

#include "Core/Message.h"
#include "Core/NotificationCenter.h"
#include "Files/UserDefaults.h"
#include "Platform/PlatformMessages.h"
#include "Storage/EncryptedValueMap.h"
#include "Utils/SceneQueries.h"

#include <chrono>
#include <limits>

namespace kz2 {
namespace {

constexpr const char* PresentedKey = "KZ2-ads-presented";
constexpr const char* BirthDateKey = "KZ2_USR_BD";
constexpr std::int64_t YearMilliseconds = 31536000000; // 365 days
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

} // namespace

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
    _userAge = birthDate == NoBirthDate
        ? 0
        : static_cast<std::int32_t>((systemMilliseconds() - birthDate) / YearMilliseconds);
}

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
    } else if (message.id == Msg_Game_Finished) {
        ++_runsSinceLastAd;
    } else if (message.id == Msg_Ad_DidDisappear) {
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
    if (_userAge == 0) {
        return;
    }
    MsgPlatformInt age(Msg_AgeGate_Result, _userAge);
    sendMessage(age);
    Message testVersion(Msg_Request_Test_Version);
    sendMessage(testVersion);
}

double AdsManager::getAdsFreeSeconds() const
{
    return now() - _lastAdTime;
}

void AdsManager::onAppBackground()
{
    _seanceClock = now();
}

void AdsManager::refreshDataIfNeeded()
{
    if (now() - _seanceClock > SeanceRenewSeconds) {
        renewSeance();
    }
}

} // namespace kz2

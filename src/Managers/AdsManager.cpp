#include "Managers/AdsManager.h"

#include "Core/Message.h"
#include "Files/UserDefaults.h"
#include "Utils/SceneQueries.h"

namespace kz2 {
namespace {

constexpr const char* PresentedKey = "KZ2-ads-presented";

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
    if (message.id == Msg_Game_Finished) {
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

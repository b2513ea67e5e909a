#pragma once

#include "Core/MessageHandler.h"

#include <cstdint>

namespace kz2 {

// Counts the interstitial ads and the runs between them, keeps the clock of the current seance, and
// starts the ads with the player's age. This build has no age gate card: with the age unknown, the
// ads start-up waits for one.
class AdsManager : public MessageHandler {
public:
    static constexpr double SeanceRenewSeconds = 600.0; // in the background before a new seance

    static AdsManager& getInstance();

    void loadData();
    // `Msg_Game_Finished` counts a run; `Msg_Ad_DidDisappear` counts an ad.
    void handleMessage(Message& message) override;
    void onAppBackground();
    void refreshDataIfNeeded();

    bool adHasBeenShown() const { return _lastAdTime > 0.0; }
    double getAdsFreeSeconds() const;
    bool adEverPresented() const { return _adEverPresented; }
    std::int32_t runsSinceLastAd() const { return _runsSinceLastAd; }
    std::int32_t adsThisSeance() const { return _adsThisSeance; }
    // Age in whole years from the stored birth date; 0 while it is unknown.
    std::int32_t userAge() const { return _userAge; }

private:
    void renewSeance();
    void startAdsInitialization();

    std::int32_t _userAge = 0;
    std::int32_t _runsSinceLastAd = 0;
    bool _adEverPresented = false;
    std::int32_t _adsThisSeance = 0;
    double _lastAdTime = 0.0; // seconds of the game's clock; 0 when no ad closed in this seance
    double _seanceClock = 0.0; // seconds
};

} // namespace kz2

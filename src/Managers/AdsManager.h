#pragma once

#include "Base/Ref.h"
#include "Core/MessageHandler.h"

#include <cstdint>

namespace kz2 {

// Counts the interstitial ads and the runs between them, keeps the clock of the current seance, and
// starts the ads with the player's age, asking for it on the age gate card when it is unknown and
// for consent on the consent card when the platform wants it.
class AgeGateCardController;
class ConsentCardController;

// The birth date that `setAge` stores for `nowMilliseconds` (since 1970, UTC): today's date with the
// year lowered by the age (29 February becomes 28 February), at the current time of day.
std::int64_t birthDateMilliseconds(std::int64_t nowMilliseconds, std::int32_t age);

class AdsManager : public MessageHandler {
public:
    static constexpr double SeanceRenewSeconds = 600.0; // in the background before a new seance
    static constexpr std::int32_t ChildAgeLimit = 12; // years; older users are adults

    static AdsManager& getInstance();

    void loadData();
    // `Msg_Game_Finished` counts a run; `Msg_Ad_DidDisappear` counts an ad.
    void handleMessage(Message& message) override;
    void onAppBackground();
    void refreshDataIfNeeded();
    // Begins a new seance now, whatever the time in the background.
    void refreshData();

    bool adHasBeenShown() const { return _lastAdTime > 0.0; }
    double getAdsFreeSeconds() const;
    bool adEverPresented() const { return _adEverPresented; }
    std::int32_t runsSinceLastAd() const { return _runsSinceLastAd; }
    std::int32_t adsThisSeance() const { return _adsThisSeance; }
    // Age in whole years from the stored birth date; 0 while it is unknown.
    std::int32_t userAge() const { return _userAge; }
    bool userAgeSet() const { return _userAge != 0; }
    bool isAdultUser() const { return _userAge > ChildAgeLimit; }

    // Keeps the age and stores the birth date derived from it.
    void setAge(std::int32_t age);
    // The age gate card has left the screen: the age goes to the platform, then the test-version
    // question.
    void ageGateCompleted();
    // The consent card's answer goes to the platform.
    void consentCompleted(bool agreed);
    AgeGateCardController* getAgeGateCard() const { return _ageGateCard.get(); }
    ConsentCardController* getConsentCard() const { return _consentCard.get(); }

private:
    void renewSeance();
    void startAdsInitialization();
    void showConsentCard();
    void reportAge();

    std::int32_t _userAge = 0;
    std::int32_t _runsSinceLastAd = 0;
    bool _adEverPresented = false;
    std::int32_t _adsThisSeance = 0;
    double _lastAdTime = 0.0; // seconds of the game's clock; 0 when no ad closed in this seance
    double _seanceClock = 0.0; // seconds
    eng::RefPtr<AgeGateCardController> _ageGateCard;
    eng::RefPtr<ConsentCardController> _consentCard;
};

} // namespace kz2

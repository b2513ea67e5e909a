/*
 * Tests the ad bookkeeping: the user's age from a stored birth date, and the counts of ads and
 * runs that messages change. The manager is a singleton that keeps its numbers between calls, so
 * the tests reload it and compare after each step. Two clocks take part: ad pauses and seances
 * follow a test clock that the tests move by hand, while the age is measured against the real
 * system clock.
 */
#include "Managers/AdsManager.h"

#include "Core/CommonPayloads.h"
#include "Files/UserDefaults.h"
#include "Storage/EncryptedValueMap.h"
#include "Utils/SceneQueries.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace kz2 {
namespace {

// 365 * 24 * 60 * 60 * 1000, without leap days.
constexpr std::int64_t YearMilliseconds = 31536000000;
std::int64_t clockSeconds = 0;

std::int64_t testClock()
{
    return clockSeconds;
}

std::int64_t nowMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

class AdsManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        clockSeconds = 1000;
        setSecondsClock(testClock);
        eng::UserDefaults::getInstance().setIntegerForKey("KZ2-ads-presented", 0);
    }
    void TearDown() override
    {
        setSecondsClock(nullptr);
        // Reading this value back leaves the age unset, so it serves as "no birth date" for the
        // next test.
        UserSettings::getInstance().setLongForKey("KZ2_USR_BD", std::numeric_limits<std::int64_t>::min() + 1);
        eng::UserDefaults::getInstance().setIntegerForKey("KZ2-ads-presented", 0);
    }
    static AdsManager& ads() { return AdsManager::getInstance(); }
    static void handle(std::int32_t id)
    {
        Message message(id);
        ads().handleMessage(message);
    }
};

TEST_F(AdsManagerTest, TheAgeGrowsFromTheStoredBirthDateByWhole365DayYears)
{
    struct Case {
        std::int64_t ageMilliseconds;
        std::int32_t age;
    };
    // A few seconds of slack: the clock moves on between storing and reading.
    for (const Case c : {Case {13 * YearMilliseconds + 5000, 13}, Case {13 * YearMilliseconds - 5000, 12}}) {
        UserSettings::getInstance().setLongForKey("KZ2_USR_BD", nowMilliseconds() - c.ageMilliseconds);
        ads().loadData();
        EXPECT_EQ(ads().userAge(), c.age);
        EXPECT_TRUE(ads().userAgeSet());
        EXPECT_EQ(ads().isAdultUser(), c.age > 12);
    }
    UserSettings::getInstance().setLongForKey("KZ2_USR_BD", std::numeric_limits<std::int64_t>::min() + 1);
    ads().loadData();
    EXPECT_FALSE(ads().userAgeSet());
}

TEST_F(AdsManagerTest, AdsAreCountedPerSeanceAndTheFirstOneEverIsRemembered)
{
    ads().loadData();
    handle(Msg_Game_Finished);
    handle(Msg_Game_Finished);
    // A failed ad neither counts as a run nor resets the runs since the last ad.
    handle(Msg_Ad_Failed);
    EXPECT_EQ(ads().runsSinceLastAd(), 2);
    handle(Msg_Ad_DidDisappear);
    EXPECT_TRUE(ads().adEverPresented());
    EXPECT_EQ(eng::UserDefaults::getInstance().getIntegerForKey("KZ2-ads-presented", 0), 1);
    clockSeconds += 40;
    handle(Msg_Ad_DidDisappear);
    EXPECT_EQ(ads().adsThisSeance(), 2);
    EXPECT_EQ(ads().runsSinceLastAd(), 0);
    // The pause is measured from the second ad, which is why the 40 seconds before it do not
    // count.
    clockSeconds += 15;
    EXPECT_DOUBLE_EQ(ads().getAdsFreeSeconds(), 15.0);

    // Up to ten minutes in the background keeps the seance; longer starts a new one.
    ads().onAppBackground();
    // Exactly 600 seconds is still the same seance; 601 is the first value that ends it.
    clockSeconds += 600;
    ads().refreshDataIfNeeded();
    EXPECT_EQ(ads().adsThisSeance(), 2);
    ads().onAppBackground();
    clockSeconds += 601;
    ads().refreshDataIfNeeded();
    EXPECT_EQ(ads().adsThisSeance(), 0);
    EXPECT_FALSE(ads().adHasBeenShown());
    // The new seance clears the counts, but the fact that an ad was once shown is stored and
    // stays.
    EXPECT_TRUE(ads().adEverPresented());

    handle(Msg_Ad_DidDisappear);
    // Called directly, it starts a new seance without a stay in the background.
    ads().refreshData();
    EXPECT_EQ(ads().adsThisSeance(), 0);
}

} // namespace
} // namespace kz2

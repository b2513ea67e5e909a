#include "Profile.h"

#include "Files/UserDefaults.h"
#include "Game/LoadingScene.h"
#include "Storage/EncryptedValueMap.h"

#include <chrono>

namespace kz2::sim {
namespace {

constexpr const char* BirthDateKey = "KZ2_USR_BD"; // milliseconds since 1970 in UTC
constexpr std::int64_t PlayerAgeYears = 30;
constexpr std::int64_t YearMilliseconds = 31536000000; // 365 days
constexpr std::int64_t DayMilliseconds = 86400000; // keeps the age whole on any day of the run

} // namespace

void preparePlayedProfile()
{
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    UserSettings& settings = UserSettings::getInstance();
    settings.setLongForKey(BirthDateKey, now - PlayerAgeYears * YearMilliseconds - DayMilliseconds);
    settings.synchronize();
    eng::UserDefaults& defaults = eng::UserDefaults::getInstance();
    defaults.setBoolForKey(LoadingScene::ConsentKey, true);
    defaults.flush();
}

} // namespace kz2::sim

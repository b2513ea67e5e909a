#include "Managers/ConfigurationManager.h"

#include "Core/NotificationCenter.h"
#include "Platform/PlatformMessages.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"
#include "Storage/EncryptedValueMap.h"

#include <algorithm>
#include <cstdlib>

namespace kz2 {

ConfigurationManager& ConfigurationManager::getInstance()
{
    static ConfigurationManager manager;
    return manager;
}

void ConfigurationManager::loadData()
{
    const UserSettings& settings = UserSettings::getInstance();
    const AdSchedule builtIn;
    _schedule.firstDelay = settings.getIntegerForKey("KZ2-ads-firstdelay", builtIn.firstDelay);
    _schedule.firstSkip = settings.getIntegerForKey("KZ2-ads-firstskip", builtIn.firstSkip);
    _schedule.startDelay = settings.getIntegerForKey("KZ2-ads-startdelay", builtIn.startDelay);
    _schedule.startSkip = settings.getIntegerForKey("KZ2-ads-startskip", builtIn.startSkip);
    _schedule.delay = settings.getIntegerForKey("KZ2-ads-delay", builtIn.delay);
    _schedule.skip = settings.getIntegerForKey("KZ2-ads-skip", builtIn.skip);
    _schedule.maxPerSession = settings.getIntegerForKey("KZ2-ads-maxpersession", builtIn.maxPerSession);
    const bool anyNegative = _schedule.firstDelay < 0 || _schedule.firstSkip < 0 || _schedule.startDelay < 0
        || _schedule.startSkip < 0 || _schedule.delay < 0 || _schedule.skip < 0
        || _schedule.maxPerSession < 0;
    if (anyNegative) {
        _schedule = builtIn;
    }
    _testVersion = std::max(0, settings.getIntegerForKey("KZ2-test-version", 0));
}

void ConfigurationManager::handleMessage(Message& message)
{
    if (message.id != Msg_Request_Test_Version) {
        return;
    }
    // Answered from the main-thread queue, as a reply that came back at once would be.
    eng::Director::getInstance()->getScheduler()->performFunctionInMainThread([] {
        MsgBuildInfo build;
        sendMessage(build);
        const std::int32_t code = std::atoi(build.versionCode.c_str());
        const std::int32_t testVersion = ConfigurationManager::getInstance()._testVersion;
        MsgPlatformInt process(Msg_Process_Ads_Initialization, code == testVersion && code != 0 ? code : 0);
        sendMessage(process);
    });
}

} // namespace kz2

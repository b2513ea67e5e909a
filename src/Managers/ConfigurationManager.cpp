#include "Managers/ConfigurationManager.h"

#include "Storage/EncryptedValueMap.h"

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
}

} // namespace kz2

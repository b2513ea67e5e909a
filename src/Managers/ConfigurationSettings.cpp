/*
 * Holds the one settings object, created on the first call.
 */
#include "Managers/ConfigurationSettings.h"

namespace kz2 {

OnlineSettings& onlineSettings()
{
    static OnlineSettings settings;
    return settings;
}

} // namespace kz2

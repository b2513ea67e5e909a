/*
 * Passes a text on only if its set of earlier texts lacks it.
 */
#include "Utils/ReportOnce.h"

#include "Base/Report.h"

#include <set>

namespace kz2 {

void reportOnce(const std::string& text)
{
    static std::set<std::string> reported;
    if (reported.insert(text).second) {
        eng::report(text);
    }
}

} // namespace kz2

#pragma once

#include "Base/Ref.h"

#include <map>
#include <string>
#include <string_view>

namespace eng {

class Timeline;

// One parsed timeline per scene name, for callers to clone. Main thread only.
class TimelineCache {
public:
    static TimelineCache* getInstance();

    // The kept timeline of that scene file, read on first use; null when the file has none (not kept).
    Timeline* getTimeline(std::string_view file);
    // The same from content already read, kept under `name`; content given for a kept name is ignored.
    Timeline* getTimelineWithContent(std::string_view name, std::string_view content);
    // A clone of the kept timeline for the caller to run (autoreleased), or null.
    Timeline* createTimeline(std::string_view file);

    void clear();

private:
    TimelineCache() = default;

    std::map<std::string, RefPtr<Timeline>, std::less<>> _timelines;
};

} // namespace eng

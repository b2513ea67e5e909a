/*
 * Keeps one parsed timeline per name and hands out clones of it. A request that misses reads the
 * file and passes its text to getTimelineWithContent, which parses and stores it.
 */
#include "Timeline/TimelineCache.h"

#include "Files/FileUtils.h"
#include "Timeline/SceneReader.h"
#include "Timeline/Timeline.h"

namespace eng {

TimelineCache* TimelineCache::getInstance()
{
    // Never destroyed: it may be reached from other statics at process exit.
    static auto* cache = new TimelineCache();
    return cache;
}

Timeline* TimelineCache::getTimeline(std::string_view file)
{
    if (auto found = _timelines.find(file); found != _timelines.end()) {
        return found->second.get();
    }
    return getTimelineWithContent(file, FileUtils::getInstance().getStringFromFile(file));
}

Timeline* TimelineCache::getTimelineWithContent(std::string_view name, std::string_view content)
{
    if (auto found = _timelines.find(name); found != _timelines.end()) {
        return found->second.get();
    }
    Timeline* timeline = SceneReader::createTimelineWithContent(content, name);
    // A null result leaves no entry, so the next request parses again.
    if (timeline) {
        _timelines.emplace(std::string(name), timeline);
    }
    return timeline;
}

Timeline* TimelineCache::createTimeline(std::string_view file)
{
    Timeline* timeline = getTimeline(file);
    // Callers play a copy, so the kept timeline's playhead and callbacks stay untouched.
    return timeline ? timeline->clone() : nullptr;
}

void TimelineCache::clear()
{
    _timelines.clear();
}

} // namespace eng

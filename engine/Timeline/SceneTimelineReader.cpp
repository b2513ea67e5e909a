/*
 * Builds a `Timeline` from the "timeline" object of a parsed scene document. The duration is
 * settled first because events and clips are checked against it; then tracks, events and clips are
 * handed to the timeline item by item. Within a track the property decides how the value of each
 * key is read. A bad item is reported and left out while its neighbours stay, so the timeline may
 * hold fewer parts than the file lists.
 */
#include "Timeline/SceneJson.h"
#include "Timeline/Timeline.h"

#include <algorithm>

namespace eng::scenejson {
namespace {

// Reads the key's value as its property needs it; false (with a report) when it does not fit.
bool readValue(const Json& key, TrackProperty property, Keyframe& out, const Reading& reading)
{
    auto member = key.FindMember("value");
    // The reading helpers stay silent on a missing key, so a missing "value" has to be reported
    // here; past this point they report a wrong kind themselves.
    if (member == key.MemberEnd()) {
        reportf("{}: a key has no \"value\"", reading.source);
        return false;
    }
    const Json& v = member->value;
    switch (property) {
    case TrackProperty::Position:
    case TrackProperty::Scale:
    case TrackProperty::Anchor:
    case TrackProperty::Skew:
        if (auto xy = pair(key, "value", reading)) {
            // Numeric properties share one value of three floats, with zeros in the places they do
            // not use: a position of [3, 4] is stored as 3, 4, 0.
            out.value = {xy->x, xy->y, 0};
            return true;
        }
        return false;
    case TrackProperty::Rotation:
    case TrackProperty::Opacity:
        if (auto n = number(key, "value", reading)) {
            out.value = {*n, 0, 0};
            return true;
        }
        return false;
    case TrackProperty::Z:
        if (auto z = integer(key, "value", reading)) {
            // Must be a whole number in the file, though it is stored as a float like the others.
            out.value = {static_cast<float>(*z), 0, 0};
            return true;
        }
        return false;
    case TrackProperty::Visible:
        if (auto shown = flag(key, "value", reading)) {
            // A switch is stored as a number too: 1 for shown, 0 for hidden.
            out.value = {*shown ? 1.0f : 0.0f, 0, 0};
            return true;
        }
        return false;
    case TrackProperty::Color:
        if (v.IsArray() && v.Size() == 3 && v[0].IsNumber() && v[1].IsNumber() && v[2].IsNumber()) {
            // Channels are kept as floats and need not be whole, unlike a node's own "color",
            // which takes integers from 0 to 255.
            out.value = {v[0].GetFloat(), v[1].GetFloat(), v[2].GetFloat()};
            return true;
        }
        reportf("{}: a colour key needs three numbers", reading.source);
        return false;
    case TrackProperty::Frame:
        if (auto name = text(key, "value", reading)) {
            // Only the name is stored; the sprite frame is not looked up while reading.
            out.frameName = *name;
            return true;
        }
        return false;
    }
    return false;
}

// Without a usable frame or value there is no key, but an unknown ease costs only the easing: it
// is reported and becomes linear. A key without "ease" keeps the default of `Keyframe`.
std::optional<Keyframe> readKey(const Json& key, TrackProperty property, const Reading& reading)
{
    if (!key.IsObject()) {
        reportf("{}: a key must be an object", reading.source);
        return std::nullopt;
    }
    Keyframe out;
    auto frame = integer(key, "frame", reading);
    // The empty case is tested first, since reading `*frame` is only valid when a number was
    // found.
    if (!frame || *frame < 0) {
        reportf("{}: a key needs a \"frame\" of 0 or more", reading.source);
        return std::nullopt;
    }
    out.frame = *frame;
    if (auto easeName = text(key, "ease", reading)) {
        auto easing = keyEasingFromName(*easeName);
        if (!easing) {
            reportf("{}: unknown ease \"{}\"", reading.source, *easeName);
        }
        out.easing = easing.value_or(KeyEasing::Linear);
    }
    if (!readValue(key, property, out, reading)) {
        return std::nullopt;
    }
    return out;
}

std::optional<TimelineTrack> readTrack(const Json& description, const Reading& reading)
{
    if (!description.IsObject()) {
        reportf("{}: a track must be an object", reading.source);
        return std::nullopt;
    }
    TimelineTrack track;
    auto node = text(description, "node", reading);
    auto propertyName = text(description, "property", reading);
    // A missing name and an unknown one both end up empty here, so one test below covers them.
    auto property = propertyName ? trackPropertyFromName(*propertyName) : std::nullopt;
    auto keys = description.FindMember("keys");
    // An empty list of keys passes, and so does one whose keys are all refused below; the result
    // is a track without keys. The node id is not compared with the tree.
    if (!node || !property || keys == description.MemberEnd() || !keys->value.IsArray()) {
        reportf("{}: a track needs a \"node\", a known \"property\" and a list of \"keys\"", reading.source);
        return std::nullopt;
    }
    track.nodeId = *node;
    track.property = *property;
    for (const Json& key : keys->value.GetArray()) {
        if (auto read = readKey(key, track.property, reading)) {
            track.keys.push_back(std::move(*read));
        }
    }
    // Keys may be written in any order. `std::unique` compares neighbours only, so they must be
    // sorted first, and the sort must be stable for the key written first to win: frames 10, 0, 10
    // become 0, 10, 10, and the later-written 10 is dropped.
    std::stable_sort(track.keys.begin(), track.keys.end(),
        [](const Keyframe& a, const Keyframe& b) { return a.frame < b.frame; });
    auto repeated = std::unique(track.keys.begin(), track.keys.end(),
        [](const Keyframe& a, const Keyframe& b) { return a.frame == b.frame; });
    // One report per track, however many keys repeat.
    if (repeated != track.keys.end()) {
        reportf("{}: track of \"{}\" has two keys on one frame", reading.source, track.nodeId);
        track.keys.erase(repeated, track.keys.end());
    }
    return track;
}

// Passes on objects only, so `read` can look up members straight away; RapidJSON asserts on a
// lookup in another kind of value. A missing list is normal and gives no report.
template<class Read> void forEachIn(const Json& timeline, const char* list, const Reading& reading, Read read)
{
    auto member = timeline.FindMember(list);
    if (member == timeline.MemberEnd()) {
        return;
    }
    if (!member->value.IsArray()) {
        reportf("{}: \"{}\" must be a list", reading.source, list);
        return;
    }
    for (const Json& item : member->value.GetArray()) {
        if (!item.IsObject()) {
            reportf("{}: the items of \"{}\" must be objects", reading.source, list);
        } else {
            read(item);
        }
    }
}

} // namespace

Timeline* buildTimeline(const Json& document, const Reading& reading)
{
    auto member = document.FindMember("timeline");
    if (member == document.MemberEnd()) {
        return nullptr;
    }
    const Json& t = member->value;
    if (!t.IsObject()) {
        reportf("{}: \"timeline\" must be an object", reading.source);
        return nullptr;
    }
    Timeline* timeline = Timeline::create();
    timeline->setSource(reading.source);
    // A missing or negative duration becomes 0, which leaves room only for events on frame 0 and
    // clips from 0 to 0.
    int duration = std::max(integer(t, "duration", reading).value_or(0), 0);
    timeline->setDuration(duration);
    float speed = number(t, "speed", reading).value_or(1);
    // Zero and negative speeds are replaced by 1, so the timeline is given a speed above 0
    // whatever the file says.
    if (speed <= 0) {
        reportf("{}: the timeline's \"speed\" must be above 0", reading.source);
        speed = 1;
    }
    timeline->setTimeSpeed(speed);
    forEachIn(t, "tracks", reading, [&](const Json& item) {
        if (auto track = readTrack(item, reading)) {
            // Unlike events and clips, keys are not checked against the duration; one beyond it
            // stays in its track.
            timeline->addTrack(std::move(*track));
        }
    });
    forEachIn(t, "events", reading, [&](const Json& item) {
        auto frame = integer(item, "frame", reading);
        auto name = text(item, "name", reading);
        // Both ends count: with a duration of 60, frames 0 and 60 pass and 61 is reported.
        if (!frame || !name || *frame < 0 || *frame > duration) {
            reportf("{}: an event needs a \"name\" and a \"frame\" within the timeline", reading.source);
            return;
        }
        // The "node" of an event is optional and is passed on as an empty string when absent.
        timeline->addFrameEvent({*frame, *name, text(item, "node", reading).value_or("")});
    });
    forEachIn(t, "clips", reading, [&](const Json& item) {
        auto name = text(item, "name", reading);
        auto start = integer(item, "start", reading);
        auto end = integer(item, "end", reading);
        // A clip may be a single frame. With a duration of 60, 20 to 20 and 20 to 60 pass, while
        // 20 to 61 and 30 to 20 are reported.
        if (!name || !start || !end || *start < 0 || *start > *end || *end > duration) {
            reportf("{}: a clip needs a \"name\" and 0 <= \"start\" <= \"end\" <= duration", reading.source);
            return;
        }
        timeline->addAnimationInfo({*name, *start, *end});
    });
    // Done last, once all parts are in. `SceneReader::createTimeline` hands the timeline out in
    // this state.
    timeline->gotoFrameAndPause(0);
    return timeline;
}

} // namespace eng::scenejson

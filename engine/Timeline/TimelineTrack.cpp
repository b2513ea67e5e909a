/*
 * Evaluates keyframe tracks and translates the names of properties and easings into their enum
 * values. For a frame position, trackValueAt finds the key in force with keyIndexAt, bends the
 * progress towards the next key with applyKeyEasing and blends the two values. The functions keep
 * no state; they rely on keys sorted by ascending frame, no two on the same one.
 */
#include "Timeline/TimelineTrack.h"

#include "Actions/Easing.h"

#include <algorithm>
#include <utility>

namespace eng {
namespace {

constexpr std::pair<std::string_view, TrackProperty> PropertyNames[] = {
    {"position", TrackProperty::Position},
    {"scale", TrackProperty::Scale},
    {"anchor", TrackProperty::Anchor},
    {"skew", TrackProperty::Skew},
    {"rotation", TrackProperty::Rotation},
    {"opacity", TrackProperty::Opacity},
    {"color", TrackProperty::Color},
    {"visible", TrackProperty::Visible},
    {"z", TrackProperty::Z},
    {"frame", TrackProperty::Frame},
};

struct EasingRow {
    std::string_view name;
    KeyEasing easing;
    float (*curve)(float);
};

float linear(float t)
{
    return t;
}
// Progress stays 0, so the blend in trackValueAt yields the earlier key's value until the next key
// is reached.
float hold(float)
{
    return 0;
}
// Calls the curve with t alone, so that it fits the one-argument function pointer of the table;
// the two below do the same.
float elasticIn(float t)
{
    return ease::elasticIn(t);
}
float elasticOut(float t)
{
    return ease::elasticOut(t);
}
float elasticInOut(float t)
{
    return ease::elasticInOut(t);
}

// The rows must stand in the order of the KeyEasing enumerators, because applyKeyEasing uses the
// enum value as the index.
constexpr EasingRow Easings[] = {
    {"linear", KeyEasing::Linear, linear},
    {"hold", KeyEasing::Hold, hold},
    {"sineIn", KeyEasing::SineIn, ease::sineIn},
    {"sineOut", KeyEasing::SineOut, ease::sineOut},
    {"sineInOut", KeyEasing::SineInOut, ease::sineInOut},
    {"quadIn", KeyEasing::QuadIn, ease::quadIn},
    {"quadOut", KeyEasing::QuadOut, ease::quadOut},
    {"quadInOut", KeyEasing::QuadInOut, ease::quadInOut},
    {"cubicIn", KeyEasing::CubicIn, ease::cubicIn},
    {"cubicOut", KeyEasing::CubicOut, ease::cubicOut},
    {"cubicInOut", KeyEasing::CubicInOut, ease::cubicInOut},
    {"quartIn", KeyEasing::QuartIn, ease::quartIn},
    {"quartOut", KeyEasing::QuartOut, ease::quartOut},
    {"quartInOut", KeyEasing::QuartInOut, ease::quartInOut},
    {"expoIn", KeyEasing::ExpoIn, ease::expoIn},
    {"expoOut", KeyEasing::ExpoOut, ease::expoOut},
    {"expoInOut", KeyEasing::ExpoInOut, ease::expoInOut},
    {"circleIn", KeyEasing::CircleIn, ease::circleIn},
    {"circleOut", KeyEasing::CircleOut, ease::circleOut},
    {"circleInOut", KeyEasing::CircleInOut, ease::circleInOut},
    {"backIn", KeyEasing::BackIn, ease::backIn},
    {"backOut", KeyEasing::BackOut, ease::backOut},
    {"backInOut", KeyEasing::BackInOut, ease::backInOut},
    {"bounceIn", KeyEasing::BounceIn, ease::bounceIn},
    {"bounceOut", KeyEasing::BounceOut, ease::bounceOut},
    {"bounceInOut", KeyEasing::BounceInOut, ease::bounceInOut},
    {"elasticIn", KeyEasing::ElasticIn, elasticIn},
    {"elasticOut", KeyEasing::ElasticOut, elasticOut},
    {"elasticInOut", KeyEasing::ElasticInOut, elasticInOut},
};

} // namespace

std::optional<TrackProperty> trackPropertyFromName(std::string_view name)
{
    for (const auto& [text, property] : PropertyNames) {
        if (text == name) {
            return property;
        }
    }
    return std::nullopt;
}

std::optional<KeyEasing> keyEasingFromName(std::string_view name)
{
    for (const auto& row : Easings) {
        if (row.name == name) {
            return row.easing;
        }
    }
    return std::nullopt;
}

float applyKeyEasing(KeyEasing easing, float t)
{
    return Easings[static_cast<std::size_t>(easing)].curve(t);
}

bool isHeldProperty(TrackProperty property)
{
    return property == TrackProperty::Visible || property == TrackProperty::Z
        || property == TrackProperty::Frame;
}

std::size_t keyIndexAt(const TimelineTrack& track, float frame)
{
    // With keys at 0, 10 and 20, frame 10 finds the key at 20 and steps back to index 1; 9.5 gives
    // index 0, and so does -1. An empty track also gives 0, which is no valid index, so callers
    // check for keys first.
    auto after = std::upper_bound(track.keys.begin(), track.keys.end(), frame,
        [](float f, const Keyframe& key) { return f < static_cast<float>(key.frame); });
    return after == track.keys.begin() ? 0 : static_cast<std::size_t>(after - track.keys.begin()) - 1;
}

std::array<float, 3> trackValueAt(const TimelineTrack& track, float frame)
{
    if (track.keys.empty()) {
        return {};
    }
    std::size_t index = keyIndexAt(track, frame);
    const Keyframe& key = track.keys[index];
    // Covers the last key, a position before the first key and an exact hit, besides held
    // properties. Past this point a next key exists and the position lies between the two.
    if (index + 1 >= track.keys.size() || frame <= static_cast<float>(key.frame)
        || isHeldProperty(track.property)) {
        return key.value;
    }
    const Keyframe& next = track.keys[index + 1];
    float span = static_cast<float>(next.frame - key.frame);
    // The earlier key's easing rules the whole stretch, and the span cannot be 0 as the frames
    // differ. From 0 at frame 10 to 100 at frame 20, linear easing gives t = 0.5 and the value 50
    // at frame 15.
    float t = applyKeyEasing(key.easing, (frame - static_cast<float>(key.frame)) / span);
    std::array<float, 3> value {};
    for (std::size_t i = 0; i < value.size(); ++i) {
        value[i] = key.value[i] + (next.value[i] - key.value[i]) * t;
    }
    return value;
}

} // namespace eng

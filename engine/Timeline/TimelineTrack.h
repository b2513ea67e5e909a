#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// What a track animates on its node.
enum class TrackProperty { Position, Scale, Anchor, Skew, Rotation, Opacity, Color, Visible, Z, Frame };

// How the value moves from one key to the next. `Hold` keeps the first key's value.
enum class KeyEasing {
    Linear,
    Hold,
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuartIn,
    QuartOut,
    QuartInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    CircleIn,
    CircleOut,
    CircleInOut,
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut
};

std::optional<TrackProperty> trackPropertyFromName(std::string_view name);
std::optional<KeyEasing> keyEasingFromName(std::string_view name);
float applyKeyEasing(KeyEasing easing, float t);
// Properties whose values jump from key to key, whatever the easing.
bool isHeldProperty(TrackProperty property);

struct Keyframe {
    int frame = 0;
    KeyEasing easing = KeyEasing::Linear;
    // x and y; or the one number (degrees, opacity, z, 1 for visible); or red, green and blue.
    std::array<float, 3> value {};
    // Frame keys: the sprite-frame name shown, and a second name that the game writes. A clone
    // of the timeline leaves the second one empty.
    std::string frameName;
    std::string baseName;
};

struct TimelineTrack {
    std::string nodeId;
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> keys; // by ascending frame, no two alike
};

// The key in force at a frame position: the last key at or before it (the first before any).
std::size_t keyIndexAt(const TimelineTrack& track, float frame);
// The track's value at a frame position; ends hold their values.
std::array<float, 3> trackValueAt(const TimelineTrack& track, float frame);

} // namespace eng

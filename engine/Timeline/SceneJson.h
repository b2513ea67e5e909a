#pragma once

// Reading helpers shared by the scene reader's node and timeline halves. Each returns nothing for
// a missing key, and nothing with one report for a key of the wrong kind.

#include "Base/Report.h"
#include "Math/Geometry.h"

#include <rapidjson/document.h>

#include <optional>
#include <string>

namespace eng {

class Timeline;

namespace scenejson {

using Json = rapidjson::Value;

// One file being read: its name for reports and how deep in nested scenes it sits.
struct Reading {
    std::string source;
    int depth = 0;
};

inline std::optional<Vec2> pair(const Json& node, const char* key, const Reading& reading)
{
    auto found = node.FindMember(key);
    if (found == node.MemberEnd()) {
        return std::nullopt;
    }
    const Json& v = found->value;
    if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber()) {
        reportf("{}: \"{}\" must be two numbers", reading.source, key);
        return std::nullopt;
    }
    return Vec2 {v[0].GetFloat(), v[1].GetFloat()};
}

inline std::optional<float> number(const Json& node, const char* key, const Reading& reading)
{
    auto found = node.FindMember(key);
    if (found == node.MemberEnd()) {
        return std::nullopt;
    }
    if (!found->value.IsNumber()) {
        reportf("{}: \"{}\" must be a number", reading.source, key);
        return std::nullopt;
    }
    return found->value.GetFloat();
}

inline std::optional<int> integer(const Json& node, const char* key, const Reading& reading)
{
    auto found = node.FindMember(key);
    if (found == node.MemberEnd()) {
        return std::nullopt;
    }
    if (!found->value.IsInt()) {
        reportf("{}: \"{}\" must be an integer", reading.source, key);
        return std::nullopt;
    }
    return found->value.GetInt();
}

inline std::optional<std::string> text(const Json& node, const char* key, const Reading& reading)
{
    auto found = node.FindMember(key);
    if (found == node.MemberEnd()) {
        return std::nullopt;
    }
    if (!found->value.IsString()) {
        reportf("{}: \"{}\" must be a string", reading.source, key);
        return std::nullopt;
    }
    return std::string(found->value.GetString(), found->value.GetStringLength());
}

inline std::optional<bool> flag(const Json& node, const char* key, const Reading& reading)
{
    auto found = node.FindMember(key);
    if (found == node.MemberEnd()) {
        return std::nullopt;
    }
    if (!found->value.IsBool()) {
        reportf("{}: \"{}\" must be true or false", reading.source, key);
        return std::nullopt;
    }
    return found->value.GetBool();
}

// The document's timeline; null when it has none or it is unusable.
Timeline* buildTimeline(const Json& document, const Reading& reading);

} // namespace scenejson
} // namespace eng

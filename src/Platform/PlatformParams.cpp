/*
 * Looks up a platform parameter by name and reads it as a requested type; the four typed getters
 * share one template that builds on `find` and supplies the fallback.
 */
#include "Platform/PlatformParams.h"

namespace kz2 {
namespace {

template<class T> T valueOr(const PlatformParams& params, std::string_view name, T fallback)
{
    const PlatformValue* value = params.find(name);
    if (value == nullptr) {
        return fallback;
    }
    // The type must match exactly: an integer 3 read through `getFloat` gives 0.0, not 3.0.
    const T* typed = std::get_if<T>(value);
    return typed != nullptr ? *typed : fallback;
}

} // namespace

const PlatformValue* PlatformParams::find(std::string_view name) const
{
    // The map's transparent `std::less<>` lets a `string_view` be searched without building a
    // `std::string`.
    const auto found = _entries.find(name);
    return found == _entries.end() ? nullptr : &found->second;
}

std::int32_t PlatformParams::getInt(std::string_view name) const
{
    return valueOr<std::int32_t>(*this, name, 0);
}

bool PlatformParams::getBool(std::string_view name) const
{
    return valueOr<bool>(*this, name, false);
}

float PlatformParams::getFloat(std::string_view name) const
{
    return valueOr<float>(*this, name, 0.0f);
}

std::string PlatformParams::getString(std::string_view name) const
{
    return valueOr<std::string>(*this, name, std::string());
}

} // namespace kz2

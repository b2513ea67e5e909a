#include "Files/UserDefaults.h"

#include "Base/Crypto.h"
#include "Base/Report.h"
#include "Files/FileUtils.h"
#include "Files/PropertyList.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace eng {
namespace {

constexpr const char* StoreFileName = "UserDefaults.plist";
// Set-aside copies are numbered after the first; beyond this many the last name is reused.
constexpr int MaxSetAsideCopies = 100;

bool exists(const std::string& path)
{
    struct stat status { };
    return ::stat(path.c_str(), &status) == 0;
}

} // namespace

UserDefaults& UserDefaults::getInstance()
{
    static UserDefaults instance(AtWritablePath {});
    return instance;
}

UserDefaults::UserDefaults(std::string filePath)
    : _filePath(std::move(filePath))
{
}

UserDefaults::UserDefaults(AtWritablePath)
    : _filePath(FileUtils::getInstance().getWritablePath() + StoreFileName)
    , _followsWritablePath(true)
    , _writablePathChange(FileUtils::getInstance().writablePathChanges())
{
}

void UserDefaults::followWritablePath()
{
    const FileUtils& files = FileUtils::getInstance();
    const std::uint64_t change = files.writablePathChanges();
    if (!_followsWritablePath || change == _writablePathChange) {
        return;
    }
    _writablePathChange = change;
    _filePath = files.getWritablePath() + StoreFileName;
    _values.clear();
    _loaded = false;
}

void UserDefaults::loadOnce()
{
    followWritablePath();
    if (_loaded) {
        return;
    }
    _loaded = true;
    if (!exists(_filePath)) {
        return;
    }
    auto text = FileUtils::getInstance().getStringFromFile(_filePath);
    std::string error;
    auto root = parsePropertyList(text, error);
    if (root.getType() == Value::Type::Map) {
        _values = std::move(root.asValueMap());
        return;
    }
    setAside();
}

void UserDefaults::setAside()
{
    auto target = _filePath + ".unreadable";
    for (int copy = 1; copy < MaxSetAsideCopies && exists(target); ++copy) {
        target = fmt::format("{}.unreadable.{}", _filePath, copy);
    }
    if (std::rename(_filePath.c_str(), target.c_str()) == 0) {
        reportf("{}: unreadable, moved aside to {}; starting with no stored values", _filePath, target);
    } else {
        reportf("{}: unreadable and cannot be moved aside: {}", _filePath, std::strerror(errno));
    }
}

const Value* UserDefaults::find(std::string_view key)
{
    loadOnce();
    auto found = _values.find(std::string(key));
    return found == _values.end() ? nullptr : &found->second;
}

void UserDefaults::store(std::string_view key, Value value)
{
    loadOnce();
    _values.insert_or_assign(std::string(key), std::move(value));
}

bool UserDefaults::getBoolForKey(std::string_view key, bool fallback)
{
    std::lock_guard lock(_mutex);
    const auto* value = find(key);
    return value ? value->asBool() : fallback;
}

int UserDefaults::getIntegerForKey(std::string_view key, int fallback)
{
    std::lock_guard lock(_mutex);
    const auto* value = find(key);
    return value ? value->asInt() : fallback;
}

float UserDefaults::getFloatForKey(std::string_view key, float fallback)
{
    std::lock_guard lock(_mutex);
    const auto* value = find(key);
    return value ? value->asFloat() : fallback;
}

double UserDefaults::getDoubleForKey(std::string_view key, double fallback)
{
    std::lock_guard lock(_mutex);
    const auto* value = find(key);
    return value ? value->asDouble() : fallback;
}

std::string UserDefaults::getStringForKey(std::string_view key, std::string_view fallback)
{
    std::lock_guard lock(_mutex);
    const auto* value = find(key);
    return value ? value->asString() : std::string(fallback);
}

std::vector<unsigned char> UserDefaults::getDataForKey(
    std::string_view key, const std::vector<unsigned char>& fallback)
{
    std::lock_guard lock(_mutex);
    const auto* value = find(key);
    if (!value) {
        return fallback;
    }
    auto text = value->asString();
    auto bytes = base64Decode(text);
    return bytes.empty() && !text.empty() ? fallback : bytes;
}

void UserDefaults::setBoolForKey(std::string_view key, bool value)
{
    std::lock_guard lock(_mutex);
    store(key, value);
}

void UserDefaults::setIntegerForKey(std::string_view key, int value)
{
    std::lock_guard lock(_mutex);
    store(key, value);
}

void UserDefaults::setFloatForKey(std::string_view key, float value)
{
    std::lock_guard lock(_mutex);
    store(key, value);
}

void UserDefaults::setDoubleForKey(std::string_view key, double value)
{
    std::lock_guard lock(_mutex);
    store(key, value);
}

void UserDefaults::setStringForKey(std::string_view key, std::string_view value)
{
    std::lock_guard lock(_mutex);
    store(key, value);
}

void UserDefaults::setDataForKey(std::string_view key, const std::vector<unsigned char>& value)
{
    std::lock_guard lock(_mutex);
    store(key, base64Encode(std::string_view(reinterpret_cast<const char*>(value.data()), value.size())));
}

void UserDefaults::deleteValueForKey(std::string_view key)
{
    std::lock_guard lock(_mutex);
    loadOnce();
    _values.erase(std::string(key));
}

bool UserDefaults::flush()
{
    std::lock_guard lock(_mutex);
    loadOnce();
    return FileUtils::getInstance().writeValueMapToFile(_values, _filePath);
}

} // namespace eng

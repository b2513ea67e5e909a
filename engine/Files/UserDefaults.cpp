/*
 * Keeps a map of values in memory and mirrors it to a property list on the disk. Access by key
 * takes the mutex and then loads the file on first use; the private helpers expect the mutex to be
 * held and must not take it again, as it is not recursive. Setters change memory only, and `flush`
 * writes the whole map at once. `_values` is the live state, `_stored` and `_storedText` are one
 * state of the file in two forms, and `_previous` is the state kept in the copy beside it.
 */
#include "Files/UserDefaults.h"

#include "Base/Crypto.h"
#include "Base/Report.h"
#include "Files/FileUtils.h"
#include "Files/PropertyList.h"
#include "Files/StoredFiles.h"

#include <fmt/format.h>

namespace eng {
namespace {

constexpr const char* StoreFileName = "UserDefaults.plist";

// The map of a whole file read, or none when it is no property list of a map.
std::optional<ValueMap> mapOf(const StoredRead& read, std::string* text = nullptr)
{
    // Missing and refused files both give none here; a caller that must tell them apart looks at
    // the outcome itself.
    if (read.outcome != StoredRead::Outcome::Read) {
        return std::nullopt;
    }
    std::string contents(read.bytes.begin(), read.bytes.end());
    std::string error;
    Value root = parsePropertyList(contents, error);
    // The type of the root alone decides: a list or a bare text at the root counts as unreadable
    // too.
    if (root.getType() != Value::Type::Map) {
        return std::nullopt;
    }
    if (text != nullptr) {
        *text = std::move(contents);
    }
    // The root is known to be a map by now, so the non-const `asValueMap` hands out the real one
    // to move from.
    return std::move(root.asValueMap());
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

// Compares change counts, not paths. With the count at 0 when the path was taken and 1 now,
// everything read from the old folder is dropped and the store counts as not loaded. A store with
// a path of its own returns at once.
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
    // Left in place, the old text would go out as the previous copy in the new folder at the first
    // flush there.
    _storedText.reset();
    _stored.clear();
    _previous.reset();
    _loaded = false;
}

void UserDefaults::loadOnce()
{
    // Must come before the test of `_loaded`, since a changed path resets that flag.
    followWritablePath();
    if (_loaded) {
        return;
    }
    // Set before the reading, so that a missing or damaged file is tried once and not again on
    // each access.
    _loaded = true;
    // No flush of this store is under way while it holds its lock, and the save folder's lock keeps
    // other copies of the game out: what temporaries are left were left by writes that were stopped.
    removeStaleTemporaries(_filePath);
    removeStaleTemporaries(previousCopyPath());
    // Read before the main file, because `recover` takes its values from it.
    _previous = mapOf(readStoredFile(previousCopyPath()));
    const StoredRead read = readStoredFile(_filePath);
    // The store starts empty here even if a previous copy was found; that copy then answers only
    // `getPreviousStringForKey`.
    if (read.outcome == StoredRead::Outcome::Missing) {
        return;
    }
    std::string text;
    if (auto map = mapOf(read, &text)) {
        // Copied first and moved second; the other order would leave `_values` with an emptied
        // map.
        _values = *map;
        _stored = std::move(*map);
        _storedText = std::move(text);
        return;
    }
    recover(read.outcome == StoredRead::Outcome::Refused ? read.problem : "no property list");
}

void UserDefaults::recover(const std::string& problem)
{
    std::string why;
    const std::string aside = setAsideUnreadable(_filePath, why);
    const std::string moved = aside.empty() ? fmt::format("cannot be moved aside: {}", why)
                                            : fmt::format("moved aside to {}", aside);
    // `_storedText` stays unset on this path, so the next flush finds no good text to keep and
    // leaves the previous copy on the disk as it is.
    if (_previous) {
        _values = *_previous;
        reportf("{}: unreadable ({}), {}; going on with its previous good copy {}", _filePath, problem, moved,
            previousCopyPath());
    } else {
        reportf("{}: unreadable ({}), {}; starting with no stored values", _filePath, problem, moved);
    }
}

// The pointer leads into `_values`, so it must be used before the lock is let go or the entry is
// erased.
const Value* UserDefaults::find(std::string_view key)
{
    loadOnce();
    auto found = _values.find(std::string(key));
    return found == _values.end() ? nullptr : &found->second;
}

void UserDefaults::store(std::string_view key, Value value)
{
    loadOnce();
    // Replaces the type along with the value: an integer stored over a text leaves no trace of the
    // text.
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
    // The fallback stands in for an absent key only. A stored text "abc" reads as 0, whatever the
    // fallback.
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
    // No bytes from a text that is not empty means that decoding failed. An empty text is an empty
    // list that was stored, and comes back as such.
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

std::string UserDefaults::getPreviousStringForKey(std::string_view key)
{
    std::lock_guard lock(_mutex);
    loadOnce();
    if (!_previous) {
        return {};
    }
    const auto found = _previous->find(std::string(key));
    return found == _previous->end() ? std::string() : found->second.asString();
}

void UserDefaults::keepPreviousCopy(const std::string& text)
{
    // Only a state read or written whole is a good one; an unchanged file would only replace the
    // previous state by the same one.
    if (!_storedText || *_storedText == text) {
        return;
    }
    // When this write fails, `_previous` keeps its old state and the flush goes on regardless.
    if (FileUtils::getInstance().writeStringToFile(*_storedText, previousCopyPath())) {
        _previous = _stored;
    }
}

bool UserDefaults::flush()
{
    std::lock_guard lock(_mutex);
    loadOnce();
    // The map is sorted, so equal maps give equal text and `keepPreviousCopy` can compare texts.
    std::string text = propertyListFromValueMap(_values);
    keepPreviousCopy(text);
    if (!FileUtils::getInstance().writeStringToFile(text, _filePath)) {
        return false;
    }
    // Reached only after a successful write; after a failed one these still describe the earlier
    // state, and the next flush compares against that.
    _storedText = std::move(text);
    _stored = _values;
    return true;
}

} // namespace eng

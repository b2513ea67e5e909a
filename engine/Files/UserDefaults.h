#pragma once

#include "Files/Value.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The engine's key-value store: one property list under the writable path, read on first use and
// written only by `flush`. When the writable path changes, the engine's store moves with it: what it
// held and had not flushed is dropped, and the new folder's file is read on the next use. Getters convert
// leniently and answer the default for an absent key. Texts keep their line feeds and blanks exactly.
//
// A file that is there but cannot be read is moved aside (to a name ending in ".unreadable", never over
// an earlier copy) with a report, so that the next flush does not destroy what may still be recovered
// by hand. The store then goes on from its previous good copy: every flush that changes the file first
// keeps the state that the file held, written the same safe way, beside it. The saves' keys live here,
// so one damaged file must not cost the saves their progress.
class UserDefaults {
public:
    static UserDefaults& getInstance();

    // A store of its own at that path; the engine's one lives at the writable path.
    explicit UserDefaults(std::string filePath);

    bool getBoolForKey(std::string_view key, bool fallback = false);
    int getIntegerForKey(std::string_view key, int fallback = 0);
    float getFloatForKey(std::string_view key, float fallback = 0.0f);
    double getDoubleForKey(std::string_view key, double fallback = 0.0);
    std::string getStringForKey(std::string_view key, std::string_view fallback = {});
    // Bytes are kept as base64 text; text that is not base64 reads as the fallback.
    std::vector<unsigned char> getDataForKey(
        std::string_view key, const std::vector<unsigned char>& fallback = {});

    void setBoolForKey(std::string_view key, bool value);
    void setIntegerForKey(std::string_view key, int value);
    void setFloatForKey(std::string_view key, float value);
    void setDoubleForKey(std::string_view key, double value);
    void setStringForKey(std::string_view key, std::string_view value);
    void setDataForKey(std::string_view key, const std::vector<unsigned char>& value);
    void deleteValueForKey(std::string_view key);

    // The text under the key in the previous good copy: the state that the file held before its
    // latest change. Empty when absent, or when there is no such copy.
    std::string getPreviousStringForKey(std::string_view key);

    // Writes the store the safe way (see `FileUtils::writeDataToFile`); false when that failed.
    bool flush();

    const std::string& filePath() const { return _filePath; }
    std::string previousCopyPath() const { return _filePath + PreviousCopySuffix; }

    static constexpr const char* PreviousCopySuffix = ".previous";

private:
    struct AtWritablePath { };
    explicit UserDefaults(AtWritablePath);

    // The stored value, or null when absent. Called with the lock held.
    const Value* find(std::string_view key);
    void store(std::string_view key, Value value);
    void loadOnce();
    void followWritablePath();
    // Moves the damaged file aside and goes on from the previous good copy, if there is one.
    void recover(const std::string& problem);
    // Keeps the state on the disk as the previous good copy before `text` replaces it.
    void keepPreviousCopy(const std::string& text);

    std::mutex _mutex;
    std::string _filePath;
    bool _loaded = false;
    bool _followsWritablePath = false;
    std::uint64_t _writablePathChange = 0; // the change of the writable path that `_filePath` is at
    ValueMap _values;
    // What the file holds, as read whole or last written; none while it holds nothing of ours.
    std::optional<std::string> _storedText;
    ValueMap _stored;
    std::optional<ValueMap> _previous;
};

} // namespace eng

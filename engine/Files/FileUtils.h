#pragma once

#include "Files/Value.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Finds and reads the game's files and writes its saves. A relative name is looked for in each
// search path in turn and then under the asset root, which always comes last. Every member is safe
// to call from worker threads.
//
// A missing file reads as empty without a report (a first start has no saves); a file that is
// there but cannot be read or parsed gives one report naming it.
class FileUtils {
public:
    static FileUtils& getInstance();

    // Where the content builder's output lies; the host sets it from `--assets`. A relative folder
    // is taken from the working folder, as are relative writable paths.
    void setAssetRoot(std::string path);
    std::string getAssetRoot() const;

    // Absolute paths stand as they are, relative ones are taken under the asset root.
    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(std::string path, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    // The folder of saves, with a trailing slash. Setting it creates the folder; one that cannot be
    // made is told of as a failed write. Until the host sets it, it is `$XDG_DATA_HOME/kz2/` (or
    // `~/.local/share/kz2/`).
    void setWritablePath(std::string path);
    std::string getWritablePath() const;
    // Counts the changes of the writable path, so that what is kept there can follow it cheaply.
    std::uint64_t writablePathChanges() const { return _writablePathChanges.load(); }

    // The path of the first existing regular file of that name, or empty.
    std::string fullPathForFilename(std::string_view filename) const;
    bool isFileExist(std::string_view filename) const;

    std::string getStringFromFile(std::string_view filename) const;
    ValueMap getValueMapFromFile(std::string_view filename) const;

    // Replaces the file at `fullPath` atomically: a temporary file in the same folder is written
    // and synced, then renamed over the old one, and the folder is synced. On any failure (a full
    // disk, a missing folder) the old file is left as it was and the answer is false; the failure is
    // told as `reportFailedWrite` tells it.
    bool writeDataToFile(const void* bytes, std::size_t size, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<std::uint8_t>& bytes, const std::string& fullPath) const;
    bool writeStringToFile(std::string_view text, const std::string& fullPath) const;
    bool writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const;

    // Tells of a write that failed, once a folder: a full or read-only folder fails every save after
    // the first, and one message says what the player needs to know. The game plays on with what it
    // holds in memory. A folder is named with its trailing slash.
    void reportFailedWrite(const std::string& fullPath, std::string_view reason) const;

private:
    FileUtils();
    // Reads the whole file at a full path; false when it is missing or unreadable.
    bool readWhole(const std::string& fullPath, std::string& contents) const;

    mutable std::shared_mutex _mutex;
    std::string _assetRoot;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
    std::atomic<std::uint64_t> _writablePathChanges = 0;
    mutable std::mutex _toldMutex;
    mutable std::vector<std::string> _toldFolders;
};

} // namespace eng

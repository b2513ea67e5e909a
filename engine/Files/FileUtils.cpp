/*
 * Turns file names into full paths, reads whole files through them, and replaces files by way of a
 * synced temporary. Lookups and getters take `_mutex` shared, while the setters take it
 * exclusively. Reads go from `fullPathForFilename` to `readWhole` and, for value maps, on to the
 * property list parser. The typed writers end in the raw `writeDataToFile`, whose failures go to
 * `reportFailedWrite`, which keeps its own list of folders under a second mutex.
 */
#include "Files/FileUtils.h"

#include "Base/Report.h"
#include "Files/PropertyList.h"
#include "Files/StoredFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {
namespace {

constexpr std::size_t ReadChunkBytes = 1 << 16; // a read of a whole file takes it this much at a time

// An empty path stays empty, since a slash added to it would name the root folder.
std::string withTrailingSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

std::string joined(const std::string& folder, std::string_view name)
{
    if (folder.empty()) {
        return std::string(name);
    }
    return withTrailingSlash(folder) + std::string(name);
}

// Full paths are handed back to the readers, which take a relative path under the asset root; so a
// relative folder is resolved against the working folder once, when it is set.
std::string absoluteFrom(std::string path)
{
    // If the working folder cannot be found, the path stays relative as given.
    std::error_code error;
    if (!path.empty() && path.front() != '/') {
        if (auto absolute = std::filesystem::absolute(path, error); !error) {
            path = absolute.string();
        }
    }
    return path;
}

bool isRegularFile(const std::string& path)
{
    struct stat status { };
    // `stat` follows symbolic links, so a link to a regular file counts, while a folder or a pipe
    // does not.
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string defaultWritablePath()
{
    // A relative or empty value is passed over in favour of `HOME`. With `/data` the result is
    // `/data/kz2/`.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
        return joined(data, "kz2/");
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return joined(home, ".local/share/kz2/");
    }
    return "kz2/";
}

// Loops because one `write` may take only part of the bytes: of 100 bytes with 60 taken, the next
// round starts 60 further on with 40 left. A size of 0 succeeds at once, so empty files can be
// written.
bool writeAll(int descriptor, const void* bytes, std::size_t size)
{
    const auto* next = static_cast<const char*>(bytes);
    while (size > 0) {
        auto written = ::write(descriptor, next, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // Zero bytes taken counts as failure too, or the loop might never end.
        if (written <= 0) {
            return false;
        }
        next += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string folderOf(const std::string& path)
{
    // `/s/a.plist` gives `/s`, `/a.plist` gives `/`, and a bare `a.plist` gives `.`, the working
    // folder.
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Syncing the folder makes the rename itself survive a power cut. Some file systems refuse to
// sync a folder; the new file is in place by then, so that is no failure.
void syncFolder(const std::string& folder)
{
    int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

} // namespace

FileUtils& FileUtils::getInstance()
{
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils()
    : _writablePath(absoluteFrom(defaultWritablePath()))
{
}

void FileUtils::setAssetRoot(std::string path)
{
    // Resolved before locking, so lookups do not wait for the file system.
    path = absoluteFrom(std::move(path));
    std::unique_lock lock(_mutex);
    _assetRoot = std::move(path);
}

std::string FileUtils::getAssetRoot() const
{
    std::shared_lock lock(_mutex);
    return _assetRoot;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths)
{
    std::unique_lock lock(_mutex);
    _searchPaths = std::move(paths);
}

void FileUtils::addSearchPath(std::string path, bool front)
{
    std::unique_lock lock(_mutex);
    // With `front` set, the path added last is searched first.
    _searchPaths.insert(front ? _searchPaths.begin() : _searchPaths.end(), std::move(path));
}

std::vector<std::string> FileUtils::getSearchPaths() const
{
    std::shared_lock lock(_mutex);
    return _searchPaths;
}

void FileUtils::setWritablePath(std::string path)
{
    path = withTrailingSlash(absoluteFrom(std::move(path)));
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        reportFailedWrite(path, error.message());
    }
    std::unique_lock lock(_mutex);
    _writablePath = std::move(path);
    // Counted while the lock is still held: whoever sees the new count and then asks for the path
    // waits for the lock and gets the new path.
    ++_writablePathChanges;
}

std::string FileUtils::getWritablePath() const
{
    std::shared_lock lock(_mutex);
    return _writablePath;
}

std::string FileUtils::fullPathForFilename(std::string_view filename) const
{
    if (filename.empty()) {
        return {};
    }
    // An absolute name skips the search paths and the asset root altogether.
    if (filename.front() == '/') {
        std::string path(filename);
        return isRegularFile(path) ? path : std::string();
    }
    std::shared_lock lock(_mutex);
    for (const auto& searchPath : _searchPaths) {
        // With root `/g`, search path `hd` and name `a.png`, this tries `/g/hd/a.png`, and the
        // fallback after the loop tries `/g/a.png`.
        auto folder
            = !searchPath.empty() && searchPath.front() == '/' ? searchPath : joined(_assetRoot, searchPath);
        auto path = joined(folder, filename);
        if (isRegularFile(path)) {
            return path;
        }
    }
    auto path = joined(_assetRoot, filename);
    return isRegularFile(path) ? path : std::string();
}

bool FileUtils::isFileExist(std::string_view filename) const
{
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::readWhole(const std::string& fullPath, std::string& contents) const
{
    contents.clear();
    int descriptor = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        reportf("{}: cannot open: {}", fullPath, std::strerror(errno));
        return false;
    }
    char buffer[ReadChunkBytes];
    for (;;) {
        auto got = ::read(descriptor, buffer, sizeof buffer);
        // A signal interrupted the read before any data came, so it is simply tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            reportf("{}: cannot read: {}", fullPath, std::strerror(errno));
            ::close(descriptor);
            // Drops the chunks already read, so a caller that ignores the result never sees half a
            // file.
            contents.clear();
            return false;
        }
        if (got == 0) {
            break;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(descriptor);
    return true;
}

std::string FileUtils::getStringFromFile(std::string_view filename) const
{
    auto path = fullPathForFilename(filename);
    std::string contents;
    if (!path.empty()) {
        readWhole(path, contents);
    }
    return contents;
}

ValueMap FileUtils::getValueMapFromFile(std::string_view filename) const
{
    auto path = fullPathForFilename(filename);
    std::string text;
    if (path.empty() || !readWhole(path, text)) {
        return {};
    }
    // The full path goes along as the source that a parse report names.
    return valueMapFromPropertyList(text, path);
}

bool FileUtils::writeDataToFile(const void* bytes, std::size_t size, const std::string& fullPath) const
{
    auto folder = folderOf(fullPath);
    auto temporary = temporaryPatternFor(fullPath);
    // `mkostemp` fills in the pattern in place, so from here on `temporary` holds the real name
    // that the rename and the unlink need.
    int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        reportFailedWrite(fullPath, std::strerror(errno));
        return false;
    }
    // The data must be on disk before the rename; otherwise a power cut could leave the final name
    // on a file without its contents.
    bool written = writeAll(descriptor, bytes, size) && ::fsync(descriptor) == 0;
    // Saved now because `close` and `unlink` may overwrite `errno` before the failure is reported.
    int error = errno;
    // Some file systems tell of a failed write only at `close`. An earlier error is kept in
    // preference to this one.
    if (::close(descriptor) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(temporary.c_str(), fullPath.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        reportFailedWrite(fullPath, std::strerror(error));
        return false;
    }
    syncFolder(folder);
    return true;
}

void FileUtils::reportFailedWrite(const std::string& fullPath, std::string_view reason) const
{
    // Both forms must give the same key: the folder `/s/` and the file `/s/a.plist` are each
    // remembered as `/s`, so a failure to make the folder also silences the failed saves in it.
    const bool isFolder = !fullPath.empty() && fullPath.back() == '/';
    const std::string folder = isFolder ? fullPath.substr(0, fullPath.size() - 1) : folderOf(fullPath);
    {
        // The lock covers only the list and is released before `reportf`, so a sink never runs
        // while it is held.
        std::lock_guard lock(_toldMutex);
        if (std::find(_toldFolders.begin(), _toldFolders.end(), folder) != _toldFolders.end()) {
            return;
        }
        _toldFolders.push_back(folder);
    }
    // Names the file for a failed save, as in `a.plist in /s`, and stays empty for a folder.
    const std::string what = isFolder ? std::string() : fullPath.substr(fullPath.find_last_of('/') + 1) + " ";
    reportf("cannot save {}in {}: {}; the game plays on, but keeps its progress only until it closes", what,
        folder, reason);
}

bool FileUtils::writeDataToFile(const std::vector<std::uint8_t>& bytes, const std::string& fullPath) const
{
    return writeDataToFile(bytes.data(), bytes.size(), fullPath);
}

bool FileUtils::writeStringToFile(std::string_view text, const std::string& fullPath) const
{
    return writeDataToFile(text.data(), text.size(), fullPath);
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const
{
    return writeStringToFile(propertyListFromValueMap(map), fullPath);
}

} // namespace eng

/*
 * Reads stored files with a size limit, moves unreadable ones aside, and names and clears the
 * temporaries used for replacing files. Outcomes are returned to the caller, not reported here.
 * `temporaryPatternFor` and `removeStaleTemporaries` must agree on the form of a temporary's name:
 * a dot, the file's name, another dot and the marks.
 */
#include "Files/StoredFiles.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {
namespace {

constexpr std::size_t ReadChunkBytes = 65536;
constexpr const char* UnreadableSuffix = ".unreadable";
constexpr const char* TemporaryMarks = "XXXXXX"; // what mkstemp replaces by letters and digits

struct PathParts {
    std::string folder; // "." for a bare name
    std::string name;
};

PathParts partsOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return {".", path};
    }
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Syncing the folder makes a rename itself survive a power cut; a folder that refuses is no failure.
void syncFolder(const std::string& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

// Renames unless `to` exists. File systems without the kernel's no-replace rename are checked
// first instead; the folder lock keeps any other writer out meanwhile.
bool renameWithoutReplacing(const std::string& from, const std::string& to)
{
    // The kernel checks and renames in one step, so a file that appears at `to` meanwhile is not
    // overwritten.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    struct stat status { };
    // `lstat` does not follow links, so even a link that leads nowhere counts as an existing
    // target.
    if (::lstat(to.c_str(), &status) == 0) {
        // The same code as the kernel's rename gives, because `setAsideUnreadable` tries another
        // name only on `EEXIST`.
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

StoredRead refused(std::string problem)
{
    return {StoredRead::Outcome::Refused, {}, std::move(problem)};
}

bool readUpTo(int descriptor, std::size_t maxBytes, std::vector<unsigned char>& bytes)
{
    unsigned char chunk[ReadChunkBytes];
    for (;;) {
        const auto got = ::read(descriptor, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        // Checked for each chunk because the file may grow after its size was taken. Exactly
        // `maxBytes` still fits: with a limit of 100000, chunks of 65536 and 34464 pass and one
        // more byte fails.
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            errno = EFBIG;
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}

// For the prefix `.a.plist.`, the entry `.a.plist.x7Kq2B` matches, while `.a.plist.bak` is too
// short.
bool isTemporaryOf(const std::string& entry, const std::string& prefix)
{
    const std::size_t marks = std::strlen(TemporaryMarks);
    if (entry.size() != prefix.size() + marks || !entry.starts_with(prefix)) {
        return false;
    }
    return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(),
        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

} // namespace

StoredRead readStoredFile(const std::string& fullPath, std::size_t maxBytes)
{
    // Not blocking: opening a pipe would otherwise wait for a writer that never comes.
    const int descriptor = ::open(fullPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        // A missing file is no refusal: it gives a default `StoredRead` with no problem text.
        if (errno == ENOENT || errno == ENOTDIR) {
            return {};
        }
        return refused(std::strerror(errno));
    }
    StoredRead read;
    struct stat status { };
    // Asks the open descriptor and not the path, so the checks apply to the very file that is
    // read, even if the path is replaced meanwhile.
    if (::fstat(descriptor, &status) != 0) {
        read = refused(std::strerror(errno));
    } else if (!S_ISREG(status.st_mode)) {
        read = refused("not a regular file");
    } else if (static_cast<std::size_t>(status.st_size) > maxBytes) {
        read = refused(fmt::format("larger than {} bytes", maxBytes));
    } else if (!readUpTo(descriptor, maxBytes, read.bytes)) {
        // Assigning the refusal also discards the bytes read so far.
        read = refused(errno == EFBIG ? fmt::format("larger than {} bytes", maxBytes) : std::strerror(errno));
    } else {
        read.outcome = StoredRead::Outcome::Read;
    }
    ::close(descriptor);
    return read;
}

std::string setAsideUnreadable(const std::string& fullPath, std::string& problem)
{
    std::string target = fullPath + UnreadableSuffix;
    // Tries `a.plist.unreadable`, then `a.plist.unreadable.1`, `.2` and so on, so earlier copies
    // are kept. Any error other than a taken name ends the search with an empty result.
    for (int copy = 1;; ++copy) {
        if (renameWithoutReplacing(fullPath, target)) {
            syncFolder(partsOf(fullPath).folder);
            return target;
        }
        if (errno != EEXIST) {
            problem = std::strerror(errno);
            return {};
        }
        target = fmt::format("{}{}.{}", fullPath, UnreadableSuffix, copy);
    }
}

std::string temporaryPatternFor(const std::string& fullPath)
{
    const PathParts parts = partsOf(fullPath);
    // The root folder becomes empty, as the format adds its own slash: `/a` gives `/.a.XXXXXX`,
    // and a bare `a` gives `./.a.XXXXXX`.
    const std::string folder = parts.folder == "/" ? std::string() : parts.folder;
    return fmt::format("{}/.{}.{}", folder, parts.name, TemporaryMarks);
}

// Entries are matched by name and type, not by age, so call this only while no write to the same
// file is under way.
void removeStaleTemporaries(const std::string& fullPath)
{
    const PathParts parts = partsOf(fullPath);
    DIR* folder = ::opendir(parts.folder.c_str());
    if (folder == nullptr) {
        return;
    }
    const std::string prefix = "." + parts.name + ".";
    // Names are gathered first and unlinked afterwards, so the folder does not change while
    // `readdir` walks it.
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(folder)) {
        struct stat status { };
        const std::string name = entry->d_name;
        if (isTemporaryOf(name, prefix)
            && ::fstatat(::dirfd(folder), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(status.st_mode)) {
            stale.push_back(name);
        }
    }
    for (const std::string& name : stale) {
        ::unlinkat(::dirfd(folder), name.c_str(), 0);
    }
    ::closedir(folder);
}

} // namespace eng

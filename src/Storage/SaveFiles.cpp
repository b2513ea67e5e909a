/*
 * Does the disk and token work of a save: file contents go through POSIX descriptors so that they
 * can be synced, tokens through a user-defaults store. writeAndSync truncates the path it is
 * given, so a failure midway leaves a short file there, while replace swaps a finished file in by
 * a rename. Failures of these two are reported with an errno text and come back as false.
 */
#include "Storage/SaveFiles.h"

#include "Base/Report.h"
#include "Files/FileUtils.h"
#include "Files/UserDefaults.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kz2 {

namespace {

constexpr mode_t SaveFileMode = 0600;

// Keeps the trailing slash, so "saves/a" gives "saves/" and "/a" gives "/"; a bare name gives ".".
std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

} // namespace

DiskSaveFiles::DiskSaveFiles(eng::UserDefaults& tokens, std::string folder)
    : _tokens(tokens)
    , _folder(std::move(folder))
{
}

DiskSaveFiles& DiskSaveFiles::shared()
{
    // No folder of its own: the saves follow the writable folder when it changes.
    static DiskSaveFiles files(eng::UserDefaults::getInstance(), {});
    return files;
}

std::string DiskSaveFiles::folder()
{
    return _folder.empty() ? eng::FileUtils::getInstance().getWritablePath() : _folder;
}

eng::StoredRead DiskSaveFiles::read(const std::string& path)
{
    return eng::readStoredFile(path);
}

bool DiskSaveFiles::writeAndSync(const std::string& path, std::span<const std::uint8_t> bytes)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, SaveFileMode);
    if (descriptor < 0) {
        eng::FileUtils::getInstance().reportFailedWrite(path, std::strerror(errno));
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto wrote = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        // A signal that interrupts the write is no failure; the same rest is tried again.
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            break;
        }
        // A write may take fewer bytes than offered: after 4 of 10 the next one starts at byte 4.
        done += static_cast<std::size_t>(wrote);
    }
    bool written = done == bytes.size() && ::fsync(descriptor) == 0;
    // Kept before close, which may change errno.
    const int error = errno;
    // close stands left of && so that the descriptor is released even after a failed write.
    written = ::close(descriptor) == 0 && written;
    if (!written) {
        eng::FileUtils::getInstance().reportFailedWrite(path, std::strerror(error));
    }
    return written;
}

bool DiskSaveFiles::replace(const std::string& from, const std::string& to)
{
    if (::rename(from.c_str(), to.c_str()) != 0) {
        eng::FileUtils::getInstance().reportFailedWrite(to, std::strerror(errno));
        return false;
    }
    // The rename already stands, so the result stays true whatever becomes of this folder sync.
    const int folderDescriptor = ::open(folderOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
    return true;
}

void DiskSaveFiles::remove(const std::string& path)
{
    ::unlink(path.c_str());
}

std::string DiskSaveFiles::setAside(const std::string& path, std::string& problem)
{
    return eng::setAsideUnreadable(path, problem);
}

std::string DiskSaveFiles::token(const std::string& key)
{
    return _tokens.getStringForKey(key);
}

std::string DiskSaveFiles::previousToken(const std::string& key)
{
    return _tokens.getPreviousStringForKey(key);
}

bool DiskSaveFiles::storeTokens(std::span<const std::pair<std::string, std::string>> tokens)
{
    for (const auto& [key, value] : tokens) {
        if (value.empty()) {
            _tokens.deleteValueForKey(key);
        } else {
            _tokens.setStringForKey(key, value);
        }
    }
    return _tokens.flush();
}

} // namespace kz2

/*
 * Guards a save folder with an advisory lock on a file inside it. The constructor opens the file,
 * tries the lock and settles the outcome; while it is held the descriptor stays open, and the
 * destructor closes it. The file itself is never removed, so finding it there says nothing about a
 * running copy.
 */
#include "SaveFolderLock.h"

#include <fmt/format.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kz2::desktop {
namespace {

constexpr mode_t LockFileMode = 0600;

} // namespace

SaveFolderLock::SaveFolderLock(const std::filesystem::path& folder)
    : _folder(folder)
{
    const std::string path = (folder / FileName).string();
    _descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, LockFileMode);
    if (_descriptor < 0) {
        // A read-only folder may still hold the file that a copy locks.
        _descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (_descriptor < 0) {
        return;
    }
    int locked = 0;
    // A signal can interrupt the call without deciding anything, so it is tried again.
    do {
        locked = ::flock(_descriptor, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        _outcome = Outcome::Held;
        return;
    }
    // Read `errno` before closing, which may overwrite it.
    _outcome = errno == EWOULDBLOCK ? Outcome::HeldByAnother : Outcome::Unavailable;
    ::close(_descriptor);
    _descriptor = -1;
}

SaveFolderLock::~SaveFolderLock()
{
    if (_descriptor >= 0) {
        ::close(_descriptor);
    }
}

std::string SaveFolderLock::refusal() const
{
    return fmt::format(
        "another copy of the game is playing with the saves in {}; close it first", _folder.string());
}

} // namespace kz2::desktop

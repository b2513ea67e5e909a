#pragma once

#include <filesystem>
#include <string>

namespace kz2::desktop {

// Keeps a second copy of the game off the save folder of a copy that is playing. Each copy writes
// the saves and the keys that open them from what it alone holds in memory, so two copies on one
// folder would leave a save with the other copy's key, which no longer opens it. The lock belongs
// to the process and goes with it however it ends.
class SaveFolderLock {
public:
    enum class Outcome {
        Held,
        HeldByAnother,
        // The folder takes no lock file (it is read-only or missing): it takes no saves either,
        // so there is nothing to keep apart.
        Unavailable,
    };

    // Tries once, without waiting.
    explicit SaveFolderLock(const std::filesystem::path& folder);
    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

    Outcome outcome() const { return _outcome; }
    // One line for a copy that must not start, naming the folder.
    std::string refusal() const;

    static constexpr const char* FileName = "running.lock";

private:
    std::filesystem::path _folder;
    int _descriptor = -1;
    Outcome _outcome = Outcome::Unavailable;
};

} // namespace kz2::desktop

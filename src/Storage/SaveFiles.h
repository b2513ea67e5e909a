#pragma once

#include "Files/StoredFiles.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class UserDefaults;
}

namespace kz2 {

// The file and token operations of a save, behind one seam so that a save can be checked against a
// full disk or a stop between any two of its steps.
class SaveFiles {
public:
    virtual ~SaveFiles() = default;

    virtual std::string folder() = 0;
    // The whole file, read as stored files are (a regular file of a bounded size).
    virtual eng::StoredRead read(const std::string& path) = 0;
    // Creates or truncates the file, writes all bytes and syncs them to the disk.
    virtual bool writeAndSync(const std::string& path, std::span<const std::uint8_t> bytes) = 0;
    // Replaces `to` by `from` in one step and syncs the folder.
    virtual bool replace(const std::string& from, const std::string& to) = 0;
    virtual void remove(const std::string& path) = 0;
    // Moves a file that no token opens out of the way of the next save, never over an earlier copy;
    // the new path, or empty (with the reason in `problem`) when it stayed.
    virtual std::string setAside(const std::string& path, std::string& problem) = 0;

    virtual std::string token(const std::string& key) = 0;
    // The token as the previous good state of the store held it, for when the store was damaged.
    virtual std::string previousToken(const std::string& key) = 0;
    // Sets (or, for an empty value, deletes) the tokens and writes the store safely.
    virtual bool storeTokens(std::span<const std::pair<std::string, std::string>> tokens) = 0;
};

// Saves in a folder (the engine's writable folder when none is given, as it is when asked) with
// their tokens in a user-defaults store.
class DiskSaveFiles : public SaveFiles {
public:
    explicit DiskSaveFiles(eng::UserDefaults& tokens, std::string folder);

    std::string folder() override;
    eng::StoredRead read(const std::string& path) override;
    bool writeAndSync(const std::string& path, std::span<const std::uint8_t> bytes) override;
    bool replace(const std::string& from, const std::string& to) override;
    void remove(const std::string& path) override;
    std::string setAside(const std::string& path, std::string& problem) override;
    std::string token(const std::string& key) override;
    std::string previousToken(const std::string& key) override;
    bool storeTokens(std::span<const std::pair<std::string, std::string>> tokens) override;

    // The engine's user defaults and writable folder.
    static DiskSaveFiles& shared();

private:
    eng::UserDefaults& _tokens;
    std::string _folder;
};

} // namespace kz2

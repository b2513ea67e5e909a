#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace eng {

// What tells a file's versions apart without reading it: its size and the time it was last
// written. What is kept from a file (decoded sound, an uploaded picture) is used again only while
// the file's stamp is the one it had when it was read.
struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;

    bool operator==(const FileStamp&) const = default;
};

// The file's stamp now; every missing or unreadable file has the same one.
FileStamp stampOf(const std::string& fullPath);

} // namespace eng

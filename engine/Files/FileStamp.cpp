/*
 * Errors are swallowed, so a file that cannot be examined still yields a comparable stamp.
 */
#include "Files/FileStamp.h"

namespace eng {

FileStamp stampOf(const std::string& fullPath)
{
    std::error_code error;
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(fullPath, error);
    stamp.written = std::filesystem::last_write_time(fullPath, error);
    return stamp;
}

} // namespace eng

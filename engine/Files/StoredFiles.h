#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

// What reading a stored file (a save, the user defaults) found.
struct StoredRead {
    enum class Outcome {
        Read,
        Missing, // no such file, or no such folder: a first start
        Refused, // there, but not to be read as a save; `problem` says why
    };
    Outcome outcome = Outcome::Missing;
    std::vector<unsigned char> bytes;
    std::string problem;
};

// Far above anything the game stores; a bigger file is no save of ours.
constexpr std::size_t MaxStoredFileBytes = 16u << 20;

// Reads a whole stored file, taking only a regular file (a link to one counts) of at most `maxBytes`:
// a link to a device or a pipe in its place is refused at once, never waited on or read without end.
// Reports nothing; the caller tells of a refusal once, as it tells of a bad save.
StoredRead readStoredFile(const std::string& fullPath, std::size_t maxBytes = MaxStoredFileBytes);

// Moves a stored file that cannot be used out of the way, to "<path>.unreadable" or the first free
// one of "<path>.unreadable.1", ".2" and on: a copy set aside earlier is never replaced. Answers
// the new path, or empty with the reason in `problem` when the file stayed where it was.
std::string setAsideUnreadable(const std::string& fullPath, std::string& problem);

// The pattern of the temporary file beside `fullPath` through which a safe write goes, for mkstemp.
std::string temporaryPatternFor(const std::string& fullPath);

// Removes the temporaries of `fullPath` that writes stopped midway (by a kill or a power cut) left
// behind: regular files of exactly that pattern, nothing else. Call only where no write of that
// file can be under way.
void removeStaleTemporaries(const std::string& fullPath);

} // namespace eng

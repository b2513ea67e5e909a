/*
 * Checks how save files are read, set aside and cleaned up, using real files in a temporary folder
 * made afresh by each test. Reading is tried on each kind of entry a path may lead to and sorted
 * into read, missing or refused. The other two tests compare the folder's list of names after the
 * call, so a file wrongly removed or overwritten shows up as well as one wrongly kept.
 */
#include "Files/StoredFiles.h"

#include "FilesTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace eng {
namespace {

using test::TemporaryFolder;

// Each kind of thing that may stand where a save should, and what reading it must find. None may
// wait or read without end: a pipe or a link to an endless device once hung or filled the memory.
TEST(StoredFiles, ReadsOnlyARegularFileOfABoundedSize)
{
    TemporaryFolder folder;
    // The stream is a temporary, so the file is flushed and closed by the end of the statement.
    std::ofstream(folder / "save") << "progress";
    std::ofstream(folder / "empty").close();
    std::ofstream(folder / "big") << std::string(64, 'x');
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "endless");
    std::filesystem::create_symlink(folder / "save", folder / "link");
    std::filesystem::create_directory(folder / "folder");
    // Lies between the 8 bytes of "progress" and the 64 of "big", so size alone decides that "big"
    // is refused.
    constexpr std::size_t Bound = 32;
    const struct {
        const char* name;
        StoredRead::Outcome outcome;
        std::string bytes;
    } cases[] = {
        {"save", StoredRead::Outcome::Read, "progress"},
        {"link", StoredRead::Outcome::Read, "progress"},
        {"empty", StoredRead::Outcome::Read, ""},
        {"absent", StoredRead::Outcome::Missing, ""},
        {"absent/inner", StoredRead::Outcome::Missing, ""},
        {"big", StoredRead::Outcome::Refused, ""},
        {"pipe", StoredRead::Outcome::Refused, ""},
        {"endless", StoredRead::Outcome::Refused, ""},
        {"folder", StoredRead::Outcome::Refused, ""},
    };
    for (const auto& expected : cases) {
        const auto began = std::chrono::steady_clock::now();
        const StoredRead read = readStoredFile(folder / expected.name, Bound);
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1)) << expected.name;
        EXPECT_EQ(read.outcome, expected.outcome) << expected.name;
        EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), expected.bytes) << expected.name;
        // Only a refusal explains itself; a missing file is an ordinary result and leaves the
        // problem text empty.
        EXPECT_EQ(read.problem.empty(), expected.outcome != StoredRead::Outcome::Refused) << expected.name;
    }
}

TEST(StoredFiles, SettingAsideNeverReplacesAnEarlierCopy)
{
    TemporaryFolder folder;
    const std::string path = folder / "save";
    std::string problem;
    // Each round writes the save anew, because the call before it moved the file away.
    for (const char* contents : {"first", "second", "third"}) {
        std::ofstream(path) << contents;
        EXPECT_FALSE(setAsideUnreadable(path, problem).empty()) << problem;
    }
    EXPECT_EQ(folder.names(),
        (std::vector<std::string> {"save.unreadable", "save.unreadable.1", "save.unreadable.2"}));
    // The names alone would not show an overwritten copy, so the oldest one's contents are checked
    // too.
    std::ifstream first(path + ".unreadable");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "first");
    EXPECT_TRUE(setAsideUnreadable(path, problem).empty()) << "nothing to move";
    EXPECT_FALSE(problem.empty());
}

TEST(StoredFiles, ClearsOnlyTheTemporariesOfItsOwnFile)
{
    TemporaryFolder folder;
    const std::string path = folder / "UserDefaults.plist";
    const std::string pattern = temporaryPatternFor(path);
    ASSERT_EQ(pattern, folder / ".UserDefaults.plist.XXXXXX");
    // The first two names fit the pattern, with six letters or digits at the end. Each of the
    // others misses it in one way: the file itself, five characters, seven, a hyphen, another
    // file's name, no leading dot.
    for (const char* name : {".UserDefaults.plist.a1B2c3", ".UserDefaults.plist.Zz9999", "UserDefaults.plist",
             ".UserDefaults.plist.a1B2c", ".UserDefaults.plist.a1B2c34", ".UserDefaults.plist.a1-2c3",
             ".Other.plist.a1B2c3", "UserDefaults.plist.a1B2c3"}) {
        std::ofstream(folder / name) << "x";
    }
    // "folder" and "link00" are six characters long and fit the pattern, so these two entries are
    // spared for their kind and not for their names.
    std::filesystem::create_directory(folder / ".UserDefaults.plist.folder");
    std::filesystem::create_symlink(folder / "UserDefaults.plist", folder / ".UserDefaults.plist.link00");
    removeStaleTemporaries(path);
    EXPECT_EQ(folder.names(),
        (std::vector<std::string> {".Other.plist.a1B2c3", ".UserDefaults.plist.a1-2c3",
            ".UserDefaults.plist.a1B2c", ".UserDefaults.plist.a1B2c34", ".UserDefaults.plist.folder",
            ".UserDefaults.plist.link00", "UserDefaults.plist", "UserDefaults.plist.a1B2c3"}));
}

} // namespace
} // namespace eng

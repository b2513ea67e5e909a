/*
 * Checks the engine's file utilities against real files in a scratch tree: path lookup, reading
 * and writing of strings and value maps, failed saves, and reads on worker threads during writes.
 * The file utilities are one shared instance, so the fixture saves its asset root and search
 * paths, points it at the scratch folder, and puts both back after the test. Failures are provoked
 * through the process's file size limit or an impossible folder. Tests count the captured reports
 * as well as checking results, since both silence and a single report are part of the expected
 * behaviour.
 */
#include "Files/FileUtils.h"

#include "Files/UserDefaults.h"
#include "FilesTestSupport.h"
#include "support/OwnDataFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <thread>

namespace eng {
namespace {

using test::ReportCapture;
using test::TemporaryFolder;

void writeFile(const std::string& path, const std::string& contents)
{
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be read right after the call.
    std::ofstream(path, std::ios::binary) << contents;
}

// Points the engine's file utilities at a scratch tree, and back afterwards.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _savedRoot = files.getAssetRoot();
        _savedPaths = files.getSearchPaths();
        std::filesystem::create_directories(folder / "assets/res");
        std::filesystem::create_directories(folder / "saves");
        files.setAssetRoot(folder / "assets");
        files.setSearchPaths({});
    }
    void TearDown() override
    {
        files.setAssetRoot(_savedRoot);
        files.setSearchPaths(_savedPaths);
    }

    FileUtils& files = FileUtils::getInstance();
    // Destroyed with the fixture, which comes after TearDown, so the folder still exists while the
    // old root and paths are restored.
    TemporaryFolder folder;

private:
    std::string _savedRoot;
    std::vector<std::string> _savedPaths;
};

TEST_F(FileUtilsTest, SearchPathsComeBeforeTheAssetRoot)
{
    // The same relative name exists in both trees with different contents, so the text read tells
    // which tree won.
    writeFile(folder / "assets/res/values.plist", "asset");
    writeFile(folder / "assets/res/only-asset.txt", "asset");
    std::filesystem::create_directories(folder / "saves/res");
    writeFile(folder / "saves/res/values.plist", "saved");
    files.setSearchPaths({folder / "saves/"});

    EXPECT_EQ(files.getStringFromFile("res/values.plist"), "saved");
    EXPECT_EQ(files.fullPathForFilename("res/only-asset.txt"), folder / "assets/res/only-asset.txt");
    // An absolute path comes back unchanged, without going through the search paths.
    EXPECT_EQ(files.fullPathForFilename(folder / "assets/res/only-asset.txt"),
        folder / "assets/res/only-asset.txt");
    // A relative search path is taken under the asset root.
    files.setSearchPaths({"res"});
    // The search path "res" makes this assets/res/values.plist. The saved copy is no longer
    // reachable, so the answer changes from "saved" to "asset".
    EXPECT_EQ(files.getStringFromFile("values.plist"), "asset");

    // A relative root gives full paths that read back as they are.
    files.setAssetRoot(std::filesystem::relative(folder / "assets").string());
    files.setSearchPaths({});
    const std::string full = files.fullPathForFilename("res/only-asset.txt");
    EXPECT_EQ(full.front(), '/') << full;
    EXPECT_EQ(files.getStringFromFile(full), "asset");
}

TEST_F(FileUtilsTest, MissingFilesReadEmptyWithoutReports)
{
    ReportCapture capture;
    EXPECT_EQ(files.fullPathForFilename("res/none.plist"), "");
    EXPECT_EQ(files.fullPathForFilename("res"), "") << "a folder is not a file";
    EXPECT_EQ(files.fullPathForFilename(""), "");
    EXPECT_FALSE(files.isFileExist("res/none.plist"));
    EXPECT_TRUE(files.getValueMapFromFile("res/none.plist").empty());
    EXPECT_TRUE(files.getStringFromFile("res/none.plist").empty());
    EXPECT_TRUE(capture.reports.empty());
}

TEST_F(FileUtilsTest, ValueMapsSurviveTheFile)
{
    ReportCapture capture;
    ValueMap map {{"score", Value(1200)}, {"name", Value("chick\n")}};
    ASSERT_TRUE(files.writeValueMapToFile(map, folder / "saves/progress.plist"));
    EXPECT_EQ(files.getValueMapFromFile(folder / "saves/progress.plist"), map);
    // Only the two folders from SetUp are at the top level, so the write left nothing beside the
    // saves folder.
    EXPECT_EQ(folder.names(), (std::vector<std::string> {"assets", "saves"}));
    EXPECT_TRUE(capture.reports.empty());

    // A key without a value and unclosed tags: unlike a missing file, a damaged one is reported,
    // once and by name, and still reads as an empty map.
    writeFile(folder / "saves/broken.plist", "<plist><dict><key>a</key>");
    EXPECT_TRUE(files.getValueMapFromFile(folder / "saves/broken.plist").empty());
    ASSERT_EQ(capture.reports.size(), 1U);
    EXPECT_NE(capture.reports[0].find("broken.plist"), std::string::npos);
}

TEST_F(FileUtilsTest, FailedWriteLeavesTheOldFile)
{
    const auto path = folder / "saves/progress.evm";
    ASSERT_TRUE(files.writeStringToFile("old contents", path));

    // A file size limit makes writes fail as a full disk does.
    constexpr rlim_t LimitBytes = 64;
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write return an error instead, so this has to come before the limit is lowered.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays, which lets a process without
    // privileges raise the soft one again afterwards.
    limited.rlim_cur = LimitBytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    bool written;
    {
        ReportCapture capture;
        // 4096 bytes against a limit of 64, so the write cannot complete.
        written = files.writeStringToFile(std::string(4096, 'x'), path);
        EXPECT_EQ(capture.reports.size(), 1U);
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(files.getStringFromFile(path), "old contents");
    // The old file is the sole entry in the folder: the failed write left no partial or temporary
    // file behind.
    EXPECT_EQ(std::filesystem::directory_iterator(folder / "saves")->path().filename(), "progress.evm");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "saves"), {}), 1);

    ReportCapture capture;
    // The parent folder does not exist, and the write fails with a report rather than creating it.
    EXPECT_FALSE(files.writeStringToFile("x", folder / "no-such-folder/file"));
    EXPECT_EQ(capture.reports.size(), 1U);
}

// Limits the size of files this process writes, so that writes fail as on a full disk; also for the
// root user, whom a read-only folder does not stop.
class FullDisk {
public:
    // The signal is ignored in the initializer list, before the body lowers the limit; the
    // destructor goes the other way round. At no point is the low limit in force with the old
    // handler installed. The limit covers the whole process, so an instance should live no longer
    // than the writes it is meant to fail.
    explicit FullDisk(rlim_t bytes)
        : _previousHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &_saved);
        rlimit limited = _saved;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _previousHandler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    void (*_previousHandler)(int);
    rlimit _saved {};
};

// Each case makes ten failing saves, five through the store and five directly, and expects one
// report for the folder among them all. The capture is new in each round, so the second folder has
// to earn its own report.
TEST_F(FileUtilsTest, AFolderThatTakesNoSavesIsToldOnceAndTheStoreKeepsItsValues)
{
    // A folder under a file cannot be made, even by the root user.
    writeFile(folder / "file", "");
    struct Case {
        const char* name;
        std::string saves;
        bool full;
    };
    for (const Case& folderCase :
        {Case {"cannot be made", folder / "file/kz2", false}, Case {"full", folder / "saves", true}}) {
        SCOPED_TRACE(folderCase.name);
        ReportCapture capture;
        // A limit of 0 fails a write of even one byte. The other case needs no limit, because its
        // folder cannot exist. The store is declared after the limit and the capture, so it is
        // destroyed while both still hold.
        const FullDisk disk(folderCase.full ? 0 : RLIM_INFINITY);
        UserDefaults store(folderCase.saves + "/UserDefaults.plist");
        for (int save = 0; save < 5; ++save) {
            store.setIntegerForKey("level", save);
            EXPECT_FALSE(store.flush());
            EXPECT_FALSE(files.writeStringToFile("progress", folderCase.saves + "/progress.evm"));
        }
        // The loop sets 0 to 4, and the last value is still there although no flush succeeded.
        EXPECT_EQ(store.getIntegerForKey("level"), 4) << "the game plays on with what it holds";
        ASSERT_EQ(capture.reports.size(), 1U);
        EXPECT_NE(capture.reports[0].find(folderCase.saves), std::string::npos) << capture.reports[0];
        EXPECT_NE(capture.reports[0].find("plays on"), std::string::npos) << capture.reports[0];
    }
}

TEST_F(FileUtilsTest, WorkerThreadsReadWhileTheMainThreadWrites)
{
    ReportCapture capture;
    constexpr int Rounds = 50;
    const auto path = folder / "saves/shared.plist";
    // Written before the readers start, so even their first read finds a file with the key in it.
    ASSERT_TRUE(files.writeValueMapToFile({{"round", Value(0)}}, path));
    std::vector<std::thread> readers;
    // Readers count bad reads here, and the main thread checks the total once they are done.
    std::atomic<int> torn {0};
    for (int reader = 0; reader < 4; ++reader) {
        readers.emplace_back([&] {
            for (int round = 0; round < Rounds; ++round) {
                // Every read sees one whole version: writes replace the file, never rewrite it.
                if (files.getValueMapFromFile(path).count("round") != 1) {
                    ++torn;
                }
                // The result does not matter: the lookup runs so that it overlaps with the search
                // path changes on the main thread.
                files.fullPathForFilename("res/none.plist");
            }
        });
    }
    for (int round = 1; round <= Rounds; ++round) {
        files.writeValueMapToFile({{"round", Value(round)}}, path);
        files.addSearchPath(folder / "saves/");
        files.setSearchPaths({});
    }
    // The readers hold references to path and torn, so they must finish before the total is read
    // and the locals go away.
    for (auto& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(torn.load(), 0);
    EXPECT_TRUE(capture.reports.empty());
}

// Tests that ctest runs side by side each save into a folder of their own, never the player's.
TEST(OwnDataFolder, EachTestProcessSavesIntoAFreshFolderOfItsOwn)
{
    const std::filesystem::path& folder = kz2::test::ownDataFolder();
    EXPECT_EQ(FileUtils::getInstance().getWritablePath(), folder.string() + "/");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(folder.parent_path(), std::filesystem::temp_directory_path());
    if (const char* data = std::getenv("XDG_DATA_HOME")) {
        // rfind from position 0 matches only a prefix, so 0 would mean that the folder's path
        // starts with the data home.
        EXPECT_NE(folder.string().rfind(data, 0), 0u) << "not below the data home";
    }
}

} // namespace
} // namespace eng

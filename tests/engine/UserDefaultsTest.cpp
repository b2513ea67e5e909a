/*
 * Exercises a key-value store that lives in a plist file, mostly by writing through one store and
 * reading the same path through another, so that only what reached the disk can satisfy the
 * checks. The later tests damage the file by hand between two openings and then look at three
 * things: which values are still served, what was reported, and which copies lie beside the file.
 * Each test works in its own temporary folder, and the captured reports show whether a problem was
 * announced once, or not at all.
 */
#include "Files/UserDefaults.h"

#include "Files/FileUtils.h"
#include "FilesTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace eng {
namespace {

using test::ReportCapture;
using test::TemporaryFolder;

TEST(UserDefaults, ValuesSurviveAFlushExactly)
{
    ReportCapture capture;
    TemporaryFolder folder;
    // The line breaks and trailing blanks are the point: a reader that trimmed or normalised text
    // nodes would hand back a shorter string.
    const std::string text = "first line\nsecond line   \n\n  ";
    {
        // The inner scope destroys this store before the second one opens the path, so nothing can
        // be shared in memory.
        UserDefaults store(folder / "defaults.plist");
        store.setStringForKey("kzcTasksData", text);
        store.setIntegerForKey("KZ10-request-rankview", -1);
        store.setBoolForKey("KZ10_consent", true);
        // 0.3f has no exact decimal or binary form, so the equality below holds only if enough
        // digits are written to restore the same float.
        store.setFloatForKey("volume", 0.3f);
        store.setDoubleForKey("playTime", 12345.678);
        store.setStringForKey("blank", "   ");
        store.setDataForKey("bytes", {0, 255, '\n', ' '});
        ASSERT_TRUE(store.flush());
    }
    UserDefaults store(folder / "defaults.plist");
    EXPECT_EQ(store.getStringForKey("kzcTasksData"), text);
    EXPECT_EQ(store.getStringForKey("blank"), "   ");
    EXPECT_EQ(store.getIntegerForKey("KZ10-request-rankview"), -1);
    EXPECT_TRUE(store.getBoolForKey("KZ10_consent"));
    EXPECT_EQ(store.getFloatForKey("volume"), 0.3f);
    EXPECT_EQ(store.getDoubleForKey("playTime"), 12345.678);
    EXPECT_EQ(store.getDataForKey("bytes"), (std::vector<unsigned char> {0, 255, '\n', ' '}));
    // Three spaces are valid text but no encoded data, so the caller's default comes back rather
    // than an empty vector.
    EXPECT_EQ(store.getDataForKey("blank", {1}), (std::vector<unsigned char> {1})) << "not base64";
    EXPECT_EQ(store.getIntegerForKey("absent", 7), 7);
    EXPECT_EQ(store.getStringForKey("absent", "fallback"), "fallback");
    store.deleteValueForKey("KZ10_consent");
    EXPECT_FALSE(store.getBoolForKey("KZ10_consent"));
    // The first store opened a path where no file existed yet, so a missing file must not count as
    // a problem either.
    EXPECT_TRUE(capture.reports.empty());
}

TEST(UserDefaults, SetsAnUnreadableFileAside)
{
    TemporaryFolder folder;
    const auto path = folder / "defaults.plist";
    const std::string damaged = "<plist><dict><key>KZ2-ads-presented</key><integ";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // store opens it.
    std::ofstream(path) << damaged;

    ReportCapture capture;
    UserDefaults store(path);
    EXPECT_EQ(store.getIntegerForKey("KZ2-ads-presented", 5), 5);
    ASSERT_EQ(capture.reports.size(), 1U);
    EXPECT_NE(capture.reports[0].find(path), std::string::npos);

    // The store must stay writable after the failure, and its flush must not touch the copy of the
    // damaged text.
    store.setIntegerForKey("KZ2-ads-presented", 1);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(FileUtils::getInstance().getStringFromFile(path + ".unreadable"), damaged);
    EXPECT_EQ(UserDefaults(path).getIntegerForKey("KZ2-ads-presented"), 1);

    // A second damaged file does not replace the first copy.
    std::ofstream(path, std::ios::trunc) << "garbage";
    UserDefaults(path).getIntegerForKey("any");
    EXPECT_EQ(FileUtils::getInstance().getStringFromFile(path + ".unreadable"), damaged);
    EXPECT_EQ(FileUtils::getInstance().getStringFromFile(path + ".unreadable.1"), "garbage");

    // However many copies there are already, none is replaced.
    for (int copy = 2; copy < 100; ++copy) {
        // With the plain name and .1 already taken, the loop fills .2 to .99, which leaves .100 as
        // the first free name.
        std::ofstream(path + ".unreadable." + std::to_string(copy)) << copy;
    }
    std::ofstream(path, std::ios::trunc) << "more garbage";
    UserDefaults(path).getIntegerForKey("any");
    EXPECT_EQ(FileUtils::getInstance().getStringFromFile(path + ".unreadable.99"), "99");
    EXPECT_EQ(FileUtils::getInstance().getStringFromFile(path + ".unreadable.100"), "more garbage");
}

// The store holds the keys of the saves: a damaged file must leave a good state to go on from.
TEST(UserDefaults, GoesOnFromThePreviousGoodCopyOfADamagedFile)
{
    TemporaryFolder folder;
    const auto path = folder / "defaults.plist";
    {
        UserDefaults store(path);
        store.setStringForKey("token", "first");
        ASSERT_TRUE(store.flush());
        store.setStringForKey("token", "second");
        ASSERT_TRUE(store.flush());
        // Were this flush to rotate the files again, "second" would become the previous state and
        // "first" would be lost.
        ASSERT_TRUE(store.flush()) << "an unchanged store keeps the previous state as it is";
    }
    EXPECT_EQ(UserDefaults(path).getPreviousStringForKey("token"), "first");
    std::string text = FileUtils::getInstance().getStringFromFile(path);
    // Four characters, "<dic", give way to three, which leaves a tag with control characters that
    // XML does not allow.
    text.replace(text.find("<dict>"), 4, "<\x01\x02");
    std::ofstream(path, std::ios::trunc) << text;
    // A write stopped midway left its temporary behind.
    std::ofstream(folder / ".defaults.plist.Ab12Cd") << "half";

    ReportCapture capture;
    UserDefaults store(path);
    EXPECT_EQ(store.getStringForKey("token"), "first");
    ASSERT_EQ(capture.reports.size(), 1U);
    EXPECT_NE(capture.reports[0].find(path + ".previous"), std::string::npos) << capture.reports[0];
    EXPECT_EQ(FileUtils::getInstance().getStringFromFile(path + ".unreadable"), text);
    EXPECT_FALSE(std::filesystem::exists(folder / ".defaults.plist.Ab12Cd"));

    store.setStringForKey("token", "third");
    ASSERT_TRUE(store.flush());
    // Had the flush moved the file it replaced into the previous copy as usual, the damaged text
    // would have overwritten the only good state.
    EXPECT_EQ(store.getPreviousStringForKey("token"), "first") << "the damaged file was no good state";
    EXPECT_EQ(UserDefaults(path).getStringForKey("token"), "third");
    EXPECT_EQ(capture.reports.size(), 1U);
}

} // namespace
} // namespace eng

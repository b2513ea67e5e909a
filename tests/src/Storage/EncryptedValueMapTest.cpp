/*
 * Checks the encrypted save by what a later start of the game finds on the disk. A save has two
 * halves, the enciphered file and the token in the user defaults that opens it, and many of the
 * tests disturb one half and then open the pair again. SaveFolder gives a test a folder of its own
 * and plays the restart. FaultySaveFiles stands between a map and the disk and breaks a chosen
 * step, while saveOld, saveNew and nextStartFinds supply the state before, the disturbed save and
 * the verdict. Captured reports show whether a problem was told, and how often.
 */
#include "Storage/EncryptedValueMap.h"

#include "../../engine/FilesTestSupport.h"
#include "Files/FileUtils.h"
#include "Files/UserDefaults.h"
#include "Storage/SaveFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kz2 {
namespace {

// The file's name inside the save folder. Tests add ".new" and ".unreadable" to it to look for the
// side files of a save.
constexpr const char* SaveName = "kzchar-user.evm";

// Callers compare the whole content, which shows whether a save was left alone, written anew or
// moved aside intact.
std::vector<std::uint8_t> fileBytes(const std::string& path)
{
    eng::test::ReportCapture quiet;
    return DiskSaveFiles(eng::UserDefaults::getInstance(), "").read(path).bytes;
}

// A save folder with a token store of its own; each `open` reads both from the disk afresh, as a
// new start of the game would.
class SaveFolder {
public:
    SaveFolder()
        : _tokens(std::make_unique<eng::UserDefaults>(folder / "tokens.xml"))
        , _files(std::make_unique<DiskSaveFiles>(*_tokens, folder.path + "/"))
    {
    }

    // This reference and the one from `tokens` last only until the next `open`, which replaces the
    // objects behind them.
    SaveFiles& files() { return *_files; }
    eng::UserDefaults& tokens() { return *_tokens; }
    EncryptedValueMap& open()
    {
        // The map was built on `*_files`, which is replaced below, so it has to go first. A map
        // reference from an earlier `open` dangles from here on.
        _map.reset();
        _tokens = std::make_unique<eng::UserDefaults>(folder / "tokens.xml");
        _files = std::make_unique<DiskSaveFiles>(*_tokens, folder.path + "/");
        _map = std::make_unique<EncryptedValueMap>(SaveName, *_files);
        return *_map;
    }

    // Declared ahead of the stores because members are built in this order and destroyed in
    // reverse: the constructor takes paths from it, and the stores are gone before it is.
    eng::test::TemporaryFolder folder;

private:
    std::unique_ptr<eng::UserDefaults> _tokens;
    std::unique_ptr<DiskSaveFiles> _files;
    std::unique_ptr<EncryptedValueMap> _map;
};

class EncryptedValueMapTest : public ::testing::Test {
protected:
    // Stands before `save`, so it already captures while the first stores are built and still does
    // while they are destroyed.
    eng::test::ReportCapture reports;
    SaveFolder save;
};

// No getter converts: a value of another type is treated like an absent key and gives the caller's
// default, or the type's empty value where none is passed.
TEST_F(EncryptedValueMapTest, GettersAnswerOnlyTheExactTypeAlsoAfterAReload)
{
    auto& map = save.open();
    map.setIntegerForKey("level", 7);
    map.setFloatForKey("volume", 0.5f);
    map.setDoubleForKey("best", 2.25);
    map.setBoolForKey("sound", true);
    map.setStringForKey("name", "Kay");
    // Needs more than 32 bits, and the id below is 2^64 - 1, which no signed 64-bit number can
    // hold. Both would come back changed if a save narrowed them.
    map.setLongForKey("coins", -123456789012345);
    map.setLongInteger("id", 18446744073709551615ull);
    map.setValueVectorForKey("list", {eng::Value(1), eng::Value("two")});
    map.setValueMapForKey("tasks", {{"t", eng::Value(3)}});

    EXPECT_EQ(map.getIntegerForKey("level"), 7);
    // The stored 7 is not zero, so a converting getter would answer true here.
    EXPECT_FALSE(map.getBoolForKey("level"));
    EXPECT_EQ(map.getStringForKey("level", "none"), "none");
    EXPECT_EQ(map.getFloatForKey("volume"), 0.5f);
    EXPECT_EQ(map.getDoubleForKey("volume", -1.0), -1.0);
    EXPECT_EQ(map.getLongForKey("coins"), -123456789012345);
    EXPECT_EQ(map.getLongForKey("level", 9), 9);
    EXPECT_EQ(map.getLongForKey("name", 9), 9);
    EXPECT_EQ(map.getLongForKey("absent", 9), 9);
    EXPECT_EQ(map.getValueMapForKey("list").size(), 0u);
    EXPECT_TRUE(map.getValueForKey("absent").isNull());
    ASSERT_TRUE(map.synchronize());

    auto& reloaded = save.open();
    EXPECT_EQ(reloaded.getIntegerForKey("level"), 7);
    EXPECT_FALSE(reloaded.getBoolForKey("level"));
    // The file does not keep float apart from double. "volume" went in as a float and comes back
    // as a double, so the float getter now gives its default. 0.5 has an exact binary form, which
    // is why the plain comparison holds.
    EXPECT_EQ(reloaded.getFloatForKey("volume", -1.0f), -1.0f);
    EXPECT_EQ(reloaded.getDoubleForKey("volume"), 0.5);
    EXPECT_EQ(reloaded.getDoubleForKey("best"), 2.25);
    EXPECT_TRUE(reloaded.getBoolForKey("sound"));
    EXPECT_EQ(reloaded.getStringForKey("name"), "Kay");
    EXPECT_EQ(reloaded.getLongForKey("coins"), -123456789012345);
    EXPECT_EQ(reloaded.getLongIntegerForKey("id"), 18446744073709551615ull);
    EXPECT_EQ(reloaded.getValueVectorForKey("list"), (eng::ValueVector {eng::Value(1), eng::Value("two")}));
    EXPECT_EQ(reloaded.getValueMapForKey("tasks"), (eng::ValueMap {{"t", eng::Value(3)}}));
    // The first `open` found no save at all, and that is not reported either.
    EXPECT_TRUE(reports.reports.empty());
}

TEST_F(EncryptedValueMapTest, RenewsTheTokenOnlyAfterAChange)
{
    auto& map = save.open();
    map.setIntegerForKey("level", 3);
    ASSERT_TRUE(map.synchronize());
    const std::string token = save.tokens().getStringForKey(map.tokenKey());
    const auto bytes = fileBytes(map.fullPath());
    // Nothing was set since the last save, so this call succeeds without touching the token or the
    // file.
    ASSERT_TRUE(map.synchronize());
    EXPECT_EQ(save.tokens().getStringForKey(map.tokenKey()), token);
    EXPECT_EQ(fileBytes(map.fullPath()), bytes);
    // Nothing stays under the pending key once a save has gone through.
    EXPECT_EQ(save.tokens().getStringForKey(map.pendingTokenKey()), "");

    // An absent key also reads as false, but storing false under a new key still counts as a
    // change and forces a new token and new bytes.
    map.setBoolForKey("sound", false);
    ASSERT_TRUE(map.synchronize());
    EXPECT_NE(save.tokens().getStringForKey(map.tokenKey()), token);
    EXPECT_NE(fileBytes(map.fullPath()), bytes);
    EXPECT_EQ(save.open().getIntegerForKey("level"), 3);
    EXPECT_TRUE(reports.reports.empty());
}

TEST_F(EncryptedValueMapTest, SetsAnUnreadableFileAsideAndStartsAfresh)
{
    auto& map = save.open();
    map.setIntegerForKey("level", 4);
    ASSERT_TRUE(map.synchronize());
    const auto bytes = fileBytes(map.fullPath());
    // No good state of the user defaults is left that knows its key.
    save.tokens().deleteValueForKey(map.tokenKey());
    // `open` builds its store from the disk, so the deletion counts only once it is written out.
    // The previous copy goes as well, since a store can fall back on it and would find the token
    // there.
    save.tokens().flush();
    std::filesystem::remove(save.tokens().previousCopyPath());

    auto& fresh = save.open();
    EXPECT_EQ(fresh.getIntegerForKey("level"), 0);
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_NE(reports.reports[0].find(SaveName), std::string::npos);
    EXPECT_EQ(fileBytes(fresh.fullPath() + ".unreadable"), bytes);

    fresh.setIntegerForKey("level", 5);
    ASSERT_TRUE(fresh.synchronize());
    EXPECT_EQ(save.open().getIntegerForKey("level"), 5);
    // The second start reads the fresh save, so the old trouble is not told again.
    EXPECT_EQ(reports.reports.size(), 1u);
}

// Whatever stands where the save should is told of once, kept aside beside every earlier copy, and
// replaced by a real save at the next write. A pipe once hung the start and a link to an endless
// device filled the memory; an empty file went untold.
TEST_F(EncryptedValueMapTest, SetsEveryBadSaveAsideOnceAndNeverOverAnEarlierCopy)
{
    const std::string path = save.folder / SaveName;
    // Each entry puts one bad thing at `path`. They run in order in the same folder, so the copies
    // set aside pile up from round to round.
    const std::pair<const char*, std::function<void()>> bad[] = {
        {"garbage", [&] { std::ofstream(path) << "first garbage"; }},
        {"more garbage", [&] { std::ofstream(path) << "second garbage"; }},
        {"an empty file", [&] { std::ofstream(path).close(); }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a link to an endless device", [&] { std::filesystem::create_symlink("/dev/zero", path); }},
    };
    std::vector<std::string> asides;
    for (const auto& [what, make] : bad) {
        reports.reports.clear();
        // Clears the good save left by the round before. In the first round there is nothing to
        // remove, which is no error for this call.
        std::filesystem::remove(path);
        make();
        auto& map = save.open();
        EXPECT_EQ(map.getIntegerForKey("level", -1), -1) << what;
        ASSERT_EQ(reports.reports.size(), 1u) << what;
        EXPECT_NE(reports.reports[0].find(path), std::string::npos) << reports.reports[0];
        // The size is taken before the push: the first copy gets no number, the second ends in
        // ".unreadable.1" and the fifth in ".unreadable.4".
        asides.push_back(path + ".unreadable" + (asides.empty() ? "" : "." + std::to_string(asides.size())));
        // `symlink_status` looks at the entry itself. Following the link would test the device
        // behind it and not the link that was moved.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(asides.back()))) << what;
        map.setIntegerForKey("level", 6);
        ASSERT_TRUE(map.synchronize()) << what;
        EXPECT_EQ(save.open().getIntegerForKey("level"), 6) << what;
        EXPECT_EQ(reports.reports.size(), 1u) << what;
    }
    const std::string first = "first garbage";
    // Four more bad saves were set aside since, and the first copy still holds its own bytes.
    EXPECT_EQ(fileBytes(asides[0]), std::vector<std::uint8_t>(first.begin(), first.end()));
}

TEST_F(EncryptedValueMapTest, KeepsQuantitiesAtOrAboveZero)
{
    Inventory inventory(SaveName, save.files());
    inventory.addQuantityForProductId("shield", 3);
    // 3 - 5 would be -2; the quantity stops at 0.
    inventory.removeQuantityForProductId("shield", 5);
    EXPECT_EQ(inventory.quantityOfAcquiredProductWithId("shield"), 0);
    inventory.addQuantityForProductId("magnet", 2);
    // Adding a negative amount takes away: 2 + (-2) gives 0.
    inventory.addQuantityForProductId("magnet", -2);
    EXPECT_EQ(inventory.quantityOfAcquiredProductWithId("magnet"), 0);
    inventory.setProductQuantityForProductWithId("rocket", 4);
    // Setting a negative quantity is ignored, not clamped: the 4 stays and does not become 0.
    inventory.setProductQuantityForProductWithId("rocket", -1);
    EXPECT_EQ(inventory.quantityOfAcquiredProductWithId("rocket"), 4);
    // 4 + 2147483647 does not fit a 32-bit int, so the sum stops at the largest value instead of
    // wrapping to a negative one.
    inventory.addQuantityForProductId("rocket", 2147483647);
    EXPECT_EQ(inventory.quantityOfAcquiredProductWithId("rocket"), 2147483647);
    EXPECT_EQ(inventory.quantityOfAcquiredProductWithId("absent"), 0);
}

// Stops the process at one step of a save, or fails every write from that step on as a full disk
// does after part of the bytes went out.
class FaultySaveFiles : public DiskSaveFiles {
public:
    // Kill leaves only what had reached the files by then. DiskFull lets the save code run on, so
    // its own handling of the failure is tested too.
    enum class Fault { Kill, DiskFull };

    FaultySaveFiles(eng::UserDefaults& tokens, std::string folder, int faultyStep, Fault fault)
        : DiskSaveFiles(tokens, std::move(folder))
        , _faultyStep(faultyStep)
        , _fault(fault)
    {
    }

    // The three overridden calls share one count of steps, in the order in which the save makes
    // them.
    bool writeAndSync(const std::string& path, std::span<const std::uint8_t> bytes) override
    {
        if (reached()) {
            // Half the bytes reach the disk before the stop.
            DiskSaveFiles::writeAndSync(path, bytes.first(bytes.size() / 2));
            return failOrStop();
        }
        return DiskSaveFiles::writeAndSync(path, bytes);
    }
    // A rename or a token update has no half-done form here: at the faulty step it does nothing
    // and fails.
    bool replace(const std::string& from, const std::string& to) override
    {
        return reached() ? failOrStop() : DiskSaveFiles::replace(from, to);
    }
    bool storeTokens(std::span<const std::pair<std::string, std::string>> tokens) override
    {
        return reached() ? failOrStop() : DiskSaveFiles::storeTokens(tokens);
    }

    // The number of counted calls so far. After a save whose faulty step lies beyond its last
    // call, this is the length of a whole save.
    int steps() const { return _step; }

private:
    // Counting starts at 0 and goes up with each call. With a faulty step of 2, calls 0 and 1 go
    // through, and call 2 and every later one fail.
    bool reached() { return _step++ >= _faultyStep; }
    // SIGKILL cannot be caught, so no destructor or exit handler tidies up. The return is reached
    // only for DiskFull.
    bool failOrStop()
    {
        if (_fault == Fault::Kill) {
            ::raise(SIGKILL);
        }
        return false;
    }

    int _step = 0;
    int _faultyStep;
    Fault _fault;
};

// The old save holds level 1 and gold "old"; the new one level 2 and gold "new".
void saveOld(SaveFolder& save)
{
    auto& map = save.open();
    map.setIntegerForKey("level", 1);
    map.setStringForKey("gold", "old");
    ASSERT_TRUE(map.synchronize());
}

// Builds its own store, file layer and map over the same folder and leaves the objects in `save`
// alone. Under Kill it does not return if the faulty step is reached. `steps` may be null.
bool saveNew(SaveFolder& save, int faultyStep, FaultySaveFiles::Fault fault, int* steps = nullptr)
{
    eng::UserDefaults tokens(save.folder / "tokens.xml");
    FaultySaveFiles files(tokens, save.folder.path + "/", faultyStep, fault);
    EncryptedValueMap map(SaveName, files);
    map.setIntegerForKey("level", 2);
    map.setStringForKey("gold", "new");
    const bool saved = map.synchronize();
    if (steps) {
        *steps = files.steps();
    }
    return saved;
}

// "old", "new", or what else the next start finds.
std::string nextStartFinds(SaveFolder& save)
{
    auto& map = save.open();
    // Two keys are read so that a state mixed from both saves matches neither pair.
    const int level = map.getIntegerForKey("level");
    const std::string gold = map.getStringForKey("gold");
    if (level == 1 && gold == "old") {
        return "old";
    }
    if (level == 2 && gold == "new") {
        return "new";
    }
    // A save that was lost altogether shows as "level 0 gold ''".
    return "level " + std::to_string(level) + " gold '" + gold + "'";
}

TEST_F(EncryptedValueMapTest, AProcessKilledAtAnyStepOfASaveKeepsTheOldOrTheNewState)
{
    int stepCount = 0;
    {
        SaveFolder probe;
        saveOld(probe);
        // Step 1000 lies beyond the end of a save, so this run goes through and only counts the
        // steps.
        ASSERT_TRUE(saveNew(probe, 1000, FaultySaveFiles::Fault::Kill, &stepCount));
    }
    // Guards the loop below: with hardly any counted steps it would pass while testing next to
    // nothing.
    ASSERT_GE(stepCount, 4);
    std::vector<std::string> found;
    // The last round takes the step after the final one, so nothing is killed and the new state
    // has to appear.
    for (int step = 0; step <= stepCount; ++step) {
        SaveFolder killed;
        saveOld(killed);
        // The save runs in a child, so the signal ends only that process and the parent can read
        // what is left on the disk.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // `_exit` follows because the child holds copies of the parent's objects: it runs
            // neither their destructors nor the exit handlers, and the folder stays for the parent
            // to inspect.
            saveNew(killed, step, FaultySaveFiles::Fault::Kill);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // With 4 steps, rounds 0 to 3 must die by the signal and round 4 must exit normally.
        EXPECT_EQ(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, step < stepCount) << step;
        found.push_back(nextStartFinds(killed));
        EXPECT_TRUE(found.back() == "old" || found.back() == "new")
            << "killed at step " << step << ": " << found.back();
    }
    EXPECT_EQ(found.front(), "old");
    EXPECT_EQ(found.back(), "new");
    // What a child reported stayed in its own memory; this list holds the parent's reports. The
    // message is evaluated only when the check fails, so `front` is not called on an empty list.
    EXPECT_TRUE(reports.reports.empty()) << reports.reports.front();
}

TEST_F(EncryptedValueMapTest, AFullDiskKeepsTheOldState)
{
    int stepCount = 0;
    {
        SaveFolder probe;
        saveOld(probe);
        ASSERT_TRUE(saveNew(probe, 1000, FaultySaveFiles::Fault::DiskFull, &stepCount));
    }
    // Ends before `stepCount`, as a round at that step would have no failure in it.
    for (int step = 0; step < stepCount; ++step) {
        SaveFolder full;
        saveOld(full);
        const bool saved = saveNew(full, step, FaultySaveFiles::Fault::DiskFull);
        // The answer of `synchronize` must agree with the disk: true only if the next start finds
        // the new state.
        const std::string state = nextStartFinds(full);
        // Only a failure to record the token after the file is in place leaves the new state.
        EXPECT_EQ(state, saved ? "new" : "old") << "disk full from step " << step;
        EXPECT_TRUE(state == "old" || state == "new") << state;
        // The next start has already run, so this covers what the failed save and that start leave
        // behind together.
        EXPECT_FALSE(std::filesystem::exists(full.folder / (std::string(SaveName) + ".new"))) << step;
    }
    // Unlike a killed process, this one lives on to tell of the failure.
    EXPECT_FALSE(reports.reports.empty());
}

TEST_F(EncryptedValueMapTest, ASaveFolderThatCannotBeMadeIsToldOnceAndTheGameKeepsItsProgress)
{
    // Under a file no folder can be made, even by the root user.
    std::ofstream(save.folder / "file").put('x');
    const std::string saves = save.folder / "file/kz2/";
    eng::UserDefaults tokens(saves + "tokens.xml");
    DiskSaveFiles files(tokens, saves);
    EncryptedValueMap map(SaveName, files);
    for (int level = 1; level <= 5; ++level) {
        map.setIntegerForKey("level", level);
        EXPECT_FALSE(map.synchronize());
    }
    // A failed save does not roll the map back: the last value set stays readable in memory.
    EXPECT_EQ(map.getIntegerForKey("level"), 5);
    ASSERT_EQ(reports.reports.size(), 1u) << "a missing save is no fault; the failed writes are told once";
    EXPECT_NE(reports.reports[0].find(save.folder / "file/kz2"), std::string::npos) << reports.reports[0];
}

// The keys of the saves live in the user defaults: a damaged store must not cost the saves.
TEST_F(EncryptedValueMapTest, OpensTheSaveWithThePreviousGoodTokensOfADamagedStore)
{
    // The first round spoils the store's bytes, the second leaves it well formed with a wrong
    // token. The save must open in both.
    for (const bool readable : {false, true}) {
        SaveFolder damaged;
        saveOld(damaged);
        const std::string key = damaged.open().tokenKey();
        const std::string tokens = damaged.folder / "tokens.xml";
        if (readable) {
            // Still a property list, but its token opens nothing.
            eng::UserDefaults store(tokens);
            store.setStringForKey(key, "12345");
            ASSERT_TRUE(store.flush());
        } else {
            // Opening for both reading and writing does not truncate, so only the bytes at offsets
            // 2 to 5 change and the rest stays.
            std::fstream bytes(tokens, std::ios::in | std::ios::out | std::ios::binary);
            bytes.seekp(2);
            bytes.write("\x01\x02\x03\x04", 4);
        }
        // The rounds share one capture, so whatever came before must not count here.
        reports.reports.clear();
        EXPECT_EQ(nextStartFinds(damaged), "old") << readable;
        // The earlier token has to be tried before the save is given up as unreadable.
        EXPECT_FALSE(std::filesystem::exists(damaged.folder / (std::string(SaveName) + ".unreadable")));
        EXPECT_EQ(reports.reports.size(), readable ? 0u : 1u) << "only a damaged store is told of";
        // Opening once is not enough: a save made on top of the recovered state must open at the
        // next start as well.
        ASSERT_TRUE(saveNew(damaged, 1000, FaultySaveFiles::Fault::Kill));
        EXPECT_EQ(nextStartFinds(damaged), "new") << readable;
    }
}

// The game's stores follow the writable folder: after it changes they answer from the new folder's
// files, and from the first folder's again once it is back, tokens and all.
TEST_F(EncryptedValueMapTest, TheGamesStoresFollowTheWritableFolder)
{
    eng::FileUtils& files = eng::FileUtils::getInstance();
    const std::string first = files.getWritablePath();
    eng::UserDefaults::getInstance().setIntegerForKey("followRuns", 4);
    // Each store is written out before the folder changes, since the values are expected back from
    // the first folder's files.
    eng::UserDefaults::getInstance().flush();
    UserSettings::getInstance().setIntegerForKey("followLevel", 7);
    ASSERT_TRUE(UserSettings::getInstance().synchronize());
    Inventory::getInstance().setProductQuantityForProductWithId("sku.follow", 2);
    ASSERT_TRUE(Inventory::getInstance().synchronize());

    files.setWritablePath(save.folder.path + "/");
    EXPECT_EQ(eng::UserDefaults::getInstance().getIntegerForKey("followRuns"), 0);
    EXPECT_EQ(UserSettings::getInstance().getIntegerForKey("followLevel"), 0);
    EXPECT_EQ(Inventory::getInstance().quantityOfAcquiredProductWithId("sku.follow"), 0);
    // Differs from the 7 in the first folder, so a value carried over between the folders would
    // show after the switch back.
    UserSettings::getInstance().setIntegerForKey("followLevel", 1);
    ASSERT_TRUE(UserSettings::getInstance().synchronize());

    files.setWritablePath(first);
    EXPECT_EQ(eng::UserDefaults::getInstance().getIntegerForKey("followRuns"), 4);
    EXPECT_EQ(UserSettings::getInstance().getIntegerForKey("followLevel"), 7);
    EXPECT_EQ(Inventory::getInstance().quantityOfAcquiredProductWithId("sku.follow"), 2);
    EXPECT_TRUE(reports.reports.empty());
}

} // namespace
} // namespace kz2

#include "Profile.h"
#include "XvfbDisplay.h"

#include "Files/FileUtils.h"
#include "Files/UserDefaults.h"
#include "Managers/CharactersManager.h"
#include "Managers/ScoreLists.h"
#include "Managers/ScoresManager.h"
#include "Storage/EncryptedValueMap.h"
#include "Storage/SaveFiles.h"
#include "support/OwnDataFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <numeric>

using namespace kz2;
using kz2::testing::ChildProcess;

namespace {

constexpr double SimSeconds = 300; // for a climb under the sanitizers on a loaded machine
constexpr int GameSeconds = 8; // of the real game before it is asked to stop
// Long enough for the climb on the seed below to finish runs with coins: its first run alone may
// meet scenes that hold none, and it lasts some 15,000 frames.
constexpr const char* ClimbFrames = "24000";

// What a player would miss first after a reset: the coins (in the level bar, or still waiting to
// count into it), the best score and a character bought into the inventory.
struct Progress {
    int coins = 0;
    int bestScore = 0;
    int ownedQuantity = 0;
};

// The folder read as the game reads it at launch, by a store of its own so that nothing of this
// process's saves is mixed in.
Progress progressIn(const std::filesystem::path& folder, const std::string& sku)
{
    eng::UserDefaults tokens((folder / "UserDefaults.plist").string());
    DiskSaveFiles files(tokens, folder.string() + "/");
    const EncryptedValueMap user("kzchar-user.evm", files);
    const EncryptedValueMap inventory("kzchar-inv.evm", files);
    constexpr const char* WaitingCoinsKey = "coins";
    Progress progress {.coins = user.getIntegerForKey(WaitingCoinsKey)};
    for (const eng::Value& points : user.getValueVectorForKey(CharactersManager::LevelsScoresKey)) {
        progress.coins += points.asInt();
    }
    for (const auto& [level, list] :
        scorelists::readStored(user.getValueForKey(ScoresManager::BestListsKey))) {
        for (const Local10HighScore& entry : list) {
            progress.bestScore = std::max(progress.bestScore, entry.score);
        }
    }
    progress.ownedQuantity = inventory.getIntegerForKey(sku.c_str());
    return progress;
}

// The character of the first level, so that owning it leaves the levels that coins fill as they are.
std::optional<sim::Character> firstCharacter(const std::string& assets)
{
    const eng::ValueMap records
        = eng::FileUtils::getInstance().getValueMapFromFile(assets + "/" + CharactersManager::CharactersFile);
    std::optional<sim::Character> first;
    int firstLevel = std::numeric_limits<int>::max();
    for (const auto& [name, record] : records) {
        if (record.getType() != eng::Value::Type::Map) {
            continue;
        }
        const eng::ValueMap& fields = record.asValueMap();
        const auto level = fields.find("level");
        const auto sku = fields.find("sku");
        if (level != fields.end() && sku != fields.end() && level->second.asInt() < firstLevel) {
            firstLevel = level->second.asInt();
            first = sim::Character {name, sku->second.asString(), fields.at("category").asString()};
        }
    }
    return first;
}

std::vector<std::string> setAside(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find("unreadable") != std::string::npos) {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

std::optional<int> runToEnd(ChildProcess& child, double seconds)
{
    constexpr int PollMicros = 50000;
    for (double waited = 0; waited < seconds && child.running(); waited += PollMicros / 1e6) {
        ::usleep(PollMicros);
    }
    return child.stop();
}

std::string logOf(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// A player who starts the game with a save folder named from where they stand finds every bit of
// the progress that an earlier climb saved there, in the game and in the simulator alike.
TEST(Paths, ARelativeSaveFolderKeepsTheProgressThatAClimbSaved)
{
    const char* assets = std::getenv("KZ2_TEST_ASSETS");
    ASSERT_TRUE(assets) << "KZ2_TEST_ASSETS names the built content";
    const std::filesystem::path root = test::ownDataFolder() / "started-here";
    const std::filesystem::path saves = root / "saves";
    std::filesystem::create_directories(saves);
    const std::optional<sim::Character> worn = firstCharacter(assets);
    ASSERT_TRUE(worn) << "the content has characters with levels";

    eng::FileUtils& files = eng::FileUtils::getInstance();
    const std::string ownSaves = files.getWritablePath();
    files.setWritablePath(saves.string());
    sim::preparePlayedProfile();
    Inventory::getInstance().setProductQuantityForProductWithId(worn->sku, 1);
    Inventory::getInstance().synchronize();
    files.setWritablePath(ownSaves);
    const std::vector<std::string> quiet {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
        "XDG_CONFIG_HOME=" + (root / "config").string(),
        // The GL driver keeps allocations to the end that the leak checker cannot read.
        "ASAN_OPTIONS=detect_leaks=0"};
    {
        ChildProcess climb;
        ASSERT_TRUE(climb.start({KZ2_SIM_PROGRAM, "--assets", assets, "--data-dir", saves.string(),
                                    "--player", "climb", "--frames", ClimbFrames, "--seed", "5"},
            quiet, root / "climb.log"));
        ASSERT_EQ(runToEnd(climb, SimSeconds), 0) << logOf(root / "climb.log");
    }
    const Progress climbed = progressIn(saves, worn->sku);
    ASSERT_GT(climbed.coins, 0) << "the climb collected coins";
    ASSERT_GT(climbed.bestScore, 0);
    ASSERT_EQ(climbed.ownedQuantity, 1);

    const std::string relativeAssets = std::filesystem::relative(assets, root).string();
    std::ofstream(root / "settings") << "volume = 0\n";
    struct Start {
        const char* name;
        std::vector<std::string> arguments;
        double seconds; // before it is asked to stop
    };
    const std::vector<Start> starts {
        {"the simulator", {KZ2_SIM_PROGRAM, "--assets", assets, "--data-dir", "saves", "--frames", "300"},
            SimSeconds},
        {"the simulator with ./",
            {KZ2_SIM_PROGRAM, "--assets", relativeAssets, "--data-dir", "./saves", "--frames", "300"},
            SimSeconds},
        {"the game",
            {KZ2_GAME_PROGRAM, "--assets", relativeAssets, "--data-dir", "saves", "--settings", "settings"},
            GameSeconds},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        const std::filesystem::path log = root / "start.log";
        ChildProcess child;
        ASSERT_TRUE(child.start(start.arguments, quiet, log, root));
        EXPECT_EQ(runToEnd(child, start.seconds), 0) << logOf(log);
        const Progress kept = progressIn(saves, worn->sku);
        EXPECT_GE(kept.coins, climbed.coins) << logOf(log);
        EXPECT_GE(kept.bestScore, climbed.bestScore);
        EXPECT_EQ(kept.ownedQuantity, 1);
        EXPECT_EQ(setAside(saves), std::vector<std::string> {});
    }
    EXPECT_FALSE(std::filesystem::exists(root / "saves" / "saves")) << "no second folder under the first";
}

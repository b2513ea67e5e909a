// Plays the real game on a stepped clock against a score server on the loopback address: a run's
// score goes out, the rank comes back onto the menu's score mark, the markers stand at the heights of
// their scores, the leaderboard fills and scrolls, and a name typed on the keyboard is kept and sent
// with the next run. Hostile replies must leave the game playing.

#include "src/Managers/LoopbackServer.h"

#include "DesktopPeer.h"
#include "GameWatch.h"
#include "Profile.h"
#include "Shots.h"
#include "SimInput.h"

#include "Components/Player/JumpBehaviorComponent.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/SmoothListView.h"
#include "Files/FileUtils.h"
#include "Game/Application.h"
#include "Managers/ScoresManager.h"
#include "Platform/PlatformMessageHandler.h"
#include "Resources/ResourcePackage.h"
#include "Scene/Director.h"
#include "Scene/Scheduler.h"
#include "UI/HighScoresVisualManager.h"
#include "UI/SceneScoreMarkComponent.h"
#include "UI/SceneScoreNameEditComponent.h"
#include "UI/ScorecardController.h"
#include "UI/UserInterfaceManager.h"
#include "Utils/SceneQueries.h"
#include "Widgets/Text.h"
#include "Widgets/TextInput.h"
#include "support/OwnDataFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

namespace kz2 {
namespace {

using namespace std::chrono_literals;
using test::LoopbackServer;

constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr auto LoadWait = 20s; // for the worker threads' share of a frame under the sanitizers
constexpr int BootFrames = 60 * 120;
constexpr int WaitFrames = 60 * 40;
constexpr std::int32_t Rank = 17;
constexpr const char* TypedName = "Zo\xC3\xAB \xE5\x90\x8D";
constexpr std::int64_t ShotEvery = 15; // frames between two pictures, with KZ2_SHOTS set
constexpr const char* TypedNameSent = "n=Zo%C3%AB%20%E5%90%8D";

// The pages of a score server: a rank for every insert, two markers close above the start and one
// far up, and a leaderboard of 30 entries with the player's own among them.
std::string serverPage(const std::string& target)
{
    if (target.find("or=1") != std::string::npos) {
        return std::to_string(Rank) + ",4`";
    }
    if (target.find("os=") != std::string::npos) {
        return "|kz2smb|Bea`60`0,Cid`60`0,Dan`120`0,Eve`90000`0|kz2sme|";
    }
    std::string body = "|kz2hsb|";
    for (int rank = 1; rank <= 30; ++rank) {
        body += (rank > 1 ? "," : "") + std::to_string(rank) + "`p" + std::to_string(rank) + "`"
            + std::to_string(10000 - rank) + (rank == Rank ? "`me" : "");
    }
    return body + "|kz2hse|";
}

// A server that answers nonsense: ranks out of range, thousands of markers and leaderboard entries
// with broken, undrawable or enormous names and numbers beyond any score.
std::string hostilePage(const std::string& target)
{
    constexpr int Entries = 3000;
    if (target.find("or=1") != std::string::npos) {
        return "99999999999999999999999,`";
    }
    const bool markers = target.find("os=") != std::string::npos;
    std::string body = markers ? "|kz2smb|" : "|kz2hsb|";
    const char* names[] = {"\xFF\xFE\xC3(", "\xF0\x9F\x98\x80\xE2\x80\xAE", "", "x"};
    for (int i = 0; i < Entries; ++i) {
        const std::string name = i == 7 ? std::string(200000, 'w') : names[i % 4];
        const std::string number = i % 3 == 0 ? "-99999999999" : i % 3 == 1 ? "4294967296" : "12abc";
        const std::string& first = markers ? name : number;
        const std::string& second = markers ? number : name;
        body.append(i > 0 ? "," : "").append(first).append("`").append(second).append("`").append(number);
    }
    return body + (markers ? "|kz2sme|" : "|kz2hse|");
}

class ScoresPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* assets = std::getenv("KZ2_TEST_ASSETS");
        auto& files = eng::FileUtils::getInstance();
        files.setAssetRoot(assets != nullptr ? assets : KZ2_GAME_ASSETS);
        // Each test plays from saves of its own, not from those that an earlier one left.
        const std::string testName = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::filesystem::path folder = test::ownDataFolder() / ("scores-play-" + testName);
        std::filesystem::create_directories(folder);
        files.setWritablePath(folder.string() + "/");
        sim::preparePlayedProfile();
        const eng::Size frameSize = shotFrame();
        eng::Director::getInstance()->setFrameSize(frameSize);
        // With KZ2_SHOTS naming a folder, the game is drawn and every few frames kept as a PNG.
        if (const char* pictures = std::getenv("KZ2_SHOTS")) {
            std::string error;
            shots = sim::Shots::open(pictures, ShotEvery, frameSize, error);
            ASSERT_NE(shots, nullptr) << error;
        }
        server = std::make_unique<LoopbackServer>();
        server->answerBy(testName.starts_with("Hostile") ? hostilePage : serverPage);
        LaunchSettings settings;
        settings.online.serverUrl = server->url();
        settings.online.signingText = "saltsalt1234";
        settings.online.configurationKey = "0123456789abcdef";
        app = createApplication(settings);
        peer = std::make_unique<desktop::DesktopPeer>(
            desktop::DesktopPeer::Config {
                .versionName = "0.0.0", .versionCode = 0, .hasScoreServer = true, .processorCores = 1},
            *eng::Director::getInstance()->getScheduler(),
            [](const desktop::AlertRequest&, const desktop::AlertAnswer& answer) {
                answer(desktop::AlertChoice::None);
            });
        setPlatformPeer(peer.get());
        getGlobalNotificationCenter()->registerHandler(&watch);
        ASSERT_TRUE(app->applicationDidFinishLaunching());
    }
    void TearDown() override
    {
        if (NotificationCenter* center = getGlobalNotificationCenter()) {
            center->unregisterHandler(&watch);
        }
        app->applicationDidEnterBackground();
        eng::Director::getInstance()->end();
        // The director outlives the game: the next game in this process starts it as a launch finds it.
        eng::Director::getInstance()->startAnimation();
        setPlatformPeer(nullptr);
        app.reset();
        shots.reset();
        server.reset();
    }

    void frame()
    {
        EXPECT_TRUE(ResourcePackage::finishLoads(LoadWait)) << "the loaders were still busy";
        input.flush();
        if (shots) {
            shots->beginFrame();
        }
        eng::Director::getInstance()->mainLoop(FrameSeconds);
        if (shots) {
            shots->endFrame(frames + 1);
        }
        ++frames;
    }
    // Frames until the condition holds; false after `limit` frames without it.
    bool playUntil(const std::function<bool()>& done, int limit = WaitFrames)
    {
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return true;
            }
            frame();
            // Replies come on the network's thread; give it a moment between frames.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }
    void playFrames(int count)
    {
        playUntil([] { return false; }, count);
    }
    bool inMode(GameSceneMode mode) const
    {
        return watch.interactive() && getSceneMode() == static_cast<std::int32_t>(mode);
    }
    bool inMenu() const
    {
        return watch.interactive()
            && (getSceneMode() == static_cast<std::int32_t>(GameSceneMode::MenuStart)
                || getSceneMode() == static_cast<std::int32_t>(GameSceneMode::GameOver));
    }
    // Starts a run from the menu as the Enter key does.
    void startRun()
    {
        ASSERT_TRUE(playUntil([this] { return inMenu(); }, BootFrames)) << "no menu";
        playFrames(90);
        ASSERT_TRUE(playUntil(
            [this] {
                if (frames % 60 == 0) {
                    input.press(eng::ControllerKey::ButtonStart);
                }
                return inMode(GameSceneMode::Gameplay);
            },
            BootFrames))
            << "the run did not start";
    }
    // A falling hero springs up again, as from a spring under its feet.
    static void bounceWhenFalling()
    {
        const EntityId hero = Globals::getPlayerEntityId();
        if (!Entity::isValid(hero) || !Entity::getBoolProperty(hero, Key::PlayerIsFalling)) {
            return;
        }
        if (auto* jumper = Entity::getComponent<JumpBehaviorComponent>(hero)) {
            jumper->setJumpOffset(Globals::SpringJumpOffset);
        }
    }
    // The hero drops below the screen, and the run ends as any fall ends it.
    void endRun()
    {
        playFrames(120);
        ASSERT_TRUE(playUntil([this] {
            if (Entity::isValid(Globals::getPlayerEntityId())
                && !Entity::getBoolProperty(Globals::getPlayerEntityId(), Key::PlayerDidFall)) {
                Entity::getTransform(Globals::getPlayerEntityId())->getNode()->setPositionY(-400);
            }
            return inMenu();
        })) << "the run did not end";
    }
    std::vector<std::string> targetsWith(const std::string& part) const
    {
        std::vector<std::string> found;
        for (const std::string& target : server->targets()) {
            if (target.find(part) != std::string::npos) {
                found.push_back(target);
            }
        }
        return found;
    }
    static EntityId firstOfType(std::int32_t type)
    {
        const std::vector<EntityId> found = findAllEntitiesOfType(type);
        return found.empty() ? EntityId::invalid() : found.front();
    }

    // The window's size in pixels: 450 x 800, or KZ2_SHOTS_FRAME given as WIDTHxHEIGHT.
    static eng::Size shotFrame()
    {
        int width = 450, height = 800;
        if (const char* frame = std::getenv("KZ2_SHOTS_FRAME")) {
            std::sscanf(frame, "%dx%d", &width, &height);
        }
        return {static_cast<float>(width), static_cast<float>(height)};
    }

    std::unique_ptr<sim::Shots> shots;
    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<eng::Application> app;
    std::unique_ptr<desktop::DesktopPeer> peer;
    sim::GameWatch watch;
    sim::SimInput input;
    std::int64_t frames = 0;
};

TEST_F(ScoresPlay, ARunsScoreGoesOutTheRankAndTheMarkersComeBackAndATypedNameIsSent)
{
    startRun();
    HighScoresVisualManager* markers = UserInterfaceManager::getInstance().getScoreMarkers();
    ASSERT_NE(markers, nullptr);
    // The hero climbs on springs of its own, so that the markers' heights do not depend on what the
    // deck puts under a hero that nobody steers.
    ASSERT_TRUE(playUntil([&] {
        bounceWhenFalling();
        return markers->getPlacedLabels().size() >= 3;
    })) << "no markers";
    EXPECT_FALSE(targetsWith("os=1").empty());
    EXPECT_EQ(markers->getPendingScores().size(), 1u) << "the far score waits for its height";
    // Where a score is reached on the screen now: its height less the world scrolled since the start;
    // the second of two equal scores stands 30 points above the first, and none within 30 of another.
    const std::vector<EntityId> labels = markers->getPlacedLabels();
    const float scrolled = Globals::MainScreenUpOffset - Globals::StartScreenOffset;
    const float c = Globals::ScoreCoefficient;
    const float first = 60 / c - scrolled;
    const float expected[] = {first, first + 30, std::max(120 / c - scrolled, first + 60)};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(Entity::getTransform(labels[i])->getNode()->getPositionY(), expected[i], 1)
            << "marker " << i;
    }

    endRun();
    ScoresManager& scores = ScoresManager::getInstance();
    ASSERT_TRUE(playUntil(
        [&] { return scores.getLastReceivedPlayerRank(scores.getPlayerLevelForScores()) == Rank; }));
    ASSERT_EQ(targetsWith("or=1").size(), 1u);
    EXPECT_NE(targetsWith("or=1").front().find("&s="), std::string::npos);

    // The game-over world's score mark slides in with the rank.
    EntityId mark;
    ASSERT_TRUE(playUntil([&] {
        mark = firstOfType(EntityType::ScoreMark);
        return Entity::isValid(mark);
    }));
    auto* markComponent = Entity::getComponent<SceneScoreMarkComponent>(mark);
    ASSERT_NE(markComponent, nullptr);
    ASSERT_TRUE(playUntil([&] { return markComponent->getRankLabel()->getString() == "17."; }));
    eng::Node* markNode = Entity::getTransform(mark)->getNode();
    const float resting = eng::Director::getInstance()->getVisibleSize().width - 136;
    EXPECT_TRUE(playUntil([&] { return std::abs(markNode->getPositionX() - resting) < 1; }, 180));
    constexpr float EdgeMargin = 8; // points that the rank keeps from the screen's right edge
    EXPECT_LE(markComponent->getRankLabel()->getCascadeBoundingBox().maxX(),
        eng::Director::getInstance()->getVisibleSize().width - EdgeMargin);

    // A tap on the name opens the keyboard; the keys the window sends type the name.
    auto* editor = Entity::getComponent<SceneScoreNameEditComponent>(mark);
    ASSERT_NE(editor, nullptr);
    eng::ui::Widget* area = editor->getTouchArea();
    const eng::Vec2 at
        = area->convertToWorldSpace({area->getContentSize().width / 2, area->getContentSize().height / 2});
    input.tap(at);
    ASSERT_TRUE(playUntil([&] { return eng::TextInput::isActive(); }, 30))
        << "the tap did not open the keyboard";
    const std::string old = scores.getPlayerName();
    for (std::size_t i = 0; i < old.size(); ++i) {
        eng::TextInput::deleteBackward();
    }
    eng::TextInput::commitText(TypedName);
    frame();
    EXPECT_EQ(markComponent->getNameLabel()->getString(), TypedName);
    eng::TextInput::pressReturn();
    frame();
    EXPECT_EQ(scores.getPlayerName(), TypedName);

    startRun();
    endRun();
    ASSERT_TRUE(playUntil([&] { return targetsWith("or=1").size() == 2; }));
    EXPECT_NE(targetsWith("or=1").back().find(TypedNameSent), std::string::npos)
        << targetsWith("or=1").back();
}

TEST_F(ScoresPlay, TheLeaderboardFillsAndScrollsFromTheMenu)
{
    ASSERT_TRUE(playUntil([this] { return inMenu(); }, BootFrames)) << "no menu";
    playFrames(90);
    input.press(eng::ControllerKey::ButtonA);
    ASSERT_TRUE(playUntil([] { return getSceneMode() == static_cast<std::int32_t>(GameSceneMode::Mode2); }))
        << "the leaderboard did not open";
    LeaderboardList& board = ScoresManager::getInstance().getLeaderboard();
    ASSERT_TRUE(playUntil([&] {
        return board.getList() != nullptr && !board.isFilling() && board.getList()->getItems().size() == 31;
    })) << "the list did not fill";
    EXPECT_EQ(targetsWith("ol=1").size(), 1u);
    EXPECT_TRUE(Entity::isValid(board.getScoreNameEntity())) << "the own row is editable";
    const float before = board.getList()->getInnerContainerPosition().y;
    ASSERT_TRUE(playUntil(
        [&] {
            input.stick(eng::ControllerKey::JoystickRightY, 1);
            return std::abs(board.getList()->getInnerContainerPosition().y - before) > 20;
        },
        120))
        << "the list did not scroll";
    input.stick(eng::ControllerKey::JoystickRightY, 0);
    playFrames(180);
    EXPECT_GT(board.getLastVisibleIndex(), board.getFirstVisibleIndex()) << "rows stay in view";

    // The texts of the rows that show stand clear of the world's platforms and of the best score.
    std::vector<std::pair<std::string, eng::Rect>> others;
    for (EntityId platform : findAllEntitiesOfType(EntityType::StaticPlatform)) {
        others.emplace_back("a platform", Entity::getTransform(platform)->getNode()->getCascadeBoundingBox());
    }
    others.emplace_back("the best score",
        UserInterfaceManager::getInstance().getScorecard()->getHighScoreOval()->getCascadeBoundingBox());
    for (eng::ui::Widget* row : board.getList()->getItems()) {
        eng::Node* label = findFirstNodeWithName("TextNode", row);
        if (!row->isVisible() || label == nullptr || label->getParent()->getDisplayedOpacity() == 0) {
            continue;
        }
        // Each text's own box: the own row's name holds an unseen touch area for typing.
        for (const char* name : {"TextIndex", "TextName", "TextScore"}) {
            eng::Node* text = findFirstNodeWithName(name, row);
            const eng::Rect box
                = text->getNodeToWorldTransform().applyToRect({{0, 0}, text->getContentSize()});
            for (const auto& [what, other] : others) {
                EXPECT_FALSE(box.intersects(other)) << "row " << row->getTag() << " meets " << what;
            }
        }
    }
}

TEST_F(ScoresPlay, HostileRepliesNeitherCrashNorHoldUpTheGame)
{
    startRun();
    playFrames(120);
    endRun();
    ASSERT_TRUE(playUntil([this] { return !targetsWith("or=1").empty(); }));
    playFrames(120);
    ASSERT_TRUE(playUntil([this] { return inMenu(); }));
    // Tab until the leaderboard opens, as a player would while the game-over world settles.
    ASSERT_TRUE(playUntil([this] {
        if (frames % 90 == 0) {
            input.press(eng::ControllerKey::ButtonA);
        }
        return !targetsWith("ol=1").empty();
    })) << "the leaderboard was not asked for";
    LeaderboardList& board = ScoresManager::getInstance().getLeaderboard();
    // The reply comes on the network's thread, later on a busy machine; until it comes the list is empty.
    ASSERT_TRUE(playUntil([&] {
        return board.isFilling() || (board.getList() != nullptr && !board.getList()->getItems().empty());
    })) << "the reply never reached the list";
    // However long the list, it is built a few rows a frame and the game goes on meanwhile.
    EXPECT_TRUE(playUntil([&] { return !board.isFilling(); }, 3000 / 5 + 600));
    EXPECT_GT(board.getList()->getItems().size(), 1u);
    playFrames(60);
    EXPECT_TRUE(watch.interactive());
    EXPECT_EQ(getSceneMode(), static_cast<std::int32_t>(GameSceneMode::Mode5))
        << "the leaderboard after a run";
}

} // namespace
} // namespace kz2

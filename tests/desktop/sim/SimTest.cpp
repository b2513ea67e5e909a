/*
 * Checks the parts around the simulated game without playing it: reading options, steering, adding
 * up costs, writing the report, noticing a stall and preparing a save. Most tests build plain
 * values and compare results. Those of GameWatch send it messages and step its frames through
 * runTo, and there the order matters, because the watch learns the time from the frames it checks.
 * The last profile test works on the game's shared managers and globals and on the process-wide
 * writable path, so it sets these up first and puts the path back at the end.
 */
#include "FrameCosts.h"
#include "GameWatch.h"
#include "JumpModel.h"
#include "Players.h"
#include "Profile.h"
#include "SimOptions.h"
#include "SimReport.h"

#include "../../engine/FilesTestSupport.h"
#include "Core/CommonPayloads.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Files/FileUtils.h"
#include "Files/UserDefaults.h"
#include "Game/LoadingScene.h"
#include "Managers/CharactersManager.h"
#include "Platform/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kz2;
using namespace kz2::sim;

namespace {

// Puts a program name in front, as a real command line has one, so a test lists just its options.
// The words are taken by value: the insertion does not reach the caller's list, whose first word
// the refusal checks still print.
SimOptionsResult parse(std::vector<const char*> words)
{
    words.insert(words.begin(), "kz2-sim");
    return parseSimOptions(words);
}

// Sends a message that is nothing but its id. Messages that carry a flag or a number are built by
// the tests that need them.
void send(GameWatch& watch, std::int32_t id)
{
    Message message(id);
    watch.handleMessage(message);
}

// Steps the watch to `frames`, and says what stalled first, if anything.
std::string runTo(GameWatch& watch, std::int64_t from, std::int64_t frames, bool paused = false)
{
    // Both ends are included, so a call from 11 to 10 + n checks exactly n frames, and the next
    // call has to start at 11 + n. The first stall ends the walk, which leaves the later frames
    // unchecked.
    for (std::int64_t frame = from; frame <= frames; ++frame) {
        if (std::string stall = watch.check(frame, paused); !stall.empty()) {
            return stall;
        }
    }
    return {};
}

} // namespace

TEST(SimOptions, TakesThePlayersByNameAndRefusesOthers)
{
    auto climb = parse({"--player", "climb", "--seed", "7", "--frames", "120", "--object", "spring"});
    ASSERT_TRUE(climb.run) << climb.text;
    EXPECT_EQ(climb.options.player, PlayerKind::Climb);
    EXPECT_EQ(climb.options.seed, 7u);
    EXPECT_EQ(climb.options.frames, 120);
    EXPECT_EQ(climb.options.object, "spring");
    EXPECT_FALSE(climb.options.dataDir) << "a temporary profile unless one is given";
    EXPECT_EQ(parse({}).options.player, PlayerKind::Idle);
    EXPECT_EQ(parse({"--player", "monkey"}).options.player, PlayerKind::Monkey);

    EXPECT_TRUE(parse({"--list-worlds"}).options.listWorlds);
    EXPECT_FALSE(climb.options.listWorlds);
    EXPECT_EQ(parse({"--theme", "blizzard"}).options.theme, "blizzard");
    EXPECT_FALSE(climb.options.theme) << "each run keeps its suit's theme unless one is named";
    const auto themes = parse({"--list-themes", "--unoffered"}).options;
    EXPECT_TRUE(themes.listThemes && themes.unofferedOnly);

    auto drawn = parse({"--shots", "pictures", "--every", "30", "--character", "rainy", "--draw-shapes"});
    ASSERT_TRUE(drawn.run) << drawn.text;
    // The relative folder comes back joined to the current directory, so a later change of
    // directory cannot move the pictures.
    EXPECT_EQ(drawn.options.shotsDir, std::filesystem::current_path() / "pictures");
    EXPECT_EQ(drawn.options.shotEvery, 30);
    EXPECT_EQ(drawn.options.character, "rainy");
    EXPECT_TRUE(drawn.options.drawShapes);
    EXPECT_FALSE(climb.options.shotsDir) << "nothing is drawn unless asked";
    EXPECT_FALSE(climb.options.character);
    EXPECT_FALSE(climb.options.drawShapes);

    // Besides unknown words and bad numbers, an option is refused when its value or the option it
    // belongs to is absent: --every 10 fails alone, though --every 30 passed above beside --shots,
    // and --unoffered fails without --list-themes.
    for (auto words : std::vector<std::vector<const char*>> {{"--player", "walk"}, {"--frames", "0"},
             {"--seed", "x"}, {"--nonsense"}, {"--every", "10"}, {"--shots", "p", "--every", "0"},
             {"--character"}, {"--draw-shapes"}, {"--theme"}, {"--unoffered"}}) {
        auto refused = parse(words);
        EXPECT_FALSE(refused.run) << words[0];
        EXPECT_EQ(refused.exitCode, SimUsageExitCode) << words[0];
        EXPECT_NE(refused.text.find("kz2-sim:"), std::string::npos) << refused.text;
    }
}

TEST(SimSteering, AimsFromWhereTheHeroWillBeAndAcrossTheNearerSide)
{
    struct Case {
        float heroX, velocityX, targetX;
        float expected;
    };
    constexpr float Width = 640.0f;
    // The expected values fit one rule: the shorter way to the target, less six times the
    // velocity, divided by 60 and held within -1 and 1. From 100 to 130 at rest that is 30 / 60 =
    // 0.5; at velocity 10 it is (30 - 60) / 60 = -0.5. From 20 to 620 the way across the left side
    // is -40 points, which gives -0.6667.
    for (const Case& c : {
             Case {100.0f, 0.0f, 101.0f, 0.0f}, // within the dead zone
             Case {100.0f, 0.0f, 400.0f, 1.0f}, // far right: full over
             Case {400.0f, 0.0f, 100.0f, -1.0f},
             Case {100.0f, 0.0f, 130.0f, 0.5f}, // part way
             Case {100.0f, 5.0f, 130.0f, 0.0f}, // already moving there fast enough
             Case {100.0f, 10.0f, 130.0f, -0.5f}, // would overshoot: brakes
             Case {20.0f, 0.0f, 620.0f, -0.6667f}, // across the left side is shorter
             Case {620.0f, 0.0f, 20.0f, 0.6667f},
         }) {
        EXPECT_NEAR(steerToward(c.heroX, c.velocityX, c.targetX, Width), c.expected, 1e-3)
            << c.heroX << " -> " << c.targetX << " at " << c.velocityX;
    }
    // The rise of the game's own stepping: each frame the gravity comes off the speed, then the hero
    // moves by it.
    for (const float vy : {20.0f, 12.2f, 7.4f}) {
        constexpr float Gravity = 0.6f;
        float rise = 0.0f;
        for (float speed = vy - Gravity; speed > 0.0f; speed -= Gravity) {
            rise += speed;
        }
        // From 20 the loop adds 19.4, 18.8 and so on for 33 frames, 323.4 points in all, while the
        // smooth v * v / (2 * g) gives 333.3. A tolerance of one gravity step, 0.6, is tight
        // enough to refuse the smooth formula for all three speeds.
        EXPECT_NEAR(riseLeft(vy, Gravity), rise, Gravity) << vy;
    }
    // A falling hero has no rise left, and a gravity of zero has to give 0 as well, not a division
    // by zero.
    EXPECT_FLOAT_EQ(riseLeft(-3.0f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(riseLeft(3.0f, 0.0f), 0.0f) << "no gravity read yet";
}

TEST(SimReport, PercentilesTakeTheNearestRank)
{
    EXPECT_EQ(percentiles({}).p99, 0);
    EXPECT_EQ(percentiles({7}).p50, 7);
    EXPECT_EQ(percentiles({7}).p99, 7);
    std::vector<std::int64_t> hundred;
    // Filled from 100 down to 1, so the result is right only if the ranks are taken by size and
    // not by position. With the hundred values 1 to 100, the value at a rank is the rank itself.
    for (int i = 100; i >= 1; --i) {
        hundred.push_back(i);
    }
    EXPECT_EQ(percentiles(hundred).p50, 50);
    EXPECT_EQ(percentiles(hundred).p99, 99);
}

TEST(SimReport, ATallyTakesTheSameRanksAsTheSamples)
{
    const std::vector<std::vector<std::int64_t>> sampleSets {
        {}, {7}, {3, 3, 3, 3}, {1, 2}, // the median of an even count is the lower one
        {5, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5}, // repeats around the middle
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40,
            900}, // one slow frame in a hundred
    };
    for (const std::vector<std::int64_t>& samples : sampleSets) {
        // The tally gets its values one at a time and unsorted, and must agree with percentiles
        // over the whole list. The eleven mixed samples sort to 1, 1, 2, 3, 4, 5, 5, 5, 5, 6, 9:
        // the median is the sixth, 5, and p99 the eleventh, 9. The empty set checks that a tally
        // with nothing added answers as an empty list does.
        Tally tally;
        for (std::int64_t value : samples) {
            tally.add(value);
        }
        const Percentiles expected = percentiles(samples);
        EXPECT_EQ(tally.percentiles().p50, expected.p50) << samples.size() << " samples";
        EXPECT_EQ(tally.percentiles().p99, expected.p99) << samples.size() << " samples";
    }
}

TEST(SimReport, TheJsonLineHoldsEveryFieldAndTheHashAsText)
{
    SimReport report;
    report.frames = 600;
    report.runs = 2;
    report.bestScore = 1234;
    // Written as text of sixteen hex digits with leading zeros. Many JSON readers keep numbers as
    // doubles, which are exact only up to 53 bits, so a full 64-bit hash would lose its low digits
    // as a number.
    report.stateHash = 0x00ab;
    report.contentReports = 1;
    report.objects = {"static", "say \"hi\""};
    // Paired with the objects by position: static was first seen at 12, the quoted name at 480.
    // The two lists have to stay the same length and order.
    report.firstSeen = {12, 480};
    // Given with static first but expected with spring first: these come out in the order of their
    // names, whatever order they were listed in.
    report.firstMetObjects = {{"static", 0}, {"spring", 700}};
    report.firstMetScenes = {{"easy_coin_arch", 300}};
    report.heroAboveViewFrames = 3;
    report.runFrames = 900;
    report.runCoins = {7, 0};
    report.logicMicros = {120, 900};
    report.allocations = {3, 40};
    // One decimal is printed. A double holds 80.25 exactly, so this is a true tie, and it goes to
    // the even digit: 80.2.
    report.peakRssMiB = 80.25;
    const std::string json = toJson(report);
    // Comparing the whole line also fixes the order of the fields and shows that what was not set,
    // such as draw calls, a stall, the start-up or the minutes, leaves no key behind. A new field
    // that is written unasked breaks this check.
    EXPECT_EQ(json,
        "{\"frames\":600,\"runs\":2,\"bestScore\":1234,\"stateHash\":\"00000000000000ab\",\"contentReports\":"
        "1,"
        "\"objects\":[\"static\",\"say \\\"hi\\\"\"],\"firstSeen\":{\"static\":12,\"say \\\"hi\\\"\":480},"
        "\"firstMet\":{\"objects\":{\"spring\":700,\"static\":0},\"scenes\":{\"easy_coin_arch\":300}},"
        "\"heroAboveViewFrames\":3,\"runFrames\":900,\"coins\":[7,0],\"logicMicros\":{\"p50\":120,\"p99\":"
        "900},"
        "\"allocations\":{\"p50\":3,\"p99\":40},\"peakRssMiB\":80.2}");

    report.drawCallsMax = 17;
    report.stall = "a fall into the menu never ended";
    const std::string drawn = toJson(report);
    EXPECT_NE(drawn.find("\"drawCalls\":{\"max\":17}"), std::string::npos) << drawn;

    // The same report is filled further, so these parts join what is already there: runMax goes
    // into the drawCalls object beside max. They are searched for one by one, which leaves their
    // places in the line open.
    report.runDrawCallsMax = 12;
    report.logicCpuMicros = Percentiles {100, 700};
    report.startup = WorkMicros {420000, 250000};
    report.playAgain = {{30000, 20000}, {31000, 21000}};
    report.minutes = {{20.5, 31.3, true, 44.0, "pilot"}, {21.0, 30.0, false, 44.5, ""}};
    const std::string measured = toJson(report);
    // A minute that played no run names no world.
    const char* minutes = "\"minutes\":[{\"logicMicros\":20.5,\"meanLogicMicros\":31.3,\"inRun\":true,"
                          "\"residentMiB\":44.0,\"world\":\"pilot\"},{\"logicMicros\":21.0,"
                          "\"meanLogicMicros\":30.0,\"inRun\":false,\"residentMiB\":44.5}]";
    for (const char* part :
        {"\"drawCalls\":{\"max\":17,\"runMax\":12}", "\"logicCpuMicros\":{\"p50\":100,\"p99\":700}",
            "\"startupMicros\":{\"wall\":420000,\"cpu\":250000}",
            "\"playAgainMicros\":[{\"wall\":30000,\"cpu\":20000},{\"wall\":31000,\"cpu\":21000}]", minutes}) {
        EXPECT_NE(measured.find(part), std::string::npos) << part << " in " << measured;
    }
    // The closing brace is part of the searched text, so the stall has to be the last field of the
    // line.
    EXPECT_NE(drawn.find("\"stall\":\"a fall into the menu never ended\"}"), std::string::npos) << drawn;
}

TEST(SimReport, TheHashFoldsWordsInOrder)
{
    const std::uint64_t ab = foldHash(foldHash(HashBasis, 1), 2);
    // 64-bit FNV-1a over each word's eight bytes, lowest first, worked out by hand.
    EXPECT_EQ(ab, 0x7717980363c8e066ULL);
    EXPECT_NE(ab, foldHash(foldHash(HashBasis, 2), 1));
    // The set bit lies in the sixth byte, so a fold that took just the low 32 bits of a word would
    // give both the same hash.
    EXPECT_NE(foldHash(HashBasis, 0), foldHash(HashBasis, 1LL << 40)) << "every byte counts";
}

// The launch and the boot's frames count up to the first scene that takes input; a play again runs
// from the frame that leaves an ended run's menu to the new run's first frame that takes input; the
// menu's idle frames before it count for neither.
TEST(SimCosts, StartUpAndPlayAgainSumTheWorkUntilTheScreenTakesInput)
{
    using namespace std::chrono_literals;
    struct Step {
        bool interactive;
        bool runOver;
        std::int32_t runs;
        std::chrono::nanoseconds cpu;
    };
    const std::vector<Step> steps {
        {false, false, 0, 100us}, // the boot
        {true, false, 0, 20us}, // the menu is shown
        {true, false, 1, 1us}, // a run
        {true, true, 1, 1us}, // lost: the menu of the ended run
        {true, true, 1, 5us}, // the player waits
        {false, true, 1, 300us}, // play again: a transition
        {false, false, 2, 400us}, // the new run loads
        {true, false, 2, 30us}, // and takes input
        {true, false, 2, 1us},
    };
    FrameCosts costs;
    // The launch is 1000 of wall time and 500 of processor time. Each step below puts one duration
    // into both clocks, so the two start-up sums differ by this alone: 1000 + 100 + 20 = 1120
    // against 500 + 100 + 20 = 620.
    costs.launched(1000us, 500us);
    for (const Step& step : steps) {
        FrameCost frame;
        frame.logic = step.cpu;
        frame.cpu = step.cpu;
        frame.interactive = step.interactive;
        frame.runOver = step.runOver;
        frame.runs = step.runs;
        costs.add(frame);
    }
    SimReport report;
    costs.fill(report);
    ASSERT_TRUE(report.startup);
    EXPECT_EQ(report.startup->cpu, 500 + 100 + 20);
    EXPECT_EQ(report.startup->wall, 1000 + 100 + 20);
    // One entry, although two runs began: the first run was started from the menu after the boot,
    // with no ended run before it. The entry holds 300 + 400 + 30 = 730, without the 5 of the
    // waiting player or the frame after the new run took input.
    ASSERT_EQ(report.playAgain.size(), 1U);
    EXPECT_EQ(report.playAgain[0].cpu, 300 + 400 + 30);
    EXPECT_TRUE(report.minutes.empty()) << "no minute has ended";
}

TEST(SimCosts, EachMinuteTakesTheMedianOfItsRunFramesOrElseOfAllItsFrames)
{
    using namespace std::chrono_literals;
    FrameCosts costs;
    for (std::int64_t frame = 0; frame < 2 * FrameCosts::MinuteFrames; ++frame) {
        FrameCost cost;
        const bool firstMinute = frame < FrameCosts::MinuteFrames;
        // The first minute plays a run in a third of its frames; the second plays none.
        cost.inRun = firstMinute && frame % 3 == 0;
        // With 40 in a third of the first minute's frames and 10 in the rest, the median over all
        // of them would be 10. The 40 expected below therefore shows that the menu's frames were
        // left out.
        cost.logicCpu = cost.inRun ? 40us : firstMinute ? 10us : 7us;
        cost.world = cost.inRun ? "rainy" : "original"; // the menu shows another world between runs
        costs.add(cost);
    }
    SimReport report;
    costs.fill(report);
    ASSERT_EQ(report.minutes.size(), 2U);
    EXPECT_TRUE(report.minutes[0].inRun);
    EXPECT_DOUBLE_EQ(report.minutes[0].logicMicros, 40.0);
    EXPECT_EQ(report.minutes[0].world, "rainy") << "the world of the run, not of the menu";
    EXPECT_FALSE(report.minutes[1].inRun);
    EXPECT_EQ(report.minutes[1].world, "");
    EXPECT_DOUBLE_EQ(report.minutes[1].logicMicros, 7.0);
    // No frame here carries a memory figure, so the test can ask for no more than a positive one.
    EXPECT_GT(report.minutes[1].residentMiB, 0.0);
}

TEST(SimWatch, TheBootAndEachSceneChangeMustEnd)
{
    GameWatch boot;
    // A new watch is already waiting for its first scene: no message is sent, and the wait still
    // runs out.
    EXPECT_EQ(runTo(boot, 1, GameWatch::SceneChangeFrames + 1), "a scene change never ended");

    GameWatch watch;
    send(watch, Msg_Interactive_Scene_Started);
    send(watch, Msg_Game_Scene_Loaded);
    EXPECT_EQ(runTo(watch, 1, 5000), "") << "a run may last";
    send(watch, Msg_Transition_Started);
    EXPECT_FALSE(watch.interactive());
    // Exactly SceneChangeFrames frames after the transition are still allowed. The scene then
    // starts just before the next frame, the first that would be over the limit, and the walk to
    // 9000 shows that the wait was dropped.
    EXPECT_EQ(runTo(watch, 5001, 5000 + GameWatch::SceneChangeFrames), "");
    send(watch, Msg_Interactive_Scene_Started);
    EXPECT_EQ(runTo(watch, 5001 + GameWatch::SceneChangeFrames, 9000), "");
}

TEST(SimWatch, FallsAndCapturesMustEndInALostRun)
{
    struct Case {
        std::int32_t start;
        std::int64_t limit;
        const char* stall;
    };
    for (const Case& c :
        {Case {Msg_Fall_To_Menu_Started, GameWatch::FallFrames, "a fall into the menu never ended"},
            Case {Msg_Player_Caught, GameWatch::CaptureFrames, "a capture never ended"}}) {
        GameWatch ended;
        send(ended, Msg_Interactive_Scene_Started);
        send(ended, Msg_Game_Scene_Loaded);
        // The message carries no frame number. This check brings the watch to frame 10 first, so
        // that the fall or capture begins between frames 10 and 11.
        ended.check(10);
        send(ended, c.start);
        EXPECT_EQ(runTo(ended, 11, 10 + c.limit / 2), "");
        // Only the fall is no longer play; a caught hero may still be shot free.
        EXPECT_EQ(ended.falling(), c.start == Msg_Fall_To_Menu_Started);
        send(ended, Msg_Player_Lost);
        EXPECT_TRUE(ended.runOver());
        EXPECT_FALSE(ended.falling());
        // Goes on to twice the limit, so a fall or capture that the loss had left running would
        // show up as a stall.
        EXPECT_EQ(runTo(ended, 11 + c.limit / 2, 10 + 2 * c.limit), "") << c.stall;

        if (c.start == Msg_Player_Caught) {
            GameWatch freed;
            send(freed, Msg_Interactive_Scene_Started);
            send(freed, Msg_Game_Scene_Loaded);
            freed.check(10);
            send(freed, c.start);
            // The false flag says that the hero is no longer held. It ends the wait of the capture
            // but not the run, unlike the loss above.
            MsgWithFlag released(Msg_Player_Captured, false);
            freed.handleMessage(released);
            EXPECT_EQ(runTo(freed, 11, 10 + 2 * c.limit), "") << "a shot freed the hero";
            EXPECT_FALSE(freed.runOver());
        }

        GameWatch stuck;
        send(stuck, Msg_Interactive_Scene_Started);
        send(stuck, Msg_Game_Scene_Loaded);
        stuck.check(10);
        send(stuck, c.start);
        EXPECT_EQ(runTo(stuck, 11, 11 + c.limit), c.stall);
    }
}

TEST(SimWatch, APauseHoldsAFallButNotTheMenusWait)
{
    constexpr std::int64_t Fall = GameWatch::FallFrames;
    GameWatch watch;
    send(watch, Msg_Interactive_Scene_Started);
    send(watch, Msg_Game_Scene_Loaded);
    watch.check(10);
    send(watch, Msg_Fall_To_Menu_Started);
    EXPECT_EQ(runTo(watch, 11, 10 + Fall / 2), "");
    EXPECT_EQ(runTo(watch, 11 + Fall / 2, 10 + 3 * Fall, true), "") << "the player paused the fall";
    // Half the limit passed before the pause, and this adds one frame less than another half, so
    // at most Fall - 1 frames count and nothing stalls. The pause between took two and a half
    // limits: had its frames counted, the walk above would have stalled.
    EXPECT_EQ(runTo(watch, 11 + 3 * Fall, 9 + 3 * Fall + Fall / 2), "");
    EXPECT_EQ(runTo(watch, 10 + 3 * Fall + Fall / 2, 10 + 4 * Fall), "a fall into the menu never ended");

    GameWatch menu;
    send(menu, Msg_Interactive_Scene_Started);
    // Every frame is paused here and the stall is still reported, so a pause must not stop the
    // menu's count.
    EXPECT_EQ(runTo(menu, 1, 2 * GameWatch::MenuFrames, true), "no run started from the menu");
}

TEST(SimWatch, AMenuThatNeverLetsARunStartStalls)
{
    GameWatch watch;
    send(watch, Msg_Interactive_Scene_Started);
    EXPECT_EQ(runTo(watch, 1, 2 * GameWatch::MenuFrames), "no run started from the menu");

    GameWatch played;
    send(played, Msg_Interactive_Scene_Started);
    // Lets some menu time pass before the run loads; the result is of no interest. The run after
    // it lasts twice the menu's limit, so a count left over from the menu would be noticed.
    runTo(played, 1, 100);
    send(played, Msg_Game_Scene_Loaded);
    EXPECT_EQ(runTo(played, 101, 100 + 2 * GameWatch::MenuFrames), "") << "a run is no menu";
    EXPECT_EQ(played.runs(), 1);
}

TEST(SimWatch, TheBestScoreIsTheHighestSeenInAnyRun)
{
    GameWatch watch;
    send(watch, Msg_Game_Scene_Loaded);
    watch.showScore(300);
    watch.showScore(200);
    // The final score comes with the message and beats the 300 shown during play, so the best
    // becomes 350. The drop to 200 does not lower it, nor does the second run's 100. Loading a
    // game scene counts a run; this message counts a finished one.
    MsgWithInt finished(Msg_Game_Finished, 350);
    watch.handleMessage(finished);
    send(watch, Msg_Game_Scene_Loaded);
    EXPECT_EQ(watch.score(), 0) << "a new run starts from nothing";
    watch.showScore(100);
    EXPECT_EQ(watch.bestScore(), 350);
    EXPECT_EQ(watch.runs(), 2);
    EXPECT_EQ(watch.finishedRuns(), 1) << "the second run goes on";
}

namespace {

// Made for the awkward cases: rainy has two characters, at levels 3 and 4, and nameless has a
// level but no category, so it belongs to no world.
eng::ValueMap characterRecords()
{
    auto record = [](const char* category, int level, int points, const char* sku) {
        return eng::Value(eng::ValueMap {{"category", eng::Value(category)}, {"level", eng::Value(level)},
            {"points", eng::Value(points)}, {"sku", eng::Value(sku)}});
    };
    return {{"original", record("original", 1, 0, "sku.original")},
        {"nameless", eng::Value(eng::ValueMap {{"level", eng::Value(2)}, {"points", eng::Value(100)}})},
        {"puddle", record("rainy", 3, 200, "sku.puddle")},
        {"drizzle", record("rainy", 4, 300, "sku.drizzle")}};
}

} // namespace

TEST(SimProfile, AWorldIsWornAsItsFirstCharacter)
{
    eng::ValueMap records = characterRecords();
    // A text where a map is expected has to be passed over by every lookup below, not read as a
    // record.
    records.emplace("broken", eng::Value("not a record"));
    EXPECT_EQ(categoryNames(records), (std::vector<std::string> {"original", "rainy"}));
    const auto rainy = characterOfCategory(records, "rainy");
    ASSERT_TRUE(rainy);
    EXPECT_EQ(rainy->name, "puddle") << "the lowest level opens the world";
    EXPECT_EQ(rainy->sku, "sku.puddle");
    EXPECT_EQ(rainy->category, "rainy");
    EXPECT_EQ(characterNamed(records, "drizzle")->sku, "sku.drizzle");
    EXPECT_FALSE(characterNamed(records, "broken")) << "not a record";
    EXPECT_FALSE(characterNamed(records, "nobody"));
    EXPECT_FALSE(characterOfCategory(records, "space"));
    // The record without a category must not match here, as it would if an absent category were
    // read as empty text.
    EXPECT_FALSE(characterOfCategory(records, ""));
}

TEST(SimProfile, OffersTheWorldsThatTheBuildHasInTheOrderOfTheirLevels)
{
    eng::ValueMap records = characterRecords();
    // Level 2 puts space between original at 1 and rainy at 3. By name it would come last, so the
    // expected list shows that the level decides.
    records.emplace(
        "comet", eng::Value(eng::ValueMap {{"category", eng::Value("space")}, {"level", eng::Value(2)}}));
    records.emplace("lost", eng::Value(eng::ValueMap {{"category", eng::Value("desert")}}));
    const auto all = [](const std::string&) { return true; };
    EXPECT_EQ(offeredWorlds(records, all), (std::vector<std::string> {"original", "space", "rainy"}))
        << "each world once, at its lowest level; a world of no level is none";
    // The second argument answers whether a world is there to be offered; refusing space drops it
    // and leaves the order of the others as it was.
    EXPECT_EQ(offeredWorlds(records, [](const std::string& world) { return world != "space"; }),
        (std::vector<std::string> {"original", "rainy"}));
    EXPECT_TRUE(offeredWorlds({}, all).empty());
}

// One fresh save folder, read by the game's own managers as a launch reads them.
TEST(SimProfile, APreparedProfileIsPastTheFirstGamesAndOwnsItsCharacter)
{
    eng::test::TemporaryFolder folder;
    eng::FileUtils& files = eng::FileUtils::getInstance();
    // The path is shared by the whole process, so it is kept here and restored on the last line.
    // The checks between are EXPECTs, which go on after a failure; an ASSERT would return early
    // and leave later tests with this folder.
    const std::string writable = files.getWritablePath();
    files.setWritablePath(folder.path + "/");
    // A launch starts with no suit given, whatever a game played earlier in this process wore.
    Globals::ActiveCharacter.clear();
    // The tutorial world is for fewer games than this.
    const int tutorialGames = Globals::StartTutorialCount;
    AnalyticsManager* analytics = AnalyticsManager::getInstance();
    analytics->loadData();
    EXPECT_LT(analytics->getNumberOfTotalPlayedSessions(), tutorialGames) << "a new player's first game";

    preparePlayedProfile();
    // The manager lives as long as the process, so it is told to load again, as a new launch
    // would, before its count can show what was just prepared.
    analytics->loadData();
    EXPECT_GE(analytics->getNumberOfTotalPlayedSessions(), tutorialGames);
    EXPECT_TRUE(eng::UserDefaults::getInstance().getBoolForKey(LoadingScene::ConsentKey));

    // The suit is put on before the records are loaded, because the checks that follow read what
    // that load makes of the save. Level 3 is puddle's own level in the records.
    wearCharacter({"puddle", "sku.puddle", "rainy"});
    CharactersManager& characters = CharactersManager::getInstance();
    characters.loadFromRecords(characterRecords(), "records");
    EXPECT_EQ(characters.getCurrentCharacterName(), "puddle");
    EXPECT_EQ(characters.getCurrentCharacterCategoryName(), "rainy");
    EXPECT_EQ(Globals::PlayerLevel, 3) << "owning the world's character opens its level";
    EXPECT_TRUE(Globals::CharacterData["puddle"].asValueMap()["isOwned"].asBool());
    files.setWritablePath(writable);
}

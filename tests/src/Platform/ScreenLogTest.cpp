/*
 * Tests the on-screen log from the written line to the pixels. log() filters by the level mask and
 * queues the line on the scheduler, so a worker thread may call it and the line appears with a
 * later frame; appendLogMessage adds to the panel at once and does not ask the mask. The fixture
 * puts a small image sheet on the search path and sets an active scene before it gets the log, and
 * destroys the log after each test.
 */
#include "Platform/ScreenLog.h"

#include "../../engine/RenderTestSupport.h"
#include "../../engine/WidgetTestSupport.h"
#include "../Resources/ResourceTestSupport.h"
#include "Core/Globals.h"
#include "Core/Scene.h"
#include "Render/RenderTexture.h"
#include "Scene/Scheduler.h"
#include "Widgets/Button.h"
#include "Widgets/Text.h"
#include "Widgets/WidgetScrollView.h"

#include <thread>

namespace kz2 {
namespace {

// A game scene that only has a node.
class BareScene : public Scene {
public:
    BareScene() { setSceneNode(eng::Node::create()); }
    void update() override { }
    void load() override { }
    void unload() override { }
    bool isLoaded() override { return true; }
};

class ScreenLogTest : public eng::test::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        std::random_device seed;
        // The random number keeps the folders of test runs going on at the same time apart.
        folder = std::filesystem::temp_directory_path() / ("kz2-screenlog-" + std::to_string(seed()));
        std::filesystem::create_directories(folder / "edres");
        {
            // The inner block closes the stream, so the whole image is on disk before the log is
            // created.
            std::ofstream image(folder / "edres/editor.png", std::ios::binary);
            image.write(reinterpret_cast<const char*>(test::SheetImage.data()),
                static_cast<std::streamsize>(test::SheetImage.size()));
        }
        // Describes two frames, at offsets 0 and 8, in a sheet of 16 by 8. The stream is a
        // temporary and closes at the end of the statement.
        std::ofstream(folder / "edres/editor.plist")
            << "<?xml version=\"1.0\"?><plist "
               "version=\"1.0\"><dict><key>texture</key><string>editor.png</string>"
               "<key>textureWidth</key><integer>16</integer><key>textureHeight</key><integer>8</integer>"
               "<key>frames</key><dict>"
            << test::frameEntry("editor/exit.png", 0) << test::frameEntry("editor/exit-on.png", 8)
            << "</dict></dict></plist>";
        eng::FileUtils::getInstance().addSearchPath(folder.string() + "/", true);
        Globals::setActiveScene(&game);
        log = ScreenLog::getInstance();
    }
    void TearDown() override
    {
        // The log goes first, while the scene, the search path and the engine fixture it was
        // created with are still there.
        ScreenLog::destroyInstance();
        Globals::setActiveScene(nullptr);
        auto paths = eng::FileUtils::getInstance().getSearchPaths();
        // Search paths are shared by the process, so only this folder is removed. The comparison
        // is by text and needs the same trailing slash as in SetUp.
        std::erase(paths, folder.string() + "/");
        eng::FileUtils::getInstance().setSearchPaths(paths);
        std::filesystem::remove_all(folder);
        WidgetTest::TearDown();
    }
    void swipe(eng::Vec2 from, eng::Vec2 to)
    {
        touch(eng::TouchPhase::Began, from);
        touch(eng::TouchPhase::Moved, to);
        touch(eng::TouchPhase::Ended, to);
    }

    std::filesystem::path folder;
    BareScene game;
    ScreenLog* log = nullptr;
};

TEST_F(ScreenLogTest, OnlyLevelsInTheMaskReachThePanelAndFromAnyThread)
{
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    // The scheduler may already hold functions of others, so the test compares counts instead of
    // expecting zero.
    const std::size_t before = scheduler->queuedFunctionCount();
    log->log(ScreenLog::WarningLevel, "nothing is shown until the mask is set");
    EXPECT_EQ(scheduler->queuedFunctionCount(), before);

    log->setLevelMask(ScreenLog::WarningLevel | ScreenLog::InfoLevel);
    std::thread worker([this] {
        log->log(ScreenLog::WarningLevel, "warning %d", 1);
        log->log(ScreenLog::DebugLevel, "debug %d", 2);
    });
    // Joining here fixes the order: the warning is queued before the info line, which makes the
    // info line the newer one.
    worker.join();
    log->log(ScreenLog::InfoLevel, "info %s", "three");
    log->log(ScreenLog::InfoLevel, nullptr);
    EXPECT_TRUE(log->getMessages().empty()) << "lines wait for the main thread";
    frames(1);
    // Two of four calls get through: the debug level is outside the mask, and the null format is
    // dropped.
    ASSERT_EQ(log->getMessages().size(), 2u);
    EXPECT_EQ(log->getMessages()[0].text, "info three");
    EXPECT_EQ(log->getMessages()[1].text, "warning 1");
    EXPECT_EQ(log->getMessages()[1].label->getTextColor(), (eng::Color4B {255, 127, 32, 255}));
}

TEST_F(ScreenLogTest, NewestLinesSitAtTheBottomOfAPanelThatGrowsWithThem)
{
    for (const char* line : {"first", "second", "third"}) {
        log->appendLogMessage(ScreenLog::VerboseLevel, line);
    }
    const auto& messages = log->getMessages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, "third");
    EXPECT_EQ(messages[0].label->getPosition().y, 0);
    // The newest line is at index 0 and height 0 and pushes older ones up by 30 each, so the first
    // of three stands at 60.
    EXPECT_EQ(messages[2].label->getPosition().y, 60);
    EXPECT_GE(log->getPanel()->getInnerContainerSize().height, 150);
    for (int line = 0; line < 30; ++line) {
        log->appendLogMessage(ScreenLog::VerboseLevel, "more");
    }
    // Both size checks leave room for two lines more than were added: (3 + 2) * 30 = 150 before,
    // and (33 + 2) * 30 = 1050 now.
    EXPECT_GE(log->getPanel()->getInnerContainerSize().height, 35 * 30);
}

TEST_F(ScreenLogTest, ASwipeDownFromTheTopRightOpensThePanelAndTheExitButtonClosesIt)
{
    const float top = eng::Director::getInstance()->getVisibleSize().height;
    eng::RefPtr<eng::Node> overlay = eng::Node::create();
    scene->addChild(overlay.get());
    log->setActiveScene(overlay.get());

    // The start point decides here. All three swipes go down by 250 or more, so the first two fail
    // for where they begin: x 100 is refused and 200 accepted, 150 below the top is refused and 50
    // accepted.
    swipe({100, top - 20}, {100, top - 300});
    EXPECT_FALSE(log->isOpen()) << "too far left";
    swipe({300, top - 150}, {300, top - 400});
    EXPECT_FALSE(log->isOpen()) << "too far down";
    swipe({200, top - 50}, {200, top - 300});
    ASSERT_TRUE(log->isOpen());
    EXPECT_EQ(log->getPanel()->getParent(), overlay.get());
    EXPECT_EQ(log->getPanel()->getCameraMask(), 8);
    EXPECT_EQ(log->getExitButton()->getLocalZOrder(), 1001);
    // The panel moves into place over several frames and must have come to rest by now.
    frames(12);
    EXPECT_NEAR(log->getPanel()->getPosition().y, top * 0.65f, 0.01f);

    // An open panel follows the scene it is told of.
    eng::RefPtr<eng::Node> next = eng::Node::create();
    // This node is in no scene; the RefPtr keeps it alive while the panel changes parent.
    log->setActiveScene(next.get());
    EXPECT_EQ(log->getPanel()->getParent(), next.get());

    log->onExitButtonTouched();
    EXPECT_FALSE(log->isOpen());
    EXPECT_EQ(log->getPanel()->getParent(), nullptr);
    EXPECT_EQ(log->getExitButton()->getParent(), nullptr);
}

TEST_F(ScreenLogTest, ThePanelShowsColouredLinesOnWhite)
{
    if (!eng::test::GLContext::get().ok()) {
        GTEST_SKIP() << "no GLES2 context";
    }
    log->appendLogMessage(ScreenLog::WarningLevel, "warning: the bubble sound is missing");
    log->appendLogMessage(ScreenLog::InfoLevel, "info: 70 bubbles alive");
    log->appendLogMessage(1, "error: no such scene file");
    log->appendLogMessage(ScreenLog::DebugLevel, "debug: frame 1234");
    // On the stage, as when open, so that the scroll to the newest line runs.
    eng::ui::ScrollView* panel = log->getPanel();
    scene->addChild(panel);
    panel->setPosition({0, 0});
    frames(3);
    const eng::Size size = panel->getContentSize();
    // The target has the size of the panel, so a pixel is a panel unit and a line takes 30 rows.
    eng::RefPtr<eng::RenderTexture> target
        = eng::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    // The clear colour is about 51, 51, 77 in bytes. It passes neither the white nor the black
    // test below, so bare background cannot be taken for the panel or for text.
    target->beginWithClear(0.2f, 0.2f, 0.3f, 1);
    target->visitNode(panel);
    target->end();
    const char* output = std::getenv("KZ2_TEST_OUTPUT");
    std::filesystem::path dir = output ? output : std::filesystem::temp_directory_path() / "kz2-render-tests";
    std::filesystem::create_directories(dir);
    // The picture is not read back; the checks use the pixels of the target itself.
    target->saveToFile((dir / "screen-log.png").string());

    // Bottom-up rows: the newest line at the bottom, each in its level's colour, on white.
    std::vector<std::uint8_t> pixels = target->readPixels();
    const auto width = static_cast<std::size_t>(size.width);
    // Looks for one matching pixel in the rows from y0 up to but not including y1, with four bytes
    // a pixel. It proves that a colour is present, not that others are absent.
    auto rowHas = [&](int y0, int y1, auto&& match) {
        for (int y = y0; y < y1; ++y) {
            for (std::size_t x = 0; x < width; ++x) {
                const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
                if (match(p[0], p[1], p[2])) {
                    return true;
                }
            }
        }
        return false;
    };
    auto black = [](int r, int g, int b) { return r < 60 && g < 60 && b < 60; };
    auto red = [](int r, int g, int b) { return r > 200 && g < 90 && b < 90; };
    auto orange = [](int r, int g, int b) { return r > 200 && g > 90 && g < 170 && b < 90; };
    auto white = [](int r, int g, int b) { return r > 240 && g > 240 && b > 240; };
    // Four lines fill rows 0 to 120 in reverse order of adding: debug, error, info, warning. The
    // band from 150 on lies above them and shows the panel alone.
    EXPECT_TRUE(rowHas(0, 30, black)) << "debug, newest";
    EXPECT_TRUE(rowHas(30, 60, red)) << "the error";
    EXPECT_TRUE(rowHas(90, 120, orange)) << "the warning, oldest";
    EXPECT_TRUE(rowHas(150, 200, white));
}

} // namespace
} // namespace kz2

/*
 * Runs the boot from the loading screen onwards, once through the whole application and otherwise
 * with a lone loading scene on a notification center of its own. Each test first stores consent
 * and performance values, which choose the branch that the boot takes, then sends messages or
 * moves the director's clock by hand and checks what follows. A log on the same center records the
 * steps that were broadcast. The director, user defaults, scene file cache and report sink are
 * shared by the whole process, so what one test leaves there can reach the next.
 */
#include "Game/LoadingScene.h"

#include "Base/Application.h"
#include "Base/Ref.h"
#include "Base/Report.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Files/UserDefaults.h"
#include "Game/Application.h"
#include "Game/GameScene.h"
#include "Input/Controller.h"
#include "Render/TextureCache.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"
#include "UI/ConsentCardController.h"
#include "Utils/SceneQueries.h"
#include "Widgets/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace kz2 {
namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;

// Keeps the order of the boot chain's broadcasts and stands in for the platform's ads start.
struct BootLog : MessageHandler {
    // The watched ids in the order heard; a repeated broadcast adds another entry, so a step taken
    // twice shows up in a count.
    std::vector<std::int32_t> ids;
    bool answerAds = true;
    void handleMessage(Message& message) override
    {
        for (std::int32_t watched : {Msg_Initial_Scene_Ready, Msg_Loading_Animation_Done, Msg_Consent_Result,
                 Msg_Check_Device_Performance, Msg_Device_Performance_Known, Msg_Open_Game_Scene}) {
            if (message.id == watched) {
                ids.push_back(message.id);
            }
        }
        // Answers from inside the handler, so the completion is out before the sending of the
        // start message returns. LoneLoadingScene turns this off, and none of its tests looks for
        // Msg_Open_Game_Scene.
        if (answerAds && message.id == Msg_Start_Ads_Initialization) {
            Message done(Msg_Ads_Initialization_Completed);
            sendMessage(done);
        }
    }
    bool saw(std::int32_t id) const { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
};

// The user defaults that the boot reads, set for one test and put back after it.
class LoadingSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink also judges: a report with neither a slash nor "no such" in it fails the
        // running test. It captures this fixture, so TearDown must take it out, and does so last
        // to cover reports made during the teardown itself.
        _previousSink = eng::setReportSink([this](std::string_view text) {
            reports.emplace_back(text);
            // Without the content only missing files and frames may be reported.
            const std::string line(text);
            EXPECT_TRUE(line.find('/') != std::string::npos || line.find("no such") != std::string::npos)
                << line;
        });
        eng::Director::getInstance()->setFrameSize({640, 960});
        eng::Director::getInstance()->setDesignResolutionSize({640, 960});
        eng::UserDefaults& defaults = eng::UserDefaults::getInstance();
        _consent = defaults.getBoolForKey(LoadingScene::ConsentKey);
        _performance = defaults.getIntegerForKey(LoadingScene::PerformanceKey);
    }
    void TearDown() override
    {
        eng::UserDefaults& defaults = eng::UserDefaults::getInstance();
        defaults.setBoolForKey(LoadingScene::ConsentKey, _consent);
        defaults.setIntegerForKey(LoadingScene::PerformanceKey, _performance);
        defaults.flush();
        eng::Director::getInstance()->end();
        eng::AutoreleasePool::instance().drain();
        Entity::clear();
        eng::setReportSink(_previousSink);
    }
    static void store(bool consent, int performance)
    {
        eng::UserDefaults& defaults = eng::UserDefaults::getInstance();
        defaults.setBoolForKey(LoadingScene::ConsentKey, consent);
        defaults.setIntegerForKey(LoadingScene::PerformanceKey, performance);
    }
    // Frames on the director's clock until `done`, at most `seconds` of them.
    template<class Done> static bool runFor(float seconds, Done done)
    {
        // Each pass runs a frame before it asks. The count truncates, so 5 seconds is about 300
        // frames and can come out one short. A predicate that stays false turns this into a plain
        // wait.
        for (int frame = 0; frame < static_cast<int>(seconds / FrameSeconds); ++frame) {
            eng::Director::getInstance()->mainLoop(FrameSeconds);
            if (done()) {
                return true;
            }
            // The clock is simulated and runs ahead of real time; the pause leaves other threads a
            // moment between frames. 600 frames add at least 0.12 seconds.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }

    std::vector<std::string> reports;

private:
    eng::ReportSink _previousSink;
    bool _consent = false;
    int _performance = 0;
};

TEST_F(LoadingSceneTest, TheApplicationBootsThroughTheLoadingSceneIntoTheMenuWorld)
{
    // With consent and a verdict of 2 already stored, neither the card nor the probe is needed,
    // which is why the chain expected below has no Msg_Consent_Result.
    store(true, 2);
    std::unique_ptr<eng::Application> application = createApplication({});
    ASSERT_TRUE(application->applicationDidFinishLaunching());
    BootLog log;
    getGlobalNotificationCenter()->registerHandler(&log);
    eng::Director::getInstance()->mainLoop(FrameSeconds);
    eng::Node* bootNode = eng::Director::getInstance()->getRunningScene();
    ASSERT_NE(bootNode, nullptr);

    const bool opened = runFor(10.0f, [] { return getSceneMode() >= 0; });
    ASSERT_TRUE(opened) << "the chain stopped after " << log.ids.size() << " steps";
    // Giving both ends of each list compares the lengths too, so a repeated step fails the check
    // just as a missing one does.
    const std::vector<std::int32_t> chain {Msg_Initial_Scene_Ready, Msg_Loading_Animation_Done,
        Msg_Check_Device_Performance, Msg_Device_Performance_Known, Msg_Open_Game_Scene};
    // Each step is broadcast from inside the one before, so the log hears them in any order.
    EXPECT_TRUE(std::is_permutation(log.ids.begin(), log.ids.end(), chain.begin(), chain.end()));
    EXPECT_EQ(Globals::DevicePerformance, 2);
    EXPECT_TRUE(runFor(2.0f, [bootNode] {
        return eng::Director::getInstance()->getRunningScene() != bootNode;
    })) << "the game scene replaces the boot screen";
    EXPECT_EQ(getSceneMode(), static_cast<std::int32_t>(GameSceneMode::MenuStart));
    getGlobalNotificationCenter()->unregisterHandler(&log);
    application.reset();
}

class LoneLoadingScene : public LoadingSceneTest {
protected:
    void SetUp() override
    {
        LoadingSceneTest::SetUp();
        // From here on sendMessage goes through this center, so a test's messages reach the log
        // and the scene registered here and no handler of another center.
        setGlobalNotificationCenter(&center);
        center.registerHandler(&log);
        log.answerAds = false;
    }
    void TearDown() override
    {
        center.unregisterHandler(&log);
        // The probe test has already dropped its scene by now. Any other scene leaves the center
        // before it is destroyed, and the center stops being the global one before the fixture
        // that owns it goes away.
        if (scene) {
            center.unregisterHandler(scene.get());
        }
        scene.reset();
        setGlobalNotificationCenter(nullptr);
        LoadingSceneTest::TearDown();
    }
    void start(const std::string& notice = "notice")
    {
        scene = std::make_unique<LoadingScene>(LoadingSettings {notice, ""});
        // Registered before load, so that it hears what is broadcast while loading. Before a
        // second start the old scene must be unregistered, since the assignment above destroys it.
        center.registerHandler(scene.get());
        scene->load();
        eng::Director::getInstance()->runWithScene(static_cast<eng::Scene*>(scene->getSceneNode()));
    }
    bool runUntilKnown(float seconds)
    {
        return runFor(seconds, [this] {
            scene->update();
            return log.saw(Msg_Device_Performance_Known);
        });
    }

    // The smallest card that can be answered: its cover, its button and the text holders, in place
    // of what an earlier test found missing.
    static void useSmallestConsentCard()
    {
        SceneFileCache::getInstance().remove("consentcard_agree");
        SceneFileCache::getInstance().addSceneNodeWithFileContent("consentcard_agree",
            R"({"format":"kz2-scene","version":1,"root":{"name":"card","type":"node","children":[)"
            R"({"name":"Cover","type":"node","children":[{"name":"AgreeButton","type":"button"},)"
            R"({"name":"TextNodeTop","type":"node"},{"name":"TextNodeLink1","type":"node"},)"
            R"({"name":"TextNodeLink2","type":"node"},{"name":"TextNodeBottom","type":"node"}]}]}})");
    }

    // Every frame of the slide-in on which the link shows keeps it out of the notice's box.
    void expectNoticeClearOfLink(const std::string& notice)
    {
        store(true, 2);
        start(notice);
        int shownFrames = 0;
        int overlappingFrames = 0;
        // The predicate never holds, so the whole 2 seconds are looked at. Frames on which the
        // link is missing or fully transparent are skipped, and the count of shown frames keeps
        // the test from passing without a single comparison.
        runFor(2.0f, [&] {
            const eng::ui::Text* link = scene->getPrivacyText();
            if (link != nullptr && link->getOpacity() > 0) {
                ++shownFrames;
                overlappingFrames
                    += link->getBoundingBox().intersects(scene->getNoticeLabel()->getBoundingBox()) ? 1 : 0;
            }
            return false;
        });
        EXPECT_GT(shownFrames, 0);
        EXPECT_EQ(overlappingFrames, 0);
    }

    NotificationCenter center;
    BootLog log;
    std::unique_ptr<LoadingScene> scene;
};

TEST_F(LoneLoadingScene, WithConsentTheNoticeRisesAndThePrivacyLinkFadesIn)
{
    store(true, 2);
    start();
    ASSERT_TRUE(runUntilKnown(5.0f));
    EXPECT_EQ(scene->getNoticeLabel()->getString(), "notice");
    ASSERT_NE(scene->getPrivacyText(), nullptr);
    EXPECT_EQ(scene->getPrivacyText()->getOpacity(), 200);
    // Rose 40 points after a fade-in, then dropped 140 on the way out.
    EXPECT_NEAR(scene->getNoticeLabel()->getPositionY(), 20.0f + 40.0f - 140.0f, 0.01f);
    // The notice now stands at -80, having gone from 20 up to 60 and then down 140, so the exit
    // has run its course while the state still reads Leaving.
    EXPECT_FALSE(scene->hasTouchListener()) << "the link ends with the exit animation";
    EXPECT_EQ(scene->getResourceState(), LoadingScene::ResourceState::Leaving);
}

TEST_F(LoneLoadingScene, TheRisingNoticeNeverOverlapsTheShownPrivacyLinkOnOneLine)
{
    expectNoticeClearOfLink("notice");
}

TEST_F(LoneLoadingScene, ATallNoticeRisesFarEnoughToClearThePrivacyLink)
{
    expectNoticeClearOfLink("a notice\nthat takes\nthree lines");
}

TEST_F(LoneLoadingScene, WithoutACardTheFirstStartReportsAndGoesOnWithoutStoringConsent)
{
    SceneFileCache::getInstance().remove("consentcard_agree");
    SceneFileCache::getInstance().addSceneNodeWithFileContent("consentcard_agree", "");
    store(false, 2);
    start();
    // A card that cannot be built does not hold up the boot: the chain goes on without any answer,
    // and consent stays false in the defaults.
    ASSERT_TRUE(runUntilKnown(5.0f));
    EXPECT_EQ(scene->getPrivacyText(), nullptr);
    EXPECT_FALSE(log.saw(Msg_Consent_Result));
    EXPECT_FALSE(eng::UserDefaults::getInstance().getBoolForKey(LoadingScene::ConsentKey));
    EXPECT_TRUE(std::any_of(reports.begin(), reports.end(),
        [](const std::string& line) { return line.find("consentcard_agree") != std::string::npos; }));
    SceneFileCache::getInstance().remove("consentcard_agree");
}

TEST_F(LoneLoadingScene, AnAgreementIsStoredAndARefusalStopsTheChain)
{
    store(false, 2);
    start();
    // No frame has run since start. The answer is handled inside sendMessage, and with a verdict
    // of 2 stored the agreement below gets as far as Msg_Device_Performance_Known within that one
    // call.
    MsgConsentResult refused(false);
    sendMessage(refused);
    EXPECT_FALSE(log.saw(Msg_Check_Device_Performance));
    EXPECT_FALSE(eng::UserDefaults::getInstance().getBoolForKey(LoadingScene::ConsentKey));
    MsgConsentResult agreed(true);
    sendMessage(agreed);
    EXPECT_TRUE(log.saw(Msg_Device_Performance_Known));
    EXPECT_TRUE(eng::UserDefaults::getInstance().getBoolForKey(LoadingScene::ConsentKey));
}

TEST_F(LoneLoadingScene, TheProbeStoresOnlyANormalVerdict)
{
    // Both cases begin with a stored 0, which makes the probe run. A factor of 1.2 gives verdict 1
    // and leaves the 0 in the defaults; a factor of 1.0 gives verdict 2 and writes it.
    struct Case {
        float fpsFactor;
        std::int32_t verdict;
        int stored;
    };
    for (const Case c : {Case {1.2f, 1, 0}, Case {1.0f, 2, 2}}) {
        store(true, 0);
        // The log outlives each pass; without this, the first pass's Msg_Device_Performance_Known
        // would fail the check made in the second before its probe is over.
        log.ids.clear();
        start();
        Message check(Msg_Check_Device_Performance);
        sendMessage(check);
        EXPECT_FALSE(log.saw(Msg_Device_Performance_Known)) << "the probe takes two seconds";
        CoreTime::averageFpsFactor = c.fpsFactor;
        ASSERT_TRUE(runFor(3.0f, [this] { return log.saw(Msg_Device_Performance_Known); }));
        EXPECT_EQ(Globals::DevicePerformance, c.verdict) << c.fpsFactor;
        EXPECT_EQ(eng::UserDefaults::getInstance().getIntegerForKey(LoadingScene::PerformanceKey), c.stored);
        center.unregisterHandler(scene.get());
        scene.reset();
    }
    // A static value, which would otherwise carry over into later tests.
    CoreTime::averageFpsFactor = 1.0f;
}

TEST_F(LoneLoadingScene, AControllersAcceptAgreesToTheCardOnceItHasFadedOut)
{
    useSmallestConsentCard();
    store(false, 2);
    start();
    ASSERT_TRUE(runFor(5.0f, [this] {
        scene->update();
        return scene->getConsentCard() != nullptr;
    }));
    EXPECT_TRUE(scene->getConsentCard()->isOnScreen());
    scene->onControllerKeyDown(static_cast<int>(eng::ControllerKey::ButtonX));
    EXPECT_TRUE(scene->getConsentCard()->isOnScreen()) << "only A, B and Start accept";
    // Two accepting keys in a row, the second with the card already on its way out: the count of
    // one below shows that the answer is sent once.
    scene->onControllerKeyDown(static_cast<int>(eng::ControllerKey::ButtonStart));
    scene->onControllerKeyDown(static_cast<int>(eng::ControllerKey::ButtonA));
    EXPECT_FALSE(log.saw(Msg_Consent_Result)) << "the answer comes after the fade";
    ASSERT_TRUE(runFor(1.0f, [this] { return log.saw(Msg_Device_Performance_Known); }));
    EXPECT_EQ(std::count(log.ids.begin(), log.ids.end(), Msg_Consent_Result), 1);
    EXPECT_TRUE(eng::UserDefaults::getInstance().getBoolForKey(LoadingScene::ConsentKey));
    SceneFileCache::getInstance().remove("consentcard_agree");
}

TEST_F(LoneLoadingScene, OnlyATapThatBeganAndEndsInTheCornerOpensThePrivacyPageAndOnlyOnce)
{
    store(true, 2);
    start();
    struct Tap {
        bool began;
        eng::Vec2 end;
        bool opened;
    };
    // The rows share one scene and depend on their order: isPrivacyPageOpened stays true once set,
    // so the taps that must not open the page come first. From a touch at 100, 100, an end at 200,
    // 200 still counts as the corner and one at 300, 100 does not.
    const Tap taps[] = {
        {false, {100, 100}, false}, // an end without a recorded touch-down
        {true, {300, 100}, false}, // ends outside the corner
        {true, {200, 200}, true}, {true, {50, 50}, true}, // stays opened; nothing more happens
    };
    for (const Tap& tap : taps) {
        if (tap.began) {
            EXPECT_TRUE(scene->onTouchBegan({100, 100}));
        }
        scene->onTouchEnded(tap.end);
        EXPECT_EQ(scene->isPrivacyPageOpened(), tap.opened) << tap.end.x << "," << tap.end.y;
    }
}

TEST_F(LoneLoadingScene, OnlyPlayAgainAsksForANewRun)
{
    store(true, 2);
    start();
    struct NewRuns : MessageHandler {
        int count = 0;
        void handleMessage(Message& message) override { count += message.id == Msg_New_Game_Scene ? 1 : 0; }
    } runs;
    center.registerHandler(&runs);
    // Plain nodes will do, as only their names set these two buttons apart; a scene that answered
    // both clicks would bring the count to 2.
    eng::RefPtr<eng::Node> menu = eng::Node::create();
    menu->setName("MenuButton");
    eng::RefPtr<eng::Node> again = eng::Node::create();
    again->setName("PlayAgainButton");
    MsgButtonClicked first(menu.get());
    sendMessage(first);
    MsgButtonClicked second(again.get());
    sendMessage(second);
    EXPECT_EQ(runs.count, 1);
    center.unregisterHandler(&runs);
}

TEST_F(LoneLoadingScene, TheLogoWaitsHiddenWhileTheCardIsOnTheScreen)
{
    useSmallestConsentCard();
    // This has to be in the cache before start, because the logo is looked for as soon as the
    // scene has loaded.
    SceneFileCache::getInstance().remove("loading3");
    SceneFileCache::getInstance().addSceneNodeWithFileContent("loading3",
        R"({"format":"kz2-scene","version":1,"root":{"name":"screen","type":"node","children":[)"
        R"({"name":"LogoNode","type":"node"}]}})");
    store(false, 2);
    start();
    ASSERT_NE(scene->getLogoNode(), nullptr);
    EXPECT_TRUE(scene->getLogoNode()->isVisible());
    ASSERT_TRUE(runFor(5.0f, [this] {
        scene->update();
        return scene->getConsentCard() != nullptr;
    }));
    // Hidden from the card's first drawn frame, when it is still half transparent.
    EXPECT_FALSE(scene->getLogoNode()->isVisible());
    runFor(1.0f, [] { return false; });
    EXPECT_FALSE(scene->getLogoNode()->isVisible());

    // The card takes time to fade after the touch, so the logo gets 1.5 seconds to return, and
    // must then be fully opaque as well as visible.
    scene->getConsentCard()->onAgreeButtonTouched(nullptr);
    runFor(1.5f, [] { return false; });
    EXPECT_TRUE(scene->getLogoNode()->isVisible());
    EXPECT_EQ(scene->getLogoNode()->getOpacity(), 255);
    SceneFileCache::getInstance().remove("consentcard_agree");
    SceneFileCache::getInstance().remove("loading3");
}

} // namespace
} // namespace kz2

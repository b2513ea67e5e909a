// The desktop's alert as the game's own card: it is answered by a tap on its buttons or by the keys,
// and nothing that it takes reaches the screen beneath.

#include "AlertCard.h"

#include "../engine/TextHeights.h"

#include "Base/Report.h"
#include "Files/FileUtils.h"
#include "Input/Controller.h"
#include "Input/EventDispatcher.h"
#include "Input/EventListener.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"
#include "Widgets/Widget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace kz2::desktop {
namespace {

using Key_ = eng::ControllerKey;

constexpr float Frame = 1.0f / 60.0f; // seconds
constexpr int Pad = 3; // the host's handle of its one controller
// One second at the frame time above. It is used both to let a card settle before it is touched
// and to let it leave.
constexpr int PopInFrames = 60;
constexpr float SmallestWindowPixels = 396.0f / 640.0f; // a point, in the narrowest window the host opens
// At 0.61875 pixels to a point, 8 pixels correspond to letters about 12.9 points high.
constexpr float SmallestLetters = 8.0f; // pixels that the shortest letters of any text reach there

// Each test starts with a running scene, one connected controller and two listeners that stand for
// the screen beneath. It also fails at the end if anything was reported while it ran.
class AlertCardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* assets = std::getenv("KZ2_TEST_ASSETS");
        ASSERT_NE(assets, nullptr) << "KZ2_TEST_ASSETS names the built content";
        eng::FileUtils::getInstance().setAssetRoot(assets);
        // The sink holds a pointer to this fixture, so TearDown has to clear it before the fixture
        // is destroyed.
        eng::setReportSink([this](std::string_view line) { reports.emplace_back(line); });
        stage = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(stage.get());
        // What lies beneath: a listener ahead of the scene graph, as the loading screen's is, and
        // the menu's keys on the scene.
        touchesBeneath = eng::EventListenerTouchOneByOne::create();
        // Returning true claims the touch, as a real screen would.
        touchesBeneath->onTouchBegan = [this](eng::Touch*, eng::Event*) {
            ++heardBeneath;
            return true;
        };
        dispatcher()->addEventListenerWithFixedPriority(touchesBeneath.get(), -1);
        keysBeneath = eng::EventListenerController::create();
        keysBeneath->onKeyDown = [this](eng::Controller*, int, eng::Event*) { ++heardBeneath; };
        dispatcher()->addEventListenerWithSceneGraphPriority(keysBeneath.get(), stage.get());
        // The connection is only queued; the frame that follows lets the loop take it before a
        // test presses a key.
        dispatcher()->queueControllerConnected(Pad);
        step(1);
    }
    void TearDown() override
    {
        // The cards go first, while the scene and the dispatcher they were shown with are still in
        // use.
        alerts.reset();
        dispatcher()->removeEventListener(touchesBeneath.get());
        dispatcher()->removeEventListener(keysBeneath.get());
        dispatcher()->queueControllerDisconnected(Pad);
        step(1);
        stage->removeAllChildren();
        eng::setReportSink(nullptr);
        // The message is evaluated only when the check fails, so front() is reached only with at
        // least one report present.
        EXPECT_TRUE(reports.empty()) << reports.front();
    }
    static eng::EventDispatcher* dispatcher() { return eng::Director::getInstance()->getEventDispatcher(); }
    static void step(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            eng::Director::getInstance()->mainLoop(Frame);
        }
    }
    // Records each answer in order, then runs the frames of the pop-in, so that a tap afterwards
    // meets the buttons at rest.
    void ask(const AlertRequest& request)
    {
        alerts->present(request, [this](AlertChoice choice) { answers.push_back(choice); });
        step(PopInFrames);
    }
    // Both phases are dispatched at once with no frame between them, so the answer can be checked
    // right after the call. press differs: it queues its events and needs a frame.
    static void tap(eng::Vec2 at)
    {
        dispatcher()->dispatchTouches(eng::TouchPhase::Began, {{0, at, at}});
        dispatcher()->dispatchTouches(eng::TouchPhase::Ended, {{0, at, at}});
    }
    // Converts from the node's own coordinates, so the point is right wherever the card has placed
    // its button.
    static eng::Vec2 centreOf(const eng::Node* node)
    {
        const eng::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    static void press(Key_ key)
    {
        dispatcher()->queueControllerButton(Pad, static_cast<int>(key), true, 1);
        dispatcher()->queueControllerButton(Pad, static_cast<int>(key), false, 0);
        step(1);
    }

    eng::RefPtr<eng::Scene> stage;
    // Optional so that TearDown can destroy the cards at a chosen moment; in_place creates them
    // before SetUp runs.
    std::optional<AlertCards> alerts {std::in_place};
    eng::RefPtr<eng::EventListenerTouchOneByOne> touchesBeneath;
    eng::RefPtr<eng::EventListenerController> keysBeneath;
    // Touches and keys share this counter, so a zero proves that neither came through.
    int heardBeneath = 0;
    std::vector<AlertChoice> answers;
    std::vector<std::string> reports;
};

TEST_F(AlertCardTest, ATapOnAButtonAnswersWithItAndNoTouchReachesTheScreenBeneath)
{
    ask({"", "Connection to the scores server could not be made.", "OK", "Later", ""});
    ASSERT_TRUE(alerts->isShowing());
    const eng::Rect screen {
        eng::Director::getInstance()->getVisibleOrigin(), eng::Director::getInstance()->getVisibleSize()};
    const auto small = eng::test::smallTexts(stage.get(), screen, SmallestWindowPixels, SmallestLetters);
    EXPECT_TRUE(small.empty()) << "in the narrowest window: " << eng::test::describe(small);
    ASSERT_NE(alerts->button(AlertChoice::Positive), nullptr);
    ASSERT_NE(alerts->button(AlertChoice::Negative), nullptr);
    EXPECT_EQ(alerts->button(AlertChoice::Neutral), nullptr) << "a button with no text is not shown";

    // A touch outside the buttons neither answers nor closes the card, and the count checked below
    // shows that it was swallowed too.
    tap({5, 5}); // beside the card
    EXPECT_TRUE(answers.empty());
    tap(centreOf(alerts->button(AlertChoice::Negative)));
    EXPECT_EQ(answers, std::vector<AlertChoice> {AlertChoice::Negative});
    EXPECT_EQ(heardBeneath, 0) << "a touch that the alert took reached the screen beneath";
    EXPECT_FALSE(alerts->isShowing());

    // The same point as before now counts, which also proves that the listener beneath was working
    // while the count stood at 0.
    tap({5, 5});
    EXPECT_EQ(heardBeneath, 1) << "once the alert has gone, touches reach the screen again";
    // The alert stops showing as soon as it is answered, but its nodes need these frames to leave
    // the scene.
    step(PopInFrames);
    EXPECT_TRUE(stage->getChildren().empty()) << "the card and its dimming leave the scene";
}

TEST_F(AlertCardTest, KeysAnswerThroughTheFocusAndEscapeLeavesItUnansweredAsABackKeyDoes)
{
    struct Case {
        Key_ key;
        AlertChoice answer;
    };
    for (const Case& c :
        {Case {Key_::ButtonStart, AlertChoice::Positive}, // Enter
            Case {Key_::ButtonB, AlertChoice::Positive}, // Space
            Case {Key_::ButtonA, AlertChoice::Positive}, Case {Key_::ButtonX, AlertChoice::None}}) { // Escape
        answers.clear();
        ask({"", "No scores", "OK", "", ""});
        ASSERT_TRUE(alerts->isShowing());
        // With the focus on the only button from the start, the first three keys can answer
        // without any movement.
        EXPECT_TRUE(alerts->button(AlertChoice::Positive)->isFocused());
        press(c.key);
        // Escape still calls back once, with None, so the caller is told that the alert has
        // closed.
        EXPECT_EQ(answers, std::vector<AlertChoice> {c.answer}) << static_cast<int>(c.key);
        EXPECT_FALSE(alerts->isShowing());
    }
    // The arrows move the focus along the buttons shown, from the positive one leftwards.
    answers.clear();
    ask({"Rate us", "Do you like it?", "Rate", "No", "Later"});
    // The stick goes left and returns to the centre within one frame, which makes a single move of
    // the focus: from the positive button to the neutral one, "Later".
    dispatcher()->queueControllerAxis(Pad, static_cast<int>(Key_::JoystickLeftX), -0.46f);
    dispatcher()->queueControllerAxis(Pad, static_cast<int>(Key_::JoystickLeftX), 0);
    step(1);
    press(Key_::ButtonStart);
    EXPECT_EQ(answers, std::vector<AlertChoice> {AlertChoice::Neutral});
    EXPECT_EQ(heardBeneath, 0) << "a key that the alert took reached the menu beneath";
}

TEST_F(AlertCardTest, AnAlertAskedForWhileOneIsUpWaitsItsTurn)
{
    ask({"", "first", "OK", "", ""});
    // The first alert is still unanswered here, so this one has to wait although ask runs the
    // usual frames.
    ask({"", "second", "Yes", "No", ""});
    press(Key_::ButtonStart);
    EXPECT_EQ(answers, std::vector<AlertChoice> {AlertChoice::Positive});
    ASSERT_TRUE(alerts->isShowing()) << "the second alert follows the first";
    // The first alert had no negative button, so finding one proves that the second card is up.
    ASSERT_NE(alerts->button(AlertChoice::Negative), nullptr);
    // The second card appeared only after the key press, so it needs its own pop-in before it is
    // tapped.
    step(PopInFrames);
    tap(centreOf(alerts->button(AlertChoice::Negative)));
    EXPECT_EQ(answers, (std::vector<AlertChoice> {AlertChoice::Positive, AlertChoice::Negative}));
}

} // namespace
} // namespace kz2::desktop

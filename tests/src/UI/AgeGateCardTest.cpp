/*
 * Follows the age card and the consent card from the wheel's arithmetic to the stored answer and
 * the messages sent. The wheel shows one page a year in a row of cells that repeats a few pages at
 * both ends; its offset is turned into an age, and OK stores that age. The fixture joins
 * AdsManager to a notification centre of its own, through which requests come in and answers go
 * out. Moves and exits take frames, so a test has to step before it checks their outcome.
 */
#include "CardsTestSupport.h"
#include "Core/NotificationCenter.h"
#include "EngineExt/ScrollPageLoopView.h"
#include "EngineExt/SimpleLayout.h"
#include "Input/Controller.h"
#include "Input/EventDispatcher.h"
#include "Input/EventListener.h"
#include "Managers/AdsManager.h"
#include "Platform/PlatformMessages.h"
#include "Storage/EncryptedValueMap.h"
#include "UI/AgeGateCardController.h"
#include "UI/AgeGateWheel.h"
#include "UI/ConsentCardController.h"
#include "Widgets/Widget.h"

#include <chrono>
#include <limits>

namespace kz2 {
namespace {

using cardtests::CardsTest;

TEST(AgeGateWheel, PagesAgesAndTheLoopsRepeats)
{
    // A clock that shows a year before 2026 is not believed and counts as 2026.
    EXPECT_EQ(agegate::currentYear(2024), 2026);
    EXPECT_EQ(agegate::currentYear(2031), 2031);
    // The years 1900 to 2026, both included, make 127. The dash has a page of its own, and the
    // youngest age offered is 1.
    EXPECT_EQ(agegate::pageCount(2026), 127);
    struct Case {
        std::int32_t page;
        std::int32_t age;
    };
    // Page 15 is the dash, with age 0. Pages before it are one behind their age, and from page 16
    // on page and age are equal.
    for (const Case c : {Case {0, 1}, Case {14, 15}, Case {15, 0}, Case {16, 16}, Case {126, 126}}) {
        EXPECT_EQ(agegate::ageOfPage(c.page), c.age) << c.page;
    }
    // Cells 0-5 repeat the last six pages, cells 133-136 the first four.
    EXPECT_EQ(agegate::pageOfCell(0, 127), 121);
    // The page is the cell less 6, wrapped to 127: cell 0 gives -6 and so 121, cell 133 gives 127
    // and so 0.
    EXPECT_EQ(agegate::pageOfCell(5, 127), 126);
    EXPECT_EQ(agegate::pageOfCell(6, 127), 0);
    EXPECT_EQ(agegate::pageOfCell(132, 127), 126);
    EXPECT_EQ(agegate::pageOfCell(133, 127), 0);
    EXPECT_EQ(agegate::pageOfCell(136, 127), 3);
    EXPECT_FLOAT_EQ(agegate::cellLift(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(agegate::cellLift(100.0f), 0.0f);
    EXPECT_FLOAT_EQ(agegate::cellLift(-100.0f), 0.0f);
    EXPECT_GT(agegate::cellLift(40.0f), 0.0f);
    EXPECT_LT(agegate::cellLift(40.0f), 1.0f);
}

TEST(AgeGateWheel, TheBirthDateKeepsTheDayAndTheTimeAndMendsALeapDay)
{
    using namespace std::chrono;
    auto at = [](year_month_day day, hours h, minutes m) {
        return duration_cast<milliseconds>((sys_days {day} + h + m).time_since_epoch()).count();
    };
    // 2024 - 7 is 2017, which has no 29 February, so the day moves back to the 28th. 2020 in the
    // next check is a leap year and keeps it.
    EXPECT_EQ(
        birthDateMilliseconds(at(2024y / February / 29, 13h, 5min), 7), at(2017y / February / 28, 13h, 5min));
    EXPECT_EQ(
        birthDateMilliseconds(at(2024y / February / 29, 1h, 0min), 4), at(2020y / February / 29, 1h, 0min));
    EXPECT_EQ(birthDateMilliseconds(at(2026y / July / 3, 8h, 30min), 36), at(1990y / July / 3, 8h, 30min));
}

class AgeGateCard : public CardsTest {
protected:
    void SetUp() override
    {
        CardsTest::SetUp();
        // A skip in the base class only leaves the base's `SetUp`, so it has to be asked for here
        // before going on.
        if (IsSkipped()) {
            return;
        }
        setGlobalNotificationCenter(&centre);
        centre.registerHandler(&AdsManager::getInstance());
    }
    void TearDown() override
    {
        // AdsManager is a singleton and outlives `centre`, which goes with the fixture. Both the
        // registration and the global pointer must be undone first.
        centre.unregisterHandler(&AdsManager::getInstance());
        setGlobalNotificationCenter(nullptr);
        CardsTest::TearDown();
    }
    // Lets a page move settle.
    static void settle() { step(90); }

    NotificationCenter centre;
};

TEST_F(AgeGateCard, OpensOnTheDashAndTheArrowsStepAYearEitherWay)
{
    eng::RefPtr<AgeGateCardController> card = AgeGateCardController::createForClockYear(2024);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getCurrentYear(), 2026);
    card->animateCardIntoView(stage.get());
    // 127 pages with 6 repeats before them and 4 after.
    EXPECT_EQ(card->getCellCount(), 137u);
    EXPECT_EQ(card->getShownYear(), "\u2014");
    EXPECT_EQ(card->getSelectedAge(), 0);
    ASSERT_NE(card->getOkButton(), nullptr);
    EXPECT_FALSE(card->getOkButton()->isVisible());

    // From the dash on page 15 this goes to page 16: age 16, born in 2026 - 16 = 2010.
    card->onNextButtonTouched(nullptr);
    settle();
    EXPECT_EQ(card->getShownYear(), "2010");
    EXPECT_EQ(card->getSelectedAge(), 16);
    EXPECT_TRUE(card->getOkButton()->isVisible());

    // The first step back only returns to the dash; the second reaches page 14, which is age 15
    // and the year 2011.
    card->onPrevButtonTouched(nullptr);
    settle();
    card->onPrevButtonTouched(nullptr);
    settle();
    EXPECT_EQ(card->getShownYear(), "2011");
    EXPECT_EQ(card->getSelectedAge(), 15);
}

TEST_F(AgeGateCard, WheelColoursArePinksThatDifferOnlyInGreen)
{
    eng::RefPtr<AgeGateCardController> card = AgeGateCardController::createForClockYear(2026);
    ASSERT_NE(card, nullptr);
    card->assignWheelColor();
    // A set keeps each green once, so its size is the number of different shades.
    std::set<int> greens;
    for (eng::Node* child : card->getWheel()->getContainer()->getChildren()) {
        auto* cell = dynamic_cast<SimpleLayout*>(child);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getBackGroundColorType(), SimpleLayout::BackGroundColorType::SOLID);
        EXPECT_EQ(cell->getBackGroundColor().r, 255);
        EXPECT_EQ(cell->getBackGroundColor().b, 202);
        greens.insert(cell->getBackGroundColor().g);
    }
    EXPECT_GT(greens.size(), 10u) << "each cell draws its own";
}

TEST_F(AgeGateCard, TheLoopPassesFrom1900To2025)
{
    eng::RefPtr<AgeGateCardController> card = AgeGateCardController::createForClockYear(2026);
    ASSERT_NE(card, nullptr);
    card->animateCardIntoView(stage.get());
    // Page 126 is the oldest year; one more step wraps to page 0, the youngest.
    card->getWheel()->setContentOffset({-126.0f * agegate::PageWidth, 0.0f});
    // Page 126 stands for 2026 - 126 = 1900. The wheel was moved by hand, so the age is worked out
    // by hand as well.
    card->convertOffsetToAge();
    EXPECT_EQ(card->getShownYear(), "1900");
    card->onNextButtonTouched(nullptr);
    settle();
    EXPECT_EQ(card->getShownYear(), "2025");
    EXPECT_EQ(card->getSelectedAge(), 1);
}

TEST_F(AgeGateCard, OkStoresTheAgeAndBirthYearThenTellsThePlatformAfterItLeaves)
{
    // Keeps each message's id and number in order of arrival, with -1 for a message that carries
    // no number.
    struct Heard : MessageHandler {
        std::vector<std::pair<std::int32_t, std::int32_t>> messages;
        void handleMessage(Message& message) override
        {
            const auto* value = message.as<MsgPlatformInt>();
            messages.emplace_back(message.id, value ? value->value : -1);
        }
    } heard;
    centre.registerHandler(&heard);
    eng::RefPtr<AgeGateCardController> card = AgeGateCardController::createForClockYear(2026);
    ASSERT_NE(card, nullptr);
    card->animateCardIntoView(stage.get());

    card->onOkButtonTouched(nullptr); // no year chosen yet
    step(40);
    EXPECT_TRUE(heard.messages.empty());
    EXPECT_NE(card->getCardNode()->getParent(), nullptr);

    card->getWheel()->setContentOffset({-36.0f * agegate::PageWidth, 0.0f});
    card->convertOffsetToAge();
    ASSERT_EQ(card->getShownYear(), "1990");
    card->onOkButtonTouched(nullptr);
    // Age and year are stored at once, within the button's call; only the messages wait for the
    // card to leave.
    EXPECT_EQ(AdsManager::getInstance().userAge(), 36);
    EXPECT_EQ(UserSettings::getInstance().getIntegerForKey("KZ2_USR_YEAR"), 1990);
    EXPECT_TRUE(heard.messages.empty()) << "the platform hears once the card has left";
    step(40);
    const std::vector<std::pair<std::int32_t, std::int32_t>> expected {
        {Msg_AgeGate_Result, 36}, {Msg_Request_Test_Version, -1}};
    // Comparing the whole list also fixes the order and shows that nothing else was sent.
    EXPECT_EQ(heard.messages, expected);
    EXPECT_TRUE(stage->getChildren().empty());
    // `heard` is a local and dies before `centre`, so it must not stay registered.
    centre.unregisterHandler(&heard);
}

// A keyboard or a controller answers the card through its buttons' focus, which starts on Next:
// Enter presses it, the stick or the arrows move the focus to OK, and Space presses that. The keys
// are the card's: the screen beneath hears none of them.
TEST_F(AgeGateCard, KeysChooseAYearAndPressOkThroughTheFocus)
{
    using Key_ = eng::ControllerKey;
    constexpr int Pad = 7; // the host's handle
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    std::vector<int> beneath;
    eng::RefPtr<eng::EventListenerController> menu = eng::EventListenerController::create();
    menu->onKeyDown = [&](eng::Controller*, int key, eng::Event*) { beneath.push_back(key); };
    menu->onAxisEvent = [&](eng::Controller*, int axis, eng::Event*) { beneath.push_back(axis); };
    // Bound to the stage, beneath the card's nodes, so it hears a key only if the card lets it
    // through.
    dispatcher->addEventListenerWithSceneGraphPriority(menu.get(), stage.get());
    dispatcher->queueControllerConnected(Pad);
    // Events are only queued here; the step delivers them.
    const auto press = [&](Key_ key) {
        dispatcher->queueControllerButton(Pad, static_cast<int>(key), true, 1);
        dispatcher->queueControllerButton(Pad, static_cast<int>(key), false, 0);
        step(1);
    };
    // The axis returns to 0 after each push, so the next one starts from rest and counts as a new
    // move.
    const auto push = [&](float x) {
        dispatcher->queueControllerAxis(Pad, static_cast<int>(Key_::JoystickLeftX), x);
        dispatcher->queueControllerAxis(Pad, static_cast<int>(Key_::JoystickLeftX), 0);
        step(1);
    };
    eng::RefPtr<AgeGateCardController> card = AgeGateCardController::createForClockYear(2026);
    ASSERT_NE(card, nullptr);
    card->animateCardIntoView(stage.get());
    step(1);

    press(Key_::ButtonStart);
    settle();
    EXPECT_EQ(card->getShownYear(), "2010") << "Enter presses Next, which has the focus";
    ASSERT_TRUE(card->getOkButton()->isVisible());
    EXPECT_FALSE(card->getOkButton()->isFocused());

    push(-0.46f); // an arrow key's push
    EXPECT_TRUE(card->getOkButton()->isFocused());
    EXPECT_GT(card->getOkButton()->getScale(), 1.0f) << "the focused button stands out";
    // The focus goes from OK to Prev and with the opposite push back to OK, so the next key still
    // presses OK.
    push(-0.46f);
    push(0.46f);
    EXPECT_TRUE(card->getOkButton()->isFocused()) << "Prev and back again";
    press(Key_::ButtonB);
    EXPECT_EQ(AdsManager::getInstance().userAge(), 16);
    EXPECT_EQ(UserSettings::getInstance().getIntegerForKey("KZ2_USR_YEAR"), 2010);
    EXPECT_TRUE(beneath.empty()) << "the screen beneath heard " << beneath.size() << " of the card's keys";

    step(40);
    press(Key_::ButtonStart);
    // Also proves that the listener works: the list was empty before because the card took the
    // keys, not because nobody listened. Releases are not recorded, so one press leaves one entry.
    EXPECT_EQ(beneath, std::vector<int> {static_cast<int>(Key_::ButtonStart)})
        << "a card that left takes no keys";
    dispatcher->removeEventListener(menu.get());
    dispatcher->queueControllerDisconnected(Pad);
    step(1);
}

} // namespace
} // namespace kz2

namespace kz2 {
namespace {

TEST_F(AgeGateCard, ASecondConsentRequestKeepsTheCardOnScreenAndTheAnswerGoesOutOnce)
{
    struct Heard : MessageHandler {
        std::vector<bool> answers;
        void handleMessage(Message& message) override
        {
            if (const auto* result = message.as<MsgAdsConsentResult>()) {
                answers.push_back(result->status);
            }
        }
    } heard;
    centre.registerHandler(&heard);
    // The request names no stage; the card goes onto the running scene, so the test's stage has to
    // be that scene.
    eng::Director::getInstance()->runWithScene(stage.get());
    Message ask(Msg_Process_AdsConsent);
    centre.sendMessage(ask);
    ConsentCardController* first = AdsManager::getInstance().getConsentCard();
    ASSERT_NE(first, nullptr);
    step(10);
    centre.sendMessage(ask);
    EXPECT_EQ(AdsManager::getInstance().getConsentCard(), first) << "the card on screen stays";
    EXPECT_EQ(stage->getChildrenCount(), 1u);

    first->onAgreeButtonTouched(nullptr);
    step(40);
    // Two requests were sent, yet one card gives one answer.
    EXPECT_EQ(heard.answers, std::vector<bool> {true});
    EXPECT_EQ(AdsManager::getInstance().getConsentCard(), nullptr);
    EXPECT_TRUE(stage->getChildren().empty());
    centre.unregisterHandler(&heard);
}

} // namespace
} // namespace kz2

namespace kz2 {
namespace {

TEST_F(AgeGateCard, ASecondStartWhileTheAgeCardIsOnScreenKeepsThatCard)
{
    // This stored birth date counts as none: after `loadData` the age is 0, the state in which a
    // start brings up the age card.
    UserSettings::getInstance().setLongForKey("KZ2_USR_BD", std::numeric_limits<std::int64_t>::min() + 1);
    AdsManager::getInstance().loadData();
    ASSERT_EQ(AdsManager::getInstance().userAge(), 0);
    eng::Director::getInstance()->runWithScene(stage.get());
    Message start(Msg_Start_Ads_Initialization);
    centre.sendMessage(start);
    AgeGateCardController* first = AdsManager::getInstance().getAgeGateCard();
    ASSERT_NE(first, nullptr);
    step(10);
    centre.sendMessage(start);
    EXPECT_EQ(AdsManager::getInstance().getAgeGateCard(), first) << "the card on screen stays";
    EXPECT_EQ(stage->getChildrenCount(), 1u);
    first->getWheel()->setContentOffset({-20.0f * agegate::PageWidth, 0.0f});
    first->convertOffsetToAge();
    first->onOkButtonTouched(nullptr);
    step(40);
    EXPECT_EQ(AdsManager::getInstance().getAgeGateCard(), nullptr);
    EXPECT_TRUE(stage->getChildren().empty());
    // The settings are shared by the whole process, so the birth date ends as unknown again,
    // whatever the card stored.
    UserSettings::getInstance().setLongForKey("KZ2_USR_BD", std::numeric_limits<std::int64_t>::min() + 1);
}

} // namespace
} // namespace kz2

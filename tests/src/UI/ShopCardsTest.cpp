/*
 * Drives the purchase card, the prize machine and the options screen on a staged set of layers,
 * partly by touches sent through the dispatcher and partly by calling the handlers directly. The
 * fixture listens on the message center that its base class provides and keeps a copy of the
 * global character records, because the tests replace them. Gold lives in the user settings, so a
 * test sets it there, acts on a card and reads back what was taken. Slides and spins move only
 * when a test steps the stage, so positions and parents are read after enough steps.
 */
#include "CardStage.h"

#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/ZibbetSpriteNode.h"
#include "Input/EventDispatcher.h"
#include "Render/SpriteFrameCache.h"
#include "Storage/EncryptedValueMap.h"
#include "Timeline/Timeline.h"
#include "UI/OptionsScreenController.h"
#include "UI/PrizeMachineController.h"
#include "UI/PurchaseCardController.h"
#include "Widgets/Button.h"
#include "Widgets/Text.h"

#include <set>

namespace kz2 {
namespace {

struct Heard : MessageHandler {
    std::vector<std::int32_t> ids;
    // Borrowed, not held: a test that reads it must keep its own reference to the card.
    eng::Node* closedCard = nullptr;
    void handleMessage(Message& message) override
    {
        ids.push_back(message.id);
        if (const auto* closed = message.as<MsgPrizeMachineCardClosed>()) {
            closedCard = closed->card;
        }
    }
    int count(std::int32_t id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }
};

// A missing node and a node that is no text both give "(none)", which keeps them apart from a
// label that is there but empty.
std::string textOf(eng::Node* root, const char* name)
{
    auto* text = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName(name, root));
    return text != nullptr ? std::string(text->getString()) : std::string("(none)");
}

eng::ui::Button* buttonOf(eng::Node* root, const char* name)
{
    return dynamic_cast<eng::ui::Button*>(findFirstNodeWithName(name, root));
}

// Takes the middle of the node's own box, so a 100 by 40 node is touched at {50, 20} before the
// change to world space. Both phases carry touch id 0 and the same point, with no step in between,
// which makes them one click.
void tap(eng::Node* node)
{
    const eng::Vec2 at = node->convertToWorldSpace(
        {node->getContentSize().width / 2.0f, node->getContentSize().height / 2.0f});
    auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouches(eng::TouchPhase::Began, {{0, at}});
    dispatcher->dispatchTouches(eng::TouchPhase::Ended, {{0, at}});
}

class ShopCards : public cardtests::StagedCardsTest {
protected:
    void SetUp() override
    {
        cardtests::StagedCardsTest::SetUp();
        // A skip in the base SetUp ends only that function, so it has to be asked for here before
        // the stage is used.
        if (IsSkipped()) {
            return;
        }
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/character-select.plist");
        for (const char* scene : {PurchaseCardController::CardScene, PrizeMachineController::CardScene,
                 OptionsScreenController::CardScene}) {
            // Dropping the cached scenes makes each test load the cards afresh.
            SceneFileCache::getInstance().remove(scene);
        }
        center.registerHandler(&heard);
        savedRecords = Globals::CharacterData;
    }
    void TearDown() override
    {
        // The guard keeps an unfilled savedRecords from replacing the global records when SetUp
        // stopped early.
        if (layers) {
            // The center must let go of the handler while the fixture that owns both is still
            // whole.
            center.unregisterHandler(&heard);
            Globals::CharacterData = savedRecords;
        }
        cardtests::StagedCardsTest::TearDown();
    }
    static void setGold(int gold) { UserSettings::getInstance().setIntegerForKey("gold", gold); }
    static int gold() { return UserSettings::getInstance().getIntegerForKey("gold", 0); }

    Heard heard;
    prize::CharacterRecords savedRecords;
};

TEST_F(ShopCards, ThePurchaseCardAsksThePriceHoldsTheTouchesBelowAndAnswersOnce)
{
    // The reference outlives the card's stay on the layer, as its node is still asked for its
    // parent after it has left.
    eng::RefPtr<PurchaseCardController> card = PurchaseCardController::create();
    ASSERT_TRUE(card);
    const std::string asked = textOf(card->getCardNode(), "DescLabel");
    card->setInfo({{"name", eng::Value("hat")}});
    EXPECT_EQ(textOf(card->getCardNode(), "DescLabel"), asked) << "no price, the scene's text stays";
    card->setInfo({{"price", eng::Value(120)}});
    // This map has a price but no name, and the text speaks of "the item": the "hat" of the call
    // before does not show up.
    EXPECT_EQ(textOf(card->getCardNode(), "DescLabel"), "the item for 120 coins?");

    // A button that was on the layer before the card came.
    int below = 0;
    eng::RefPtr<eng::ui::Button> under
        = eng::ui::Button::create("cards/ok.png", "", "", eng::ui::TextureResType::Plist);
    under->setPosition({320.0f, 80.0f});
    under->addClickEventListener([&below](eng::Ref*) { ++below; });
    // The button goes on the same layer that the card will use, so it is the card's hold on
    // touches that is tested and not the order of layers.
    layers->layer(4)->addChild(under.get());
    std::vector<bool> answers;
    card->setCallback([&answers](bool yes) { answers.push_back(yes); });
    card->animateCardIntoView();
    step(40);
    EXPECT_NEAR(card->getCardNode()->getPositionX(), 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(card->getCardNode()->getPositionY(), 0.53f * ScreenHeight);
    tap(under.get());
    EXPECT_EQ(below, 0) << "what lies below waits while the card is up";
    cardtests::drawAtPhoneSizes(stage.get(), "purchasecard");

    tap(card->getYesButton());
    // Calling the handler directly gets the second yes through whether or not the leaving card
    // still takes touches; the list must still hold a single true.
    card->onYesButtonTouched(nullptr); // a second tap while it leaves
    EXPECT_EQ(answers, std::vector<bool> {true});
    step(40);
    EXPECT_EQ(card->getCardNode()->getParent(), nullptr);
    // The one child left is the button added above.
    EXPECT_EQ(layers->layer(4)->getChildren().size(), 1u) << "the dimming went with the card";
    tap(under.get());
    EXPECT_EQ(below, 1);
}

TEST_F(ShopCards, NoAnswersFalseAndWithoutACallbackTheCardOnlyLeaves)
{
    // The first round expects exactly one false; the second sets no callback and expects the card
    // to leave all the same.
    for (const bool listening : {true, false}) {
        eng::RefPtr<PurchaseCardController> card = PurchaseCardController::create();
        std::vector<bool> answers;
        if (listening) {
            card->setCallback([&answers](bool yes) { answers.push_back(yes); });
        }
        card->animateCardIntoView();
        step(40);
        card->onNoButtonTouched(card->getNoButton());
        step(40);
        EXPECT_EQ(answers, listening ? std::vector<bool> {false} : std::vector<bool> {});
        EXPECT_TRUE(layers->layer(4)->getChildren().empty());
    }
}

TEST_F(ShopCards, APrizeIsNeverTheStartingCharacterOrANamelessRecordAndADrawAlwaysEnds)
{
    // Of the four records "original" and the empty name do not count, which leaves two to win.
    const prize::CharacterRecords records {{"original", eng::Value(eng::ValueMap {})},
        {"", eng::Value(eng::ValueMap {})}, {"rainy", eng::Value(eng::ValueMap {})},
        {"sleepy", eng::Value(eng::ValueMap {})}};
    EXPECT_EQ(prize::winnableCount(records), 2);
    std::set<std::string> drawn;
    for (int roll = 0; roll < 2; ++roll) {
        // A roll without a result would put an empty name in the set and fail the comparison
        // below. The set also leaves open which roll gives which name.
        drawn.insert(prize::drawnCharacter(records, roll).value_or(""));
    }
    EXPECT_EQ(drawn, (std::set<std::string> {"rainy", "sleepy"}));
    // Valid rolls run from 0 to the count less one, so 2 is the first one past the end and gives
    // no value.
    EXPECT_FALSE(prize::drawnCharacter(records, 2));
    EXPECT_EQ(prize::winnableCount(prize::CharacterRecords {{"original", eng::Value(eng::ValueMap {})}}), 0);
}

TEST_F(ShopCards, ASpinCostsAHundredGoldShowsTheCharacterAndTooLittleGoldOnlySoundsAnError)
{
    // Each check runs in a process of its own, so this is the process's first card.
    setGold(50);
    // The returned card is not needed; only the change from 50 to 350 gold matters.
    PrizeMachineController::getPrizeMachineCard();
    EXPECT_EQ(gold(), 350) << "the first card gives a player short of a spin some gold";
    setGold(99);
    eng::RefPtr<eng::Node> card = PrizeMachineController::getPrizeMachineCard();
    // The factory returns the node, and the controller is reached as the user object hung on it.
    auto* machine = dynamic_cast<PrizeMachineController*>(card->getUserObject());
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(gold(), 99) << "a later card gives nothing";
    // 99 is one short of the price, so the button already shows its disabled picture before any
    // touch.
    EXPECT_EQ(buttonOf(card.get(), "StartButton")->getNormalFile().file, "laundromat/100coin-disabled.png");
    EXPECT_EQ(textOf(card.get(), "CurrencyLabel"), "99");
    machine->onStartButtonTouched(nullptr);
    machine->onRetryButtonTouched(nullptr);
    EXPECT_EQ(gold(), 99);
    EXPECT_TRUE(machine->getPrizeName().empty());

    // "rainy" is the only record that can be won, which makes the draw certain, and it is marked
    // as owned to bring up the try-again notice.
    Globals::CharacterData = {{"original", eng::Value(eng::ValueMap {{"isOwned", eng::Value(true)}})},
        {"rainy", eng::Value(eng::ValueMap {{"isOwned", eng::Value(true)}})}};
    // Exactly the price is enough: 100 - 100 leaves 0, which in turn disables the picture of the
    // retry button.
    setGold(100);
    machine->onStartButtonTouched(nullptr);
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(textOf(card.get(), "CurrencyLabel"), "0");
    EXPECT_EQ(buttonOf(card.get(), "RetryButton")->getNormalFile().file, "laundromat/washer-disabled.png");
    EXPECT_FALSE(buttonOf(card.get(), "StartButton")->isTouchEnabled()) << "one spin at a time";
    EXPECT_EQ(machine->getPrizeName(), "rainy");
    EXPECT_EQ(textOf(card.get(), "SuitNameLabel"), "rainy");
    EXPECT_TRUE(findFirstNodeWithName("TryAgainNotification", card.get())->isVisible()) << "owned already";
    EXPECT_FALSE(findFirstNodeWithName("NewNotification", card.get())->isVisible());

    // With only the starting character left and 300 gold in hand, the lack of a prize is the one
    // thing that can stop the spin. Retry comes first because the start button stays off after a
    // spin.
    Globals::CharacterData = {{"original", eng::Value(eng::ValueMap {})}};
    setGold(300);
    machine->onRetryButtonTouched(nullptr);
    EXPECT_TRUE(buttonOf(card.get(), "StartButton")->isTouchEnabled());
    machine->onStartButtonTouched(nullptr);
    EXPECT_EQ(gold(), 300) << "with nothing to win no gold is taken";
}

TEST_F(ShopCards, TheSpinRevealsOneCharacterOnThePlatformAndTheExitSlidesTheCardAway)
{
    // A record without "isOwned" counts as not owned, so the new-character notice is expected.
    Globals::CharacterData = {{"rainy", eng::Value(eng::ValueMap {})}};
    setGold(500);
    PrizeMachineController::showPrizeMachineCard(stage.get());
    // The card is the stage's last child once shown. The reference keeps it alive for the checks
    // after it has slid away.
    eng::RefPtr<eng::Node> shown = stage->getChildren().back();
    auto* machine = dynamic_cast<PrizeMachineController*>(shown->getUserObject());
    ASSERT_NE(machine, nullptr);
    step(30);
    EXPECT_FLOAT_EQ(shown->getPositionY(), ScreenHeight);
    machine->onStartButtonTouched(nullptr);
    EXPECT_TRUE(findFirstNodeWithName("NewNotification", shown.get())->isVisible());
    step(260); // the spin cycle, its reveal included
    eng::Node* platform = findFirstNodeWithName("PrizePlatform", shown.get());
    ASSERT_NE(machine->getPrizeSprite(), nullptr);
    EXPECT_EQ(machine->getPrizeSprite()->getParent(), platform);
    // The reveal has already run within the steps above; sending its event again by hand must
    // leave one child and not two.
    machine->onFrameEvent({0, "reveal_zibbet", ""});
    EXPECT_EQ(platform->getChildren().size(), 1u) << "a second reveal replaces the character";
    cardtests::drawAtPhoneSizes(stage.get(), "laundromat");

    tap(buttonOf(shown.get(), "ExitButton"));
    // The closing message is heard at once, while the node leaves its parent only after the slide
    // has been stepped through.
    EXPECT_EQ(heard.closedCard, shown);
    step(30);
    EXPECT_EQ(shown->getParent(), nullptr);
}

TEST_F(ShopCards, TheOptionsCardShowsTheNameKeepsItsDevelopmentButtonsBlankAndGoesBack)
{
    // The "ü" takes more than one byte in UTF-8, so the label must carry the name through whole.
    UserSettings::getInstance().setStringForKey("PogolarkPlayerName", "Jümper");
    OptionsScreenController options;
    options.loadAssets();
    eng::Node* root = options.getRoot();
    for (const char* name : {"EditorButton", "ValuesButton"}) {
        eng::ui::Button* button = buttonOf(root, name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(button->getTitleText(), "");
    }
    // The two limits meet at a height of 818. At 960 the first gives 865 against 936 and wins; at
    // 800 it gives 785 against 776, so the card stays 24 below the top edge.
    EXPECT_FLOAT_EQ(findFirstNodeWithName("OptionsCardNode", root)->getPositionY(),
        std::min((ScreenHeight - 129.0f) * 0.5f + 449.5f, ScreenHeight - 24.0f));
    options.addToParent(layers->layer(4));
    EXPECT_EQ(textOf(root, "NameLabel"), "Jümper");
    EXPECT_EQ(root->getCameraMask(), layers->layer(4)->getCameraMask());
    cardtests::drawAtPhoneSizes(stage.get(), "options");

    // The handler is called directly, since two of these buttons are disabled and a touch would
    // not reach it.
    options.onButtonClickEvent(buttonOf(root, "BackButton"));
    options.onButtonClickEvent(buttonOf(root, "EditorButton"));
    options.onButtonClickEvent(buttonOf(root, "ValuesButton"));
    EXPECT_EQ(heard.count(Msg_Show_Main_Menu), 1);
    EXPECT_EQ(heard.count(Msg_Open_Editor), 1);
    // The options object is still in scope and holds the root, so the root can be asked for its
    // parent after removal.
    options.removeFromParent();
    EXPECT_EQ(root->getParent(), nullptr);
}

} // namespace
} // namespace kz2

/*
 * Takes a consent card through its life on the fixture's stage: its texts are read from the
 * shipped scene, it is animated into view, and the agree handler or an outward animation takes it
 * off again. The answer goes out through the onAnswer callback, which is optional and runs only
 * once the fade has ended. Fades advance with step, so the step counts decide what each check may
 * expect.
 */
#include "CardsTestSupport.h"
#include "EngineExt/NodeHelpers.h"
#include "Managers/ConfigurationSettings.h"
#include "UI/ConsentCardController.h"
#include "Widgets/Text.h"
#include "Widgets/Widget.h"

namespace kz2 {
namespace {

using cardtests::CardsTest;

// A missing holder, an empty one and a last child that is no text all give an empty string, so the
// checks can compare words without testing pointers first.
std::string textIn(eng::Node* card, const char* holder)
{
    eng::Node* node = findFirstNodeWithName(holder, card);
    if (node == nullptr || node->getChildren().empty()) {
        return {};
    }
    auto* text = dynamic_cast<eng::ui::Text*>(node->getChildren().back());
    return text ? std::string(text->getString()) : std::string {};
}

using ConsentCard = CardsTest;

TEST_F(ConsentCard, FillsEveryHolderOfTheShippedScene)
{
    eng::RefPtr<ConsentCardController> card = ConsentCardController::create();
    ASSERT_NE(card, nullptr);
    eng::Node* node = card->getCardNode();
    EXPECT_EQ(textIn(node, "TextNodeTop"), "before you start jumping you must accept our:");
    EXPECT_EQ(textIn(node, "TextNodeLink1"), "terms of use");
    EXPECT_EQ(textIn(node, "TextNodeLink2"), "privacy policy");
    // The search text starts with a line break, so the wording must also begin a new line inside
    // the holder.
    EXPECT_NE(
        textIn(node, "TextNodeBottom").find("\nthe privacy policy and terms of use"), std::string::npos);
    ASSERT_NE(card->getAgreeButton(), nullptr);
    // Wrapped text keeps inside the card, whatever the font's widths.
    auto* top
        = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("TextNodeTop", node)->getChildren().back());
    EXPECT_LE(top->getContentSize().width, node->getContentSize().width);
}

TEST_F(ConsentCard, AcceptingAnswersOnceWithTrueAfterTheDimmingFades)
{
    eng::RefPtr<ConsentCardController> card = ConsentCardController::create();
    std::vector<bool> answers;
    card->onAnswer = [&answers](bool agreed) { answers.push_back(agreed); };
    card->animateCardIntoView(stage.get());
    cardtests::CardsTest::step(60);
    ASSERT_TRUE(card->isOnScreen());

    // Agreeing fixes the answer at true and starts the fade. The false sent during that fade must
    // be dropped, or the list would hold a second entry or the wrong one.
    card->onAgreeButtonTouched(card->getAgreeButton());
    card->animateCardOutView(false); // a second answer while the first fades
    EXPECT_FALSE(card->isOnScreen());
    cardtests::CardsTest::step(25);
    EXPECT_TRUE(answers.empty()) << "the answer waits for the 0.5 s fade";
    cardtests::CardsTest::step(10);
    EXPECT_EQ(answers, std::vector<bool> {true});
    EXPECT_EQ(card->getCardNode()->getParent(), nullptr);
    EXPECT_TRUE(stage->getChildren().empty());
}

TEST_F(ConsentCard, WithoutACallbackItFadesAndLeaves)
{
    eng::RefPtr<ConsentCardController> card = ConsentCardController::create();
    card->animateCardIntoView(stage.get());
    cardtests::CardsTest::step(30);
    // The handler has to work without a sender, and the unset onAnswer must not be called.
    card->onAgreeButtonTouched(nullptr);
    cardtests::CardsTest::step(40);
    EXPECT_TRUE(stage->getChildren().empty());
}

} // namespace
} // namespace kz2

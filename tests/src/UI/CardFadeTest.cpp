/*
 * Checks that a card fading out takes all its drawn parts with it. Each test shows a card on the
 * stage, steps the director for a second, and counts the pixels that differ from a corner pixel to
 * prove the card was drawn. It then starts the exit, stops partway and expects a picture of one
 * even colour.
 */
#include "CardStage.h"
#include "EngineExt/ScrollPageLoopView.h"
#include "UI/AgeGateCardController.h"
#include "UI/AgeGateWheel.h"
#include "UI/ConsentCardController.h"

namespace kz2 {
namespace {

using cardtests::StagedCardsTest;

// Pixels that differ from the one in the lower-left corner, where no card reaches.
int pixelsUnlike(const eng::test::Pixels& pixels, eng::Color4B& corner)
{
    // Taken anew from each picture, so a dimming layer that tints the whole screen evenly still
    // counts as zero.
    corner = pixels.at(1, 1);
    int unlike = 0;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            if (!eng::test::near(pixels.at(x, y), corner, 2)) {
                ++unlike;
            }
        }
    }
    return unlike;
}

class CardFade : public StagedCardsTest {
protected:
    void SetUp() override
    {
        StagedCardsTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be tested again
        // here.
        if (!IsSkipped() && !eng::test::GLContext::get().ok()) {
            GTEST_SKIP() << "no GLES2 context";
        }
    }
};

TEST_F(CardFade, TheConsentCardLeavesNothingBehindWhenItFadesOut)
{
    eng::RefPtr<ConsentCardController> card = ConsentCardController::create();
    ASSERT_NE(card, nullptr);
    card->animateCardIntoView(stage.get());
    step(60);
    eng::Color4B corner;
    ASSERT_GT(pixelsUnlike(cardtests::pixelsOverPaper(stage.get(), ScreenHeight), corner), 10000)
        << "the card is drawn";

    card->animateCardOutView(true);
    step(18); // the card has faded, its dimming not yet
    // Still attached, so the even picture comes from fading and not from the card's removal.
    ASSERT_NE(card->getCardNode()->getParent(), nullptr);
    const eng::test::Pixels faded = cardtests::pixelsOverPaper(stage.get(), ScreenHeight);
    EXPECT_EQ(pixelsUnlike(faded, corner), 0) << "words or links are left on the screen";
    faded.save("consent-faded");
}

TEST_F(CardFade, TheAgeCardLeavesNothingBehindWhenItFadesOut)
{
    eng::RefPtr<AgeGateCardController> card = AgeGateCardController::createForClockYear(2026);
    ASSERT_NE(card, nullptr);
    card->animateCardIntoView(stage.get());
    step(60);
    eng::Color4B corner;
    ASSERT_GT(pixelsUnlike(cardtests::pixelsOverPaper(stage.get(), ScreenHeight), corner), 10000)
        << "the card is drawn";

    card->getWheel()->setContentOffset({-36.0f * agegate::PageWidth, 0.0f});
    card->convertOffsetToAge();
    card->animateCardOutView();
    // 18 frames of 1/60 s are 0.3 s.
    step(18); // the card has faded, its dimming not yet
    ASSERT_NE(card->getCardNode()->getParent(), nullptr);
    const eng::test::Pixels faded = cardtests::pixelsOverPaper(stage.get(), ScreenHeight);
    EXPECT_EQ(pixelsUnlike(faded, corner), 0) << "years, arrows or words are left on the screen";
    faded.save("agegate-faded");
}

} // namespace
} // namespace kz2

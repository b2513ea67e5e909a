/*
 * Plays the two gem set cards through their life in a staged scene: a queue card that shifts gems
 * from right to left, and a static card that marks gems off in a fixed order. A test fills a card
 * with setInfo, shows it with animateCardIntoView, changes it with updateCard, and runs steps in
 * between so that positions, opacity and scale can be checked during and after the animations. The
 * fixture supplies sprite sheets and one character whose sku matches the one given to the cards.
 * That character appears when a queue row holds three equal gems.
 */
#include "CardStage.h"

#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "EngineExt/NodeHelpers.h"
#include "Render/GLProgram.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrameCache.h"
#include "UI/GemFifoSetCardController.h"
#include "UI/GemStaticSetCardController.h"
#include "Widgets/Text.h"

namespace kz2 {
namespace {

constexpr const char* Sku = "sku.puddle";

// Turns a short gem name into a card item with its picture path. "gem_invis" gets the bare folder
// with no file name. Other names must be "gem_1" to "gem_7", as the digits after the fourth
// character choose the picture with no range check, and a name without a number there makes
// std::stoul throw.
GemSetCardItem item(const char* name, bool collected = false)
{
    const std::string kind = name;
    if (kind == "gem_invis") {
        return {kind, "original/gems/", collected};
    }
    const char* faces[] = {"1.png", "1b.png", "1c.png", "1d.png", "2.png", "3.png", "3b.png"};
    // "gem_5" gives "5", less one is 4, so the picture is faces[4], "2.png". The number is a place
    // in the list and not the number in the file name, so reordering the list changes the
    // pictures.
    const std::size_t index = std::stoul(kind.substr(4)) - 1;
    return {kind, std::string("original/gems/") + faces[index], collected};
}

class GemCards : public cardtests::StagedCardsTest {
protected:
    void SetUp() override
    {
        cardtests::StagedCardsTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop by
        // itself before it touches the sprite cache.
        if (IsSkipped()) {
            return;
        }
        for (const char* sheet : {"res/original.plist", "res/screens.plist", "res/character-select.plist"}) {
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        // The card scene is dropped from the cache so that the card is built from a fresh load and
        // not from what an earlier test left there.
        SceneFileCache::getInstance().remove(GemSetCardController::CardScene);
        // The character is found by sku: the cards are given Sku, and the matched row then shows
        // the caption "rainy", which is the key of this entry.
        Globals::CharacterData
            = {{"rainy", eng::Value(eng::ValueMap {{"sku", eng::Value(Sku)}, {"level", eng::Value(3)}})}};
        Globals::CharacterList = {"rainy"};
    }
    // These globals outlive the fixture, so they are emptied here or the next test would still
    // find the character.
    void TearDown() override
    {
        Globals::CharacterData.clear();
        Globals::CharacterList.clear();
        cardtests::StagedCardsTest::TearDown();
    }
    eng::Node* topmost() const { return layers->layer(8); }
    // Lists the x positions in the card's own sprite order, unsorted, so comparing the result
    // checks the order of the gems as well as their places.
    static std::vector<float> rowX(const GemSetCardController& card)
    {
        std::vector<float> xs;
        for (const auto& sprite : card.getGemSprites()) {
            xs.push_back(sprite->getPositionX());
        }
        return xs;
    }
    // True when the sprite draws with the shared grayscale program. Without such a program the
    // answer is false for any sprite, so a check that expects grey must first make sure that the
    // program exists.
    static bool grey(eng::Sprite* sprite)
    {
        const eng::GLProgram* program
            = eng::GLProgramCache::getInstance()->getGLProgram(eng::GLProgram::ShaderGrayscale);
        return program != nullptr && sprite->getGLProgramState() != nullptr
            && sprite->getGLProgramState()->getGLProgram() == program;
    }
};

TEST_F(GemCards, TheQueueCardDropsItsOldestGemSlidesTheRestAndBringsTheNewOneInAtTheRight)
{
    eng::RefPtr<GemFifoSetCardController> card = GemFifoSetCardController::create();
    ASSERT_TRUE(card);
    card->setInfo({item("gem_invis"), item("gem_invis"), item("gem_2")}, Sku);
    card->animateCardIntoView();
    EXPECT_EQ(card->getCardNode()->getParent(), topmost());
    // Three gems stand 64 apart around the middle, and they have these places before any step is
    // run.
    EXPECT_EQ(rowX(*card), (std::vector<float> {-64.0f, 0.0f, 64.0f}));
    step(90);
    // Held by RefPtr so that the sprites stay alive through the update. The later comparisons then
    // prove that the same sprites moved along, with no chance of a new sprite at an old address.
    const eng::RefPtr<eng::Sprite> second = card->getGemSprites()[1];
    const eng::RefPtr<eng::Sprite> third = card->getGemSprites()[2];

    card->updateCard({item("gem_invis"), item("gem_invis")}); // another length: nothing happens
    EXPECT_EQ(card->getGemSprites().size(), 3u);

    // The new list is the old one without its first gem and with gem_5 at the end. The sprite list
    // changes at once, before any step, while the movement follows over the next steps.
    card->updateCard({item("gem_invis"), item("gem_2"), item("gem_5")});
    ASSERT_EQ(card->getGemSprites().size(), 3u);
    EXPECT_EQ(card->getGemSprites()[0], second) << "the leftmost gem left";
    const eng::RefPtr<eng::Sprite> arrived = card->getGemSprites()[2];
    EXPECT_FLOAT_EQ(arrived->getPositionX(), 64.0f);
    EXPECT_EQ(arrived->getOpacity(), 0);
    step(12);
    EXPECT_EQ(arrived->getOpacity(), 0) << "the new gem waits a quarter of a second";
    step(60);
    // The two kept gems have each moved 64 to the left, so the row has the same three places as
    // before.
    EXPECT_EQ(rowX(*card), (std::vector<float> {-64.0f, 0.0f, 64.0f}));
    EXPECT_EQ(card->getGemSprites()[1], third);
    EXPECT_EQ(arrived->getOpacity(), 255);
    EXPECT_EQ(card->getShownItems().back().name, "gem_5");
    EXPECT_FALSE(findFirstNodeWithName("CostumeNode", card->getCardNode())->isVisible());

    card->animateCardOutView();
    step(50);
    EXPECT_EQ(card->getCardNode()->getParent(), nullptr) << "the card leaves once its last gem has faded";
}

TEST_F(GemCards, AMatchedRowPulsesAndSlidesTheUnlockedCharacterThrough)
{
    eng::RefPtr<GemFifoSetCardController> card = GemFifoSetCardController::create();
    card->setInfo({item("gem_invis"), item("gem_2"), item("gem_2")}, Sku);
    card->animateCardIntoView();
    step(90);
    // The queue moves on by one gem and now holds three of gem_2, which is the match that brings
    // the character in.
    card->updateCard({item("gem_2"), item("gem_2"), item("gem_2")});
    eng::Node* costume = findFirstNodeWithName("CostumeNode", card->getCardNode());
    step(40);
    EXPECT_FALSE(costume->isVisible()) << "the character waits three quarters of a second";
    step(40);
    ASSERT_TRUE(costume->isVisible());
    eng::Node* back = findFirstNodeWithName("CostumeBack", costume);
    EXPECT_EQ(back->getChildren().size(), 2u) << "the caption and the character";
    EXPECT_EQ(dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("CostumeName", back))->getString(), "rainy");
    // The slide is checked near its resting place, with half a point of tolerance in x because the
    // character may still be easing towards the middle.
    step(30);
    EXPECT_FLOAT_EQ(costume->getPositionY(), 40.0f);
    EXPECT_NEAR(costume->getPositionX(), 0.0f, 0.5f);
    step(240);
    EXPECT_FALSE(costume->isVisible()) << "after its three seconds the character slides out";
}

TEST_F(GemCards, TheStaticCardGreysEachGemInOrderAndAWrongOneBringsThemBackInColour)
{
    eng::RefPtr<GemStaticSetCardController> card = GemStaticSetCardController::create();
    ASSERT_TRUE(card);
    // Two gems come in already collected, so the gem at index 2 is the next one wanted. It is
    // drawn larger and opaque, while the one after it stays at opacity 125.
    card->setInfo({item("gem_1", true), item("gem_2", true), item("gem_3"), item("gem_4")}, Sku);
    EXPECT_EQ(card->getShownCollectedCount(), 2);
    card->animateCardIntoView();
    step(120);
    const auto& row = card->getGemSprites();
    EXPECT_FLOAT_EQ(row[2]->getScaleX(), 1.7f) << "the next gem wanted stands out";
    EXPECT_EQ(row[2]->getOpacity(), 255);
    EXPECT_EQ(row[3]->getOpacity(), 125);

    // Collecting the third gem moves the wanted place from index 2 to index 3. The collected gem
    // falls back to scale 1.35 and opacity 125.
    card->updateCard({item("gem_1", true), item("gem_2", true), item("gem_3", true), item("gem_4")});
    step(36);
    EXPECT_EQ(card->getShownCollectedCount(), 3);
    EXPECT_EQ(row[2]->getOpacity(), 125);
    EXPECT_FLOAT_EQ(row[2]->getScaleX(), 1.35f);
    EXPECT_FLOAT_EQ(row[3]->getScaleX(), 1.7f);
    EXPECT_EQ(row[3]->getOpacity(), 255);
    if (eng::GLProgramCache::getInstance()->getGLProgram(eng::GLProgram::ShaderGrayscale) != nullptr) {
        EXPECT_TRUE(grey(row[2].get()));
    }
    cardtests::drawAtPhoneSizes(stage.get(), "gemsetcard-static");

    // A list with nothing collected stands for a wrong gem: the count returns to 0 and the gems
    // regain colour one after another from the last collected to the first.
    card->updateCard({item("gem_1"), item("gem_2"), item("gem_3"), item("gem_4")});
    step(30);
    EXPECT_EQ(card->getShownCollectedCount(), 0);
    // The last collected comes back first, the first 0.2 s after the second.
    step(10);
    EXPECT_FALSE(grey(row[2].get()));
    EXPECT_EQ(row[0]->getOpacity(), 125);
    step(40);
    EXPECT_FALSE(grey(row[0].get()));
    EXPECT_EQ(row[0]->getOpacity(), 255);
    EXPECT_FLOAT_EQ(row[0]->getScaleX(), 1.7f) << "the first gem is wanted again";
}

// The card as it stands once a set is whole, drawn on both screen sizes of 9 by 16.
TEST_F(GemCards, TheRowAndTheUnlockedCharacterStayOnScreenAndApart)
{
    if (!eng::test::GLContext::get().ok()) {
        GTEST_SKIP() << "no drawing context";
    }
    eng::RefPtr<GemFifoSetCardController> card = GemFifoSetCardController::create();
    card->setInfo({item("gem_invis"), item("gem_3"), item("gem_3")}, Sku);
    card->animateCardIntoView();
    step(90);
    card->updateCard({item("gem_3"), item("gem_3"), item("gem_3")});
    // In the pulse test the character is visible after 80 steps and still in the middle after 110,
    // so at 90 both boxes are measured while the character is on the screen.
    step(90);
    eng::Node* row = findFirstNodeWithName("GemSetNode", card->getCardNode());
    eng::Node* costume = findFirstNodeWithName("CostumeNode", card->getCardNode());
    ASSERT_TRUE(costume->isVisible());
    const eng::Rect rowBox = row->getCascadeBoundingBox();
    const eng::Rect costumeBox = costume->getCascadeBoundingBox();
    // The stage is 640 by 1138 points, which is 9 by 16. The lower edge has no check of its own
    // here.
    for (const eng::Rect& box : {rowBox, costumeBox}) {
        EXPECT_GE(box.minX(), 0.0f);
        EXPECT_LE(box.maxX(), 640.0f);
        EXPECT_LE(box.maxY(), 1138.0f);
    }
    // Y grows upwards, so the top of the character has to lie under the bottom of the row.
    EXPECT_LT(costumeBox.maxY(), rowBox.minY()) << "the character stands below the row";

    cardtests::drawAtPhoneSizes(stage.get(), "gemsetcard");
}

} // namespace
} // namespace kz2

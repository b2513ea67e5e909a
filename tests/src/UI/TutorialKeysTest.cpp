/*
 * Loads the tutorial key hints from their scene, gathers the labels in the tree and checks the
 * font of each one and that the words "space" and "shoot" are among them. The hints are then
 * placed on the stage and drawn for a look.
 */
#include "CardStage.h"
#include "Text/Label.h"

namespace kz2 {
namespace {

using TutorialKeys = cardtests::StagedCardsTest;

// Walks the tree parent first and appends to the caller's list. The node must not be null, and the
// pointers are borrowed, so the tree has to outlive the list.
void collectLabels(eng::Node* node, std::vector<eng::Label*>& labels)
{
    if (auto* label = dynamic_cast<eng::Label*>(node)) {
        labels.push_back(label);
    }
    for (eng::Node* child : node->getChildren()) {
        collectLabels(child, labels);
    }
}

// The first run's key hints speak in the game's own font, and the wide key says which key it is.
TEST_F(TutorialKeys, TheHintsUseTheGamesFontAndTheShootKeyNamesItself)
{
    eng::RefPtr<eng::Node> hints = SceneFileCache::getInstance().createNode("tutorial-tilt");
    ASSERT_NE(hints, nullptr);
    std::vector<eng::Label*> labels;
    collectLabels(hints.get(), labels);
    std::vector<std::string> words;
    for (eng::Label* label : labels) {
        EXPECT_EQ(label->getFontName(), "fonts/display_extrabold.ttf") << label->getString();
        words.push_back(label->getString());
    }
    // Whole texts are compared, so a label with more words around "space" would not match.
    EXPECT_NE(std::find(words.begin(), words.end(), "space"), words.end());
    EXPECT_NE(std::find(words.begin(), words.end(), "shoot"), words.end());
    hints->setPosition({320.0f, 569.0f});
    hints->setScale(2.0f);
    stage->addChild(hints.get());
    cardtests::drawAtPhoneSizes(stage.get(), "tutorial-keys");
}

} // namespace
} // namespace kz2

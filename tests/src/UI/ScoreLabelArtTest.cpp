#include "CardsTestSupport.h"
#include "EngineExt/NodeHelpers.h"
#include "UI/HighScoresVisualManager.h"

namespace kz2 {
namespace {

using ScoreLabelArt = cardtests::CardsTest;

// The left and right ends of a node's drawn box on the screen.
std::pair<float, float> screenSpan(eng::Node* node)
{
    const eng::Vec2 a = node->convertToWorldSpace({0.0f, 0.0f});
    const eng::Vec2 b = node->convertToWorldSpace({node->getContentSize().width, 0.0f});
    return {std::min(a.x, b.x), std::max(a.x, b.x)};
}

// A label waits beyond the right edge before it slides in, and rests inside it: waiting, no end of
// its line may show on the screen; resting, the line runs out to the edge. The game shifts the line
// by up to 50 points to the right of the label's origin.
TEST_F(ScoreLabelArt, AWaitingLabelShowsNoLineAndARestingOneRunsToTheEdge)
{
    // Earlier checks may have cached a stand-in for the scene.
    SceneFileCache::getInstance().remove("highscorelabel");
    eng::RefPtr<eng::Node> label = SceneFileCache::getInstance().createNode("highscorelabel");
    ASSERT_NE(label, nullptr);
    eng::Node* line = findFirstNodeWithName("LabelLine", label.get());
    ASSERT_NE(line, nullptr);
    stage->addChild(label.get());
    const float edge = eng::Director::getInstance()->getVisibleSize().width;
    for (const float lineX : {0.0f, 50.0f}) {
        line->setPositionX(lineX);
        label->setPosition({edge + HighScoresVisualManager::LabelInset, 600.0f});
        EXPECT_GE(screenSpan(line).first, edge) << lineX;
        label->setPosition({edge - HighScoresVisualManager::LabelInset, 600.0f});
        EXPECT_GE(screenSpan(line).second, edge) << lineX;
    }
}

} // namespace
} // namespace kz2

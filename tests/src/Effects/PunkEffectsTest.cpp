#include "Effects/PunkEffects.h"

#include "Base/Random.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Resources/ResourceHelper.h"
#include "Scene/Node.h"

#include "ThemeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kz2 {
namespace {

constexpr float Height = 960; // the test stage's visible height, points

eng::Sprite* graffito(eng::Node* wall, float y, float height, const char* group)
{
    eng::Sprite* sprite = eng::Sprite::create();
    sprite->setSpriteFrame(eng::SpriteFrame::createWithTexture(nullptr, {0, 0, 40, height}));
    sprite->setPosition({100, y});
    sprite->setCustomProperty(group);
    wall->addChild(sprite);
    return sprite;
}

// The street's theme over the test stage, with the wall that the content draws or one of its own.
class PunkTest : public test::ThemeStageTest<> {
protected:
    void beforeTheHero() override
    {
        resourceHelper::setThemeFolder(PunkEffects::ThemeKey);
        resourceHelper::loadSpriteSheetToCache(PunkEffects::ThemeKey);
    }
    void SetUp() override
    {
        ThemeStageTest::SetUp();
        eng::seedRandomEngine(5);
    }
    void TearDown() override
    {
        theme.destruct();
        resourceHelper::unloadSpriteSheetFromCache(PunkEffects::ThemeKey);
        ThemeStageTest::TearDown();
    }
    void suit(const std::string& key)
    {
        MsgTranstionSuit change = test::suitChange(key);
        theme.handleMessage(change);
    }
    // A wall three pictures tall: the lowest at y 100 and 200 high, two more above it.
    void buildSmallWall()
    {
        eng::Node* wall = eng::Node::create();
        wall->setContentSize({640, 3000});
        graffito(wall, 1500, 100, "medium_group");
        graffito(wall, 100, 200, "big-group");
        eng::Node* nested = eng::Node::create();
        wall->addChild(nested);
        graffito(nested, 2500, 100, "medium-group"); // a hyphen: no group
        theme.buildWall(wall);
    }
    std::size_t shown() const { return theme.graffitiRoot()->getChildrenCount(); }

    PunkEffects theme;
};

// The content's wall: every picture taken out of the scene, sorted from the lowest up, the group
// pictures gathered by their labels, and the wall at least two screens tall so that no recycled
// picture comes in on the screen.
TEST_F(PunkTest, TheDrawnWallIsTakenApartIntoSortedGroupedPictures)
{
    theme.awake();
    const auto& sprites = theme.graffitiSprites();
    ASSERT_GE(sprites.size(), 12u);
    EXPECT_GE(theme.blockHeight(), 2 * static_cast<int>(Height));
    for (std::size_t i = 1; i < sprites.size(); ++i) {
        EXPECT_LE(sprites[i - 1]->getPositionY(), sprites[i]->getPositionY());
        EXPECT_EQ(sprites[i]->getParent(), nullptr);
    }
    for (const char* group :
        {"big-group", "medium_group", "horizontal-group", "vertical-group", "rect-group", "square-group"}) {
        EXPECT_GE(theme.groupFrames(group).size(), 2u) << group;
    }
    EXPECT_TRUE(reports.empty()) << "the wall's art is all there";
}

// Entering puts the lowest picture's bottom 20 points above the screen with the wall's layout kept;
// the wall scrolls at half the world's speed and a picture that is a screen below the screen comes
// round by the wall's height; leaving takes down what is above the screen at once and the rest as it
// scrolls away, and the theme is idle when nothing is shown.
TEST_F(PunkTest, TheWallEntersAboveTheScreenScrollsAtHalfSpeedAndLeavesBelow)
{
    buildSmallWall();
    const auto& sprites = theme.graffitiSprites();
    ASSERT_EQ(sprites.size(), 3u);
    eng::Sprite* lowest = sprites[0].get();
    EXPECT_EQ(lowest->getCustomProperty(), "big-group");
    suit(PunkEffects::ThemeKey);
    EXPECT_EQ(theme.state(), ThemeState::Active);
    EXPECT_EQ(theme.graffitiRoot()->getParent(), scene.backLayer.get());
    const float shift = Height - 100 + 100 + 20;
    EXPECT_FLOAT_EQ(lowest->getPositionY(), 100 + shift);
    EXPECT_FLOAT_EQ(sprites[1]->getPositionY(), 1500 + shift);
    EXPECT_EQ(lowest->getOpacity(), PunkEffects::SpriteOpacity);
    EXPECT_EQ(shown(), 3u);

    theme.moveWithOffset(100);
    EXPECT_FLOAT_EQ(lowest->getPositionY(), 100 + shift - 50);

    // Down to just on the screen: the two higher pictures are wholly above it.
    theme.moveWithOffset(2 * (lowest->getPositionY() - Height / 2));
    suit("original");
    EXPECT_EQ(theme.state(), ThemeState::Leaving);
    EXPECT_EQ(shown(), 1u);
    int frames = 0;
    while (theme.state() != ThemeState::Idle && frames++ < 1000) {
        theme.moveWithOffset(40);
    }
    EXPECT_EQ(theme.state(), ThemeState::Idle);
    EXPECT_EQ(theme.graffitiRoot()->getParent(), nullptr);
    EXPECT_EQ(theme.graffitiSprites().back().get(), lowest) << "came round to the top";
    // Its top had just passed a screen below the screen, half of 40 points a frame ago at most.
    EXPECT_NEAR(lowest->getPositionY(), 3000 - Height - 100 - 10, 10.01) << "moved up by the wall's height";
}

// Its own key while the wall leaves puts back what it had taken down, in the wall's layout, and an
// empty wall leaves at once instead of waiting for a picture that never scrolls.
TEST_F(PunkTest, ItsKeyWhileLeavingBringsTheWallBackAndAnEmptyWallGoesIdle)
{
    buildSmallWall();
    suit(PunkEffects::ThemeKey);
    eng::Sprite* lowest = theme.graffitiSprites()[0].get();
    theme.moveWithOffset(2 * (lowest->getPositionY() - Height / 2));
    const float higher = theme.graffitiSprites()[1]->getPositionY();
    suit("original");
    ASSERT_EQ(shown(), 1u);
    suit(PunkEffects::ThemeKey);
    EXPECT_EQ(theme.state(), ThemeState::Active);
    EXPECT_EQ(shown(), 3u);
    EXPECT_FLOAT_EQ(theme.graffitiSprites()[1]->getPositionY(), higher) << "the layout holds";

    PunkEffects empty;
    empty.buildWall(eng::Node::create());
    MsgTranstionSuit in = test::suitChange(PunkEffects::ThemeKey);
    empty.handleMessage(in);
    MsgTranstionSuit out = test::suitChange("original");
    empty.handleMessage(out);
    EXPECT_EQ(empty.state(), ThemeState::Idle);
    EXPECT_EQ(empty.graffitiRoot()->getParent(), nullptr);
    empty.destruct();
}

// A picture draws its next look from its own group only; one outside the six keeps its look.
TEST_F(PunkTest, RecycledPicturesDrawFromTheirOwnGroup)
{
    theme.awake();
    for (const auto& sprite : theme.graffitiSprites()) {
        const auto& frames = theme.groupFrames(sprite->getCustomProperty());
        for (int draw = 0; draw < 5; ++draw) {
            theme.shuffleGraffitiGroup(sprite.get());
            EXPECT_NE(std::find_if(frames.begin(), frames.end(),
                          [&](const auto& frame) { return frame.get() == sprite->getSpriteFrame(); }),
                frames.end())
                << sprite->getCustomProperty();
        }
    }
    eng::Node* wall = eng::Node::create();
    eng::Sprite* loner = graffito(wall, 0, 50, "medium-group");
    eng::SpriteFrame* look = loner->getSpriteFrame();
    PunkEffects other;
    other.buildWall(wall);
    other.shuffleGraffitiGroup(loner);
    EXPECT_EQ(loner->getSpriteFrame(), look);
    other.destruct();
}

} // namespace
} // namespace kz2

/*
 * Checks a jumping suit sprite on three levels: the pure step function for height and speed, the
 * node that applies it frame by frame in a scene, and the drawn picture. A step takes height,
 * speed, platform height, bounce speed and frame factor, and returns the new state, which the
 * caller feeds into the next step. The node needs both of its sprite frames in the global frame
 * cache before it is created, and its pace comes from the global average frame factor, which the
 * tests set to 1 and reset afterwards.
 */
#include "../BuiltContent.h"
#include "EngineExt/ZibbetSpriteNode.h"

#include "../../engine/WidgetTestSupport.h"
#include "UiKitTestSupport.h"

#include "Core/Globals.h"
#include "Files/FileUtils.h"
#include "Render/SpriteFrameCache.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using eng::RefPtr;

constexpr float Start = ZibbetSpriteNode::DefaultJumpOffset;

TEST(CardJump, RisesTwentyFiveFramesShowingTheJumpFrameForTheFirstSix)
{
    float y = 100;
    float speed = Start;
    int rising = 0;
    int jumpFrames = 0;
    // The platform at 0 is far below the start at 100, so no bounce disturbs the count. Six jump
    // frames in total, with the first six each checked, means that frames 7 to 26 show the rest
    // frame.
    for (int frame = 1; frame <= 26; ++frame) {
        CardJumpStep step = stepCardJump(y, speed, 0, Start, 1);
        EXPECT_FALSE(step.bounced);
        rising += step.y > y ? 1 : 0;
        jumpFrames += step.showJumpFrame ? 1 : 0;
        if (frame <= 6) {
            EXPECT_TRUE(step.showJumpFrame) << frame;
        }
        y = step.y;
        speed = step.speed;
    }
    EXPECT_EQ(rising, 25) << "the 26th frame falls";
    EXPECT_EQ(jumpFrames, 6);
}

TEST(CardJump, AFrameOfTwiceTheTimeCoversTwoFrames)
{
    // A fast rise, a slow rise and a fall are tried from a height of 200, far enough above the
    // platform at 0 that neither way of stepping bounces.
    for (float speed : {6.0f, 2.0f, -3.0f}) {
        CardJumpStep first = stepCardJump(200, speed, 0, Start, 1);
        CardJumpStep second = stepCardJump(first.y, first.speed, 0, Start, 1);
        CardJumpStep both = stepCardJump(200, speed, 0, Start, 2);
        EXPECT_NEAR(both.y, second.y, 1e-4f) << speed;
        EXPECT_NEAR(both.speed, second.speed, 1e-5f);
    }
}

TEST(CardJump, BouncesOnlyComingDownThroughThePlatformAndNeverFarBelowIt)
{
    // Below the platform but rising: no bounce.
    CardJumpStep rising = stepCardJump(40, Start, 92, Start, 1);
    EXPECT_FALSE(rising.bounced);
    EXPECT_GT(rising.y, 40);
    // Falling through it by a little: lands where it is.
    CardJumpStep landing = stepCardJump(93, -2, 92, 7, 1);
    EXPECT_TRUE(landing.bounced);
    EXPECT_FLOAT_EQ(landing.y, 93 + 2 * (-2 - 0.12f));
    EXPECT_EQ(landing.speed, 7);
    // Falling fast: put back at 10 points below it.
    CardJumpStep fast = stepCardJump(95, -30, 92, Start, 1);
    EXPECT_TRUE(fast.bounced);
    EXPECT_EQ(fast.y, 82);
    EXPECT_EQ(fast.speed, Start);
}

class ZibbetSpriteNodeTest : public eng::test::WidgetTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first and its tear-down last, so the frame cache and clock are
        // changed only while the widget environment stands.
        WidgetTest::SetUp();
        rest = test::addSolidFrame("characterselect/suits/original.png", 124, 120, test::Orange);
        CoreTime::averageFpsFactor = 1;
    }
    void TearDown() override
    {
        CoreTime::reset();
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        WidgetTest::TearDown();
    }

    eng::SpriteFrame* rest = nullptr;
};

TEST_F(ZibbetSpriteNodeTest, BouncesOnItsPlatformUntilTheAnimationIsTurnedOff)
{
    eng::SpriteFrame* jump = test::addSolidFrame("characterselect/suits/jumper.png", 124, 120, test::Teal);
    // The two names are the rest suit and the jump suit. Each is looked up in the cache as a png
    // under characterselect/suits, so both frames have to be added first.
    ZibbetSpriteNode* hero = ZibbetSpriteNode::create("original", "jumper");
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->isFrameDisplayed(rest));
    EXPECT_EQ(hero->getContentSize(), eng::Size(124, 120));
    hero->setAudioEnabled(false);
    hero->setPlatformPosition({62, 92});
    // Starts 52 points below its platform, so the first frame must rise without a bounce and show
    // the jump frame.
    hero->setPosition(62, 40);
    scene->addChild(hero);
    frames(1);
    EXPECT_TRUE(hero->isFrameDisplayed(jump));
    EXPECT_GT(hero->getPositionY(), 40);

    float lowestAfterRise = 1e9f;
    bool rose = false;
    for (int i = 0; i < 200; ++i) {
        frames(1);
        rose = rose || hero->getPositionY() > 92;
        // The lowest height counts only after the sprite has been above 92, because its start at
        // 40 would break the limit of 82.
        if (rose) {
            lowestAfterRise = std::min(lowestAfterRise, hero->getPositionY());
        }
    }
    EXPECT_GE(lowestAfterRise, 82) << "once above its platform it never falls further than 10 below it";
    // Proves that it came down again: a sprite that stayed in the air would keep a lowest height
    // above 92.
    EXPECT_LE(lowestAfterRise, 92);

    hero->enableJumpAnimation(false);
    eng::Vec2 still = hero->getPosition();
    // The animation may be stopped at any point of a jump, so the test remembers which frame is
    // showing and expects that one to stay, whichever it is.
    bool restShown = hero->isFrameDisplayed(rest);
    frames(30);
    EXPECT_EQ(hero->getPosition(), still);
    EXPECT_EQ(hero->isFrameDisplayed(rest), restShown);
    hero->enableJumpAnimation(true);
    frames(1);
    EXPECT_NE(hero->getPosition(), still);
}

TEST_F(ZibbetSpriteNodeTest, ASuitThatIsNotLoadedMakesNoSprite)
{
    std::vector<std::string> reports;
    eng::ReportSink sink = eng::setReportSink([&](std::string_view text) { reports.emplace_back(text); });
    EXPECT_EQ(ZibbetSpriteNode::create("original", "missing"), nullptr);
    // The old sink goes back before any check can leave the test, because the temporary one writes
    // to a local vector by reference.
    eng::setReportSink(std::move(sink));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("characterselect/suits/missing.png"), std::string::npos);
}

class ZibbetSpriteNodeRender : public test::UiRenderTest { };

TEST_F(ZibbetSpriteNodeRender, ShowsTheSuitAtRestAndMidJump)
{
    test::addSolidFrame("characterselect/suits/calm.png", 124, 120, test::Orange, 10, test::Teal);
    test::addSolidFrame("characterselect/suits/leap.png", 124, 120, test::Amber, 10, test::Pink);
    RefPtr<eng::Node> root = eng::Node::create();
    ZibbetSpriteNode* resting = ZibbetSpriteNode::create("calm", "leap");
    ZibbetSpriteNode* jumping = ZibbetSpriteNode::create("calm", "leap");
    ASSERT_TRUE(resting && jumping);
    resting->enableJumpAnimation(false);
    resting->setPosition(80, 70);
    jumping->setAudioEnabled(false);
    jumping->setPlatformPosition({0, 70});
    jumping->setPosition(220, 70);
    CoreTime::averageFpsFactor = 1;
    // The node is not in a running scene yet, so the updates are made by hand. Three of them stay
    // within the six frames that show the jump frame.
    for (int i = 0; i < 3; ++i) {
        jumping->update(1.0f / 60);
    }
    CoreTime::reset();
    root->addChild(resting);
    root->addChild(jumping);
    test::UiRenderTest::Picture p = draw(root.get(), 300, 220, "card-hero");
    EXPECT_TRUE(eng::test::near(p.at(80, 70), test::Orange));
    // The sprite is 120 high and centred on y = 70, so it covers 10 to 130; y = 15 lies 5 points
    // inside its bottom edge, in the border of the second colour.
    EXPECT_TRUE(eng::test::near(p.at(80, 15), test::Teal));
    float risen = jumping->getPositionY() - 70;
    EXPECT_GT(risen, 30);
    EXPECT_TRUE(eng::test::near(p.at(220, static_cast<int>(70 + risen)), test::Amber)) << "the rising frame";
    // A rise of more than 30 lifts the lower edge from 10 to above 40, so only the background is
    // left at y = 15.
    EXPECT_TRUE(eng::test::near(p.at(220, 15), test::Paper)) << "lifted off its platform";
}

TEST_F(ZibbetSpriteNodeRender, BouncesTheHerosOwnArt)
{
    const test::ContentSearchPath content;
    // Without the built content there is no art to load, so the test is skipped instead of
    // failing.
    if (!content.found()) {
        GTEST_SKIP() << "the built content is not on hand";
    }
    ASSERT_TRUE(test::loadBuiltSheet());
    auto* frames = eng::SpriteFrameCache::getInstance();
    // The hero's own rest and bounce frames stand in for a suit's.
    frames->addSpriteFrame(
        frames->getSpriteFrameByName("original/left.png"), "characterselect/suits/hero.png");
    frames->addSpriteFrame(
        frames->getSpriteFrameByName("original/left-odskok.png"), "characterselect/suits/hero-up.png");
    RefPtr<eng::Node> root = eng::Node::create();
    ZibbetSpriteNode* resting = ZibbetSpriteNode::create("hero", "hero-up");
    ZibbetSpriteNode* jumping = ZibbetSpriteNode::create("hero", "hero-up");
    ASSERT_TRUE(resting && jumping);
    resting->enableJumpAnimation(false);
    resting->setPosition(80, 70);
    jumping->setAudioEnabled(false);
    jumping->setPlatformPosition({0, 70});
    jumping->setPosition(220, 70);
    CoreTime::averageFpsFactor = 1;
    for (int i = 0; i < 4; ++i) {
        jumping->update(1.0f / 60);
    }
    CoreTime::reset();
    // After four updates the jump is still in its first six frames, so the bounce frame must be
    // showing. This is the test's check on the art; the picture drawn afterwards is not compared.
    EXPECT_TRUE(jumping->isFrameDisplayed(frames->getSpriteFrameByName("characterselect/suits/hero-up.png")));
    root->addChild(resting);
    root->addChild(jumping);
    draw(root.get(), 300, 220, "card-hero-art");
}

} // namespace
} // namespace kz2

/*
 * Checks a fading coloured trail and a node whose children scroll at a ratio of its own movement.
 * The streak test moves the streak and updates it with a fixed frame step, so that points gather
 * behind it, then reads the opacity states and draws the trail to a picture. The parallax test
 * calls updateChildren after each move, because the child's position is checked as that call
 * leaves it.
 */
#include "EngineExt/StreakAndParallax.h"

#include "../../engine/RenderTestSupport.h"

#include "Core/Globals.h"
#include "Render/RenderTexture.h"
#include "Render/Texture2D.h"

namespace kz2 {
namespace {

constexpr eng::Color3B Head {255, 130, 56};
constexpr eng::Color3B Middle {229, 72, 127};
constexpr eng::Color3B Tail {108, 69, 196};

TEST(StreakGradient, RunsFromTheTailThroughTheMiddleToTheHead)
{
    EXPECT_EQ(MotionStreakCustom::gradientColor(0, 3, Head, Middle, Tail), Tail);
    EXPECT_EQ(MotionStreakCustom::gradientColor(1, 3, Head, Middle, Tail), Middle);
    // Index 2 of 3 is still half a step short of the head: (255 + 229) / 2 = 242, (130 + 72) / 2 =
    // 101, and (56 + 127) / 2 = 91.5 is cut to 91.
    eng::Color3B halfway = MotionStreakCustom::gradientColor(2, 3, Head, Middle, Tail);
    EXPECT_EQ(halfway.r, 242);
    EXPECT_EQ(halfway.g, 101);
    EXPECT_EQ(halfway.b, 91);
}

class StreakRender : public eng::test::RenderTest { };

TEST_F(StreakRender, CapsOpacityKeepsItsFirstSideOffsetAndDrawsTheGradient)
{
    // Set before create, because the point limit rests on this shared frame time: 0.5 s of trail
    // at 1/60 s a frame is 30 points, plus 2.
    CoreTime::averageDeltaTime = 1.0f / 60;
    std::vector<std::uint8_t> white(8 * 8 * 4, 255);
    eng::RefPtr<eng::Texture2D> texture = eng::Texture2D::createWithPixels(white.data(), 8, 8, false);
    eng::RefPtr<eng::Node> root = eng::Node::create();
    MotionStreakCustom* streak = MotionStreakCustom::create(0.5f, 1, 10, Head, texture);
    ASSERT_NE(streak, nullptr);
    EXPECT_NEAR(streak->getMaxPoints(), 32, 1); // 30 frames of trail and both ends
    root->addChild(streak);
    streak->setColors(Head, Middle, Tail);
    streak->resetSystem();
    streak->setSidePartOffset(-64);
    // The first offset wins: this second call has to leave -64 in place.
    streak->setSidePartOffset(30);
    EXPECT_EQ(streak->getSidePartOffset(), -64);
    for (int i = 0; i <= 24; ++i) {
        streak->setPosition({70.0f + 2 * static_cast<float>(i), 20.0f + 3.5f * static_cast<float>(i)});
        streak->update(1.0f / 60);
    }
    ASSERT_GE(streak->getPointCount(), 20);
    streak->updateOpacity(255);
    // The newest point's state at full opacity. Lowering the opacity to 128 may cut a state to 128
    // / 255 but must not raise one that was already lower.
    float newest = streak->pointState(streak->getPointCount() - 1);
    streak->updateOpacity(128);
    EXPECT_LE(streak->pointState(0), 128 / 255.0f);
    EXPECT_LE(streak->pointState(streak->getPointCount() - 1), std::min(newest, 128 / 255.0f));
    streak->updateOpacity(255);
    streak->update(0);

    eng::RefPtr<eng::RenderTexture> target = eng::RenderTexture::create(128, 128);
    target->beginWithClear(0.98f, 0.95f, 0.87f, 1);
    target->visitNode(root);
    target->end();
    auto folder = std::filesystem::temp_directory_path() / "kz2-render-tests";
    std::filesystem::create_directories(folder);
    target->saveToFile((folder / "streak.png").string());
}

TEST(ParallaxTest, ChildrenMoveAtTheirRatioAndJumpBackByTheirWidth)
{
    eng::RefPtr<ParallaxNodeCustom> parallax = ParallaxNodeCustom::create();
    eng::Node* fog = eng::Node::create();
    parallax->addChild(fog, 0, {0.5f, 1}, {0, 0}, {1280, 100});
    EXPECT_EQ(fog->getParent(), parallax.get());
    parallax->setPosition({-100, 0});
    parallax->updateChildren();
    EXPECT_FLOAT_EQ(fog->getPosition().x, 50); // half the movement, against it
    // Far enough left that the child's left edge passes -1280 on screen: its offset grows by a width.
    parallax->setPosition({-2600, 0});
    parallax->updateChildren();
    // 2600 * 0.5 = 1300, so the child stands at -1300 on screen, past -1280. The jump does not
    // show in this update yet, but in the next one.
    EXPECT_FLOAT_EQ(fog->getPosition().x, 1300);
    parallax->setPosition({-2602, 0});
    parallax->updateChildren();
    EXPECT_FLOAT_EQ(fog->getPosition().x, 1301 + 1280);
}

} // namespace
} // namespace kz2

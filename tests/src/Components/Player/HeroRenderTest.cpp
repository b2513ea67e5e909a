/*
 * Renders the hero from the built art three times, saves each picture and compares how many pixels
 * it covers. The fixture opens the art, loads the sprite sheet and fixes the screen at 640 by 960.
 * The test then writes direction and shooting properties, has the jump animation component choose
 * its sprites again, and renders. The steps build on one another because the properties stay set
 * on the same hero: the shooting picture keeps the direction of the one before it.
 */
#include "../../../engine/RenderTestSupport.h"
#include "../../BuiltContent.h"

#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/HeroRecipes.h"
#include "Files/FileUtils.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/ResourceHelper.h"
#include "Scene/Director.h"

#include <optional>

namespace kz2 {
namespace {

// The hero drawn from the built art in its side view and its shooting pose, so a person can look
// at both and the checks can see that each pose shows its own sprites.
class HeroRender : public eng::test::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // A skip inside the base set-up only returns from that function, so this one has to stop
        // by itself.
        if (IsSkipped()) {
            return;
        }
        content.emplace();
        if (!content->found()) {
            GTEST_SKIP() << "the built art is needed";
        }
        resourceHelper::clearThemeFolders();
        resourceHelper::setThemeFolder("original");
        resourceHelper::loadSpriteSheetToCache("original");
        eng::Director::getInstance()->setDesignResolutionSize({640, 960});
        eng::Director::getInstance()->setFrameSize({640, 960});
    }
    void TearDown() override
    {
        // This also runs after a skipped set-up, when content may still be empty; resetting an
        // empty optional does nothing.
        Entity::clear();
        resourceHelper::clearThemeFolders();
        content.reset();
        RenderTest::TearDown();
    }
    // Counts the pixels that the hero covered in the left and right halves of the picture.
    static std::pair<int, int> covered(const eng::test::Pixels& pixels)
    {
        int left = 0;
        int right = 0;
        for (int y = 0; y < pixels.height; ++y) {
            for (int x = 0; x < pixels.width; ++x) {
                const eng::Color4B p = pixels.at(x, y);
                // The sum runs from 0 to 765, so nearly black pixels count as background. The
                // middle column belongs to the right half: with a width of 128, columns 0 to 63
                // are left and 64 to 127 are right.
                if (p.r + p.g + p.b > 60) {
                    (x < pixels.width / 2 ? left : right) += 1;
                }
            }
        }
        return {left, right};
    }
    std::optional<test::ContentSearchPath> content;
};

TEST_F(HeroRender, TheSideViewMirrorsWithItsDirectionAndTheShootingPoseShowsTheTrumpet)
{
    const EntityId hero = createPlayer();
    eng::Node* root = Entity::getTransform(hero)->getNode();
    root->setPosition(64, 64);
    Entity::getComponent<ZibbetJumpAnimationComponent>(hero)->awake();

    Entity::setIntegerProperty(hero, Key::MovingDirection, -1);
    Entity::getComponent<ZibbetJumpAnimationComponent>(hero)->assignSpritesBasedOnJumpBehavior();
    const eng::test::Pixels facingLeft = render(root);
    facingLeft.save("hero-facing-left");
    Entity::setIntegerProperty(hero, Key::MovingDirection, 1);
    Entity::getComponent<ZibbetJumpAnimationComponent>(hero)->assignSpritesBasedOnJumpBehavior();
    const eng::test::Pixels facingRight = render(root);
    facingRight.save("hero-facing-right");
    Entity::setBoolProperty(hero, Key::IsShooting, true);
    Entity::setFloatProperty(hero, Key::ShootingAngle, 25);
    Entity::getComponent<ZibbetJumpAnimationComponent>(hero)->assignSpritesBasedOnJumpBehavior();
    const eng::test::Pixels shooting = render(root);
    shooting.save("hero-shooting");

    const auto [leftA, rightA] = covered(facingLeft);
    const auto [leftB, rightB] = covered(facingRight);
    EXPECT_GT(leftA + rightA, 2000) << "the hero is drawn";
    // Mirroring swaps the halves' coverage.
    EXPECT_EQ(leftA, rightB);
    EXPECT_EQ(rightA, leftB);
    // With equal halves, a hero that never turned would pass the two checks above.
    EXPECT_NE(leftA, rightA);
    const auto [leftC, rightC] = covered(shooting);
    EXPECT_NE(leftC + rightC, leftA + rightA) << "the shooting pose has sprites of its own";
}

} // namespace
} // namespace kz2

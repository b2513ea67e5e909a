/*
 * Checks the number sprite that a sports suit shows on the hero's jersey: where it hangs, how it
 * follows the facing, and what becomes of it during a fall. The fixture builds a hero with a body
 * node and makes the basketball suit active, since the falling frames are looked up by suit. Each
 * test configures the component with a sprite, or with none, before it aligns the number or starts
 * a fall. Falls play out through actions, so a test has to step these before it looks at their
 * outcome.
 */
#include "Components/Player/SportsNumberComponent.h"

#include "../ObjectsFixture.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/ComponentPool.h"
#include "Core/MonoNodeComponent.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/ResourceHelper.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using testing::ObjectsTest;

// The place for facing -1; for facing 1 the x is mirrored, which gives {19, -29}.
const eng::Vec2 JerseyOffset {-19, -29};

// A hero whose node tree has the body root that the number hangs into.
class SportsNumberTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        resourceHelper::clearThemeFolders();
        // The active suit is global state, so it is kept here and put back in TearDown; otherwise
        // later tests would run with the basketball suit.
        _savedSuit = Globals::ActiveCharacterSuit;
        Globals::ActiveCharacterSuit = "basketball";
        hero = makeEntity({0, 0});
        eng::Node* root = eng::Node::create();
        body = eng::Node::create();
        body->setName(heroNodes::BodyRoot);
        // The sprite is expected to take over this mask when it is hung into the body.
        body->setCameraMask(2);
        root->addChild(body);
        createComponent<MonoNodeComponent>(hero)->setNode(root, false);
        stage()->addChild(root);
    }
    void TearDown() override
    {
        Globals::ActiveCharacterSuit = _savedSuit;
        ObjectsTest::TearDown();
    }
    // A null sprite is allowed and stands for a suit that has no number.
    SportsNumberComponent* numberOn(eng::Sprite* sprite)
    {
        auto* number = createComponent<SportsNumberComponent>(hero);
        number->configure(sprite, JerseyOffset);
        return number;
    }
    void face(int facing) { Entity::setIntegerProperty(hero, Key::FacingDirection, facing); }

    EntityId hero;
    eng::Node* body = nullptr;

private:
    std::string _savedSuit;
};

TEST_F(SportsNumberTest, NumberFollowsTheFacingOnTheJersey)
{
    eng::Sprite* sprite = eng::Sprite::create();
    auto* number = numberOn(sprite);
    ASSERT_EQ(sprite->getParent(), body);
    EXPECT_EQ(sprite->getCameraMask(), 2);

    const std::pair<int, eng::Vec2> cases[] = {{1, {19, -29}}, {-1, {-19, -29}}};
    for (const auto& [facing, place] : cases) {
        face(facing);
        number->alignNumberToPlayerJersey();
        EXPECT_TRUE(sprite->isVisible()) << facing;
        EXPECT_EQ(sprite->getPosition(), place) << facing;
    }
    face(0);
    number->alignNumberToPlayerJersey();
    EXPECT_FALSE(sprite->isVisible()) << "no number from the front";

    number->release();
    EXPECT_EQ(sprite->getParent(), nullptr) << "taken off the hero with the component";
}

TEST_F(SportsNumberTest, SuitWithoutANumberFrameHasNoNumber)
{
    // With no sprite, aligning and falling must both do nothing: no child appears under the body
    // and no number is reported.
    auto* number = numberOn(nullptr);
    face(1);
    number->alignNumberToPlayerJersey();
    number->playFallingAnimation(true);
    EXPECT_TRUE(body->getChildren().empty());
    EXPECT_EQ(number->getNumber(), nullptr);
}

TEST_F(SportsNumberTest, FallWithoutFramesHidesTheNumberForGood)
{
    eng::Sprite* sprite = eng::Sprite::create();
    auto* number = numberOn(sprite);
    face(1);
    number->playFallingAnimation(true);
    // Hiding is part of the fall's actions, so a few frames have to pass before the sprite is
    // gone.
    stepActions(3 * testing::ReferenceFrame);
    EXPECT_FALSE(sprite->isVisible());
    EXPECT_FALSE(number->isActive());
    // Facing 1 would normally show the number, so this call proves that alignment cannot bring it
    // back after such a fall.
    number->alignNumberToPlayerJersey();
    EXPECT_FALSE(sprite->isVisible()) << "the alignment has stopped";
}

TEST_F(SportsNumberTest, FallTumblesTheNumberThroughItsSideFrames)
{
    // The suit has its own falling frames, so the number's are under the suit's folder.
    addFrames({"basketball/left.png", "basketball/falling/numright/fall_0001.png",
        "basketball/falling/numright/fall_0002.png"});
    eng::Sprite* sprite = eng::Sprite::create();
    auto* number = numberOn(sprite);
    face(1);
    number->playFallingAnimation(true);
    // The first falling frame is in place before any action is stepped. The true passed above
    // picks the numright folder.
    EXPECT_EQ(sprite->getSpriteFrame(),
        eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(
            "original/basketball/falling/numright/fall_0001.png"));
    // During a fall, alignment uses the body's origin instead of the jersey offset, although the
    // hero still faces 1.
    number->alignNumberToPlayerJersey();
    EXPECT_EQ(sprite->getPosition(), (eng::Vec2 {0, 0})) << "the number falls at the body's centre";
    stepActions(2.0f);
    // The tumble has turned the sprite by 20 degrees after 2.0 of action time, and the component
    // stays active, unlike after a fall without frames.
    EXPECT_FLOAT_EQ(sprite->getRotation(), 20.0f);
    EXPECT_TRUE(number->isActive());

    // The left side has no frames: that fall hides the number.
    number->playFallingAnimation(false);
    stepActions(3 * testing::ReferenceFrame);
    EXPECT_FALSE(sprite->isVisible());
}

} // namespace
} // namespace kz2

/*
 * Exercises a concrete block that a rising hero breaks with the helmet and a falling hero bounces
 * off with the feet. The fixture builds one block and one hero in a live collision world; a test
 * then sets the hero's last step with moveHero and sends the block a hand-made contact with touch.
 * That order matters, because the block's answer depends on the hero's direction and previous
 * position. Results are read from the component, the entities gathered in `added`, the count of
 * pass-through messages and the hero's JumpOffset.
 */
#include "Components/Platforms/ConcreteBlockPlatform.h"

#include "Components/Player/JumpBehaviorComponent.h"
#include "Core/Globals.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/PlatformRecipes.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include "../../Core/Physics/PhysicsTestShapes.h"
#include "../ObjectsFixture.h"
#include "HeardMessages.h"

namespace kz2 {
namespace {

using testing::ObjectsTest;

class ConcreteBlockTest : public ObjectsTest {
protected:
    static void SetUpTestSuite()
    {
        using testing::body;
        using testing::boxFixture;
        // The two halves need shapes as well as the whole block, because the breaking test reads
        // velocities from their physics bodies.
        shapes = std::make_unique<testing::ShapeFile>("concrete-block",
            eng::ValueMap {{"block-collision-visibility", body({boxFixture(60, 18)})},
                {"brokenLeftPieceShape", body({boxFixture(27, 14)})},
                {"brokenRightPieceShape", body({boxFixture(27, 14)})}});
        physics::PhysicsShapeCache::getInstance().addShapesWithFile(shapes->path());
    }
    static void TearDownTestSuite()
    {
        // The shape cache is a singleton that outlives the suite, so it is emptied here to keep
        // these test shapes from reaching other suites.
        physics::PhysicsShapeCache::getInstance().reset();
        shapes.reset();
    }
    static inline std::unique_ptr<testing::ShapeFile> shapes;

    void SetUp() override
    {
        ObjectsTest::SetUp();
        world.makeCurrent();
        addFrames({"platforms/blocks/block-0.png", "platforms/blocks/block-1.png",
            "platforms/blocks/block-2.png", "platforms/blocks/block-3.png", "platforms/blocks/block-4.png",
            "platforms/blocks/brick-left.png", "platforms/blocks/brick-right.png"});
        block = createConcreteBlockPlatform();
        nodeOf(block)->setPosition({300, 400});
        heard = createComponent<testing::HeardMessagesComponent>(block)->getComponentId();
        hero = makeEntity({304, 310}, EntityClass::Player, EntityType::Player);
        jump = createComponent<JumpBehaviorComponent>(hero)->getComponentId();
        addToScene(block);
        addToScene(hero);
        stage()->addChild(nodeOf(block));
        // Hooked up after the block and the hero have entered the scene, so `added` can hold only
        // entities announced later, such as the halves of a broken block. Messages that carry no
        // entity give a null `about` and are passed over.
        broadcasts.answer = [this](Message& message) {
            const auto* about = message.as<MsgWithEntity>();
            if (about && message.id == Msg_Add_Entity_To_Scene) {
                added.push_back(about->entity);
            }
        };
    }
    void TearDown() override
    {
        ObjectsTest::TearDown();
        // `world` is a member and dies with the fixture, so the active world is cleared to leave
        // no dangling pointer for the next test.
        setActivePhysicsWorld(nullptr);
    }
    ConcreteBlockPlatformComponent* component() const
    {
        return Entity::getComponent<ConcreteBlockPlatformComponent>(block);
    }
    // The hero a frame after it stood at `previous`, now at `now`, rising or falling.
    void moveHero(eng::Vec2 previous, eng::Vec2 now, bool falling)
    {
        Entity::getPreviousTransform(hero)->setPosition(previous);
        nodeOf(hero)->setPosition(now);
        Entity::setBoolProperty(hero, Key::PlayerIsFalling, falling);
        // The sign of JumpOffset agrees with the falling flag. Its size of 1 is only a marker: a
        // bounce shows up as a change to Globals::JumpOffset.
        Entity::setFloatProperty(hero, Key::JumpOffset, falling ? -1.0f : 1.0f);
    }
    // Builds the contact with the hero as side A and the block as side B and sends it straight to
    // the block, so no physics step is needed to find it. `fraction` says how far along the hero's
    // move of this frame the shapes met, with 0 at the previous position.
    void touch(std::uint64_t heroShape, std::int32_t toi = ToiState_Touching, float fraction = 0)
    {
        CollisionEvent event;
        event.entityA = hero;
        event.entityB = block;
        event.shapeA = heroShape;
        event.shapeB = shapes::concreteBlockShape;
        event.toiState = toi;
        event.toiTime = fraction;
        MsgOnCollision contact(event, block);
        sendMessage(block, contact);
    }
    float heroJump() const { return Entity::getFloatProperty(hero, Key::JumpOffset); }
    // Returns -1 when the listening component no longer exists, so a lost listener can't pass for
    // a count of zero.
    int passThroughs() const
    {
        const auto* ears = static_cast<testing::HeardMessagesComponent*>(heard.resolve());
        return ears ? ears->count(Msg_Disable_Collisions) : -1;
    }

    CollisionSystem world;
    EntityId block;
    EntityId hero;
    ComponentId heard;
    ComponentId jump;
    std::vector<EntityId> added;
};

TEST_F(ConcreteBlockTest, TheHelmetFromBelowBreaksTheBlockOnceAndThrowsBothHalvesWithTheHerosMomentum)
{
    // The step is (4, 10) points. Across, 4 * 40 = 160 points a second come out as 5 metres, which
    // is 32 points to the metre; upwards, 10 * 40 / 32 = 12.5.
    moveHero({296, 300}, {300, 310}, false);
    touch(shapes::builderHeadShape);
    touch(shapes::builderHeadShape);
    touch(shapes::builderHeadShape, ToiState_None);

    EXPECT_TRUE(component()->isBroken());
    EXPECT_EQ(passThroughs(), 1) << "a second contact breaks nothing";
    // This has to stop the test on failure, since the loop below indexes two-element arrays by the
    // size of `added`.
    ASSERT_EQ(added.size(), 2u) << "one pair of halves, however many contacts";
    // A step of (4, 10) points thrown on at 40 frames a second is (5, 12.5) metres a second.
    const float xs[] = {260, 340};
    // The left half is expected first in `added`, 40 points left of the block's x of 300, and the
    // right half second, 40 points to its right. Positive spin is counter-clockwise in Box2D, so
    // the two halves turn in opposite directions.
    const float spins[] = {5, -5};
    for (std::size_t i = 0; i < added.size(); ++i) {
        EXPECT_EQ(Entity::getIntegerProperty(added[i], Key::Type), EntityType::BrokenBlock);
        EXPECT_FLOAT_EQ(nodeOf(added[i])->getPositionX(), xs[i]);
        EXPECT_FLOAT_EQ(nodeOf(added[i])->getPositionY(), 400);
        const auto* physics = Entity::getComponent<PhysicsComponent>(added[i]);
        ASSERT_NE(physics, nullptr);
        ASSERT_NE(physics->getBody(), nullptr);
        EXPECT_FLOAT_EQ(physics->getBody()->GetLinearVelocity().x, 5);
        EXPECT_FLOAT_EQ(physics->getBody()->GetLinearVelocity().y, 12.5f);
        EXPECT_FLOAT_EQ(physics->getBody()->GetAngularVelocity(), spins[i]);
        EXPECT_FLOAT_EQ(physics->getBody()->GetGravityScale(), 8);
    }
    // The block crumbles through its four frames, then is gone from sight.
    const eng::Sprite* sprite = Entity::getComponent<SpriteComponent>(block)->getSprite();
    EXPECT_TRUE(sprite->isVisible());
    stepActions(0.45f);
    EXPECT_FALSE(sprite->isVisible());
}

TEST_F(ConcreteBlockTest, OnlyTheHelmetOfARisingHeroBreaksIt)
{
    // The first half of the test has the right direction but the wrong shapes; the second has the
    // helmet, but on a hero moving down from 320 to 310. Neither condition is enough alone.
    moveHero({296, 300}, {300, 310}, false);
    for (const std::uint64_t shape :
        {shapes::playerFeetShape, shapes::playerBodyShape, shapes::platformTopShape}) {
        touch(shape);
    }
    moveHero({296, 320}, {300, 310}, true);
    touch(shapes::builderHeadShape);
    EXPECT_FALSE(component()->isBroken());
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(passThroughs(), 0);
}

TEST_F(ConcreteBlockTest, ABlockWithoutItsPictureNeverBreaks)
{
    // Without the sprite component the break must be refused as a whole: the block stays unbroken
    // and no halves are announced.
    Entity::removeComponent<SpriteComponent>(block);
    moveHero({296, 300}, {300, 310}, false);
    touch(shapes::builderHeadShape);
    EXPECT_FALSE(component()->isBroken());
    EXPECT_TRUE(added.empty());
}

TEST_F(ConcreteBlockTest, AFallingHerosFeetBounceAndAreSetBackOnlyAfterATouchFromWellAbove)
{
    struct Case {
        eng::Vec2 previous;
        std::int32_t toi;
        eng::Vec2 expected;
    };
    // The block's y is 400, so previous heights of 460 and 459 are 60 and 59 points above it, and
    // 59 still counts as well above. From (300, 460) a quarter of the move (10, -20) gives (302.5,
    // 455); from 459 it is 459 - 19 / 4 = 454.25.
    const eng::Vec2 now {310, 440};
    const Case cases[] = {
        // Touching from 60 points above: put back a quarter of the way along the frame's move.
        {{300, 460}, ToiState_Touching, {302.5f, 455}},
        {{300, 459}, ToiState_Touching, {302.5f, 454.25f}},
        // From less than 59 above, or found overlapping, the hero stays where it is.
        {{300, 458}, ToiState_Touching, now},
        {{300, 460}, ToiState_Overlapped, now},
    };
    for (const Case& c : cases) {
        // Also puts JumpOffset back to -1, so the bounce of the case before can't satisfy the
        // check below.
        moveHero(c.previous, now, true);
        touch(shapes::playerFeetShape, c.toi, 0.25f);
        EXPECT_EQ(nodeOf(hero)->getPosition(), c.expected) << c.previous.y << " " << c.toi;
        // The bounce is expected in all four cases, including those that leave the hero where it
        // is: being set back and bouncing are decided separately.
        EXPECT_FLOAT_EQ(heroJump(), Globals::JumpOffset);
    }
    moveHero({300, 460}, now, true);
    touch(shapes::playerFeetShape, ToiState_Separated, 0.25f);
    EXPECT_LT(heroJump(), 0) << "a separated contact is no landing";
    EXPECT_FALSE(component()->isBroken());
}

} // namespace
} // namespace kz2

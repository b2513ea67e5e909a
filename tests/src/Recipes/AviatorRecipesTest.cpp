/*
 * Builds the flying world's objects, by name through EntityFactory or by calling a recipe
 * directly, and checks what they are made of: properties, components in their order, body shapes,
 * child nodes and tuning values. Where an object's motion matters, the test sets its node or the
 * clock and runs the behavior by hand, as no game loop does it. The fixture loads both sprite
 * sheets first, and the tests compare against frames found by name in that cache.
 */
#include "Recipes/AviatorRecipes.h"

#include "Components/Boosters/Helicopter.h"
#include "Components/Platforms/EntityPlacement.h"
#include "Components/Platforms/FallBehavior.h"
#include "Components/Platforms/FlamesPlatform.h"
#include "Components/Platforms/MovingPlatforms.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Components/Platforms/PropellerPlatform.h"
#include "Core/ComponentPool.h"
#include "Core/MonoNodeComponent.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "EngineExt/StreakAndParallax.h"
#include "Game/SoundComponents.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include "../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

// The flying world's recipes over its built art: the objects' own sheet and the world's.
class AviatorRecipesTest : public test::RecipeTest {
protected:
    void SetUp() override
    {
        RecipeTest::SetUp();
        for (const char* sheet : {"res/aviator-objects.plist", "res/aviator.plist"}) {
            // A failed ASSERT in SetUp keeps the test body from running, so a missing sheet is
            // reported here and not as a row of wrong sprites.
            ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;
        }
    }
    // Dereferences without a check, so the platform must have been built with this component.
    static PropellerPlatformBehaviorComponent& propeller(EntityId platform)
    {
        return *Entity::getComponent<PropellerPlatformBehaviorComponent>(platform);
    }
    static eng::Node* nodeOf(EntityId id) { return Entity::getTransform(id)->getNode(); }
};

TEST_F(AviatorRecipesTest, PropellerPlatformsFlyOnTheirPropellerAndLoopOneSoundForAll)
{
    const EntityId platform = EntityFactory::createObject(std::string_view("propeP"));
    EXPECT_EQ(Entity::getIntegerProperty(platform, Key::Type), EntityType::PropellerPlatform);
    EXPECT_EQ(Entity::getIntegerProperty(platform, Key::Class), EntityClass::Platform);
    EXPECT_EQ(Entity::getIntegerProperty(platform, Key::Layer), EntityLayer::Platforms);
    EXPECT_TRUE(Entity::getBoolProperty(platform, Key::HasOwnJumpAudio));
    // The lists are compared element by element, so the order in which the recipe adds components
    // is checked along with their kinds.
    const std::vector<std::uint32_t> parts
        = {SpriteComponent::TypeId, PropellerPlatformBehaviorComponent::TypeId, ScrollableComponent::TypeId,
            VisibilityComponent::TypeId, PhysicsComponent::TypeId, AudioLoopComponent::TypeId};
    EXPECT_EQ(componentTypes(platform), parts);
    EXPECT_EQ(bodyShapes(platform), std::vector<std::uint64_t> {shapes::platformTopShape});
    EXPECT_TRUE(Entity::getComponent<AudioLoopComponent>(platform)->onePerType);
    const eng::Sprite* sprite = Entity::getComponent<SpriteComponent>(platform)->getSprite();
    ASSERT_EQ(sprite->getChildrenCount(), 1u);
    const eng::Node* blades = sprite->getChildren().front();
    // The anchor is a fraction of the blades' own size: 2.5 percent from the left and 60 percent
    // up.
    EXPECT_EQ(blades->getAnchorPoint(), (eng::Vec2 {0.025f, 0.6f}));
    EXPECT_FLOAT_EQ(propeller(platform)._speed, 1.5f);
    EXPECT_FLOAT_EQ(propeller(platform)._bobAmplitude, 20);
    EXPECT_FLOAT_EQ(propeller(platform)._bobFrequency, 0.025f);
    EXPECT_FALSE(propeller(platform)._swayMode);
    // This variant has no separate body to steer, so the handle leads to nothing. The propeSP
    // variant in the next test is the one that fills it.
    EXPECT_EQ(propeller(platform)._body.resolve(), nullptr);
}

TEST_F(AviatorRecipesTest, TheVariantsChangeTheCruiseTheTypeAndTheBodyTheyFly)
{
    struct Case {
        // A plain function pointer lets the variants run through the same checks, with the
        // expected numbers beside each recipe.
        EntityId (*recipe)();
        std::int32_t type;
        float speed, amplitude, frequency;
        bool sway;
    };
    const Case cases[] = {
        {createPropellerPlatformWithCollision, EntityType::PropellerPlatform, 1.5f, 20, 0.025f, false},
        {createPropellerSteadyPlatform, EntityType::PropellerPlatform, 0.1f, 10.67f, 0.015f, true},
        {createPropellerMovingPlatform, EntityType::PropellerMovingPlatform, 0, 0.25f, 0.025f, true},
    };
    for (const Case& c : cases) {
        const EntityId platform = c.recipe();
        SCOPED_TRACE(c.type);
        EXPECT_EQ(Entity::getIntegerProperty(platform, Key::Type), c.type);
        EXPECT_FLOAT_EQ(propeller(platform)._initialSpeed, c.speed);
        EXPECT_FLOAT_EQ(propeller(platform)._bobAmplitude, c.amplitude);
        EXPECT_FLOAT_EQ(propeller(platform)._bobFrequency, c.frequency);
        EXPECT_EQ(propeller(platform)._swayMode, c.sway);
    }
    const EntityId moving = createPropellerMovingPlatform();
    // The propeller's own speed is 0 in this variant; the travel speed of 2 belongs to this second
    // behavior.
    EXPECT_FLOAT_EQ(Entity::getComponent<MovingPlatformBehaviorComponent>(moving)->getMovingSpeed(), 2);

    const EntityId heavy = EntityFactory::createObject(std::string_view("propeSP"));
    EXPECT_EQ(bodyShapes(heavy),
        (std::vector<std::uint64_t> {shapes::platformTopShape, shapes::propellerPlatformBodyShape}));
    // The platform has two shapes, and the handle must lead to the body shape and not to the top
    // that is landed on.
    const auto* steered = ComponentAllocator<PhysicsComponent>::get(propeller(heavy)._body);
    ASSERT_NE(steered, nullptr);
    EXPECT_EQ(steered->getShapeHash(), shapes::propellerPlatformBodyShape);
    EXPECT_EQ(steered->getCollisionType(), CollisionType::Dynamic);
    // A dynamic body would otherwise turn when hit and sink under gravity. With both switched off,
    // its flight is left to the behavior that steers it.
    EXPECT_TRUE(steered->getBody()->IsFixedRotation());
    EXPECT_EQ(steered->getBody()->GetGravityScale(), 0);
}

TEST_F(AviatorRecipesTest, TheRocketPlatformHangsItsJetFirstAndItsRestingFlameLast)
{
    const EntityId platform = EntityFactory::createObject(std::string_view("flamesP"));
    EXPECT_EQ(Entity::getIntegerProperty(platform, Key::Type), EntityType::FlamesPlatform);
    EXPECT_TRUE(Entity::getBoolProperty(platform, Key::HasOwnJumpAudio));
    const std::vector<std::uint32_t> parts
        = {SpriteComponent::TypeId, FlamesPlatformBehaviorComponent::TypeId, ScrollableComponent::TypeId,
            VisibilityComponent::TypeId, PhysicsComponent::TypeId};
    EXPECT_EQ(componentTypes(platform), parts);
    const eng::Sprite* sprite = Entity::getComponent<SpriteComponent>(platform)->getSprite();
    // With exactly two children, front() and back() below are two different nodes and nothing
    // hangs between them.
    ASSERT_EQ(sprite->getChildrenCount(), 2u);
    const auto* jet = static_cast<const eng::Sprite*>(sprite->getChildren().front());
    const auto* flame = static_cast<const eng::Sprite*>(sprite->getChildren().back());
    EXPECT_EQ(jet->getSpriteFrame(),
        eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("original/platforms/flames/F-1.png"));
    EXPECT_EQ(flame->getSpriteFrame(),
        eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("original/platforms/flames/0.png"));
}

TEST_F(AviatorRecipesTest, TheHelicopterStandsOverItsPlatformInTheBackLayerAndFollowsIt)
{
    const EntityId host = EntityFactory::createObject(std::string_view("helicop"));
    EXPECT_EQ(Entity::getIntegerProperty(host, Key::Type), EntityType::StaticPlatform);
    // The property holds the type of the bonus, not just a yes or no.
    EXPECT_EQ(Entity::getIntegerProperty(host, Key::HasBonusObject), EntityType::HelicopterBonus);
    ASSERT_EQ(Entity::getChildren(host).size(), 1u);
    // The helicopter is a child as an entity only; its node has no parent, as checked further
    // down. The two trees must not be confused.
    const EntityId helicopter = Entity::getChildren(host)[0];
    EXPECT_EQ(Entity::getIntegerProperty(helicopter, Key::Type), EntityType::HelicopterBonus);
    EXPECT_EQ(Entity::getIntegerProperty(helicopter, Key::Class), EntityClass::Bonus);
    EXPECT_EQ(Entity::getIntegerProperty(helicopter, Key::Layer), EntityLayer::BackOverlay);
    const std::vector<std::uint32_t> parts
        = {SpriteComponent::TypeId, PhysicsComponent::TypeId, MirrorPositionBehaviorComponent::TypeId,
            ScrollableComponent::TypeId, PlatformChildObjectBehaviorComponent::TypeId,
            VisibilityComponent::TypeId, HelicopterBonusComponent::TypeId};
    EXPECT_EQ(componentTypes(helicopter), parts);
    EXPECT_EQ(nodeOf(helicopter)->getParent(), nullptr) << "its node is not the platform's child";
    EXPECT_EQ(nodeOf(helicopter)->getChildrenCount(), 2u) << "both rotors";

    nodeOf(host)->setPosition({200, 300});
    // Since its node is not under the platform's, moving the platform does not carry the
    // helicopter along. This behavior copies the position and adds an offset of 10 and 98: 200,
    // 300 becomes 210, 398.
    Entity::getComponent<MirrorPositionBehaviorComponent>(helicopter)->performBehavior();
    EXPECT_EQ(nodeOf(helicopter)->getPosition(), (eng::Vec2 {210, 398}));
}

TEST_F(AviatorRecipesTest, TheEmptyHelicopterTumblesAwayOnTheSideItFlewTo)
{
    struct Case {
        int direction;
        float scaleX;
        float drift; // the sign of its sideways speed after a while
        float spin; // the sign of its turning
    };
    // Sideways drift has the opposite sign of the direction, and the turning has the same sign.
    // Direction 0 drops straight without turning and keeps the unmirrored scale that -1 also gets.
    const Case cases[] = {{1, -1, -1, 1}, {-1, 1, 1, -1}, {0, 1, 0, 0}};
    // The behavior is run outside the game loop, so the shared clock is set by hand to one step of
    // a sixtieth of a second before the first call.
    CoreTime::fpsFactor = 1;
    CoreTime::deltaTime = 1.0f / 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        // The 10 is the rotation it starts with, which is taken off again below to get the turning
        // alone.
        const EntityId helicopter = createHelicopterFalling({300, 500}, {0, 8}, c.direction, 10);
        EXPECT_EQ(Entity::getIntegerProperty(helicopter, Key::Type), EntityType::HelicopterFalling);
        EXPECT_EQ(Entity::getIntegerProperty(helicopter, Key::Layer), EntityLayer::WorldFront);
        const eng::Node* node = nodeOf(helicopter);
        EXPECT_EQ(node->getScaleX(), c.scaleX);
        EXPECT_EQ(node->getPosition(), (eng::Vec2 {300, 500}));
        auto* fall = Entity::getComponent<FallBehaviorComponent>(helicopter);
        EXPECT_TRUE(fall->isFalling());
        for (int frame = 0; frame < 30; ++frame) {
            fall->performBehavior();
        }
        const float dx = node->getPositionX() - 300;
        const float turned = node->getRotation() - 10;
        // Reduces the distance to a sign with a dead zone of half a unit either way, so a dx of
        // 0.3 counts as no drift. The turning is treated the same way.
        EXPECT_EQ(dx > 0.5f ? 1.0f : (dx < -0.5f ? -1.0f : 0.0f), c.drift) << dx;
        EXPECT_EQ(turned > 0.5f ? 1.0f : (turned < -0.5f ? -1.0f : 0.0f), c.spin) << turned;
        // At a steady 8 a frame it would be at 500 + 240 = 740 after 30 frames, so anything lower
        // shows that the climb was slowed.
        EXPECT_LT(node->getPositionY(), 500 + 8 * 30) << "it slows and falls";
    }
}

TEST_F(AviatorRecipesTest, CloudFogDriftsItsLayersTheWayItsDirectionSays)
{
    for (const float direction : {-1.0f, 1.0f}) {
        SCOPED_TRACE(direction);
        const EntityId front = createCloudFogFront(direction, 1200);
        const EntityId back = createCloudFogBack(direction, 1200);
        EXPECT_EQ(Entity::getIntegerProperty(front, Key::Layer), EntityLayer::WorldFront);
        EXPECT_EQ(Entity::getIntegerProperty(back, Key::Layer), EntityLayer::Background);
        EXPECT_EQ(Entity::getComponent<VisibilityComponent>(front), nullptr);
        EXPECT_NE(Entity::getComponent<VisibilityComponent>(back), nullptr);
        // The cast relies on the recipe giving the fog entity a ParallaxNodeCustom as its node.
        auto* parallax = static_cast<ParallaxNodeCustom*>(nodeOf(front));
        ASSERT_EQ(parallax->getChildrenCount(), 2u);
        const eng::Node* near = parallax->getChildren()[0];
        const eng::Node* nearer = parallax->getChildren()[1];
        // Layer heights are added to the height passed in: 1200 gives 1650 and 1750 in front, and
        // 1600 for the first layer at the back.
        EXPECT_FLOAT_EQ(near->getPositionY(), 1200 + 450);
        EXPECT_FLOAT_EQ(nearer->getPositionY(), 1200 + 550);
        EXPECT_FLOAT_EQ(
            static_cast<ParallaxNodeCustom*>(nodeOf(back))->getChildren()[0]->getPositionY(), 1200 + 400);
        EXPECT_GT(parallax->getContentSize().width, 0);

        // Moving the bank shifts each layer by its ratio less one: forward for +1, back for -1.
        const float before = near->getPositionX();
        parallax->setPosition({10, 0});
        // Called by hand because no frame runs here; the layers take up the bank's new position in
        // this call.
        parallax->updateChildren();
        // For +1 the layer shifts by (1.05 - 1) * 10 = 0.5 inside the bank, for -1 by (-1.05 - 1)
        // * 10 = -20.5. Together with the bank's own 10 that makes 10.5 and -10.5, equal distances
        // in opposite directions.
        EXPECT_NEAR(near->getPositionX() - before, (direction * 1.05f - 1) * 10, 1e-3);
    }
}

TEST_F(AviatorRecipesTest, TheFogGroupHoldsTheBackBankThenTheFront)
{
    const EntityId group = createCloudFog();
    EXPECT_EQ(Entity::getIntegerProperty(group, Key::Type), 0);
    const auto children = Entity::getChildren(group);
    // Must hold before the two children are indexed below.
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(Entity::getIntegerProperty(children[0], Key::Layer), EntityLayer::Background);
    EXPECT_EQ(Entity::getIntegerProperty(children[1], Key::Layer), EntityLayer::WorldFront);
    const auto* visibility = Entity::getComponent<VisibilityComponent>(group);
    ASSERT_NE(visibility, nullptr);
    // The box is anchored at the middle of its lower edge, so its height of 1000 reaches up from
    // the group's position and not to both sides of it.
    EXPECT_EQ(visibility->getAnchorPoint(), (eng::Vec2 {0.5f, 0}));
    EXPECT_EQ(visibility->getAABBRect().size.height, 1000);
}

} // namespace
} // namespace kz2

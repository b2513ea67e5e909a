/*
 * Builds platforms and the things they carry, and checks properties, components in attachment
 * order, bodies and the places of child nodes. Recipes that draw at random are built many times
 * over so that range checks see many draws; the propeller's frames instead take a draw function
 * that the test supplies. Composites return the host, with the attachment as its child, while worn
 * objects set a bit in their owner's HasPowerUp. The space platform asks for the game state
 * through the notification center while it is being built, so InPlay has to be registered before
 * that call.
 */
#include "Factory/PlatformRecipes.h"
#include "Components/Platforms/LandingEffects.h"
#include "Components/Platforms/LandingMessagePlatforms.h"
#include "Components/Platforms/MovingPlatforms.h"
#include "Components/Platforms/ZeroGravityPlatform.h"
#include "Core/MessageHandler.h"
#include "Core/MonoNodeComponent.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Factory/AttachmentRecipes.h"
#include "Game/BackgroundScroller.h"
#include "Recipes/LandingMessagePlatformRecipes.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"
#include "Utils/SceneQueries.h"
#include "kz2/ShapeNames.h"

#include "RecipeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kz2 {
namespace {

using test::RecipeTest;

TEST(AirDuctPropeller, EveryRunOfDrawsGivesAtLeastTheMinimumStartingWithASpin)
{
    // The supplied function replaces chance with one end of each range, so the two passes cover
    // the case where each draw is as low as it can be and the case where each is as high.
    for (const bool longest : {false, true}) {
        const auto frames
            = airDuctPropellerFrames([longest](int low, int high) { return longest ? high : low; });
        EXPECT_GE(frames.size(), 120u);
        // 0 is the frame at rest, so the distance to the first 0 is the length of the opening
        // spin. With no 0 at all, find gives the end and the distance is the whole list.
        const auto firstRest = std::find(frames.begin(), frames.end(), 0);
        EXPECT_GE(firstRest - frames.begin(), 18);
        EXPECT_EQ(frames[0], 1);
        EXPECT_EQ(frames[3], 1); // the blades turn 1, 2, 3 and round again
        EXPECT_TRUE(std::all_of(frames.begin(), frames.end(), [](int f) { return f >= 0 && f <= 3; }));
    }
}

// One composite's expected result. The type is used twice: as the attachment's own Type and as the
// host's HasBonusObject.
struct AttachmentRow {
    const char* name;
    std::int32_t type;
    float spread; // points either side of the host's centre
    float y; // points in the host sprite
};

TEST_F(RecipeTest, CompositesReturnTheHostWithItsAttachmentAsChild)
{
    const AttachmentRow rows[] = {
        {"spring", EntityType::Spring, 40, 27},
        {"tramp", EntityType::Trampoline, 10, 47},
        {"magnetpl", EntityType::MagnetPlatformsBonus, 40, 58},
    };
    for (const AttachmentRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The attachment's x varies from build to build within a range, so a single build could
        // pass by luck.
        for (int i = 0; i < 20; ++i) {
            const EntityId host = EntityFactory::createObject(std::string_view(row.name));
            EXPECT_EQ(Entity::getIntegerProperty(host, Key::Type), EntityType::StaticPlatform);
            // The host stays a StaticPlatform by type; what it carries can be read only from
            // HasBonusObject and its children.
            EXPECT_EQ(Entity::getIntegerProperty(host, Key::HasBonusObject), row.type);
            EXPECT_EQ(Entity::getFloatProperty(host, Key::OffsetHeight), 20.0f);
            const ChildList children = Entity::getChildren(host);
            ASSERT_EQ(children.size(), 1u);
            const EntityId attachment = children[0];
            EXPECT_EQ(Entity::getIntegerProperty(attachment, Key::Type), row.type);
            const eng::Node* node = Entity::getTransform(attachment)->getNode();
            const eng::Node* hostSprite = Entity::getComponent<SpriteComponent>(host)->getNode();
            // The positions checked next are relative to the parent, so they mean something only
            // once the parent is known to be the host's sprite.
            ASSERT_EQ(node->getParent(), hostSprite);
            const float centre = hostSprite->getContentSize().width / 2;
            // The range includes its lower end but not its upper one: a spring on a host 120
            // points wide has centre 60 and spread 40, so x runs from 20 up to just under 100.
            EXPECT_GE(node->getPosition().x, centre - row.spread);
            EXPECT_LT(node->getPosition().x, centre + row.spread);
            EXPECT_EQ(node->getPosition().y, row.y);
        }
    }
}

TEST_F(RecipeTest, TheLaundryBasketKeepsClearOfTheHostsEnds)
{
    for (int i = 0; i < 20; ++i) {
        const EntityId host = createStaticPlatformWithLaundryBasket();
        const eng::Size size = Entity::getComponent<SpriteComponent>(host)->getNode()->getContentSize();
        const eng::Vec2 at = Entity::getTransform(Entity::getChildren(host)[0])->getNode()->getPosition();
        // Both limits are allowed here: on a host 120 points wide x lies from 20 to 100. The
        // height follows the host too, so 36 points give y = 57.6, compared with EXPECT_FLOAT_EQ
        // because the product is rounded.
        EXPECT_GE(at.x, 20);
        EXPECT_LE(at.x, size.width - 20);
        EXPECT_FLOAT_EQ(at.y, size.height * 1.6f);
        EXPECT_EQ(Entity::getIntegerProperty(host, Key::HasBonusObject), EntityType::LaundryBasket);
    }
}

TEST_F(RecipeTest, TheBrokenPlatformCarriesItsTwoHalvesWithoutBodies)
{
    const EntityId platform = createBrokenPlatform();
    const ChildList pieces = Entity::getChildren(platform);
    ASSERT_EQ(pieces.size(), 2u);
    // The order of the children is part of the check. 30 and 90 are one and three quarters of the
    // 120-point width and 18 is half of the 36-point height, so the pieces sit at the middles of
    // the platform's two halves.
    const std::pair<std::int32_t, eng::Vec2> expected[]
        = {{EntityType::BrokenPlatformPiece1, {30, 18}}, {EntityType::BrokenPlatformPiece2, {90, 18}}};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(Entity::getIntegerProperty(pieces[i], Key::Type), expected[i].first);
        EXPECT_EQ(Entity::getIntegerProperty(pieces[i], Key::Class), EntityClass::SceneObject);
        EXPECT_EQ(Entity::getTransform(pieces[i])->getNode()->getPosition(), expected[i].second);
        EXPECT_TRUE(bodyShapes(pieces[i]).empty());
    }
    EXPECT_EQ(
        Entity::getComponent<SpriteComponent>(platform)->getNode()->getContentSize(), (eng::Size {120, 36}));
}

TEST_F(RecipeTest, LoopPlatformsWrapAtTheDefaultSpeedEitherWay)
{
    // The direction differs from build to build. If both ways are equally likely, 40 builds all
    // going the same way have a chance of 1 in 2 to the power 39, so the test practically never
    // fails by bad luck.
    bool sawLeft = false, sawRight = false;
    for (int i = 0; i < 40; ++i) {
        const EntityId platform = createMovingLoopPlatformWithDefaultSpeed();
        const auto* motion = Entity::getComponent<MovingPlatformBehaviorComponent>(platform);
        ASSERT_NE(motion, nullptr);
        EXPECT_EQ(std::abs(motion->getMovingSpeed()), 2.0f);
        // The mode is kept as a plain integer, hence the cast. It separates this recipe from
        // createMovingPlatformWithDefaultSpeed, which uses the same component but is checked for
        // Bounce after the loop.
        EXPECT_EQ(motion->_moveMode, static_cast<std::int32_t>(SlideMode::Loop));
        sawLeft = sawLeft || motion->getMovingSpeed() < 0;
        sawRight = sawRight || motion->getMovingSpeed() > 0;
    }
    EXPECT_TRUE(sawLeft && sawRight);
    EXPECT_EQ(Entity::getComponent<MovingPlatformBehaviorComponent>(createMovingPlatformWithDefaultSpeed())
                  ->_moveMode,
        static_cast<std::int32_t>(SlideMode::Bounce));
}

TEST_F(RecipeTest, AMovingPlatformTurnedStaticStopsAndKeepsItsBodies)
{
    const EntityId platform = createMovingPlatform(2);
    // Taken before the change, so that the same shapes in the same order can be asked for
    // afterwards.
    const auto bodies = bodyShapes(platform);
    transformMovingIntoStaticPlatform(platform);
    EXPECT_EQ(Entity::getIntegerProperty(platform, Key::Type), EntityType::StaticPlatform);
    // The platform stops because the moving component is gone, not because its speed was set to 0.
    EXPECT_EQ(Entity::getComponent<MovingPlatformBehaviorComponent>(platform), nullptr);
    EXPECT_NE(Entity::getComponent<PlatformWiggleComponent>(platform), nullptr);
    EXPECT_EQ(bodyShapes(platform), bodies);
    // A platform that never moved changes all the same.
    const EntityId still = createStaticPlatform();
    transformMovingIntoStaticPlatform(still);
    EXPECT_EQ(Entity::getIntegerProperty(still, Key::Type), EntityType::StaticPlatform);
}

TEST_F(RecipeTest, TheGoldPlatformShowsOnlyItsCoinOverlay)
{
    const EntityId platform = createGoldPlatform();
    EXPECT_TRUE(Entity::getBoolProperty(platform, Key::IsGoldPlatform));
    // Opacity 0 hides the platform's own picture while its sprite component and node stay in
    // place.
    EXPECT_EQ(Entity::getComponent<SpriteComponent>(platform)->getNode()->getOpacity(), 0);
}

TEST_F(RecipeTest, WornObjectsAddTheirBitAndKeepTheOthers)
{
    // This entity has no HasPowerUp yet, so the bit has to be added to the 0 that a missing
    // integer reads as.
    const EntityId bare = Entity::create();
    createMagnet(bare);
    EXPECT_EQ(Entity::getIntegerProperty(bare, Key::HasPowerUp), PowerUpBit::Magnet);

    const EntityId hero = Entity::create();
    // Two bits set beforehand show that the new one is added to them: a plain assignment would
    // leave EnergyField alone and lose the hat and the shield.
    Entity::setIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::PropellerHat | PowerUpBit::Shield);
    const EntityId field = createTrampolineEnergyField(hero);
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::HasPowerUp),
        PowerUpBit::PropellerHat | PowerUpBit::Shield | PowerUpBit::EnergyField);
    EXPECT_EQ(Entity::getParent(field), hero);
    // Clearing works on one bit as well: hat, shield and field without the shield leave hat and
    // field.
    setPowerUpBit(hero, PowerUpBit::Shield, false);
    EXPECT_EQ(Entity::getIntegerProperty(hero, Key::HasPowerUp),
        PowerUpBit::PropellerHat | PowerUpBit::EnergyField);
}

// Answers the scene-mode question as a game scene in play would.
class InPlay : public MessageHandler {
public:
    void handleMessage(Message& message) override
    {
        // Both the message's type and its id have to match before the mode is written. The answer
        // travels back inside the message, which arrives by reference, so the sender reads it from
        // its own object.
        if (auto* state = message.as<MsgGameState>(); state && message.id == Msg_Get_Game_State) {
            state->mode = static_cast<std::int32_t>(GameSceneMode::Gameplay);
        }
    }
};

// What one PhysicsComponent should look like. Rows are matched to bodies by position, so they have
// to follow the order of attachment.
struct BodyRow {
    std::uint64_t shape;
    std::int32_t collisionType;
    bool physicsDriven;
};

// For recipes called through a function pointer instead of a registered name. The components list
// has one entry for each body as well, so a body added to a recipe has to be added to both lists.
struct UnlistedRecipeRow {
    const char* name;
    EntityId (*recipe)();
    std::int32_t type;
    std::vector<std::uint32_t> components;
    std::vector<BodyRow> bodies;
};

TEST_F(RecipeTest, PlatformsThatOnlyOtherRecipesBuildHaveTheirPartsAndBodiesBoundToTheSprite)
{
    using namespace shapes;
    constexpr std::uint32_t Sprite = SpriteComponent::TypeId, Scroll = ScrollableComponent::TypeId,
                            Visibility = VisibilityComponent::TypeId, Body = PhysicsComponent::TypeId,
                            Dust = PlayerJumpContactDustComponent::TypeId,
                            Direction = PlayerJumpContactVelocityDirectionComponent::TypeId;
    // Nobody answers the scene-mode question in this test, so the space platform comes without its
    // ZeroGravityPlatformBehaviorComponent and the row leaves it out. The next test builds the
    // same platform in play and finds it there.
    const UnlistedRecipeRow rows[] = {
        {"space, out of play", createSpaceStaticPlatform, EntityType::StaticPlatform,
            {Sprite, Scroll, Dust, Direction, Visibility, Body, Body},
            {{platformTopShape, CollisionType::Static, false},
                {spacePlatformBodyShape, CollisionType::Dynamic, true}}},
        {"blue", createBlueStaticPlatform, EntityType::BlueStaticPlatform,
            {Sprite, Scroll, Visibility, Body, Body},
            {{platformTopShape, CollisionType::Kinematic, false},
                {platformShape, CollisionType::Kinematic, false}}},
    };
    for (const UnlistedRecipeRow& row : rows) {
        SCOPED_TRACE(row.name);
        const EntityId id = row.recipe();
        EXPECT_EQ(Entity::getIntegerProperty(id, Key::Type), row.type);
        EXPECT_EQ(Entity::getIntegerProperty(id, Key::Class), EntityClass::Platform);
        EXPECT_EQ(componentTypes(id), row.components);
        const eng::Node* sprite = Entity::getComponent<SpriteComponent>(id)->getNode();
        const std::vector<Component*> bodies = Entity::getComponents(id, PhysicsComponent::TypeId);
        // An ASSERT, because the loop uses the index for both lists and a missing row would be
        // read past the end.
        ASSERT_EQ(bodies.size(), row.bodies.size());
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const auto* body = static_cast<PhysicsComponent*>(bodies[i]);
            EXPECT_EQ(body->getShapeHash(), row.bodies[i].shape);
            EXPECT_EQ(body->getCollisionType(), row.bodies[i].collisionType);
            EXPECT_EQ(body->isPhysicsDriven(), row.bodies[i].physicsDriven);
            // Both bodies are bound to the one node that shows the platform, so collision and
            // picture share a position.
            EXPECT_EQ(body->getNode(), sprite);
        }
    }
}

TEST_F(RecipeTest, TheSpacePlatformFloatsOnlyInPlayOnADampedGrippingBody)
{
    InPlay game;
    center.registerHandler(&game);
    const EntityId platform = createSpaceStaticPlatform();
    // The question is put while the recipe runs, so the handler can go as soon as it returns. It
    // is a local object and must not stay registered past this test.
    center.unregisterHandler(&game);
    const auto types = componentTypes(platform);
    // Sprite, scrolling and the two jump-contact parts take indexes 0 to 3. The component added in
    // play comes next and pushes visibility from 4 to 5.
    EXPECT_EQ(types[4], ZeroGravityPlatformBehaviorComponent::TypeId);
    EXPECT_EQ(types[5], VisibilityComponent::TypeId);
    // Index 1 is the second body, the dynamic one that floats; index 0 is the platform's static
    // top.
    const b2Body* floating
        = static_cast<PhysicsComponent*>(Entity::getComponents(platform, PhysicsComponent::TypeId)[1])
              ->getBody();
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(floating->GetType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(floating->GetLinearDamping(), 0.1f);
    // Without this check an empty fixture list would skip the loop and pass. Box2D keeps friction
    // on each fixture but damping on the body, which is why only friction is checked in a loop.
    ASSERT_NE(floating->GetFixtureList(), nullptr);
    for (const b2Fixture* fixture = floating->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        EXPECT_FLOAT_EQ(fixture->GetFriction(), 100.0f);
    }
}

TEST_F(RecipeTest, APlatformPairScrollsItsTwoPlatformsOnlyThroughItsOwnNode)
{
    // The arguments are the platforms' positions inside the pair's node. The second one is higher,
    // so the visibility offset is its y of 80 plus half of a 36-point platform, 98.
    const EntityId pair = createStaticPlatformPair({60, 20}, {260, 80});
    EXPECT_EQ(Entity::getIntegerProperty(pair, Key::Type), EntityType::StaticPlatformPair);
    EXPECT_EQ(Entity::getIntegerProperty(pair, Key::Layer), EntityLayer::Platforms);
    EXPECT_EQ(componentTypes(pair),
        (std::vector<std::uint32_t> {
            MonoNodeComponent::TypeId, ScrollableComponent::TypeId, VisibilityComponent::TypeId}));
    // It leaves with the top of its higher platform.
    EXPECT_FLOAT_EQ(Entity::getComponent<VisibilityComponent>(pair)->visibilityOffset(), 80 + 36 / 2.0f);
    const eng::Node* container = Entity::getTransform(pair)->getNode();
    const ChildList platforms = Entity::getChildren(pair);
    ASSERT_EQ(platforms.size(), 2u);
    // The positions are 260 - 60 = 200 points apart, which with one platform's width of 120 gives
    // the container's width of 320.
    const eng::Vec2 offsets[] = {{60, 20}, {260, 80}};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(Entity::getIntegerProperty(platforms[i], Key::Type), EntityType::StaticPlatform);
        // The container's scrolling already moves its children; a scrolling part on a platform
        // would move it a second time.
        EXPECT_EQ(Entity::getComponent<ScrollableComponent>(platforms[i]), nullptr);
        // A platform may come without a wiggle component, which is fine here; one that has it must
        // have it switched off.
        if (const auto* wiggle = Entity::getComponent<PlatformWiggleComponent>(platforms[i])) {
            EXPECT_FALSE(wiggle->_wiggleEnabled);
        }
        const eng::Node* sprite = Entity::getComponent<SpriteComponent>(platforms[i])->getNode();
        EXPECT_EQ(sprite->getParent(), container);
        EXPECT_EQ(sprite->getPosition(), offsets[i]);
    }
    // As wide as from the first platform's left end to the second's, as tall as one.
    EXPECT_EQ(container->getContentSize(), (eng::Size {120 + 200, 36}));
}

TEST_F(RecipeTest, TheFourVerticalNamesRideUpOrDownFirst)
{
    // Names ending in 1 and 3 start upward at 2, those ending in 2 and 4 downward at -2, so the
    // sign alone decides the first direction.
    const std::pair<const char*, float> rows[]
        = {{"vertical1", 2}, {"vertical2", -2}, {"vertical3", 2}, {"vertical4", -2}};
    for (const auto& [name, speed] : rows) {
        const EntityId platform = EntityFactory::createObject(std::string_view(name));
        const auto* motion = Entity::getComponent<VerticalPlatformComponent>(platform);
        ASSERT_NE(motion, nullptr) << name;
        EXPECT_EQ(motion->getVerticalSpeed(), speed) << name;
    }
}

TEST_F(RecipeTest, LandingMessagePlatformsMarkThemselvesAndRunTheirFrames)
{
    const EntityId host = createStaticPlatform();
    // This recipe changes the platform it is given and returns the same id, whereas
    // createElectricPlatform builds its own.
    EXPECT_EQ(createLightingPlatform(host), host);
    const EntityId electric = createElectricPlatform();
    const std::pair<EntityId, std::int32_t> rows[]
        = {{host, EntityType::LightingPlatform}, {electric, EntityType::ElectricPlatform}};
    for (const auto& [platform, type] : rows) {
        SCOPED_TRACE(type);
        EXPECT_EQ(Entity::getIntegerProperty(platform, Key::Type), type);
        EXPECT_EQ(Entity::getIntegerProperty(platform, Key::HasBonusObject), type);
        // Exactly one action: the frames are running, and nothing else was started on the sprite.
        EXPECT_EQ(
            Entity::getComponent<SpriteComponent>(platform)->getNode()->getNumberOfRunningActions(), 1u);
    }
    // Unlike the hosts of springs, trampolines and magnets, which have 20 here, this platform
    // marks itself as the bonus object and adds no height.
    EXPECT_EQ(Entity::getFloatProperty(host, Key::OffsetHeight), 0.0f);
    EXPECT_NE(Entity::getComponent<HelmetLightingPlatformComponent>(host), nullptr);
}

TEST_F(RecipeTest, TheClassicBackgroundHasNoTypeAndItsFourNamedLayers)
{
    const EntityId background = createClassicBackground();
    // The bag is asked directly because a missing integer reads as 0, so getIntegerProperty could
    // not tell an absent type from a stored 0.
    EXPECT_FALSE(Entity::getPropertyBag(background).contains(Key::Type));
    EXPECT_EQ(Entity::getIntegerProperty(background, Key::Layer), EntityLayer::Background);
    EXPECT_NE(Entity::getComponent<BackgroundScrollerComponent>(background), nullptr);
    const eng::Node* root = Entity::getTransform(background)->getNode();
    // The layers are found by name, so the names are part of what the recipe has to keep: renaming
    // one makes its lookup give null.
    for (const char* name : {"classicNode", "layerColorNode", "detailsNode", "gridNode"}) {
        EXPECT_NE(root->getChildByName(name), nullptr) << name;
    }
}

} // namespace
} // namespace kz2

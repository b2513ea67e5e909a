/*
 * Checks the decor that tumbles down behind the game-over screen, first as single entities and
 * then as a stream made by the generator. The first test calls the recipes directly and looks at
 * body, collision mask and node tree. The second fills a scene frame by frame under a fixed seed,
 * inspects every drop as it appears and compares the tallies with the expected rate and shares. It
 * ends by stepping the physics world once to show that a lone body gains speed under gravity.
 */
#include "Game/GameOverDecor.h"

#include "../Generation/GenerationFixture.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Director.h"
#include "kz2/ShapeNames.h"

#include <gtest/gtest.h>

#include <map>

namespace kz2 {
namespace {

using test::GenerationTest;

// Both bits must be present, so the tests compare the masked value with the whole constant: a mask
// holding just 0x4 gives 0x4, not 0x14, and fails.
constexpr std::uint16_t PlatformsAndMonsters = 0x4 | 0x10;

const PhysicsComponent* bodyOf(EntityId id)
{
    return Entity::getComponent<PhysicsComponent>(id);
}

TEST_F(GenerationTest, GameOverDecorTumblesAsDynamicBodiesThatHitPlatformsAndMonsters)
{
    using Recipe = EntityId (*)();
    for (const Recipe recipe : {gameOverEntities::createStaticPlatform,
             gameOverEntities::createBrokenPlatform, gameOverEntities::createClassicGreenJumperMonster,
             gameOverEntities::createClassicFlyingCyclopMonster,
             gameOverEntities::createClassicWiggleMonster}) {
        const EntityId decor = recipe();
        // A recipe creates the entity but does not enter it in the scene; adding it is left to the
        // caller.
        EXPECT_TRUE(scene.getActiveEntities().empty());
        const PhysicsComponent* body = bodyOf(decor);
        ASSERT_NE(body, nullptr);
        ASSERT_NE(body->getBody(), nullptr);
        EXPECT_EQ(body->getBody()->GetType(), b2_dynamicBody);
        EXPECT_TRUE(body->isPhysicsDriven());
        for (const b2Fixture* fixture = body->getBody()->GetFixtureList(); fixture;
             fixture = fixture->GetNext()) {
            EXPECT_EQ(fixture->GetFilterData().maskBits & PlatformsAndMonsters, PlatformsAndMonsters);
        }
    }
    // The broken look-alike carries its halves in its own sprite; a monster turns about a container
    // that holds its scene a little below its centre.
    const EntityId broken = gameOverEntities::createBrokenPlatform();
    const auto children = Entity::getChildren(broken);
    ASSERT_EQ(children.size(), 2u);
    // Each half hangs from the sprite's node, so it moves and turns with the whole decor.
    for (const EntityId half : children) {
        EXPECT_EQ(Entity::getTransform(half)->getNode()->getParent(),
            Entity::getComponent<SpriteComponent>(broken)->getNode());
    }
    const EntityId cyclops = gameOverEntities::createClassicFlyingCyclopMonster();
    const eng::Node* container = Entity::getTransform(cyclops)->getNode();
    EXPECT_EQ(bodyOf(cyclops)->getNode(), container);
    ASSERT_EQ(container->getChildrenCount(), 1u);
    EXPECT_EQ(container->getChildren()[0]->getPosition(), (eng::Vec2 {0, -55}));
}

TEST_F(GenerationTest, TheGameOverWorldDropsADecorEveryFifteenHundredthsOfASecondAndTheyFall)
{
    // One plain scene without objects is enough for the generator to prepare itself.
    const eng::ValueMap file {{"scenes",
        eng::ValueVector {
            eng::ValueMap {{"name", "plain"}, {"theme", "original"}, {"objects", eng::ValueVector {}}}}}};
    SceneLibrary::initLibrary(file, "small");
    // A fixed seed makes the counts below the same on each run.
    Globals::Randomizer.reset(9u);
    generator.prepare();
    // The fill call takes no time argument, so the frame length is set through this global.
    CoreTime::averageDeltaTime = 1.0f / 60;
    const float top = 2 * (eng::Director::getInstance()->getVisibleSize().height - 300);
    std::map<std::int32_t, int> kinds;
    // 2700 frames of 1/60 s are 45 s, which at one drop per 0.15 s makes 300 drops.
    for (int frame = 0; frame < 9 * 300; ++frame) {
        const std::size_t before = scene.getActiveEntities().size();
        generator.fillWorldForGameOverDynamic(scene);
        if (scene.getActiveEntities().size() == before) {
            continue;
        }
        // The old size is the index of the first entity added in this frame.
        const EntityId decor = scene.getActiveEntities()[before]; // a broken one's halves follow it
        ++kinds[typeOf(decor)];
        EXPECT_EQ(Entity::getIntegerProperty(decor, Key::OriginSceneId), -2);
        const eng::Vec2 at = Entity::getTransform(decor)->getNode()->getPosition();
        EXPECT_FLOAT_EQ(at.y, top);
        // The bounds are symmetric about x = 320: 57 from the left edge and 57 from the right of a
        // 640 wide world.
        EXPECT_GE(at.x, 57);
        EXPECT_LE(at.x, 583);
        const b2Body* body = bodyOf(decor)->getBody();
        EXPECT_EQ(body->GetGravityScale(), 1);
        EXPECT_FALSE(body->IsFixedRotation());
        EXPECT_LT(body->GetLinearVelocity().y, 0);
    }
    int made = 0;
    for (const auto& [type, count] : kinds) {
        made += count;
    }
    // A drop every nine frames gives 300 and every ten gives 270, so the tolerance of 30 takes in
    // both.
    EXPECT_NEAR(made, 300, 30); // one in nine or ten frames of 1/60 s
    // For 300 drops this expects 57 broken and 207 whole platforms. The remaining 12 percent is
    // split among three monsters, too few for a tight bound, so each need only turn up once.
    EXPECT_NEAR(kinds[EntityType::BrokenPlatform], made * 0.19, 20);
    EXPECT_NEAR(kinds[EntityType::StaticPlatform], made * 0.69, 25);
    EXPECT_GT(kinds[EntityType::ClassicGreenJumperMonster], 0);
    EXPECT_GT(kinds[EntityType::ClassicFlyingCyclopMonster], 0);
    EXPECT_GT(kinds[EntityType::ClassicWiggleMonster], 0);

    // Alone under gravity it speeds down: a body without density still falls.
    scene.destroyAllEntities();
    const EntityId alone = gameOverEntities::createClassicWiggleMonster();
    b2Body* body = bodyOf(alone)->getBody();
    body->SetGravityScale(1);
    // Gravity belongs to the whole world, so it is saved here and put back after the step.
    const b2Vec2 gravity = body->GetWorld()->GetGravity();
    body->GetWorld()->SetGravity({0, -10});
    body->GetWorld()->Step(0.1f, 8, 3);
    body->GetWorld()->SetGravity(gravity);
    // From rest, 0.1 s at -10 gives about -1; the bound of -0.5 leaves room for damping.
    EXPECT_LT(body->GetLinearVelocity().y, -0.5f);
}

} // namespace
} // namespace kz2

/*
 * Builds palms on their platforms and the two halves of a broken block, then checks their frames,
 * shapes, components and placing. The palm test predicts a random choice: it seeds the engine,
 * repeats the recipe's draws by itself, seeds again with the same number and lets the recipe draw.
 * That prediction holds only while both sides draw the same things in the same order. Frames are
 * compared as pointers from the shared frame cache, not by name.
 */
#include "Recipes/BeachRecipes.h"

#include "Base/Random.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Components/Platforms/ThemedDecorations.h"
#include "Core/MonoNodeComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/PlatformRecipes.h"
#include "Recipes/BuilderRecipes.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include "../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using test::RecipeTest;

eng::SpriteFrame* frameNamed(const char* name)
{
    return eng::SpriteFrameCache::getInstance()->findSpriteFrame(name);
}

// Gives null when the entity has no sprite component or the component has no sprite yet, so a
// caller comparing against a frame that exists gets a failed check and no crash.
eng::SpriteFrame* shownFrame(EntityId id)
{
    const auto* sprite = Entity::getComponent<SpriteComponent>(id);
    return sprite && sprite->getSprite() ? sprite->getSprite()->getSpriteFrame() : nullptr;
}

struct PalmRow {
    const char* name;
    std::int32_t type;
    std::uint32_t animation;
    std::uint64_t shape;
};

TEST_F(RecipeTest, PalmsStandOnTheirPlatformClearOfItsEndsAndTheCoconutOneGrowsOnGrassOrSand)
{
    const PalmRow rows[] = {
        {"palm", EntityType::CoconutPalmTree, CoconutPalmTreeAnimationComponent::TypeId,
            shapes::coconutPalmTreeShape},
        {"twopalm", EntityType::DualPalmTree, DualPalmTreeAnimationComponent::TypeId,
            shapes::dualPalmTreeShape},
    };
    eng::SpriteFrame* grass = frameNamed("original/platforms/grass-platform.png");
    eng::SpriteFrame* sand = frameNamed("original/platforms/still-sand-platform.png");
    // Both frames must exist before the loop. If both were null, a host that shows no frame would
    // compare equal to either and the ground check would prove nothing.
    ASSERT_TRUE(grass && sand);
    for (const PalmRow& row : rows) {
        SCOPED_TRACE(row.name);
        bool seen[2] {};
        for (std::uint32_t seed = 1; seed <= 16; ++seed) {
            // The same draws as the recipe: the host's, the palm's place, then the ground.
            eng::seedRandomEngine(seed);
            // This platform is built only to use up the draws that the recipe's own host will
            // make. The real number after it stands for the palm's place, and its value is thrown
            // away. The next draw picks the ground: 49 gives grass and 50 gives sand.
            createStaticPlatform();
            eng::randomReal(0, 1);
            const bool onGrass = eng::randomInt(0, 100) < 50;
            // Seeding again with the same number rewinds the engine, so the recipe meets the very
            // draws just used for the prediction.
            eng::seedRandomEngine(seed);
            const EntityId host = EntityFactory::createObject(std::string_view(row.name));
            EXPECT_EQ(Entity::getIntegerProperty(host, Key::HasBonusObject), 0) << "a palm is no bonus";
            const ChildList children = Entity::getChildren(host);
            ASSERT_EQ(children.size(), 1u);
            const EntityId palm = children[0];
            EXPECT_EQ(Entity::getIntegerProperty(palm, Key::Type), row.type);
            EXPECT_EQ(Entity::getIntegerProperty(palm, Key::Class), EntityClass::SceneObject);
            EXPECT_EQ(Entity::getIntegerProperty(palm, Key::Layer), EntityLayer::Platforms);
            EXPECT_EQ(componentTypes(palm),
                (std::vector<std::uint32_t> {MonoNodeComponent::TypeId,
                    PlatformChildObjectBehaviorComponent::TypeId, row.animation, VisibilityComponent::TypeId,
                    PhysicsComponent::TypeId}));
            EXPECT_EQ(bodyShapes(palm), std::vector<std::uint64_t> {row.shape});
            const eng::Node* node = Entity::getTransform(palm)->getNode();
            const eng::Sprite* hostSprite = Entity::getComponent<SpriteComponent>(host)->getSprite();
            ASSERT_EQ(node->getParent(), hostSprite);
            const eng::Size size = hostSprite->getContentSize();
            // The palm keeps 50 points away from both ends: on a host 200 wide its x lies between
            // 50 and 150. Its node is a child of the host's sprite, so these are coordinates
            // within that sprite.
            EXPECT_GE(node->getPositionX(), 50);
            EXPECT_LE(node->getPositionX(), size.width - 50);
            // The palm's foot is set 6 points below the top edge of the host, at 34 on a sprite 40
            // high.
            EXPECT_FLOAT_EQ(node->getPositionY(), size.height - 6);
            if (row.type == EntityType::CoconutPalmTree) {
                EXPECT_EQ(shownFrame(host), onGrass ? grass : sand) << seed;
                seen[onGrass ? 1 : 0] = true;
            } else {
                // The double palm never changes the ground, so the predicted value goes unused for
                // it and the host keeps its ordinary frame under each seed.
                EXPECT_EQ(shownFrame(host), frameNamed("original/platforms/static-platform.png"));
            }
        }
        if (row.type == EntityType::CoconutPalmTree) {
            // Without this, sixteen seeds that all chose the same ground would pass while the
            // other branch stayed untried.
            EXPECT_TRUE(seen[0] && seen[1]) << "the seeds cover both grounds";
        }
    }
}

TEST_F(RecipeTest, ABrokenBlocksHalvesAreLooseBricksThatTumbleUnderStrongGravity)
{
    struct Half {
        EntityId (*create)();
        const char* frame;
        std::uint64_t shape;
    };
    const Half halves[] = {
        {createBrokenBlockLeft, "original/platforms/blocks/brick-left.png", shapes::brokenLeftPieceShape},
        {createBrokenBlockRight, "original/platforms/blocks/brick-right.png", shapes::brokenRightPieceShape},
    };
    for (const Half& half : halves) {
        const EntityId id = half.create();
        EXPECT_EQ(Entity::getIntegerProperty(id, Key::Type), EntityType::BrokenBlock);
        EXPECT_EQ(Entity::getIntegerProperty(id, Key::Class), EntityClass::SceneObject);
        EXPECT_EQ(Entity::getIntegerProperty(id, Key::Layer), EntityLayer::Items);
        EXPECT_EQ(shownFrame(id), frameNamed(half.frame));
        EXPECT_EQ(bodyShapes(id), std::vector<std::uint64_t> {half.shape});
        const b2Body* body = Entity::getComponent<PhysicsComponent>(id)->getBody();
        // The lines below dereference the body, so a missing one has to end the test here.
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetType(), b2_dynamicBody);
        // The scale multiplies the world's gravity for this body alone, so a half speeds up eight
        // times as fast as a body with a scale of 1. With its rotation left free it can also spin
        // as it falls.
        EXPECT_FLOAT_EQ(body->GetGravityScale(), 8);
        EXPECT_FALSE(body->IsFixedRotation());
    }
}

} // namespace
} // namespace kz2

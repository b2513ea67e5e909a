#include "Recipes/DiverRecipes.h"

#include "Base/Random.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/PlatformRecipes.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Node.h"
#include "kz2/ShapeNames.h"

#include "../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace kz2 {
namespace {

// The sea's sheet in its folder, so that the urchins have their sizes.
class DiverRecipesTest : public test::RecipeTest {
protected:
    void SetUp() override
    {
        RecipeTest::SetUp();
        resourceHelper::setThemeFolder("diver");
        resourceHelper::loadSpriteSheetToCache("diver");
        eng::seedRandomEngine(7);
    }
    void TearDown() override
    {
        resourceHelper::unloadSpriteSheetFromCache("diver");
        RecipeTest::TearDown();
    }
    static eng::Node* spriteNode(EntityId entity)
    {
        const auto* sprite = Entity::getComponent<SpriteComponent>(entity);
        return sprite ? sprite->getNode() : nullptr;
    }
};

// Each urchin sits on its own static platform, inside the top's margins, sunk into the top by its
// depth, with its head as the body that the hero stomps.
TEST_F(DiverRecipesTest, EachUrchinSitsOnItsPlatformWithinItsMargins)
{
    struct Case {
        EntityId (*recipe)();
        std::int32_t type;
        std::uint64_t head;
        float depth; // points below the host's top
    };
    const Case cases[] = {
        {createDiverUrchinBlueMonsterOnStaticPlatform, EntityType::DiverUrchinBlueMonster,
            shapes::urchinBlueHead, 10},
        {createDiverUrchinPeachMonsterOnStaticPlatform, EntityType::DiverUrchinPeachMonster,
            shapes::urchinPeachHead, 10},
        {createDiverUrchinRedMonsterOnStaticPlatform, EntityType::DiverUrchinRedMonster,
            shapes::urchinRedHead, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        for (int draw = 0; draw < 20; ++draw) {
            const EntityId host = c.recipe();
            ASSERT_EQ(Entity::getIntegerProperty(host, Key::Type), EntityType::StaticPlatform);
            ASSERT_EQ(Entity::getChildren(host).size(), 1u);
            const EntityId urchin = Entity::getChildren(host)[0];
            EXPECT_EQ(Entity::getIntegerProperty(urchin, Key::Type), c.type);
            EXPECT_EQ(Entity::getIntegerProperty(urchin, Key::Class), EntityClass::Monster);
            EXPECT_EQ(bodyShapes(urchin), std::vector<std::uint64_t> {c.head});
            EXPECT_EQ(
                Entity::getIntegerProperty(urchin, Key::HeadBounceShape), static_cast<std::int32_t>(c.head));
            const eng::Node* top = spriteNode(host);
            const eng::Node* node = spriteNode(urchin);
            ASSERT_EQ(node->getParent(), top);
            const float half = node->getContentSize().width / 2;
            ASSERT_GT(half, 0) << "drawn";
            EXPECT_GE(node->getPositionX(), half + 10);
            EXPECT_LT(node->getPositionX(), top->getContentSize().width - half - 10);
            EXPECT_FLOAT_EQ(node->getPositionY(), top->getContentSize().height - c.depth);
        }
    }
}

// A host narrower than the urchin and its margins turns the range of places round instead of failing.
TEST_F(DiverRecipesTest, ANarrowHostReversesTheUrchinsRange)
{
    const EntityId host = createStaticPlatform();
    spriteNode(host)->setContentSize({40, 36});
    const EntityId urchin = createDiverUrchinBlueMonster(host);
    const float width = spriteNode(urchin)->getContentSize().width;
    const float x = spriteNode(urchin)->getPositionX();
    EXPECT_LE(x, width / 2 + 10);
    EXPECT_GT(x, 40 - width / 2 - 10);
}

} // namespace
} // namespace kz2

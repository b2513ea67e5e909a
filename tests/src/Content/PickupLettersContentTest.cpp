// The letter that a balloon's token and a copter's drop carry is text that the game can set: built
// from the content's own scenes, each shows the letter it was given, in lower case, once awake.
#include "../Factory/RecipeFixture.h"

#include "Components/Boosters/Balloons.h"
#include "Components/MiniCopters/MiniCopterCollectibles.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/MiniCopterRecipes.h"
#include "Factory/Recipe.h"
#include "Widgets/Text.h"

#include <functional>

namespace kz2::test {
namespace {

class PickupLettersContent : public RecipeTest {
protected:
    void SetUp() override
    {
        RecipeTest::SetUp();
        if (!content->found()) {
            GTEST_SKIP() << "the built content is needed";
        }
    }
};

// The balloon's token as its scene makes it; the recipe that drops it adds its body.
EntityId balloonToken(const char* letter)
{
    Recipe token(EntityType::BalloonCollectible, EntityClass::Collectible, EntityLayer::Items);
    token.sceneNode("balloon_bonus");
    token.attach<BalloonCollectibleComponent>()->setLetter(letter);
    return token.id();
}

EntityId copterDrop(std::int32_t kind, const char* letter)
{
    const EntityId drop = createMiniCopterCollectible(kind);
    if (auto* item = Entity::getComponent<MiniCopterCollectibleComponent>(drop)) {
        item->setLetter(letter);
    }
    return drop;
}

TEST_F(PickupLettersContent, TheBalloonTokenAndTheCopterDropsShowTheirLetter)
{
    const std::pair<const char*, std::function<EntityId()>> pickups[] = {
        {"balloon token", [] { return balloonToken("Q"); }},
        {"copter drop 1", [] { return copterDrop(1, "Q"); }},
        {"copter drop 2", [] { return copterDrop(2, "Q"); }},
    };
    for (const auto& [name, make] : pickups) {
        const EntityId pickup = make();
        ASSERT_TRUE(Entity::isValid(pickup)) << name;
        for (const ComponentId& component : Entity::getComponentSet(pickup)) {
            if (Component* live = component.resolve()) {
                live->awake();
            }
        }
        const auto* shown = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("letter", pickup));
        ASSERT_NE(shown, nullptr) << name << ": its letter is not text the game can set";
        EXPECT_TRUE(shown->isVisible()) << name;
        EXPECT_EQ(shown->getString(), "q") << name;
    }
}

} // namespace
} // namespace kz2::test

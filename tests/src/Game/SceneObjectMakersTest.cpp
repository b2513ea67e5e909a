// The gem, letter and star that the world's collectible generators place are the game's own objects
// once the game has put its recipes in: built from the content, riding on their host, and a fleeing
// letter escaping as often as its hiding chance says.
#include "../Generation/GenerationFixture.h"

#include "Components/Boosters/ChasingObjects.h"
#include "Components/Boosters/SceneCollectibles.h"
#include "EngineExt/NodeHelpers.h"
#include "Game/SceneRecipes.h"
#include "Generation/SceneCollectibleGenerators.h"
#include "Widgets/Text.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using test::GenerationTest;

class SceneObjectMakersTest : public GenerationTest {
protected:
    void SetUp() override
    {
        GenerationTest::SetUp();
        savedMakers = sceneObjectMakers();
        savedRecipes = sceneRecipes();
        savedHeight = Globals::MainScreenUpOffset;
        installGameRecipes();
        // The gem sets answer for themselves; the word's letters come from the test.
        sceneObjectMakers().wantedGems = [] { return std::vector<GemDef> {{"ruby", "", 100}}; };
        sceneObjectMakers().wantedLetters = [] { return std::vector<WantedLetter> {{"K", 100, 35}}; };
        Globals::_properties[Key::AutoLettersEnabled].setInt(1);
        Globals::MainScreenUpOffset = 5000;
    }
    void TearDown() override
    {
        sceneObjectMakers() = savedMakers;
        sceneRecipes() = savedRecipes;
        Globals::MainScreenUpOffset = savedHeight;
        GenerationTest::TearDown();
    }

    EntityId host()
    {
        const EntityId made = EntityFactory::createObject("static");
        placeNode(made, {300, 900});
        scene.addEntityToScene(made);
        scene.evaluateActiveEntities();
        return made;
    }
    // The item enters the world as the game scene takes what a generator gives.
    void enter(EntityId item)
    {
        scene.addEntityToScene(item);
        scene.evaluateActiveEntities();
    }

    SceneObjectMakers savedMakers;
    SceneRecipes savedRecipes;
    float savedHeight = 0.0f;
};

TEST_F(SceneObjectMakersTest, TheGemGeneratorPlacesAGemOfTheGame)
{
    const EntityId platform = host();
    SceneGemsGenerator gems;
    const EntityId gem = gems.generateRandomObject(DesiredObjectType::Gem, scene, false);
    ASSERT_TRUE(gem.isSet());
    EXPECT_EQ(Entity::getIntegerProperty(gem, Key::Type), EntityType::SceneGem);
    EXPECT_NE(Entity::getComponent<SceneGemBehaviorComponent>(gem), nullptr);
    EXPECT_NE(Entity::getComponent<ChasingObjectBehaviorComponent>(gem), nullptr) << "taken through it";
    EXPECT_EQ(Entity::getParent(gem), platform);
}

TEST_F(SceneObjectMakersTest, TheStarGeneratorPlacesTheFleeingStarOnItsHost)
{
    const EntityId platform = host();
    SceneChasingObjectGenerator stars;
    const EntityId star = stars.generateRandomObject(DesiredObjectType::ChasingObject, scene, false);
    ASSERT_TRUE(star.isSet());
    EXPECT_EQ(Entity::getIntegerProperty(star, Key::Type), EntityType::ChasingStar);
    EXPECT_NE(Entity::getComponent<ChasingStarAnimationBehaviorComponent>(star), nullptr);
    EXPECT_EQ(Entity::getParent(star), platform);
    EXPECT_FLOAT_EQ(Entity::getFloatProperty(platform, Key::OffsetHeight), 50);
    const auto* chase = Entity::getComponent<ChasingObjectBehaviorComponent>(star);
    ASSERT_NE(chase, nullptr);
    const std::int32_t escapes = chase->getProjectedChases() - 1; // before it joins its own path
    EXPECT_GE(escapes, 4);
    EXPECT_LE(escapes, 7);
}

TEST_F(SceneObjectMakersTest, TheLetterGeneratorPlacesALetterThatShowsItselfAndFleesByItsChance)
{
    host();
    SceneLettersGenerator letters;
    const EntityId letter = letters.generateRandomObject(DesiredObjectType::Letter, scene, false);
    ASSERT_TRUE(letter.isSet());
    EXPECT_EQ(Entity::getIntegerProperty(letter, Key::Type), EntityType::SceneLetter);
    enter(letter);
    const auto* shown = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("Letter", letter));
    ASSERT_NE(shown, nullptr) << "the bubble's letter is text the game can set";
    EXPECT_EQ(shown->getString(), "K");
    const auto* chase = Entity::getComponent<ChasingObjectBehaviorComponent>(letter);
    ASSERT_NE(chase, nullptr);
    // A hiding chance of 35 on a static host always flees, once or twice.
    EXPECT_GE(chase->getEscapesLeft(), 1);
    EXPECT_LE(chase->getEscapesLeft(), 2);
}

} // namespace
} // namespace kz2

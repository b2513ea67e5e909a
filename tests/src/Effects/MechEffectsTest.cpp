#include "Effects/MechEffects.h"

#include "Components/Boosters/MechSuit.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/EntityFactory.h"
#include "Factory/HeroRecipes.h"
#include "Recipes/MechRecipes.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Node.h"
#include "kz2/ShapeNames.h"

#include "../Factory/RecipeFixture.h"
#include "ThemeFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace kz2 {
namespace {

constexpr const char* MechScenes[] = {MechAnimationComponent::SideScene,
    MechAnimationComponent::ShootingScene, "mechshootingplat", "mechgraymonster", "mechgreenmonster"};
constexpr float LongestJump = 1.0f; // seconds: more than the side legs' "jump" lasts

// The yard's own sheet and scenes as the game builds them, over the hero from its own recipe.
class MechWorldTest : public test::RecipeStageTest {
protected:
    void SetUp() override
    {
        RecipeStageTest::SetUp();
        resourceHelper::setThemeFolder(MechEffects::ThemeKey);
        resourceHelper::loadSpriteSheetToCache(MechEffects::ThemeKey);
        for (const char* scene : MechScenes) {
            SceneFileCache::getInstance().addSceneNodeWithFile(scene);
        }
        hero = createPlayer();
        stage()->addChild(Entity::getTransform(hero)->getNode());
        Globals::setPlayerEntityId(hero);
    }
    void TearDown() override
    {
        EXPECT_TRUE(reports.empty()) << "the yard's art is all there: "
                                     << (reports.empty() ? "" : reports.front());
        for (const char* scene : MechScenes) {
            SceneFileCache::getInstance().removeCached(scene);
            SceneFileCache::getInstance().remove(scene);
        }
        resourceHelper::unloadSpriteSheetFromCache(MechEffects::ThemeKey);
        RecipeStageTest::TearDown();
    }
    // The node that the hero's body of `shape` follows.
    const eng::Node* followedBy(std::uint64_t shape) const
    {
        for (const Component* body : Entity::getComponents(hero, PhysicsComponent::TypeId)) {
            const auto* physics = static_cast<const PhysicsComponent*>(body);
            if (physics->getShapeHash() == shape) {
                return physics->getNode();
            }
        }
        return nullptr;
    }

    EntityId hero;
};

// The theme is registered under its key and changes nothing: the yard is its art and its objects.
TEST_F(MechWorldTest, TheThemeIsRegisteredAndItsSuitMessagesLeaveTheHeroAlone)
{
    std::unique_ptr<Effects> theme = EntityFactory::createEffects(MechEffects::ThemeKey);
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->getTypeId(), MechEffects::TypeId);
    const std::size_t components = Entity::getComponentSet(hero).size();
    const std::size_t children = stage()->getChildrenCount();
    for (const char* key : {MechEffects::ThemeKey, "original", MechEffects::ThemeKey}) {
        MsgTranstionSuit change = test::suitChange(key);
        theme->handleMessage(change);
    }
    EXPECT_EQ(Entity::getComponentSet(hero).size(), components);
    EXPECT_EQ(stage()->getChildrenCount(), children);
}

// Every object of the yard builds from its scene with no report, and the suit from the built scenes
// stands on its feet: each leg body follows its pose's foot node, the chick shows in the tub, and
// the side legs' jump launches the suit.
TEST_F(MechWorldTest, TheBuiltScenesHoldWhatTheObjectsLookUp)
{
    for (const char* name : {"mech", "shoot", "tplat", "mgraym", "mgreenm"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Entity::isValid(EntityFactory::createObject(std::string_view(name))));
    }
    createMechPlayer(hero);
    const eng::Node* toe = followedBy(shapes::mechSideShape);
    const eng::Node* footUp = followedBy(shapes::mechShootingShape);
    ASSERT_NE(toe, nullptr);
    ASSERT_NE(footUp, nullptr);
    EXPECT_EQ(toe->getName(), "toeReference");
    EXPECT_EQ(footUp->getName(), "footupReference");
    const auto* figure = dynamic_cast<const eng::Sprite*>(findFirstNodeWithName("zibbet", hero));
    ASSERT_NE(figure, nullptr);
    EXPECT_NE(figure->getSpriteFrame(), nullptr);
    play(LongestJump);
    EXPECT_TRUE(Entity::getBoolProperty(hero, Key::PlayerCanMove)) << "launched";
    EXPECT_FLOAT_EQ(Entity::getFloatProperty(hero, Key::JumpOffset), MechAnimationComponent::LaunchOffset);
    EXPECT_EQ(Entity::getComponent<MechAnimationComponent>(hero)->getLaunches(), 1);
}

} // namespace
} // namespace kz2

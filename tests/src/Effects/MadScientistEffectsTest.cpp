#include "Effects/MadScientistEffects.h"

#include "Components/Player/MadScientistAddOns.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/HeroRecipes.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Node.h"

#include "../Factory/RecipeFixture.h"
#include "ThemeFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kz2 {
namespace {

constexpr float ShockSeconds = 0.5f;
constexpr float LongestFlicker = 1.0f; // seconds: the longest of the four lamp animations, and more

std::size_t nodesNamed(const char* name, eng::Node* root)
{
    std::size_t count = 0;
    forEachNodeWithName(name, root, [&count](eng::Node*) { ++count; });
    return count;
}

// The lab theme over the hero from its own recipe, the lab's sheet and lamp scenes loaded.
class MadScientistTest : public test::RecipeStageTest {
protected:
    void SetUp() override
    {
        RecipeStageTest::SetUp();
        resourceHelper::setThemeFolder(MadScientistEffects::ThemeKey);
        resourceHelper::loadSpriteSheetToCache(MadScientistEffects::ThemeKey);
        for (const char* scene :
            {MadScientistHelmetLightComponent::SideScene, MadScientistHelmetLightComponent::ShootingScene}) {
            SceneFileCache::getInstance().addSceneNodeWithFile(scene);
        }
        hero = createPlayer();
        stage()->addChild(root());
        Globals::setPlayerEntityId(hero);
        theme.awake();
    }
    void TearDown() override
    {
        EXPECT_TRUE(reports.empty()) << "the lab's art is all there: "
                                     << (reports.empty() ? "" : reports.front());
        resourceHelper::unloadSpriteSheetFromCache(MadScientistEffects::ThemeKey);
        RecipeStageTest::TearDown();
    }
    void suit(const std::string& key)
    {
        MsgTranstionSuit change = test::suitChange(key);
        theme.handleMessage(change);
    }
    eng::Node* root() const { return Entity::getTransform(hero)->getNode(); }
    void tellHero(std::int32_t id) const
    {
        Message message(id);
        sendMessage(hero, message);
    }

    MadScientistEffects theme;
    EntityId hero;
};

// Each suit message of the lab leaves the hero with one pair of lamps and one of each add-on, however
// often it comes; any other world's takes them all away, and the lab's next one puts them back.
TEST_F(MadScientistTest, TheLabDressesTheHeroOnceAndAnotherWorldUndressesIt)
{
    for (int times = 0; times < 3; ++times) {
        suit(MadScientistEffects::ThemeKey);
    }
    EXPECT_EQ(nodesNamed(MadScientistHelmetLightComponent::SideNode, root()), 1u);
    EXPECT_EQ(nodesNamed(MadScientistHelmetLightComponent::ShootingNode, root()), 1u);
    EXPECT_EQ(findFirstNodeWithName(MadScientistHelmetLightComponent::SideNode, hero)->getParent()->getName(),
        heroNodes::LeftAttachments);
    EXPECT_EQ(componentTypes(hero).size() - std::size_t {2}, componentTypes(createPlayer()).size());

    suit("original");
    EXPECT_EQ(nodesNamed(MadScientistHelmetLightComponent::SideNode, root()), 0u);
    EXPECT_EQ(nodesNamed(MadScientistHelmetLightComponent::ShootingNode, root()), 0u);
    EXPECT_EQ(Entity::getComponent<MadScientistHelmetLightComponent>(hero), nullptr);
    EXPECT_EQ(Entity::getComponent<MadScientistElectrocutedComponent>(hero), nullptr);

    suit(MadScientistEffects::ThemeKey);
    EXPECT_EQ(nodesNamed(MadScientistHelmetLightComponent::SideNode, root()), 1u);
    EXPECT_NE(Entity::getComponent<MadScientistElectrocutedComponent>(hero), nullptr);
}

// A bounce on a lamp platform lights both lamps with one of the four animations, and they go dark
// again when it ends; the index starts at the last.
TEST_F(MadScientistTest, ALampPlatformFlickersTheHelmetAndItGoesDarkAgain)
{
    suit(MadScientistEffects::ThemeKey);
    const auto* lamps = Entity::getComponent<MadScientistHelmetLightComponent>(hero);
    EXPECT_EQ(lamps->animationIndex(), 3);
    eng::Node* side = findFirstNodeWithName(MadScientistHelmetLightComponent::SideNode, hero);
    eng::Node* shooting = findFirstNodeWithName(MadScientistHelmetLightComponent::ShootingNode, hero);
    EXPECT_FALSE(side->isVisible());
    for (int flicker = 0; flicker < 3; ++flicker) {
        tellHero(Msg_Helmet_Light);
        EXPECT_TRUE(side->isVisible());
        EXPECT_TRUE(shooting->isVisible());
        EXPECT_GE(lamps->animationIndex(), 0);
        EXPECT_LT(lamps->animationIndex(), MadScientistHelmetLightComponent::Animations);
        play(LongestFlicker);
        EXPECT_FALSE(side->isVisible()) << "flicker " << flicker;
        EXPECT_FALSE(shooting->isVisible()) << "flicker " << flicker;
    }
}

// A bounce on an electric platform shows the ten shock frames, two over each pose: frame 0 stays
// under the blinking frame 1 for the half second of the shock, then both go.
TEST_F(MadScientistTest, AShockShowsTwoFramesOverEachPoseForHalfASecond)
{
    suit(MadScientistEffects::ThemeKey);
    const auto& pairs = Entity::getComponent<MadScientistElectrocutedComponent>(hero)->pairs();
    for (const auto& pair : pairs) {
        ASSERT_NE(pair.steady, nullptr);
        ASSERT_NE(pair.blinking, nullptr);
        EXPECT_FALSE(pair.steady->isVisible());
    }
    EXPECT_EQ(pairs[0].steady->getParent()->getName(), heroNodes::Left);
    EXPECT_EQ(pairs[4].blinking->getParent()->getName(), heroNodes::Nose);
    tellHero(Msg_Electrocute_Player);
    play(ShockSeconds / 2);
    for (const auto& pair : pairs) {
        EXPECT_TRUE(pair.steady->isVisible());
    }
    play(ShockSeconds / 2 + 0.05f);
    for (const auto& pair : pairs) {
        EXPECT_FALSE(pair.steady->isVisible());
        EXPECT_FALSE(pair.blinking->isVisible());
    }
    suit("original");
    EXPECT_EQ(pairs[0].steady, nullptr) << "the frames leave with the suit";
}

} // namespace
} // namespace kz2

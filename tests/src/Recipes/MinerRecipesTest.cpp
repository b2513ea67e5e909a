#include "Recipes/MinerRecipes.h"

#include "Components/Platforms/DetonatorPlatforms.h"
#include "Components/Platforms/FusePlatforms.h"
#include "Components/Platforms/LightPlatform.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Components/Player/MinerAddOns.h"
#include "Components/Player/ZibbetJumpAnimationComponent.h"
#include "Core/ComponentPool.h"
#include "Core/Globals.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/OverlayLighting.h"
#include "Factory/HeroRecipes.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include "../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace kz2 {
namespace {

using test::RecipeStageTest;
using test::RecipeTest;
using Shapes = std::vector<std::uint64_t>;

// Stand-ins for frames of the default art, for one test's life.
class HeldFrames {
public:
    explicit HeldFrames(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            _names.push_back(std::string("original/") + name);
            eng::SpriteFrameCache::getInstance()->addSpriteFrame(
                eng::SpriteFrame::createWithTexture(nullptr, {0, 0, 40, 40}), _names.back());
        }
    }
    ~HeldFrames()
    {
        for (const std::string& name : _names) {
            eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName(name);
        }
    }
    HeldFrames(const HeldFrames&) = delete;
    HeldFrames& operator=(const HeldFrames&) = delete;

private:
    std::vector<std::string> _names;
};

// The detonator stands 18.5 points above its host's top, adds 30 to its height and rides with it;
// the host carries the detonator's body beside its own two, so landings on the box reach the
// detonator through its host. A mined platform carries its charge's sprite, a fuse platform its
// charge's body.
TEST_F(RecipeTest, TheExplosivesCarryTheirChargesWhereLandingsAndShotsFindThem)
{
    const EntityId host = createMinerTNTPlatform();
    EXPECT_EQ(bodyShapes(host), (Shapes {shapes::platformTopShape, shapes::platformShape, shapes::tntShape}));
    EXPECT_FLOAT_EQ(Entity::getFloatProperty(host, Key::OffsetHeight), 30);
    ASSERT_EQ(Entity::getChildren(host).size(), 1u);
    const EntityId tnt = Entity::getChildren(host).front();
    EXPECT_EQ(Entity::getIntegerProperty(tnt, Key::Type), EntityType::TNT);
    EXPECT_EQ(Entity::getIntegerProperty(tnt, Key::Class), EntityClass::SceneObject);
    EXPECT_NE(Entity::getComponent<TNTBehaviorComponent>(tnt), nullptr);
    EXPECT_NE(Entity::getComponent<PlatformChildObjectBehaviorComponent>(tnt), nullptr);
    const eng::Node* hostSprite = Entity::getComponent<SpriteComponent>(host)->getNode();
    const eng::Node* box = Entity::getComponent<SpriteComponent>(tnt)->getNode();
    EXPECT_EQ(box->getParent(), hostSprite);
    EXPECT_FLOAT_EQ(box->getPositionY(), hostSprite->getContentSize().height + 18.5f);

    Entity::setIntegerProperty(host, Key::OriginSceneId, 12);
    Entity::getComponent<TNTBehaviorComponent>(tnt)->awake();
    EXPECT_EQ(Entity::getIntegerProperty(tnt, Key::OriginSceneId), 12) << "its host's designed scene";

    const EntityId mined = createMinerTNTMinedPlatform();
    EXPECT_EQ(Entity::getIntegerProperty(mined, Key::Type), EntityType::MinerTNTMinedPlatform);
    EXPECT_NE(Entity::getComponent<MinedExplodingPlatformComponent>(mined), nullptr);
    EXPECT_EQ(bodyShapes(mined), (Shapes {shapes::platformTopShape, shapes::platformShape}));
    for (EntityId (*recipe)() : {createMinerFuseExplodingPlatform, createMinerTimerFuseExplodingPlatform}) {
        const EntityId fuse = recipe();
        EXPECT_EQ(Entity::getIntegerProperty(fuse, Key::Type), EntityType::ExplodingPlatform);
        EXPECT_EQ(bodyShapes(fuse),
            (Shapes {shapes::platformTopShape, shapes::platformShape, shapes::fuseChargeShape}));
    }
    EXPECT_NE(
        Entity::getComponent<TimerFuseExplodingPlatformComponent>(createMinerTimerFuseExplodingPlatform()),
        nullptr);
}

// The green jumper's fuse lights from 600 points and burns its cord faster while waiting, whether
// or not the hero's jump reaches it; thrown up at 15 points a frame when its platform goes.
TEST_F(RecipeTest, TheGreenJumpersFuseLightsFartherThanAPlainOne)
{
    const auto* plain
        = Entity::getComponent<FuseExplodingPlatformComponent>(createMinerFuseExplodingPlatform());
    EXPECT_FLOAT_EQ(plain->_triggerDistanceBelow, 300);
    EXPECT_FALSE(plain->_triggerWhenUnreachable);

    const EntityId platform = createMinerGreenJumperMonsterOnStaticPlatform();
    const auto* fuse = Entity::getComponent<FuseExplodingPlatformComponent>(platform);
    ASSERT_NE(fuse, nullptr);
    EXPECT_FLOAT_EQ(fuse->_triggerDistanceBelow, 600);
    EXPECT_TRUE(fuse->_triggerWhenUnreachable);
    EXPECT_FLOAT_EQ(fuse->_wickSpeed, 0.025f);
    ASSERT_EQ(Entity::getChildren(platform).size(), 1u);
    const EntityId monster = Entity::getChildren(platform).front();
    EXPECT_EQ(Entity::getIntegerProperty(monster, Key::Class), EntityClass::Monster);
    EXPECT_FLOAT_EQ(Entity::getComponent<PlatformChildObjectBehaviorComponent>(monster)->_speedY, 15);
}

// The bulb platform draws its bulb over its glow, both in its middle, and the first landing lights
// both.
TEST_F(RecipeTest, TheBulbPlatformLightsItsBulbAndGlowAtTheFirstLanding)
{
    const HeldFrames frames {"platforms/light/light-root-platform.png", "platforms/light/glow.png",
        "platforms/light/light-platform.png", "platforms/light/light-platform-on.png",
        "platforms/light/glow-on.png"};
    const EntityId platform = createMinerLightPlatform();
    EXPECT_EQ(Entity::getIntegerProperty(platform, Key::Type), EntityType::MinerLightPlatform);
    EXPECT_EQ(bodyShapes(platform), (Shapes {shapes::platformTopShape, shapes::platformShape}));
    const eng::Node* root = Entity::getComponent<SpriteComponent>(platform)->getNode();
    ASSERT_EQ(root->getChildrenCount(), 2u);
    const auto* glow = static_cast<const eng::Sprite*>(root->getChildren()[0]);
    const auto* bulb = static_cast<const eng::Sprite*>(root->getChildren()[1]);
    EXPECT_EQ(glow->getPosition(), (eng::Vec2 {20, 20}));
    EXPECT_EQ(bulb->getPosition(), (eng::Vec2 {20, 20}));
    Message landing(Msg_Jumped_On);
    sendMessage(platform, landing);
    EXPECT_TRUE(Entity::getComponent<LightPlatformBehaviorComponent>(platform)->isLightEnabled());
    EXPECT_EQ(bulb->getSpriteFrame(),
        resourceHelper::getSpriteFrameForTheme("platforms/light/light-platform-on.png"));
    EXPECT_EQ(glow->getSpriteFrame(), resourceHelper::getSpriteFrameForTheme("platforms/light/glow-on.png"));
}

// Each pick is turned its own way at random, within half a turn either side.
TEST_F(RecipeTest, PicksAreThrownTurnedEachItsOwnWay)
{
    const HeldFrames frames {"projectile/projectile2.png"};
    std::vector<float> turns;
    for (int i = 0; i < 6; ++i) {
        const EntityId pick = createMinerProjectile();
        EXPECT_EQ(Entity::getIntegerProperty(pick, Key::Class), EntityClass::Projectile);
        EXPECT_EQ(bodyShapes(pick), (Shapes {shapes::minerPickShape}));
        const eng::Node* holder = Entity::getTransform(pick)->getNode();
        ASSERT_EQ(holder->getChildrenCount(), 1u);
        turns.push_back(holder->getChildren().front()->getRotation());
        EXPECT_GE(turns.back(), -180.0f);
        EXPECT_LT(turns.back(), 180.0f);
    }
    std::ranges::sort(turns);
    EXPECT_EQ(std::ranges::adjacent_find(turns), turns.end());
}

// The head-lamp follows the way the hero faces: in front at (61, 72) with its beam lower on the
// glow, to the right at (79, 87); taking it off removes the glow and its light source, and a second
// time does nothing.
TEST_F(RecipeStageTest, TheHeadLampFollowsTheHerosFacingAndComesOffOnce)
{
    const HeldFrames frames {"flashglow/glow-medium-2.png", "flashglow/glow-headlight.png"};
    const EntityId hero = createStaticPlayer();
    stage()->addChild(getEntityRootNode(hero));
    createPlayerFlashlight(hero, {45, 87}, {79, 87}, {61, 72});
    eng::Node* glow = findFirstNodeWithName(MinerFlashlightComponent::FlashlightName, hero);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->getParent(), findFirstNodeWithName(heroNodes::BodyAttachments, hero));
    EXPECT_TRUE(glow->isVisible());
    ASSERT_NE(Entity::getComponent<OverlayLightSourceComponent>(hero), nullptr);
    const eng::Node* beam = glow->getChildByName(MinerFlashlightComponent::CenterLightName);
    ASSERT_NE(beam, nullptr);

    struct Case {
        std::int32_t facing;
        eng::Vec2 at;
        float beamAnchorY;
    };
    for (const Case c : {Case {0, {61, 72}, 0.656f}, Case {1, {79, 87}, 0.5f}, Case {-1, {45, 87}, 0.5f}}) {
        Entity::setIntegerProperty(hero, Key::FacingDirection, c.facing);
        Entity::getComponent<MinerFlashlightComponent>(hero)->applyLightForFacingState();
        EXPECT_EQ(glow->getPosition(), c.at) << c.facing;
        EXPECT_FLOAT_EQ(beam->getAnchorPoint().y, c.beamAnchorY) << c.facing;
    }

    removePlayerFlashlight(hero);
    EXPECT_EQ(Entity::getComponent<MinerFlashlightComponent>(hero), nullptr);
    EXPECT_EQ(Entity::getComponent<OverlayLightSourceComponent>(hero), nullptr);
    EXPECT_EQ(findFirstNodeWithName(MinerFlashlightComponent::FlashlightName, hero), nullptr);
    const std::size_t parts = componentTypes(hero).size();
    removePlayerFlashlight(hero);
    EXPECT_EQ(componentTypes(hero).size(), parts);
}

// A coal rock resting on the helmet for ten frames slows the hero by 1.0 in all but starts one puff
// of dust. When the run ends 30 s into the dust's fade, the side view's dust falls with the hero
// and fades over the 10 s left; the rest stops where it is.
TEST_F(RecipeStageTest, CoalOnTheHelmetSlowsTheHeroAndItsDustFallsWithIt)
{
    const EntityId hero = createStaticPlayer();
    stage()->addChild(getEntityRootNode(hero));
    Globals::setPlayerEntityId(hero);
    const HeldFrames frames {"coal-dust/coal-dust-left.png", "coal-dust/coal-dust-puca.png",
        "coal-dust/coal-dust-nose.png", "coal-dust/puff-coal/puff-coal-0001.png",
        "coal-dust/falling/fall_0001.png"};
    const EntityId helmet = createPlayerHelmet(hero);
    auto* own = createComponent<MinerHelmetComponent>(helmet);
    own->awake();
    ASSERT_EQ(own->dustSprites().size(), 5u)
        << "side view, its bounce, the shooting pose, its bounce, the nose";
    Entity::setFloatProperty(hero, Key::JumpOffset, 15);

    CollisionEvent event;
    event.entityA = helmet;
    event.typeA = EntityType::PlayerHelmet;
    event.typeB = EntityType::CoalRock;
    event.entityB = Entity::create();
    for (int frame = 0; frame < 10; ++frame) {
        MsgOnCollision contact(event, helmet);
        sendMessage(helmet, contact);
    }
    EXPECT_NEAR(Entity::getFloatProperty(hero, Key::JumpOffset), 14.0f, 1e-4f);
    for (const auto& dust : own->dustSprites()) {
        EXPECT_TRUE(dust->isVisible());
        EXPECT_EQ(dust->getNumberOfRunningActionsByTag(coalDustActionTag), 1u);
    }

    play(30);
    EXPECT_FALSE(own->isCoalDustRunning()) << "the puff is over";
    Message fall(Msg_Fall_To_Menu_Started);
    sendMessage(helmet, fall);
    const auto& dust = own->dustSprites();
    EXPECT_EQ(dust.front()->getNumberOfRunningActionsByTag(coalDustActionTag), 1u);
    for (std::size_t i = 1; i < dust.size(); ++i) {
        EXPECT_EQ(dust[i]->getNumberOfRunningActionsByTag(coalDustActionTag), 0u) << i;
    }
    const auto* falling
        = dynamic_cast<const eng::ActionInterval*>(dust.front()->getActionByTag(coalDustActionTag));
    ASSERT_NE(falling, nullptr);
    EXPECT_NEAR(falling->getDuration(), 10.0f, 0.1f);
    own->destruct();
}

} // namespace
} // namespace kz2

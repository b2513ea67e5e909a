#include "Recipes/SkyhookRecipes.h"

#include "Components/Boosters/Skyhook.h"
#include "Components/Player/HeroShapes.h"
#include "Components/Player/PlayerMessages.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/PlatformRecipes.h"
#include "Render/Texture2D.h"
#include "Render/TextureCache.h"
#include "kz2/ShapeNames.h"

#include "../Components/Boosters/MinerRideWorld.h"
#include "../Components/Boosters/SkyhookWearer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kz2 {
namespace {

constexpr const char* RopeFile = "res/rope.png";
constexpr eng::Vec2 HostAt {300, 200};
constexpr eng::Vec2 TargetAt {420, 760};
constexpr int Seconds = 60; // frames

using testing::FrontNodeHolder;

int liveHookBodies()
{
    int bodies = 0;
    for (const PhysicsComponent& body : ComponentAllocator<PhysicsComponent>::getInstances()) {
        bodies += body.getShapeHash() == shapes::skyhookHookShape && body.getBody() ? 1 : 0;
    }
    return bodies;
}

// The ride in the real physics world over the built shapes: the hero's body meets the backpack on its
// platform, the hook flies to a platform higher up and holds on its slab, and the hero is reeled up.
// The scene runs delayed functions at the next frame and takes in and lets go of what is asked.
class SkyhookScenariosTest : public testing::MinerRideWorldTest {
protected:
    void SetUp() override
    {
        MinerRideWorldTest::SetUp();
        const std::vector<std::uint8_t> white(8 * 8 * 4, 255);
        eng::TextureCache::getInstance()->addTexture(
            eng::Texture2D::createWithPixels(white.data(), 8, 8, false), RopeFile);
        addFrames({"platforms/static-platform.png"}, {120, 36});
        start();
    }
    void TearDown() override
    {
        scene.destroyAllEntities();
        eng::TextureCache::getInstance()->removeTextureForKey(RopeFile);
        MinerRideWorldTest::TearDown();
    }
    void start()
    {
        host = put(createStaticPlatformWithSkyhookBonusObject(), HostAt);
        pickUp = Entity::getChildren(host).front();
        target = put(createStaticPlatform(), TargetAt);
        frame();
        const Transform* backpack = Entity::getTransform(pickUp);
        hero = makeHero(backpack->getWorldPosition());
        createComponent<FrontNodeHolder>(hero);
        createComponent<PhysicsComponent>(hero)->configureForCollisions(
            heroShapes::PlayerBody, CollisionType::Dynamic, false, false, false);
        Entity::setIntegerProperty(hero, Key::HasPowerUp, 0);
        Entity::setBoolProperty(hero, Key::PlayerCanShoot, true);
        Entity::setBoolProperty(hero, Key::PlayerCanJump, true);
        addToScene(hero);
    }
    void restart()
    {
        scene.destroyAllEntities();
        forget();
        start();
    }
    SkyhookZiplineComponent* zipline() const
    {
        for (const EntityId id : added_) {
            if (auto* found = Entity::getComponent<SkyhookZiplineComponent>(id)) {
                return found;
            }
        }
        return nullptr;
    }
    // Frames until the zipline is in the state; how many it took, or -1.
    int until(SkyhookZiplineComponent::State state, int limit)
    {
        return runFramesUntil(
            [this] { frame(); }, [&] { return zipline() && zipline()->getState() == state; }, limit);
    }
    float heroY() const { return nodeOf(hero)->getPositionY(); }
    bool heroIsFree() const
    {
        return !Entity::getBoolProperty(hero, Key::CollisionsDisabled)
            && Entity::getBoolProperty(hero, Key::PlayerCanJump)
            && Entity::getBoolProperty(hero, Key::PlayerCanShoot)
            && Entity::getIntegerProperty(hero, Key::HasPowerUp) == 0
            && Entity::getComponent<SkyhookComponent>(hero) == nullptr
            && Entity::getComponentIds(hero, PhysicsComponent::TypeId).size() == 1;
    }

    EntityId host;
    EntityId pickUp;
    EntityId target;
    EntityId hero;
};

// The hero touching the backpack is strapped in, the hook flies out for 0.2 s and holds on the
// target's slab; the hero, its collisions off, is reeled up at 25 and then 50 points a frame past the
// hook and let go with a somersault of 40; the backpack drops away and the hero is as before.
TEST_F(SkyhookScenariosTest, AWholeRideCarriesTheHeroUpToItsPlatform)
{
    const float startY = heroY();
    ASSERT_GT(until(SkyhookZiplineComponent::State::FlyingOut, 5), 0) << "the hook is out";
    EXPECT_FALSE(Entity::isValid(pickUp)) << "the pick-up left";
    EXPECT_TRUE(Entity::hasFlagIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::Skyhook));
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::PlayerCanShoot));
    EXPECT_EQ(broadcasts.count(Msg_Add_Safe_Area), 1);
    EXPECT_EQ(zipline()->getDirection(), 1) << "the target lies to the right";
    const int flight = until(SkyhookZiplineComponent::State::ReelingIn, Seconds);
    ASSERT_GT(flight, 0) << "the hook held";
    EXPECT_LE(flight, 14) << "about 0.2 s out";
    EXPECT_TRUE(Entity::getBoolProperty(hero, Key::CollisionsDisabled));
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::PlayerCanJump));
    std::vector<float> steps;
    float last = heroY();
    const int reel = runFramesUntil(
        [&] {
            frame();
            steps.push_back(heroY() - last);
            last = heroY();
        },
        [&] { return zipline()->getState() == SkyhookZiplineComponent::State::Done; }, Seconds);
    ASSERT_GT(reel, 0) << "the hero passed the hook";
    EXPECT_NEAR(steps.front(), 25.0f, 1.0f);
    EXPECT_NEAR(steps.back(), 50.0f, 1.0f);
    EXPECT_GT(heroY(), TargetAt.y - SkyhookZiplineComponent::AimBelowPlatform);
    EXPECT_EQ(Entity::getFloatProperty(hero, Key::JumpOffset), SkyhookZiplineComponent::LeaveJump);
    EXPECT_EQ(Entity::getComponent<FrontNodeHolder>(hero)->somersaults, 1);
    frames(2);
    EXPECT_TRUE(heroIsFree());
    EXPECT_EQ(addedOfType(EntityType::FallingSkyhook).size(), 1u) << "the backpack dropped";
    EXPECT_GT(heroY() - startY, 500.0f);
    expectOnlyMissingArt();
}

// Whenever the target goes before the hero is let go, alone or with the hook, the hero gets its
// control, collisions and bodies back, the backpack drops, and no hook body is left in the world.
TEST_F(SkyhookScenariosTest, ATargetGoneMidRideHandsTheHeroBack)
{
    using State = SkyhookZiplineComponent::State;
    struct Case {
        const char* what;
        State during;
        bool hookGoesToo;
    };
    const Case cases[] = {
        {"scrolled away while the hook flies", State::FlyingOut, false},
        {"scrolled away while the hero is reeled", State::ReelingIn, false},
        {"scrolled away with the hook", State::ReelingIn, true},
    };
    for (const Case& c : cases) {
        restart();
        ASSERT_GT(until(c.during, Seconds), 0) << c.what;
        scene.removeEntityFromScene(target);
        if (c.hookGoesToo) {
            for (const EntityId id : added_) {
                if (Entity::getComponent<SkyhookZiplineComponent>(id)) {
                    scene.removeEntityFromScene(id);
                }
            }
        }
        frames(3);
        EXPECT_EQ(zipline(), nullptr) << c.what << ": the hook left";
        EXPECT_TRUE(heroIsFree()) << c.what;
        EXPECT_EQ(liveHookBodies(), 0) << c.what;
        const float at = heroY();
        frames(Seconds);
        EXPECT_LE(heroY(), at + 1.0f) << c.what << ": nothing reels the hero any more";
        added_.clear();
    }
}

} // namespace
} // namespace kz2

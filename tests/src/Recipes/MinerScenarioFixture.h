#pragma once

#include "Base/Report.h"
#include "Components/Platforms/DetonatorPlatforms.h"
#include "Components/Platforms/FusePlatforms.h"
#include "Components/Player/HeroShapes.h"
#include "Components/Player/JumpModel.h"
#include "Components/Player/MinerAddOns.h"
#include "Components/Player/MinerShoot.h"
#include "Core/CommonPayloads.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Effects/MinerFallingRocks.h"
#include "EngineExt/ParticleSystemQuadCustom.h"
#include "Factory/EntityFactory.h"
#include "Factory/HeroRecipes.h"
#include "Files/FileUtils.h"
#include "Files/Value.h"
#include "Recipes/MinerRecipes.h"
#include "Recipes/RockRecipes.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include "../Components/ObjectsFixture.h"
#include "../Components/SceneObjects.h"
#include "MinerSceneFixtures.h"

#include <box2d/box2d.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kz2::minertests {

using testing::SceneObjectsTest;

constexpr float Gravity = 0.6f; // points a frame a frame, as the game sets it
constexpr float Bounce = 20.57f; // points a frame at the start of a bounce
constexpr float Rising = 20.0f; // points a frame: a hero just into its climb
constexpr float Falling = -6.0f;
constexpr float HelmetAbove = 40.0f; // points from the hero's node up to its helmet box
constexpr float ChargeBelow = 27.0f; // points from a fuse platform's middle down to its charge
constexpr float DetonatorTop = 55.0f; // points from a TNT platform's middle up to its box's top
constexpr float DetonatorMiddle = 36.5f; // points from a TNT platform's middle up to its detonator's
constexpr float FeetBelow = 56.0f; // points from the hero's node down to its feet's sole
constexpr int Seconds = 60; // frames

// The mine's explosives from their own recipes in a real physics world over the built shapes, with
// stand-ins for the mine's frames; the scene adds and removes what they ask for.
class MinerScenariosTest : public SceneObjectsTest {
protected:
    void SetUp() override
    {
        SceneObjectsTest::SetUp();
        Globals::GravityOffset = Gravity;
        Globals::JumpOffset = Bounce;
        addFrames({"platforms/static-platform.png", "platforms/exploding/exploded-platform.png"}, {120, 36});
        addFrames({"platforms/exploding/tntfuse/tnt-smooth.png", "platforms/exploding/tnt/tnt.png",
            "platforms/exploding/tnt/detonator-off.png", "platforms/exploding/tnt/detonator-on.png"});
        addFrames(
            {"invisible.png", "platforms/exploding/piece-left.png", "platforms/exploding/piece-right.png",
                "platforms/exploding/piece-center.png", "crumbling-platform/crumbling-platform.png",
                "crumbling-platform/rock1.png", "crumbling-platform/rock2.png",
                "crumbling-platform/rock3.png", "projectile/projectile2.png"},
            {30, 30});
        addSeries("platforms/exploding/tntfuse/smooth/{:02d}.png", 1, 85);
        addSeries("platforms/exploding/tntfuse/fuze/{:02d}.png", 1, 28);
        addSeries("platforms/exploding/tntfuse/fog/{:02d}.png", 1, 33);
        addSeries("platforms/exploding/tntfuse/expl/{:02d}.png", 1, 36);
        addSeries("platforms/exploding/fuse/0{:02d}.png", 7, 9);
        addSeries("rocks/rock-{}.png", 1, 11);
        addSeries("coal-dust/puff-coal/puff-coal-{:04d}.png", 1, 38);
        addFrames(
            {"coal-dust/coal-dust-left.png", "coal-dust/coal-dust-puca.png", "coal-dust/coal-dust-nose.png"});
        test::loadBuiltShapes();
        world.makeCurrent();
        broadcasts.answer = [this](Message& message) {
            const auto* entity = message.as<MsgWithEntity>();
            if (!entity || followSceneMembership(message)) {
                return;
            }
            if (message.id == Msg_Explosion) {
                explodedAt.try_emplace(entity->entity, frames);
            } else if (message.id == Msg_Detonate) {
                // As the game scene does, to every component of every entity in play.
                scene.handleMessage(message);
            }
        };
    }
    void TearDown() override
    {
        CoreTouch::touches.clear();
        scene.destroyAllEntities();
        setActivePhysicsWorld(nullptr);
        for (const std::string& name : series) {
            eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName(name);
        }
        Globals::GravityOffset = 0;
        Globals::JumpOffset = 0;
        SceneObjectsTest::TearDown();
    }
    void addSeries(const char* pattern, int first, int last)
    {
        for (int n = first; n <= last; ++n) {
            series.push_back("original/" + fmt::format(fmt::runtime(pattern), n));
            eng::SpriteFrameCache::getInstance()->addSpriteFrame(
                eng::SpriteFrame::createWithTexture(nullptr, {0, 0, 30, 30}), series.back());
        }
    }

    void frame()
    {
        ++frames;
        stepScene();
        stepActions(testing::ReferenceFrame);
        CoreTouch::touches.clear();
        scene.evaluateActiveEntities();
    }
    int runUntil(const std::function<bool()>& done, int limit)
    {
        for (int i = 1; i <= limit; ++i) {
            frame();
            if (done()) {
                return i;
            }
        }
        return -1;
    }

    // A hero at `at` moving `speed` points a frame, its node carrying the helmet the mine puts on it
    // and, when `feet`, its thin feet.
    EntityId heroAt(eng::Vec2 at, float speed, bool feet = false)
    {
        hero = makeEntity({}, EntityClass::Player, EntityType::Player);
        createComponent<MonoNodeComponent>(hero)->setNode(eng::Node::create(), false);
        if (feet) {
            auto* body = createComponent<PhysicsComponent>(hero);
            body->configureForCollisions(heroShapes::PlayerFeet, CollisionType::Dynamic, true, false, false);
        }
        setSpeed(speed);
        put(hero, at);
        Globals::setPlayerEntityId(hero);
        helmet = createPlayerHelmet(hero);
        addToScene(helmet);
        return hero;
    }
    void setSpeed(float speed) const
    {
        Entity::setFloatProperty(hero, Key::JumpOffset, speed);
        Entity::setBoolProperty(hero, Key::PlayerIsFalling, speed < 0);
    }
    void moveHero(eng::Vec2 to) const { nodeOf(hero)->setPosition(to); }
    static FuseExplodingPlatformComponent* fuseOf(EntityId platform)
    {
        return Entity::getComponent<FuseExplodingPlatformComponent>(platform);
    }
    static ExplodingPlatformComponent::State stateOf(EntityId platform)
    {
        return Entity::getComponent<ExplodingPlatformComponent>(platform)->state();
    }
    static eng::Node* sparkOf(EntityId platform)
    {
        eng::Node* box = Entity::getComponent<SpriteComponent>(platform)->getNode()->getChildren().front();
        return box->getChildren().front();
    }
    // A shot of the miner's pick that the collision pass hands to the platform once for each of
    // the platform's bodies in `shapes`.
    void shoot(EntityId platform, std::initializer_list<std::uint64_t> shapes)
    {
        const EntityId pick = createMinerProjectile();
        put(pick, nodeOf(platform)->getPosition());
        for (const std::uint64_t shape : shapes) {
            sendContact(pick, platform, shapes::minerPickShape, shape);
        }
    }
    int rocksJoined() const
    {
        int rocks = 0;
        for (const EntityId id : joined) {
            rocks += Entity::getIntegerProperty(id, Key::Type) == EntityType::SpaceCrumblingPlatformRockPiece;
        }
        return rocks;
    }

    // A hero coming down on `detonator` fires it once, and every charge of its scene blows, throwing
    // apart each jackhammer miner that stands on one.
    void landOnDetonator(EntityId detonator, const std::vector<EntityId>& charges)
    {
        const eng::Vec2 box = nodeOf(detonator)->getPosition();
        moveHero({box.x, box.y + DetonatorTop + FeetBelow + 30});
        const int before = broadcasts.count(Msg_Detonate);
        explodedAt.clear();
        runUntil(
            [&] {
                moveHero(nodeOf(hero)->getPosition() + eng::Vec2 {0, -5});
                return broadcasts.count(Msg_Detonate) > before;
            },
            12);
        EXPECT_EQ(broadcasts.count(Msg_Detonate), before + 1) << "the hero's landing fires it";
        runUntil([] { return false; }, 2 * Seconds);
        for (const EntityId charge : charges) {
            EXPECT_TRUE(explodedAt.contains(charge)) << nodeOf(charge)->getPositionY();
            for (const EntityId rider : Entity::getChildren(charge)) {
                if (Entity::getIntegerProperty(rider, Key::Type) == EntityType::MinerHammerMonster) {
                    EXPECT_EQ(Entity::getComponent<PhysicsComponent>(rider), nullptr) << "it came apart";
                }
            }
        }
    }

    int frames = 0;
    EntityId hero;
    EntityId helmet;
    std::map<EntityId, int, EntityIdLess> explodedAt; // the frame of each platform's blast
    std::vector<std::string> series;
};

} // namespace kz2::minertests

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

namespace kz2 {
namespace {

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

TEST(MinedExplosionDelay, NearChargesGoAtOnceAndHighOnesUpToEightTenthsLater)
{
    struct Case {
        float above; // points above the detonator
        int heroFrames;
        float delay; // seconds
    };
    for (const Case c : {Case {500, -1, 0}, Case {700, -1, 0}, Case {1500, -1, 0.4f}, Case {2300, -1, 0.8f},
             Case {3000, -1, 0.8f}, Case {3000, 12, 0}}) {
        EXPECT_NEAR(minedExplosionDelay(200 + c.above, 200, c.heroFrames), c.delay, 1e-5f) << c.above;
    }
}

TEST(FuseHiss, FadesFromTheScreensMiddleUpAndRunsTheSparkAlongItsCord)
{
    EXPECT_FLOAT_EQ(fuseHissVolume(300, 960), 1);
    EXPECT_FLOAT_EQ(fuseHissVolume(480 + 300, 960), 0.5f);
    EXPECT_FLOAT_EQ(fuseHissVolume(480 + 600, 960), 0);
    EXPECT_FLOAT_EQ(fuseHissVolume(480 + 900, 960), 0);
    EXPECT_NEAR(fuseSparkPoint(0).x, 93, 1e-4f);
    EXPECT_NEAR(fuseSparkPoint(0).y, 10, 1e-4f);
    EXPECT_NEAR(fuseSparkPoint(1).x, 77, 1e-4f);
    EXPECT_NEAR(fuseSparkPoint(1).y, 20, 1e-4f);
}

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

    int frames = 0;
    EntityId hero;
    EntityId helmet;
    std::map<EntityId, int, EntityIdLess> explodedAt; // the frame of each platform's blast
    std::vector<std::string> series;
};

// A rising hero whose jump reaches a fuse platform 240 points above it and 150 to the side lights
// it; one whose jump falls short, or one 201 points to the side, does not. The lit spark runs along
// its cord for 72 frames and the platform blows 1.2 s and 0.08 s later, flinging its pieces.
TEST_F(MinerScenariosTest, AFuseLitByARisingHeroBurnsAlongItsCordAndExplodes)
{
    heroAt({300, 400}, 5);
    const EntityId out = put(createMinerFuseExplodingPlatform(), {501, 640});
    const EntityId fuse = put(createMinerFuseExplodingPlatform(), {450, 640});
    runUntil([] { return false; }, 5);
    EXPECT_EQ(stateOf(fuse), ExplodingPlatformComponent::State::Waiting) << "a jump of 5 does not get there";

    setSpeed(Rising);
    ASSERT_GE(framesToReachTarget(640, Rising, 340), 1);
    frame();
    EXPECT_EQ(stateOf(fuse), ExplodingPlatformComponent::State::CountingDown) << "lit, and burning at once";
    EXPECT_EQ(stateOf(out), ExplodingPlatformComponent::State::Waiting);
    const int lit = frames;
    setSpeed(0); // wherever the hero goes now, the fuse burns on
    for (int burnt = 1; burnt <= 72; ++burnt) {
        frame();
        const eng::Vec2 expected = fuseSparkPoint(fuseOf(fuse)->wickProgress());
        ASSERT_NEAR(sparkOf(fuse)->getPositionX(), expected.x, 1e-3f) << burnt;
        ASSERT_NEAR(sparkOf(fuse)->getPositionY(), expected.y, 1e-3f) << burnt;
    }
    EXPECT_NEAR(fuseOf(fuse)->wickProgress(), 1.0f, 1e-4f) << "the whole cord burnt in 72 frames";
    ASSERT_GT(runUntil([&] { return explodedAt.contains(fuse); }, Seconds), 0);
    EXPECT_NEAR(explodedAt[fuse] - lit, (1.2f + 0.08f) * Seconds, 2);
    runUntil([] { return false; }, 5);
    EXPECT_EQ(stateOf(fuse), ExplodingPlatformComponent::State::Exploded);
    EXPECT_EQ(Entity::getComponent<SpriteComponent>(fuse)->getSprite()->getOpacity(), 0);
    EXPECT_GE(joined.size(), 4u) << "the blast and the three pieces";
    EXPECT_EQ(stateOf(out), ExplodingPlatformComponent::State::Waiting);
}

// The helmet of a hero rising into a burning fuse from below puts it out for good; a shot still
// blows it up. The helmet of a hero falling past a waiting fuse leaves it be: the fall is the
// hero's, not its helmet's.
TEST_F(MinerScenariosTest, TheHelmetPutsAFuseOutOnlyWhenTheHeroIsNotComingDown)
{
    heroAt({320, 400}, Rising);
    const EntityId fuse = put(createMinerFuseExplodingPlatform(), {320, 620});
    runUntil([] { return false; }, 3);
    ASSERT_EQ(stateOf(fuse), ExplodingPlatformComponent::State::CountingDown);
    moveHero({328, 620 - ChargeBelow - HelmetAbove});
    frame();
    EXPECT_EQ(stateOf(fuse), FuseExplodingPlatformComponent::PutOut);
    runUntil([] { return false; }, 2 * Seconds);
    EXPECT_FALSE(explodedAt.contains(fuse)) << "the burn was cancelled";
    shoot(fuse, {shapes::fuseChargeShape});
    EXPECT_GT(runUntil([&] { return explodedAt.contains(fuse); }, Seconds), 0);

    const EntityId waiting = put(createMinerFuseExplodingPlatform(), {320, 1400});
    setSpeed(Falling);
    moveHero({328, 1400 - ChargeBelow - HelmetAbove});
    runUntil([] { return false; }, 3);
    EXPECT_EQ(stateOf(waiting), ExplodingPlatformComponent::State::Waiting);
}

// A shot sets a classic fuse off at once; a desert fuse needs two, and one shot that touches two of
// its bodies in one collision pass is still only one. After the hero bounced on it nothing counts.
TEST_F(MinerScenariosTest, ShotsCountOncePerProjectileAndNotAfterALanding)
{
    heroAt({320, 0}, 0);
    const EntityId classic = put(createMinerFuseExplodingPlatform(), {120, 900});
    const EntityId desert = put(createMinerFuseExplodingPlatform(), {320, 900});
    const EntityId landed = put(createMinerFuseExplodingPlatform(), {520, 900});
    fuseOf(desert)->_hitsToExplode = 2;

    shoot(classic, {shapes::fuseChargeShape});
    shoot(desert, {shapes::fuseChargeShape, shapes::platformShape});
    EXPECT_EQ(stateOf(classic), ExplodingPlatformComponent::State::Exploded);
    EXPECT_EQ(stateOf(desert), ExplodingPlatformComponent::State::Waiting);
    EXPECT_EQ(fuseOf(desert)->_hitsToExplode, 1);
    shoot(desert, {shapes::fuseChargeShape});
    EXPECT_EQ(stateOf(desert), ExplodingPlatformComponent::State::Exploded);

    Message bounced(Msg_Jumped_On);
    sendMessage(landed, bounced);
    shoot(landed, {shapes::fuseChargeShape});
    EXPECT_EQ(stateOf(landed), ExplodingPlatformComponent::State::Waiting);
    runUntil([] { return false; }, 10);
    EXPECT_TRUE(explodedAt.contains(classic));
    EXPECT_TRUE(explodedAt.contains(desert));
}

// The timed fuse lights for a hero inside its box, rising or falling: less than 500 points above the
// point 60 below the hero and less than 250 to the side.
TEST_F(MinerScenariosTest, ATimedFuseLightsForAHeroInsideItsBoxWhicheverWayItMoves)
{
    struct Case {
        eng::Vec2 offset; // of the platform from the hero's feet point
        float speed;
        bool lights;
    };
    for (const Case c :
        {Case {{249, 499}, Falling, true}, Case {{0, 499}, Rising, true}, Case {{0, 500}, Falling, false},
            Case {{250, 100}, Falling, false}, Case {{-249, -300}, 0, true}}) {
        heroAt({300, 300}, c.speed);
        const EntityId timed = put(createMinerTimerFuseExplodingPlatform(), eng::Vec2 {300, 240} + c.offset);
        frame();
        EXPECT_EQ(stateOf(timed) != ExplodingPlatformComponent::State::Waiting, c.lights)
            << c.offset.x << ", " << c.offset.y;
        scene.destroyAllEntities();
        frame();
    }
}

// A hero coming down on a TNT platform's detonator switches it on: the mined platforms of its own
// designed scene go off, those up to 700 points above at once and one 1500 above 0.4 s later, and a
// mined platform of another scene stays. A hero rising through the detonator fires nothing.
TEST_F(MinerScenariosTest, ADetonatorSetsOffTheMinedPlatformsOfItsOwnSceneOnly)
{
    constexpr std::int32_t Scene = 7;
    struct Case {
        float speed;
        bool fires;
    };
    for (const Case c : {Case {Rising, false}, Case {Falling, true}}) {
        // Rising from 30 points below the box, or coming down from 30 above it.
        const float step = c.speed > 0 ? 5.0f : -5.0f;
        heroAt({320,
                   c.speed > 0 ? 300 + DetonatorTop - 6 - 30 + FeetBelow - 4
                               : 300 + DetonatorTop + FeetBelow + 30},
            c.speed, true);
        const EntityId detonatorHost = createMinerTNTPlatform();
        const EntityId near = createMinerTNTMinedPlatform();
        const EntityId high = createMinerTNTMinedPlatform();
        const EntityId other = createMinerTNTMinedPlatform();
        for (const EntityId id : {detonatorHost, near, high}) {
            Entity::setIntegerProperty(id, Key::OriginSceneId, Scene);
        }
        Entity::setIntegerProperty(other, Key::OriginSceneId, Scene + 1);
        put(detonatorHost, {320, 300});
        put(near, {200, 800});
        put(high, {440, 300 + DetonatorMiddle + 1500});
        put(other, {320, 1000});
        const EntityId tnt = Entity::getChildren(detonatorHost).front();
        explodedAt.clear();
        const int start = frames;
        runUntil(
            [&] {
                moveHero(nodeOf(hero)->getPosition() + eng::Vec2 {0, step});
                return broadcasts.count(Msg_Detonate) > 0;
            },
            12);
        EXPECT_EQ(Entity::getComponent<TNTBehaviorComponent>(tnt)->hasFired(), c.fires) << c.speed;
        if (c.fires) {
            const int fired = frames;
            runUntil([] { return false; }, Seconds);
            ASSERT_TRUE(explodedAt.contains(near));
            ASSERT_TRUE(explodedAt.contains(high));
            EXPECT_NEAR(explodedAt[near] - fired, 0.08f * Seconds, 1.5f);
            EXPECT_NEAR(explodedAt[high] - fired, (0.4f + 0.08f) * Seconds, 1.5f);
            EXPECT_FALSE(explodedAt.contains(other));
            EXPECT_EQ(stateOf(other), ExplodingPlatformComponent::State::Waiting);
            EXPECT_EQ(broadcasts.count(Msg_Detonate), 1) << "the detonator fires once";
        } else {
            EXPECT_GT(frames - start, 10) << "the hero went through it";
            EXPECT_TRUE(explodedAt.empty());
        }
        scene.destroyAllEntities();
        frame();
    }
}

// A mined platform that keeps its wreck crumbles into three spinning rocks when the hero lands on
// it, and is removed; two landings in one pass crumble it once. A landing before the blast does
// nothing.
TEST_F(MinerScenariosTest, AWreckCrumblesOnceIntoThreeFallingRocks)
{
    heroAt({320, 0}, Falling);
    const EntityId detonatorHost = put(createMinerTNTPlatform(), {100, 300});
    const EntityId wreck = put(createMinerTNTMinedPlatform(), {320, 500});
    Entity::getComponent<MinedExplodingPlatformComponent>(wreck)->_throwPieces = false;
    Message landing(Msg_Jumped_On);
    sendMessage(wreck, landing);
    EXPECT_EQ(rocksJoined(), 0);

    MsgWithEntity detonation(Msg_Detonate, Entity::getChildren(detonatorHost).front());
    sendMessage(detonation);
    runUntil(
        [&] { return Entity::getIntegerProperty(wreck, Key::Type) == EntityType::BrokenPlatform; }, Seconds);
    ASSERT_EQ(Entity::getIntegerProperty(wreck, Key::Type), EntityType::BrokenPlatform);
    EXPECT_EQ(rocksJoined(), 0) << "a wreck stands until it is landed on";

    sendMessage(wreck, landing);
    sendMessage(wreck, landing);
    EXPECT_EQ(rocksJoined(), 3);
    EXPECT_EQ(removals[wreck], 1);
    std::vector<EntityId> rocks;
    for (const EntityId id : joined) {
        if (Entity::getIntegerProperty(id, Key::Type) == EntityType::SpaceCrumblingPlatformRockPiece) {
            rocks.push_back(id);
        }
    }
    runUntil([] { return false; }, 20);
    for (const EntityId rock : rocks) {
        ASSERT_TRUE(Entity::isValid(rock));
        EXPECT_LT(nodeOf(rock)->getPositionY(), 500 - 20) << "it falls";
        const b2Body* body = Entity::getComponent<PhysicsComponent>(rock)->getBody();
        EXPECT_NE(body->GetAngularVelocity(), 0) << "and spins";
    }
}

// Thrown by a hero at (200, 200) climbing slower than 24 points a frame, toward a touch at 400, the
// pick leaves 20 points above the hero at the floor speed of 12 upward and 1.25 sideways, four
// points a frame each, and loses 0.28 of its upward speed a frame; it shrinks from 0.9 to 0.45 in
// 0.9 s and trails the first free coal dust of the scene's cache. A held finger throws again every
// 10 frames.
TEST_F(MinerScenariosTest, ThePickArcsTowardTheTouchShrinkingWithCoalDustAndIsThrownEveryTenFrames)
{
    heroAt({200, 200}, Bounce);
    Entity::setIntegerProperty(hero, Key::PlayerCanShoot, 1);
    auto* shooter = createComponent<MinerShootComponent>(hero);
    shooter->addAudioEffect("projectile/caveman_shot_1");
    shooter->awake();
    std::vector<eng::RefPtr<ParticleSystemQuadCustom>> dust;
    for (int i = 0; i < 2; ++i) {
        dust.emplace_back(ParticleSystemQuadCustom::create("res/particles/dust_particle_left.plist"));
        ASSERT_TRUE(dust.back());
    }
    stage()->addChild(dust[0].get()); // already trailing another pick
    const auto answer = broadcasts.answer;
    broadcasts.answer = [&](Message& message) {
        if (auto* query = message.as<MsgGetCachedParticles>(); query && query->name == "minerpr") {
            for (const eng::RefPtr<ParticleSystemQuadCustom>& system : dust) {
                query->systems.emplace_back(system.get());
            }
        }
        answer(message);
    };
    const auto tap = [] {
        CoreTouchEvent touch;
        touch.phase = CoreTouchEvent::Began;
        touch.location = {400, 500};
        CoreTouch::touches.push_back(touch);
    };
    tap();
    frame();
    ASSERT_EQ(joined.size(), 1u);
    const EntityId pick = joined.back();
    EXPECT_EQ(Entity::getIntegerProperty(pick, Key::Type), EntityType::Projectile);
    EXPECT_EQ(dust[1]->getParent(), nodeOf(pick)) << "the free dust trails the pick";
    EXPECT_EQ(Entity::getComponent<MinerShootComponent>(hero)->getParticleSystem(), dust[1].get());

    eng::Vec2 last = nodeOf(pick)->getPosition();
    eng::Vec2 step {5.0f, 48.0f};
    for (int i = 1; i <= 54; ++i) {
        frame();
        step.y -= 1.12f;
        const eng::Vec2 now = nodeOf(pick)->getPosition();
        ASSERT_NEAR(now.x - last.x, step.x, 0.01f) << i;
        ASSERT_NEAR(now.y - last.y, step.y, 0.01f) << i;
        last = now;
    }
    EXPECT_NEAR(nodeOf(pick)->getScale(), 0.45f, 1e-3f) << "shrunk after 0.9 s";

    joined.clear();
    for (int i = 0; i < 25; ++i) {
        tap();
        frame();
    }
    EXPECT_EQ(joined.size(), 3u);
}

// Falling rocks near a fuse platform's blast are pushed away from it, each by 15 along x and 20
// along y of the unit way from the blast (over its mass, in metres a second), and woken; rocks 150
// points away or more fall on as they were. Within a few frames the pushed ones have moved apart.
TEST_F(MinerScenariosTest, FallingRocksArePushedByABlast)
{
    CoreTime::averageFpsFactor = 1.0f;
    heroAt({320, 0}, 0);
    const eng::Vec2 blast {320, 600};
    const EntityId fuse = put(createMinerFuseExplodingPlatform(), blast);
    struct Case {
        eng::Vec2 offset; // from the blast
        eng::Vec2 impulse; // expected
    };
    const Case cases[] = {{{100, 0}, {15, 0}}, {{0, 100}, {0, 20}}, {{-60, 80}, {-9, 16}}, {{150, 0}, {0, 0}},
        {{0, -200}, {0, 0}}};
    MinerFallingRocks falling;
    std::vector<EntityId> rocks;
    for (const Case& c : cases) {
        rocks.push_back(put(createFallingRock({0, 0}), blast + c.offset));
        MsgWithEntity added(Msg_Add_Entity_To_Scene, rocks.back());
        falling.handleMessage(added);
    }
    const auto bodyOf = [](EntityId rock) { return Entity::getComponent<PhysicsComponent>(rock)->getBody(); };
    // They hang where they are until the blast, so that its distances are the table's.
    const float gravity = bodyOf(rocks.front())->GetGravityScale();
    for (const EntityId rock : rocks) {
        bodyOf(rock)->SetGravityScale(0);
    }
    std::vector<b2Vec2> change(rocks.size());
    std::vector<bool> awake;
    bool pushed = false;
    const auto answer = broadcasts.answer;
    broadcasts.answer = [&](Message& message) {
        answer(message);
        if (message.id != Msg_Explosion || pushed) {
            return;
        }
        std::vector<b2Vec2> before;
        for (const EntityId rock : rocks) {
            bodyOf(rock)->SetAwake(false);
            before.push_back(bodyOf(rock)->GetLinearVelocity());
        }
        falling.handleMessage(message);
        for (std::size_t i = 0; i < rocks.size(); ++i) {
            change[i] = bodyOf(rocks[i])->GetLinearVelocity() - before[i];
            awake.push_back(bodyOf(rocks[i])->IsAwake());
            bodyOf(rocks[i])->SetGravityScale(gravity);
        }
        pushed = true;
    };
    shoot(fuse, {shapes::fuseChargeShape});
    ASSERT_GT(runUntil([&] { return pushed; }, Seconds), 0);
    for (std::size_t i = 0; i < rocks.size(); ++i) {
        const float mass = bodyOf(rocks[i])->GetMass();
        ASSERT_GT(mass, 0.0f);
        EXPECT_NEAR(change[i].x * mass, cases[i].impulse.x, 1e-3f) << i;
        EXPECT_NEAR(change[i].y * mass, cases[i].impulse.y, 1e-3f) << i;
        EXPECT_EQ(awake[i], cases[i].impulse.x != 0 || cases[i].impulse.y != 0) << i;
    }
    const float right = nodeOf(rocks[0])->getPositionX();
    const float still = nodeOf(rocks[3])->getPositionX();
    runUntil([] { return false; }, 10);
    EXPECT_GT(nodeOf(rocks[0])->getPositionX(), right + 5.0f) << "pushed away to the right";
    EXPECT_NEAR(nodeOf(rocks[3])->getPositionX(), still, 0.5f) << "out of reach, it falls straight";
    CoreTime::averageFpsFactor = 0.0f;
}

// Coal that falls on the miner's helmet dusts it; a falling rock of the ceiling does not.
TEST_F(MinerScenariosTest, CoalThatHitsTheHelmetDustsItAndAFallingRockDoesNot)
{
    heroAt({320, 400}, 0);
    auto* dusting = createComponent<MinerHelmetComponent>(helmet);
    dusting->awake();
    const EntityId cart = makeEntity({}, EntityClass::SceneObject, EntityType::MinerCoalCart);
    createComponent<MonoNodeComponent>(cart)->setNode(eng::Node::create(), false);
    const auto dropOnHelmet = [&](EntityId falling) {
        put(falling, {320, 400 + HelmetAbove + 40});
        return runUntil([&] { return dusting->isCoalDustRunning(); }, 30);
    };
    EXPECT_EQ(dropOnHelmet(createFallingRock({0, 0})), -1);
    eng::Node* lump = eng::Node::create();
    lump->setName("coal-lump-1");
    EXPECT_GT(dropOnHelmet(createCoalRock(lump, cart)), 0);
}

// Every scene of the mine's decks that holds a detonator, built through the registry from the built
// scene list where its lines put them: a hero coming down on its lowest detonator sets off every
// charge of the scene, and each jackhammer miner standing on a charge comes apart.
TEST_F(MinerScenariosTest, EachDeckSceneWithADetonatorBlowsEveryChargeItHolds)
{
    // The mine's other objects are drawn by the content; only what they do counts here.
    const auto previous = eng::setReportSink([](std::string_view text) {
        for (const char* art : {"no such sprite frame", "no such sound file", "no such image"}) {
            if (text.find(art) != std::string_view::npos) {
                return;
            }
        }
        ADD_FAILURE() << "report: " << text;
    });
    testing::addMinerScenes();
    EntityFactory::prepareFactory();
    const eng::ValueMap root = eng::FileUtils::getInstance().getValueMapFromFile("res/scenes.plist");
    ASSERT_TRUE(root.count("scenes"));
    std::int32_t serial = 0;
    int played = 0;
    for (const eng::Value& value : root.at("scenes").asValueVector()) {
        const eng::ValueMap& entry = value.asValueMap();
        if (entry.at("theme").asString() != "miner") {
            continue;
        }
        SCOPED_TRACE(entry.at("name").asString());
        heroAt({0, 0}, Falling, true);
        std::vector<EntityId> detonators;
        std::vector<EntityId> charges;
        ++serial;
        for (const eng::Value& line : entry.at("objects").asValueVector()) {
            const eng::ValueMap& object = line.asValueMap();
            const std::string key = object.at("factoryKey").asString();
            const EntityId id = EntityFactory::createObject(key);
            ASSERT_TRUE(Entity::isValid(id)) << key;
            Entity::setIntegerProperty(id, Key::OriginSceneId, serial);
            put(id, {object.at("posX").asFloat(), object.at("posY").asFloat()});
            if (key == "mtnt") {
                detonators.push_back(id);
            }
            if (Entity::getComponent<MinedExplodingPlatformComponent>(id)) {
                charges.push_back(id);
            }
        }
        if (!detonators.empty()) {
            EXPECT_FALSE(charges.empty()) << "a detonator with nothing to set off";
            const eng::Vec2 box = nodeOf(detonators.front())->getPosition();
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
            ++played;
        }
        scene.destroyAllEntities();
        frame();
    }
    EXPECT_GE(played, 3) << "the decks hold detonator scenes";
    testing::removeMinerScenes();
    eng::setReportSink(previous);
}

} // namespace
} // namespace kz2

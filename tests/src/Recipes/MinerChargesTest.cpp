#include "MinerScenarioFixture.h"

namespace kz2 {
namespace {

using namespace minertests;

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
            landOnDetonator(detonators.front(), charges);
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

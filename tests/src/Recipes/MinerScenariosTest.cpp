#include "MinerScenarioFixture.h"

namespace kz2 {
namespace {

using namespace minertests;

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

} // namespace
} // namespace kz2

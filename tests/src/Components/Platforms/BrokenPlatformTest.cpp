#include "Components/Platforms/BrokenPlatform.h"

#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Managers/GameEventsManager.h"
#include "Storage/EncryptedValueMap.h"
#include "UI/UserInterfaceManager.h"

#include "../../Core/Physics/PhysicsTestShapes.h"
#include "../ObjectsFixture.h"

namespace kz2 {
namespace {

using testing::ObjectsTest;

class BrokenPlatformTest : public ObjectsTest {
protected:
    static void SetUpTestSuite()
    {
        using testing::body;
        using testing::boxFixture;
        shapes = std::make_unique<testing::ShapeFile>("broken-halves",
            eng::ValueMap {{"brokenLeftPieceShape", body({boxFixture(30, 18)})},
                {"brokenRightPieceShape", body({boxFixture(30, 18)})}});
        physics::PhysicsShapeCache::getInstance().addShapesWithFile(shapes->path());
    }
    static void TearDownTestSuite()
    {
        physics::PhysicsShapeCache::getInstance().reset();
        shapes.reset();
    }
    static inline std::unique_ptr<testing::ShapeFile> shapes;

    void SetUp() override
    {
        ObjectsTest::SetUp();
        UserSettings::getInstance().setIntegerForKey(BrokenPlatformBehaviorComponent::AchievementKey, 0);
        platform = makeEntity({300, 400}, EntityClass::Platform, EntityType::BrokenPlatform);
        for (const std::int32_t type : {EntityType::BrokenPlatformPiece1, EntityType::BrokenPlatformPiece2}) {
            halves.push_back(makeEntity({0, 0}, 0, type));
            Entity::addChild(platform, halves.back());
        }
        broken = createComponent<BrokenPlatformBehaviorComponent>(platform);
        addToScene(platform);
        broadcasts.answer = [this](Message& message) {
            if (const auto* about = message.as<MsgWithEntity>()) {
                (message.id == Msg_Detach_Entity ? detached : removed).push_back(about->entity);
            }
        };
    }
    void touch(EntityId other)
    {
        CollisionEvent event;
        event.entityA = platform;
        event.entityB = other;
        MsgOnCollision contact(event, platform);
        sendMessage(platform, contact);
    }
    static int breaks()
    {
        return UserSettings::getInstance().getIntegerForKey(BrokenPlatformBehaviorComponent::AchievementKey);
    }

    EntityId platform;
    std::vector<EntityId> halves;
    BrokenPlatformBehaviorComponent* broken = nullptr;
    std::vector<EntityId> detached;
    std::vector<EntityId> removed;
};

TEST_F(BrokenPlatformTest, ALandingDropsBothHalvesSpinningApartAndRemovesThePlatformOnce)
{
    CollisionSystem world;
    world.makeCurrent();
    const std::int64_t eventsBefore
        = GameEventsManager::getInstance()->eventCount(GameEventCode::BreakPlatform);
    Message landing(Msg_Jumped_On);
    sendMessage(platform, landing);
    sendMessage(platform, landing);

    EXPECT_TRUE(broken->isBroken());
    EXPECT_EQ(detached, halves);
    EXPECT_EQ(removed, std::vector<EntityId> {platform});
    EXPECT_EQ(breaks(), 1);
    EXPECT_EQ(GameEventsManager::getInstance()->eventCount(GameEventCode::BreakPlatform), eventsBefore + 1);
    float spins[2] {};
    for (std::size_t i = 0; i < halves.size(); ++i) {
        auto* physics = Entity::getComponent<PhysicsComponent>(halves[i]);
        ASSERT_NE(physics, nullptr);
        EXPECT_EQ(physics->getCollisionType(), CollisionType::Dynamic);
        EXPECT_TRUE(physics->isPhysicsDriven());
        if (b2Body* body = physics->getBody()) {
            spins[i] = body->GetAngularVelocity();
            EXPECT_FLOAT_EQ(body->GetGravityScale(), 6);
            EXPECT_LT(body->GetLinearVelocity().y, 0);
        }
    }
    EXPECT_LT(spins[0] * spins[1], 0) << "the halves turn opposite ways";
    setActivePhysicsWorld(nullptr);
}

TEST_F(BrokenPlatformTest, BreaksOnPlatformsAndFallingPiecesButNotOnTheHeroOrACopter)
{
    struct Case {
        std::int32_t otherClass;
        std::int32_t otherType;
        bool breaks;
    };
    const Case cases[] = {
        {EntityClass::Player, EntityType::Player, false},
        {EntityClass::Monster, EntityType::ClassicBlueToothMonster, false},
        {0, 0, false},
        {EntityClass::SceneObject, EntityType::MiniCopter, false},
        {EntityClass::Platform, EntityType::StaticPlatform, true},
        {EntityClass::SceneObject, 0, true},
        {0, EntityType::ScenePhysicsPiece, true},
        {0, EntityType::SkyhookZipline, true},
    };
    for (const Case& c : cases) {
        auto* fresh = createComponent<BrokenPlatformBehaviorComponent>(makeEntity({0, 0}));
        const EntityId other = makeEntity({0, 0}, c.otherClass, c.otherType);
        CollisionEvent event;
        event.entityA = fresh->getEntityId();
        event.entityB = other;
        MsgOnCollision contact(event, fresh->getEntityId());
        sendMessage(fresh->getEntityId(), contact);
        EXPECT_EQ(fresh->isBroken(), c.breaks) << c.otherClass << " " << c.otherType;
    }
}

TEST_F(BrokenPlatformTest, GameOverDecorBreaksWithoutCountingAndEveryBreakElseCounts)
{
    broken->_countsForAchievement = false;
    touch(makeEntity({0, 0}, EntityClass::Platform));
    EXPECT_TRUE(broken->isBroken());
    EXPECT_EQ(breaks(), 0);
    UserInterfaceManager::getInstance().clearLiveNotifications();
    addFrames({"platforms/broken-left-platform.png"});
    for (int n = 0; n < 11; ++n) {
        auto* counted = createComponent<BrokenPlatformBehaviorComponent>(makeEntity({0, 0}));
        Message landing(Msg_Jumped_On);
        sendMessage(counted->getEntityId(), landing);
    }
    EXPECT_EQ(breaks(), 11);
    // Every fifth counted break is announced, under one id so that banners replace each other.
    const auto& banners = UserInterfaceManager::getInstance().pendingLiveNotifications();
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners[0].text, "broken 5");
    EXPECT_EQ(banners[1].text, "broken 10");
    EXPECT_EQ(banners[1].sound, "collect2");
    EXPECT_EQ(banners[1].id, constexpr_sdbm("broken"));
    EXPECT_EQ(banners[1].icon, "original/platforms/broken-left-platform.png");
    UserInterfaceManager::getInstance().clearLiveNotifications();
}

} // namespace
} // namespace kz2

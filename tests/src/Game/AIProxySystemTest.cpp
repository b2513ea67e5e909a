/*
 * Plays the scene's part towards the proxy system: it feeds in removal messages and records the
 * add and remove requests that come back. A rival must exist and evaluateProxyEntities must have
 * run before a leaving platform can get a proxy. The same call later decides which proxies go,
 * from the rival's height at that moment.
 */
#include "Game/AIProxySystem.h"

#include "../Components/ObjectsFixture.h"
#include "Components/Player/RivalJump.h"
#include "Core/ComponentPool.h"
#include "Core/Vocabulary/EntityKinds.h"

#include <gtest/gtest.h>

#include <vector>

namespace kz2 {
namespace {

using testing::ObjectsTest;

// A rival hero low on the screen, and the proxies that the system makes and takes away.
class AIProxySystemTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        // The handler only records the requests and carries none of them out, so a test has to
        // look at the two lists to see what the system asked for.
        broadcasts.answer = [this](Message& message) {
            // The cast gives null for a message of another kind, so entity is tested before it is
            // used.
            const auto* entity = message.as<MsgWithEntity>();
            if (entity && message.id == Msg_Add_Entity_To_Scene) {
                added.push_back(entity->entity);
            }
            if (entity && message.id == Msg_Remove_Entity_From_Scene) {
                removed.push_back(entity->entity);
            }
        };
    }
    EntityId rival(eng::Vec2 at)
    {
        const EntityId id = makeEntity(at, EntityClass::AIPlayer, EntityType::AIPlayer);
        // This component is what makes the entity count as a rival; releasing it later makes
        // hasRival false.
        createComponent<ZibbetAIJumpBehaviorComponent>(id);
        return id;
    }
    void removeFromScene(EntityId id)
    {
        // The message goes straight to the system and not through the broadcast, so it does not
        // land in the removed list.
        MsgWithEntity remove(Msg_Remove_Entity_From_Scene, id);
        system.handleMessage(remove);
    }

    AIProxySystem system;
    std::vector<EntityId> added;
    std::vector<EntityId> removed;
};

TEST_F(AIProxySystemTest, PlatformsLeavingAboveTheRivalLeaveProxies)
{
    rival({320, 100});
    system.evaluateProxyEntities();
    ASSERT_TRUE(system.hasRival());

    const EntityId platform = makeEntity({200, 300}, EntityClass::Platform, EntityType::StaticPlatform);
    Entity::setIntegerProperty(platform, Key::SequenceIndex, 4);
    removeFromScene(platform);
    // Guards the call of front, which is undefined on an empty vector.
    ASSERT_EQ(added.size(), 1u);
    const EntityId proxy = added.front();
    EXPECT_EQ(Entity::getIntegerProperty(proxy, Key::Type), EntityType::AIProxy);
    EXPECT_EQ(Entity::getIntegerProperty(proxy, Key::Class), EntityClass::AIProxy);
    EXPECT_EQ(Entity::getIntegerProperty(proxy, Key::ProxyForType), EntityType::StaticPlatform);
    EXPECT_EQ(Entity::getIntegerProperty(proxy, Key::ProxyForClass), EntityClass::Platform);
    EXPECT_EQ(Entity::getIntegerProperty(proxy, Key::SequenceIndex), 4) << "the rest of its bag is copied";
    EXPECT_EQ(nodeOf(proxy)->getPosition(), (eng::Vec2 {200, 300}));

    // The rival stands at height 100, so 500 is above it, while 100 and 50 are not. Equal height
    // counts as not above. The last row is high enough and is refused for its type alone.
    const struct {
        const char* what;
        eng::Vec2 at;
        std::int32_t entityClass;
        std::int32_t type;
        bool proxied;
    } cases[] = {
        {"a spring above", {100, 500}, EntityClass::Bonus, EntityType::Spring, true},
        {"a moving platform above", {100, 500}, EntityClass::Platform, EntityType::MovingPlatform, true},
        {"a platform at the rival's height", {100, 100}, EntityClass::Platform, EntityType::StaticPlatform,
            false},
        {"a platform below", {100, 50}, EntityClass::Platform, EntityType::StaticPlatform, false},
        {"a broken platform above", {100, 500}, EntityClass::Platform, EntityType::BrokenPlatform, false},
    };
    for (const auto& c : cases) {
        // The added list grows through the whole test, so each case is judged by the difference it
        // makes.
        const std::size_t before = added.size();
        removeFromScene(makeEntity(c.at, c.entityClass, c.type));
        EXPECT_EQ(added.size() - before, c.proxied ? 1u : 0u) << c.what;
    }
}

TEST_F(AIProxySystemTest, ProxiesGoOnceTheRivalHasPassedThemOrWhenNoRivalIsLeft)
{
    const EntityId runner = rival({320, 100});
    system.evaluateProxyEntities();
    for (const float y : {200.0f, 300.0f, 400.0f}) {
        removeFromScene(makeEntity({100, y}, EntityClass::Platform, EntityType::StaticPlatform));
    }
    ASSERT_EQ(added.size(), 3u);

    // At 340 the proxies at 200, 300 and 400 lie 140 below, 40 below and 60 above, so just the
    // first is past the margin of 50.
    nodeOf(runner)->setPositionY(340.0f);
    system.evaluateProxyEntities();
    EXPECT_EQ(removed, (std::vector<EntityId> {added[0]})) << "only the one more than 50 below the rival";

    Entity::getComponent<ZibbetAIJumpBehaviorComponent>(runner)->release();
    // Drops the request already checked. The next count is three again, because the first proxy
    // was asked to go but never taken away here.
    removed.clear();
    system.evaluateProxyEntities();
    EXPECT_FALSE(system.hasRival());
    EXPECT_EQ(removed.size(), 3u) << "with no rival every proxy goes";
    removeFromScene(makeEntity({100, 900}, EntityClass::Platform, EntityType::StaticPlatform));
    EXPECT_EQ(added.size(), 3u) << "no proxies without a rival";
}

} // namespace
} // namespace kz2

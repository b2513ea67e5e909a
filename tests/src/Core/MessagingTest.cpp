/*
 * Checks how messages reach handlers through a notification centre, through an entity and its
 * children, and through a scene that announces its entities. Handlers write to one shared log,
 * whose order is what most tests compare. Delivery is synchronous, so handlers can register,
 * release or send again in the middle of it, and the tests fix what such changes do. The fixture
 * makes its own centre the global one, which memberships and delayed messages use.
 */
#include "Core/CenterMembership.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kz2 {
namespace {

std::vector<std::string> heard;

// Logs its name and the message id before running the callback, so messages sent from the callback
// are logged after the one that caused them.
struct Listener : MessageHandler {
    std::string name;
    std::function<void(Message&)> onMessage;
    explicit Listener(std::string n)
        : name(std::move(n))
    {
    }
    void handleMessage(Message& message) override
    {
        heard.push_back(name + ":" + std::to_string(message.id));
        if (onMessage) {
            onMessage(message);
        }
    }
};

class MessagingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        heard.clear();
        setGlobalNotificationCenter(&center);
    }
    void TearDown() override
    {
        // The centre is a member of the fixture and dies with it, so the global pointer must be
        // dropped first.
        setGlobalNotificationCenter(nullptr);
        Entity::clear();
    }
    void broadcast(std::int32_t id)
    {
        Message message(id);
        center.sendMessage(message);
    }
    NotificationCenter center;
};

TEST_F(MessagingTest, ChangesDuringADeliveryWaitForTheOutermostOne)
{
    Listener listeners[3] = {Listener("a"), Listener("b"), Listener("c")}; // ascending addresses
    Listener late("late");
    center.registerHandler(&listeners[0]);
    // Registering twice must not lead to hearing a message twice.
    center.registerHandler(&listeners[0]);
    center.registerHandler(&listeners[1]);
    listeners[0].onMessage = [&](Message& message) {
        // Only the outer message triggers the changes; without this check the nested broadcast
        // could start another.
        if (message.id == Msg_Pause) {
            center.registerHandler(&late);
            center.unregisterHandler(&listeners[0]);
            broadcast(Msg_Resume);
        }
    };
    broadcast(Msg_Pause);
    EXPECT_EQ(heard, (std::vector<std::string> {"a:4", "b:6", "b:4"}))
        << "the nested broadcast skips the unregistered sender and reaches the rest first";
    heard.clear();
    broadcast(Msg_Pause);
    // Now b and late hear it. Only the number is checked, since late is a separate object whose
    // address may lie on either side of the array.
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_TRUE(center.isRegistered(&late));
    EXPECT_FALSE(center.isRegistered(&listeners[0]));
}

TEST_F(MessagingTest, TheLastChangeMadeDuringADeliveryHolds)
{
    Listener a("a");
    Listener b("b");
    center.registerHandler(&a);
    // Both requests for one handler wait until the delivery ends, and the later one decides: a
    // stays registered and b stays out.
    a.onMessage = [&](Message&) {
        center.unregisterHandler(&a); // e.g. destroyed, and a new handler made at the same address
        center.registerHandler(&a);
        center.registerHandler(&b);
        center.unregisterHandler(&b);
    };
    broadcast(Msg_Pause);
    EXPECT_TRUE(center.isRegistered(&a));
    EXPECT_FALSE(center.isRegistered(&b));
}

TEST_F(MessagingTest, AMembershipJoinsWhenAskedFollowsANewCentreAndLeavesOnlyTheCurrentOne)
{
    Listener later("later");
    NotificationCenter replacement;
    {
        CenterMembership membership(&later, CenterMembership::Join::Later);
        broadcast(Msg_Pause);
        EXPECT_TRUE(heard.empty()) << "a handler that joins later hears nothing before";
        EXPECT_FALSE(membership.joined());
        membership.join();
        // Joining again while already in the current centre changes nothing.
        membership.join();
        broadcast(Msg_Pause);
        EXPECT_EQ(heard, (std::vector<std::string> {"later:4"})) << "joined once";
        EXPECT_TRUE(membership.joined());

        setGlobalNotificationCenter(&replacement);
        // The global centre has changed since the last join, so this call registers with the new
        // one.
        membership.join();
        EXPECT_TRUE(replacement.isRegistered(&later));
    }
    EXPECT_FALSE(replacement.isRegistered(&later)) << "leaves the centre it joined last";
    EXPECT_TRUE(center.isRegistered(&later)) << "an earlier centre is not touched: it may be gone";
    // The membership is gone and this centre outlives the listener, so the handler has to be taken
    // out by hand.
    center.unregisterHandler(&later);
}

struct Recorder : ComponentType<Recorder, "Recorder"> {
    std::string name;
    void awake() override { heard.push_back("awake " + name); }
    void handleMessage(Message& message) override
    {
        // The payload is read only if the message really carries an entity; other messages log
        // just the name.
        if (const auto* added = message.as<MsgWithEntity>()) {
            heard.push_back(name + " saw " + std::to_string(added->entity.index));
        } else {
            heard.push_back(name);
        }
    }
};

EntityId makeRecorded(const std::string& name)
{
    const EntityId id = Entity::create();
    // The name is set after the component is made. That is early enough, as awake, which logs it,
    // runs only when a scene takes the entity up.
    createComponent<Recorder>(id)->name = name;
    return id;
}

TEST_F(MessagingTest, EntityDeliveryIsDepthFirstAndSurvivesReleases)
{
    const EntityId parent = makeRecorded("parent");
    const EntityId first = makeRecorded("first");
    const EntityId grandchild = makeRecorded("grandchild");
    const EntityId second = makeRecorded("second");
    Entity::addChild(parent, first);
    Entity::addChild(first, grandchild);
    Entity::addChild(parent, second);
    struct Remover : ComponentType<Remover, "Remover"> {
        ComponentId victim;
        void handleMessage(Message&) override { Entity::removeComponent(getEntityId(), victim); }
    };
    // A component ahead of another releases it mid-delivery.
    auto* remover = createComponent<Remover>(parent);
    // Made after the remover, so the remover handles the message first and doomed must never be
    // reached.
    auto* doomed = createComponent<Recorder>(parent);
    doomed->name = "doomed";
    remover->victim = doomed->getComponentId();

    Message message(Msg_Pause);
    sendMessage(parent, message);
    // The grandchild comes before the second child: a whole branch is served before its next
    // sibling.
    EXPECT_EQ(heard, (std::vector<std::string> {"parent", "first", "grandchild", "second"}));
    heard.clear();
    sendMessage(EntityId::invalid(), message);
    EXPECT_TRUE(heard.empty());
}

// Fills in what a Scene leaves open with the least possible, so that the base class itself is
// tested.
struct TestScene : Scene {
    void update() override { Scene::update(); }
    void load() override { }
    void unload() override { }
    bool isLoaded() override { return true; }
};

TEST_F(MessagingTest, SceneWakesAndAnnouncesQueuedEntitiesParentsFirst)
{
    TestScene scene;
    center.registerHandler(&scene);
    const EntityId parent = makeRecorded("p");
    const EntityId a = makeRecorded("a");
    const EntityId b = makeRecorded("b");
    const EntityId dropped = makeRecorded("dropped");
    Entity::addChild(parent, a);
    Entity::addChild(parent, b);
    // Only the parent is queued; its children are taken up along with it.
    scene.addEntityToScene(parent);
    scene.addEntityToScene(dropped);
    // Destroyed while still queued, so it must neither wake nor be announced.
    Entity::destroy(dropped);
    scene.evaluateActiveEntities();
    const std::string p = std::to_string(parent.index);
    const std::string ai = std::to_string(a.index);
    const std::string bi = std::to_string(b.index);
    // All three wake before the first announcement. Then each entity is announced to all three,
    // itself included, which gives 3 + 3 * 3 = 12 entries.
    EXPECT_EQ(heard,
        (std::vector<std::string> {"awake p", "awake a", "awake b", "p saw " + p, "a saw " + p, "b saw " + p,
            "p saw " + ai, "a saw " + ai, "b saw " + ai, "p saw " + bi, "a saw " + bi, "b saw " + bi}));
    EXPECT_EQ(scene.getActiveEntities(), (std::vector<EntityId> {parent, a, b}));

    const EntityId never = Entity::create();
    // This entity was never in the scene, yet asking for its removal still destroys it.
    scene.removeEntityFromScene(never);
    scene.removeEntityFromScene(a);
    scene.evaluateActiveEntities();
    EXPECT_FALSE(Entity::isValid(never));
    EXPECT_FALSE(Entity::isValid(a));
    EXPECT_EQ(scene.getActiveEntities(), (std::vector<EntityId> {parent, b}));

    const EntityId pending = makeRecorded("pending");
    scene.addEntityToScene(pending);
    // Entities still waiting in the queue are destroyed too, not only the active ones.
    scene.destroyAllEntities();
    EXPECT_TRUE(scene.getActiveEntities().empty());
    EXPECT_FALSE(Entity::isValid(pending));
    EXPECT_FALSE(Entity::isValid(parent));
    // The scene is local to the test while the centre lives on in the fixture.
    center.unregisterHandler(&scene);
}

TEST_F(MessagingTest, DelayedMessagesTravelAsSharedCopiesWithTheirPayload)
{
    std::vector<std::shared_ptr<Message>> kept;
    Listener keeper("keeper");
    keeper.onMessage = [&](Message& message) {
        if (auto* envelope = message.as<MsgDelayed>()) {
            // Keeping the shared pointer keeps the message alive after the envelope is gone.
            kept.push_back(envelope->message);
        }
    };
    center.registerHandler(&keeper);
    int runs = 0;
    // The message passed in is a temporary that ends with this statement, so the envelope must
    // carry a copy of it, payload included.
    sendDelayedMessage(MsgWithFunction([&] { ++runs; }));
    sendDelayedMessage(MsgWithEntity(Msg_Remove_Entity_From_Scene, EntityId {5, 6}));
    ASSERT_EQ(kept.size(), 2u);
    // Sending only wraps the function; it runs when the receiver of the envelope calls it.
    EXPECT_EQ(runs, 0);
    ASSERT_NE(kept[0]->as<MsgWithFunction>(), nullptr);
    kept[0]->as<MsgWithFunction>()->function();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(kept[0]->as<MsgWithEntity>(), nullptr) << "a payload is only read as what it is";
    EXPECT_EQ(kept[1]->as<MsgWithEntity>()->entity, (EntityId {5, 6}));
    EXPECT_EQ(kept[1]->id, Msg_Remove_Entity_From_Scene);
    // Has the same id as the message above but carries no entity: the type of the message decides,
    // not its id.
    Message bare(Msg_Remove_Entity_From_Scene);
    EXPECT_EQ(bare.as<MsgWithEntity>(), nullptr);
}

} // namespace
} // namespace kz2

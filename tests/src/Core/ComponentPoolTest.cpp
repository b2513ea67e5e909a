/*
 * Checks how component pools hand out, move and release their objects. A component is made on the
 * heap when its pool's storage is full, and moves into storage when getInstances is next called
 * outside a walk. Raw pointers therefore go stale, while a ComponentId, made of factory, slot and
 * serial, keeps finding the object until it is released. The pools are static per component type
 * and outlast a test, which is why exact slots, serials and capacities are only checked on types
 * whose history is known.
 */
#include "Core/ComponentPool.h"
#include "Core/Entity.h"

#include <gtest/gtest.h>

#include <string>

namespace kz2 {
namespace {

class PoolTest : public ::testing::Test {
protected:
    void TearDown() override { Entity::clear(); }
    EntityId entity = Entity::create();
};

// Each test uses its own component type, so it sees a pool that nothing else has touched.
struct FirstUse : ComponentType<FirstUse, "FirstUse"> { };
struct Reuse : ComponentType<Reuse, "Reuse"> { };
struct Overflow : ComponentType<Overflow, "Overflow"> {
    std::string label; // owns heap memory, so a bad move shows under the sanitizers
    int value = 0;
};
// Counts the walk steps that reached this object, which tells old objects from those made during a
// walk.
struct Walked : ComponentType<Walked, "Walked"> {
    int visits = 0;
};
// The third argument puts BehaviorComponent between this type and Component, for the interface
// queries below.
struct Special : ComponentType<Special, "Special", BehaviorComponent> { };
struct Called : ComponentType<Called, "Called"> {
    int calls = 0;
    void onDone(int times) { calls += times; }
};

// The serial tells the successive holders of one slot apart. The first id is slot 0 with serial 2
// and the next is slot 0 with serial 3, so the old id stays dead even while its slot is in use
// again.
TEST_F(PoolTest, FirstSerialIsTwoAndAReusedSlotGetsTheNext)
{
    FirstUse* first = createComponent<FirstUse>(entity);
    const ComponentId id = first->getComponentId();
    EXPECT_EQ(id.slot, 0);
    EXPECT_EQ(id.serial, 2);
    EXPECT_EQ(id.factory, &ComponentFactory<FirstUse>::_factoryInstance);
    first->release();
    id.factory->releaseViaFactory(entity, id); // releasing a stale id again is harmless
    EXPECT_EQ(id.resolve(), nullptr);
    const ComponentId again = createComponent<FirstUse>(entity)->getComponentId();
    EXPECT_EQ(again.slot, 0);
    EXPECT_EQ(again.serial, 3);
    EXPECT_EQ(id.resolve(), nullptr);
}

TEST_F(PoolTest, ReleasedSlotsAreReusedLastReleasedFirst)
{
    std::vector<ComponentId> ids;
    for (int i = 0; i < 4; ++i) {
        ids.push_back(createComponent<Reuse>(entity)->getComponentId());
    }
    // Free slots behave as a stack: released as 1, 3, 0 they come back as 0, 3, 1. Slot 2 was
    // never released, so the fourth object takes the new slot 4.
    for (int slot : {1, 3, 0}) {
        Entity::removeComponent(entity, ids[static_cast<std::size_t>(slot)]);
    }
    std::vector<int> reused;
    for (int i = 0; i < 4; ++i) {
        reused.push_back(createComponent<Reuse>(entity)->getComponentId().slot);
    }
    EXPECT_EQ(reused, (std::vector<int> {0, 3, 1, 4}));
}

TEST_F(PoolTest, HeapObjectsMoveIntoStorageOfOnePointThreeTimesTheSlots)
{
    // With no storage at all, the ten objects below must all start on the heap.
    ASSERT_EQ(ComponentAllocator<Overflow>::capacity(), 0u);
    std::vector<ComponentId> ids;
    for (int i = 0; i < 10; ++i) {
        Overflow* made = createComponent<Overflow>(entity);
        made->label = "component number " + std::to_string(i);
        made->value = i;
        ids.push_back(made->getComponentId());
    }
    EXPECT_EQ(ComponentAllocator<Overflow>::heapObjects(), 10u);
    Entity::removeComponent(entity, ids[4]); // released while on the heap

    int visited = 0;
    // Asking for the instances is what moves the heap objects into storage, so pointers taken in
    // the loop above must not be used from here on.
    for (Overflow& live : ComponentAllocator<Overflow>::getInstances()) {
        EXPECT_NE(live.value, 4);
        EXPECT_EQ(live.label, "component number " + std::to_string(live.value));
        ++visited;
    }
    EXPECT_EQ(visited, 9);
    // The size follows the ten slots handed out and not the nine live objects: 10 * 1.3 = 13.
    EXPECT_EQ(ComponentAllocator<Overflow>::capacity(), 13u);
    EXPECT_EQ(ComponentAllocator<Overflow>::heapObjects(), 0u);
    // The id still resolves after the move, and the object kept its value.
    auto* moved = static_cast<Overflow*>(ids[7].resolve());
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->value, 7);
    EXPECT_EQ(createComponent<Overflow>(entity)->getComponentId().slot, 4);
}

TEST_F(PoolTest, AWalkSkipsWhatIsReleasedAndMissesWhatIsMadeDuringIt)
{
    // Storage for exactly three means that a, b and c fill it and the walk starts with nothing on
    // the heap.
    ComponentAllocator<Walked>::reserve(3);
    const ComponentId a = createComponent<Walked>(entity)->getComponentId();
    const ComponentId b = createComponent<Walked>(entity)->getComponentId();
    const ComponentId c = createComponent<Walked>(entity)->getComponentId();
    int steps = 0;
    for (Walked& live : ComponentAllocator<Walked>::getInstances()) {
        ++live.visits;
        // All changes happen while the walk stands on a, with b's slot and c still ahead of it.
        if (++steps == 1) {
            Entity::removeComponent(entity, b);
            createComponent<Walked>(entity); // takes b's slot, ahead of the walk
            createComponent<Walked>(entity); // storage is full: made on the heap
            (void)ComponentAllocator<Walked>::getInstances(); // a nested walk must not move storage
            EXPECT_EQ(ComponentAllocator<Walked>::heapObjects(), 1u);
        }
    }
    // Only a and c count: b is gone, and the object now in its slot was made after the walk began.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(static_cast<Walked*>(a.resolve())->visits, 1);
    EXPECT_EQ(static_cast<Walked*>(c.resolve())->visits, 1);
    int next = 0;
    for (Walked& live : ComponentAllocator<Walked>::getInstances()) {
        // An object the first walk visited adds 1 - 1 = 0 and one it missed adds 1 - 0 = 1, so the
        // sum counts the missed ones.
        next += 1 - live.visits;
    }
    EXPECT_EQ(next, 2) << "both made during the first walk are visited by the next";
    int eachVisits = 0;
    ComponentAllocator<Walked>::getInstances().forEach([&](Walked&) { ++eachVisits; });
    EXPECT_EQ(eachVisits, 4);
    // No walk was active when the instances were asked for again, so the last heap object could
    // move into storage.
    EXPECT_EQ(ComponentAllocator<Walked>::heapObjects(), 0u);
}

TEST_F(PoolTest, QueryInterfaceAnswersForOwnAndBaseClassIds)
{
    Special* special = createComponent<Special>(entity);
    FirstUse* plain = createComponent<FirstUse>(entity);
    EXPECT_EQ(special->QueryInterface(Component::TypeId), special);
    EXPECT_EQ(special->QueryInterface(BehaviorComponent::TypeId), special);
    EXPECT_EQ(plain->QueryInterface(Component::TypeId), plain);
    // A plain component does not answer for a class outside its own line of bases.
    EXPECT_EQ(plain->QueryInterface(BehaviorComponent::TypeId), nullptr);
    EXPECT_EQ(special->getTypeId(), constexpr_sdbm("Special"));
    // Asking by a base class id collects components of different types, and so from different
    // pools.
    EXPECT_EQ(Entity::getComponents(entity, Component::TypeId).size(), 2u);
    // A handle of one pool does not resolve in another.
    EXPECT_EQ(ComponentAllocator<FirstUse>::get(special->getComponentId()), nullptr);
}

TEST_F(PoolTest, CallbacksFindTheirComponentAfterItMovesAndSkipItOnceGone)
{
    Called* called = createComponent<Called>(entity);
    const ComponentId id = called->getComponentId();
    auto callback = componentCallback(*called, &Called::onDone);
    for (int i = 0; i < 20; ++i) {
        createComponent<Called>(entity);
    }
    (void)ComponentAllocator<Called>::getInstances(); // moves the heap objects, and so the first one
    // The callback must look its component up anew, since the address it was made from is no
    // longer valid.
    callback(2);
    EXPECT_EQ(static_cast<Called*>(id.resolve())->calls, 2);
    Entity::removeComponent(entity, id);
    callback(1); // would write into a released slot
    EXPECT_EQ(id.resolve(), nullptr);
}

} // namespace
} // namespace kz2

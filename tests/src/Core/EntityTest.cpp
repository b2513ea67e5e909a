/*
 * Checks the entity records, their properties, the parent links and the components hung on them.
 * An EntityId pairs a record index with a unique id, so a record can be reused while older ids to
 * it stay invalid. Reads and writes through such ids must be harmless and must not reach the
 * record's new holder. The record pool is shared by the whole process, so tests clear it and take
 * its current size as their starting point.
 */
#include "Core/Entity.h"
#include "Core/ComponentPool.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Scene/Node.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

constexpr std::uint32_t Mass = constexpr_sdbm("mass");

class EntityTest : public ::testing::Test {
protected:
    void TearDown() override { Entity::clear(); }
};

// The pool is process-wide, so the growth sequence is checked on whatever the pool already holds.
TEST_F(EntityTest, TakesLowestFreeIndexAndTriplesWhenFull)
{
    Entity::clear();
    std::vector<EntityId> ids;
    const std::size_t size = Entity::poolSize();
    // Fills every record, at least four of them, so that the next create must grow the pool. With
    // 4 records the fifth entity gets index 4 and the pool grows to 12.
    for (std::size_t i = 0; i < std::max<std::size_t>(size, 4); ++i) {
        ids.push_back(Entity::create());
        EXPECT_EQ(ids.back().index, i);
    }
    const std::size_t full = Entity::poolSize();
    EXPECT_EQ(full, std::max<std::size_t>(size, 4));
    const EntityId next = Entity::create();
    EXPECT_EQ(next.index, full);
    EXPECT_EQ(Entity::poolSize(), full * 3);
    EXPECT_GT(next.uniqueId, ids.back().uniqueId);

    // Records above the old size are free as well, so getting index 2 back shows that the lowest
    // free one is taken.
    const EntityId old = ids[2];
    Entity::destroy(old);
    const EntityId reused = Entity::create();
    EXPECT_EQ(reused.index, 2u);
    EXPECT_GT(reused.uniqueId, old.uniqueId);
    EXPECT_FALSE(Entity::isValid(old));
    EXPECT_EQ(Entity::getTransform(old), nullptr);
    Entity::setIntegerProperty(reused, Mass, 7);
    // The old id shares its index with the new entity but must not see the 7 written there.
    EXPECT_EQ(Entity::getIntegerProperty(old, Mass), 0);
}

TEST_F(EntityTest, InvalidIdIsNeverValidEvenWhileRecordZeroIsFree)
{
    Entity::clear();
    EXPECT_FALSE(Entity::isValid(EntityId::invalid()));
    EXPECT_FALSE(Entity::isValid(EntityId {0, 0}));
    // An index far beyond the pool must be turned down before it is used to reach a record.
    EXPECT_FALSE(Entity::isValid(EntityId {1u << 30, 1}));
    Entity::destroy(EntityId::invalid()); // would push index 0 onto the free heap twice
    const EntityId a = Entity::create();
    const EntityId b = Entity::create();
    EXPECT_NE(a.index, b.index);
}

TEST_F(EntityTest, WritesThroughStaleIdsAreNotReadThroughOthers)
{
    const EntityId stale = Entity::create();
    Entity::destroy(stale);
    Entity::setIntegerProperty(stale, Mass, 5);
    // Even a stale id yields a bag that can be written to, but what is written must not show
    // through another invalid id.
    Entity::getPropertyBag(stale)[Mass].setInt(9);
    EXPECT_EQ(Entity::getIntegerProperty(EntityId::invalid(), Mass), 0);
    EXPECT_FALSE(Entity::getPropertyBag(EntityId::invalid()).contains(Mass));
}

TEST_F(EntityTest, TypedWritesKeepTheOtherBytes)
{
    const EntityId id = Entity::create();
    Entity::setBoolProperty(id, Mass, true);
    EXPECT_EQ(Entity::getIntegerProperty(id, Mass), 1);
    // The bool reads only the lowest byte of the shared value: 0x100 has a zero there, so it reads
    // false although the integer is not zero.
    Entity::setIntegerProperty(id, Mass, 0x100);
    EXPECT_FALSE(Entity::getBoolProperty(id, Mass));
    EXPECT_TRUE(Entity::hasFlagIntegerProperty(id, Mass, 0x100));
    // The layer was not set here and reads as 0. A mask of 0 asks for no bits and so holds, while
    // a mask of 1 does not.
    EXPECT_TRUE(Entity::hasFlagIntegerProperty(id, Key::Layer, 0));
    EXPECT_FALSE(Entity::hasFlagIntegerProperty(id, Key::Layer, 1));
}

TEST_F(EntityTest, ChildrenAreListedOnceAndOutliveTheirParent)
{
    const EntityId parent = Entity::create();
    const EntityId child = Entity::create();
    Entity::addChild(parent, child);
    Entity::addChild(parent, child);
    EXPECT_EQ(Entity::getChildren(parent).size(), 1u);
    EXPECT_EQ(Entity::getParent(child), parent);
    Entity::destroy(parent);
    EXPECT_TRUE(Entity::isValid(child));
    // The link is not cleared when the parent dies, so a parent id has to be checked with isValid
    // before it is relied on.
    EXPECT_EQ(Entity::getParent(child), parent);
}

struct Probe : ComponentType<Probe, "Probe"> {
    int value = 0;
    eng::RefPtr<eng::Node> node;
};

TEST_F(EntityTest, ComponentsResolveUntilReleased)
{
    const EntityId id = Entity::create();
    Probe* probe = createComponent<Probe>(id);
    const ComponentId first = probe->getComponentId();
    EXPECT_EQ(Entity::getComponent<Probe>(id), probe);
    // A lookup by a base class id finds the derived component too.
    EXPECT_EQ(Entity::getComponent(id, Component::TypeId), probe);
    EXPECT_EQ(Entity::getComponent(id, BehaviorComponent::TypeId), nullptr);
    Entity::removeComponent(id, first);
    EXPECT_EQ(first.resolve(), nullptr);
    Probe* again = createComponent<Probe>(id);
    EXPECT_EQ(again->getComponentId().slot, first.slot);
    EXPECT_EQ(again->getComponentId().serial, first.serial + 1);
    EXPECT_EQ(first.resolve(), nullptr);
}

} // namespace
} // namespace kz2

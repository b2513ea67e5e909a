/*
 * Runs tables of component methods as passes and compares the log of calls they leave behind.
 * Walker and Spawner methods append their name and tag to the shared vector, so the order of its
 * entries shows how Pass::run went through its rows and the pools. Spawner also creates and
 * removes components in the middle of a pass, to show what the later rows and the next run see.
 */
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kz2 {
namespace {

std::vector<std::string> calls;

struct Walker : ComponentType<Walker, "PassTestWalker", BehaviorComponent> {
    int tag = 0;
    void step() { calls.push_back("step" + std::to_string(tag)); }
    void settle() { calls.push_back("settle" + std::to_string(tag)); }
    void moveWithOffset(float offset)
    {
        calls.push_back("walker" + std::to_string(static_cast<int>(offset)));
    }
};

struct Spawner : ComponentType<Spawner, "PassTestSpawner", BehaviorComponent> {
    int tag = 0;
    EntityId spawnFor;
    ComponentId victim;
    void spawn()
    {
        calls.push_back("spawn" + std::to_string(tag));
        // Acts once: spawnFor is made invalid at the end, so a second pass logs the call and
        // changes nothing.
        if (spawnFor.isSet()) {
            createComponent<Spawner>(spawnFor)->tag = tag + 10;
            Entity::removeComponent(spawnFor, victim);
            spawnFor = EntityId::invalid();
        }
    }
};

// A derived type called through its base class's method, as a table row may do.
struct Plumber : ComponentType<Plumber, "PassTestPlumber", Walker> { };

using TestPass = Pass<PassRow<Walker, &Walker::step>, PassRow<Spawner, &Spawner::spawn>,
    PassRow<Plumber, &Walker::step>, PassRow<Walker, &Walker::settle>>;
using TestScrollPass = Pass<PassRow<Walker, &Walker::moveWithOffset>>;

// A row walks its pool in slot order, and released slots are reused last-freed first, so after other
// tests the order within a row is not the order of creation: compare each row's calls as a set.
std::vector<std::string> sortedWithinRows(std::vector<std::string> list)
{
    // The row is the text before the first digit, so "spawn1" and "spawn11" belong together.
    const auto rowOf
        = [](const std::string& call) { return call.substr(0, call.find_first_of("0123456789")); };
    auto begin = list.begin();
    while (begin != list.end()) {
        auto end = std::find_if(
            begin, list.end(), [&](const std::string& call) { return rowOf(call) != rowOf(*begin); });
        // Sorts one run of equal names at a time, so rows in the wrong order still fail the
        // comparison.
        std::sort(begin, end);
        begin = end;
    }
    return list;
}

class PassesTest : public ::testing::Test {
protected:
    // The log outlives a single test, so it must be emptied before each.
    void SetUp() override { calls.clear(); }
    void TearDown() override { Entity::clear(); }

    template<class T> T* add(int tag)
    {
        T* component = createComponent<T>(entity);
        component->tag = tag;
        return component;
    }
    EntityId entity = Entity::create();
};

TEST_F(PassesTest, RowsRunInTableOrderOverEveryLiveComponent)
{
    add<Walker>(1);
    add<Spawner>(2);
    add<Walker>(3);
    add<Plumber>(4);
    TestPass::run();
    // The Plumber's step4 comes from its own row after spawn2: the Walker row does not visit
    // derived types.
    const std::vector<std::string> expected = {"step1", "step3", "spawn2", "step4", "settle1", "settle3"};
    EXPECT_EQ(calls, expected);
}

TEST_F(PassesTest, MadeDuringAPassRunsNextFrameReleasedIsNotRunAgain)
{
    Spawner* spawner = add<Spawner>(1);
    spawner->spawnFor = entity;
    spawner->victim = add<Walker>(2)->getComponentId();
    add<Walker>(3);
    TestPass::run();
    // Walker 2 ran its step before the Spawner removed it, so settle2 is absent. The new Spawner,
    // tagged 1 + 10 = 11, waits for the next run.
    EXPECT_EQ(sortedWithinRows(calls), (std::vector<std::string> {"step2", "step3", "spawn1", "settle3"}));

    calls.clear();
    TestPass::run();
    EXPECT_EQ(sortedWithinRows(calls), (std::vector<std::string> {"step3", "spawn1", "spawn11", "settle3"}));
}

TEST_F(PassesTest, TheScrollPassHandsEachMethodTheOffset)
{
    add<Walker>(1);
    TestScrollPass::run(-12.0f);
    EXPECT_EQ(calls, (std::vector<std::string> {"walker-12"}));
}

} // namespace
} // namespace kz2

/*
 * Drives the one MiniCoptersManager through the CopterTest fixture. Generated formations are
 * checked by their returned definition and by the root component that rootOf finds from its entity
 * id. Tease roles live on those root components while the manager holds the queue, so the tease
 * test reads both sides after each step. Template tests feed path text in and read the parsed
 * points back by id. The formation count starts at zero only on a manager that has counted none
 * yet.
 */
#include "Managers/MiniCoptersManager.h"

#include "Base/Random.h"
#include "Files/Value.h"

#include "../Components/MiniCopters/CopterFixture.h"

#include <numbers>

namespace kz2 {
namespace {

using testing::CopterTest;

// The reference is to a single shared instance, so what a test adds stays in the manager until
// something resets it.
class MiniCoptersManagerTest : public CopterTest {
protected:
    MiniCoptersManager& manager = MiniCoptersManager::getInstance();
};

// Builds an entry in the shape addTemplates reads; a caller adds flipX or flipY to the result when
// it wants a mirrored path.
eng::ValueMap templateEntry(const char* svg, std::int32_t id)
{
    eng::ValueMap entry;
    entry["svg"] = svg;
    entry["id"] = id;
    return entry;
}

TEST_F(MiniCoptersManagerTest, FormationsAreCountedFromZeroInEachWorldAndGetOneToThreeSlots)
{
    struct Case {
        std::int32_t asked, made;
    };
    // The number asked for is held between one and three: 0 still makes one copter, and 5 makes
    // three.
    const Case cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {5, 3}};
    std::int32_t index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        const MiniCopterDef* formation = manager.generateSimpleMiniCopters({100, 500}, 0, 9.0f, c.asked);
        ASSERT_NE(formation, nullptr);
        EXPECT_EQ(formation->copterCount, c.made);
        EXPECT_EQ(formation->index, index);
        const MiniCopterRootComponent* root = rootOf(formation->root);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->groupIndex, index);
        EXPECT_TRUE(root->bezierMode);
        EXPECT_FLOAT_EQ(root->bezierSpeed, 9.0f);
        ASSERT_EQ(root->getPattern().size(), static_cast<std::size_t>(c.made));
        // Slots stand 100 apart counted from the first, so the last of three is at 200 and a lone
        // copter is at 0.
        EXPECT_FLOAT_EQ(root->getPattern().back().spacing, 100.0f * static_cast<float>(c.made - 1));
        ++index;
    }
    // This kind of copter draws its index from the same count as the formations, so after the five
    // above it gets 5.
    const MiniCopterDef* zigzag = manager.generateMiniCopter({100, 500});
    ASSERT_NE(zigzag, nullptr);
    EXPECT_EQ(zigzag->copterCount, 1);
    EXPECT_EQ(zigzag->index, index);
    EXPECT_FALSE(rootOf(zigzag->root)->bezierMode);
    EXPECT_TRUE(zigzag->curve.empty());
    manager.reset();
    EXPECT_EQ(manager.generateMiniCopter({100, 500})->index, 0);
}

TEST_F(MiniCoptersManagerTest, TheFirstTeaserLeadsAndRolesClearOnlyWhenTheQueueEmpties)
{
    const EntityId first = manager.generateMiniCopter({100, 500})->root;
    const EntityId second = manager.generateMiniCopter({500, 500})->root;
    EXPECT_EQ(manager.getTeaseLeader(), EntityId::invalid());
    manager.enteredIntoTeaseMode(first);
    manager.enteredIntoTeaseMode(second);
    // Entering twice must not queue a root twice, which is why the size below stays at two.
    manager.enteredIntoTeaseMode(second);
    EXPECT_EQ(manager.getTeasingRoots().size(), 2u);
    EXPECT_EQ(rootOf(first)->teaseRole, TeaseRole::Leader);
    EXPECT_EQ(rootOf(second)->teaseRole, TeaseRole::Waiting);
    EXPECT_EQ(manager.getTeaseLeader(), first);

    // Leaving without having entered has to change nothing, neither the queue nor the roles
    // checked next.
    manager.wentFromTeaseMode(hero); // never queued
    manager.wentFromTeaseMode(first);
    EXPECT_EQ(rootOf(first)->teaseRole, TeaseRole::Leader) << "held while another root is queued";
    EXPECT_EQ(rootOf(second)->teaseRole, TeaseRole::Waiting);
    // The first root has left the queue but still holds the Leader role, so it is refused and the
    // one queued root is the second.
    manager.enteredIntoTeaseMode(first);
    EXPECT_EQ(manager.getTeasingRoots().size(), 1u) << "its role keeps it out";

    // The queue is now empty, which clears the role of the second root and also that of the first,
    // which left earlier.
    manager.wentFromTeaseMode(second);
    EXPECT_EQ(rootOf(first)->teaseRole, TeaseRole::None);
    EXPECT_EQ(rootOf(second)->teaseRole, TeaseRole::None);
    EXPECT_EQ(manager.getTeaseLeader(), EntityId::invalid());
}

TEST_F(MiniCoptersManagerTest, TemplatesAreReadByIdAndFlippedAsTheyAsk)
{
    eng::ValueMap file;
    // Both of the first two entries use id 7. One curve gives two points and two curves give
    // three, so the size read back tells which entry was kept.
    file["a"] = templateEntry("M0,0 C10,0 20,40 30,40", 7);
    file["b"] = templateEntry("M0,0 C10,0 20,40 30,40 C40,40 50,80 60,90", 7);
    file["c"] = templateEntry("M0,0 C10,0 20,40 30,40 C40,40 50,80 60,90", 8);
    file["c"].asValueMap()["flipY"] = true;
    // A move with no curve after it parses to an empty path, and flipping that must do no harm. It
    // is still stored under its id, so the lookup gives an empty path and not null.
    file["d"] = templateEntry("M0,0", 9);
    file["d"].asValueMap()["flipX"] = true;
    eng::ValueMap noId;
    noId["svg"] = "M0,0 C10,0 20,40 30,40";
    file["e"] = noId;
    manager.addTemplates(file);

    ASSERT_NE(manager.findTemplate(7), nullptr);
    EXPECT_EQ(manager.findTemplate(7)->size(), 3u) << "the entry read last wins";
    const CurvePath* flipped = manager.findTemplate(8);
    ASSERT_NE(flipped, nullptr);
    EXPECT_EQ(flipped->front().point, (eng::Vec2 {0, 0}));
    EXPECT_NEAR(flipped->back().point.x, 60, 1e-4f);
    EXPECT_NEAR(flipped->back().point.y, 90, 1e-4f);
    EXPECT_NEAR((*flipped)[1].point.x, 30, 1e-4f) << "run backwards: 60 - 30";
    // Here y proves the flip: 90 - 40 = 50, where the plain path has 40. The middle x is 30 either
    // way.
    EXPECT_NEAR((*flipped)[1].point.y, 50, 1e-4f);
    ASSERT_NE(manager.findTemplate(9), nullptr);
    EXPECT_TRUE(manager.findTemplate(9)->empty());

    const MiniCopterDef* placed = manager.generateSimpleMiniCopters({100, 500}, 7, 11, 1);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->points.size(), 5u) << "entry, the template's three points, exit";
}

TEST_F(MiniCoptersManagerTest, AnUnknownPathIdFliesTheFixedLoopAndAddsNoTemplate)
{
    // Zero, an id nobody loaded and a negative one all lead to the same ten-point loop.
    for (const std::int32_t id : {0, 12345, -3}) {
        SCOPED_TRACE(id);
        const MiniCopterDef* formation = manager.generateSimpleMiniCopters({100, 0}, id, 11, 1);
        ASSERT_NE(formation, nullptr);
        ASSERT_EQ(formation->points.size(), 10u);
        EXPECT_EQ(formation->points[8], (eng::Vec2 {245, 740}));
        EXPECT_EQ(formation->curve.size(), formation->points.size());
    }
    // The failed lookup must not leave an empty path behind under that id, since an empty stored
    // path is found as non-null.
    EXPECT_EQ(manager.findTemplate(12345), nullptr);
}

TEST_F(MiniCoptersManagerTest, TheShippedTemplatesAllParse)
{
    manager.loadData();
    for (const std::int32_t id : {1, 2, 3, 4}) {
        SCOPED_TRACE(id);
        const CurvePath* path = manager.findTemplate(id);
        ASSERT_NE(path, nullptr);
        // Three points mean at least two curves after the starting move.
        ASSERT_GE(path->size(), 3u);
        EXPECT_EQ(path->front().point, (eng::Vec2 {0, 0}));
        EXPECT_GT(path->back().point.y, 500) << "it climbs";
    }
}

} // namespace
} // namespace kz2

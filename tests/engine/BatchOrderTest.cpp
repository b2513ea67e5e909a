/*
 * Checks batchOrder, which reorders draw items so that those sharing texture, blending and program
 * follow each other, and returns whether anything moved. The cases give sheets and left edges,
 * itemsOf turns them into items with boxes, and the expected order lists indices into the given
 * items.
 */
#include "Render/BatchOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

// A command drawn with sheet `sheet` (0 for a custom command) over x in [left, left + 10].
struct Drawn {
    int sheet;
    float left;
};

// Stand-ins for textures and programs: batching only compares them.
const int Sheets[4] = {};
const int Program = 0;

std::vector<BatchItem> itemsOf(const std::vector<Drawn>& drawn)
{
    constexpr float Width = 10;
    std::vector<BatchItem> items;
    for (const Drawn& d : drawn) {
        BatchItem item;
        // Sheet numbers index the array directly, so 1 to 3 are usable and 0 is left to mean a
        // custom command.
        item.texture = d.sheet == 0 ? nullptr : &Sheets[d.sheet];
        item.barrier = d.sheet == 0;
        item.box = {d.left, 0, d.left + Width, Width};
        items.push_back(item);
    }
    return items;
}

TEST(BatchOrder, QuadsJoinTheirSheetsRunOnlyPastWhatTheyDoNotOverlap)
{
    struct Case {
        std::string name;
        std::vector<Drawn> drawn;
        std::vector<std::size_t> order;
        bool moved;
    };
    // In the second row the boxes lie apart, so item 2 passes item 1 to join item 0: 0, 2, 1, 3.
    // In the row with left edge 25, item 2 spans 25 to 35 and overlaps item 1 at 20 to 30, so it
    // stays.
    const std::vector<Case> cases = {
        {"in runs already", {{1, 0}, {1, 20}, {2, 40}}, {0, 1, 2}, false},
        {"alternating apart", {{1, 0}, {2, 20}, {1, 40}, {2, 60}}, {0, 2, 1, 3}, true},
        {"each platform under its own decoration", {{1, 0}, {2, 2}, {1, 40}, {2, 42}, {1, 80}, {2, 82}},
            {0, 2, 4, 1, 3, 5}, true},
        {"a quad over what lies between stays behind it", {{1, 0}, {2, 20}, {1, 25}}, {0, 1, 2}, false},
        {"boxes that touch count as overlapping", {{1, 0}, {2, 10}, {1, 20}}, {0, 1, 2}, false},
        {"a custom command keeps its place", {{1, 0}, {0, 100}, {1, 40}, {2, 60}, {1, 80}}, {0, 1, 2, 4, 3},
            true},
        {"past a third sheet to the latest run of its own", {{1, 0}, {2, 20}, {3, 40}, {2, 60}, {1, 80}},
            {0, 4, 1, 3, 2}, true},
    };
    // Shared by all the cases, so leftovers of one must not show in the next.
    BatchScratch scratch;
    std::vector<std::size_t> order;
    for (const Case& c : cases) {
        const std::vector<BatchItem> items = itemsOf(c.drawn);
        EXPECT_EQ(batchOrder(items, order, scratch), c.moved) << c.name;
        EXPECT_EQ(order, c.order) << c.name;
    }
}

TEST(BatchOrder, DifferentBlendingOrProgramsAreDifferentRuns)
{
    std::vector<BatchItem> items = itemsOf({{1, 0}, {2, 20}, {1, 40}});
    // Items 0 and 2 share a sheet and nothing overlaps, so this one difference is all that keeps
    // them apart.
    items[2].blend = BlendFunc::Additive;
    BatchScratch scratch;
    std::vector<std::size_t> order;
    EXPECT_FALSE(batchOrder(items, order, scratch));
    items[2].blend = items[0].blend;
    items[2].programState = &Program;
    EXPECT_FALSE(batchOrder(items, order, scratch));
    EXPECT_EQ(order, (std::vector<std::size_t> {0, 1, 2}));
}

} // namespace
} // namespace eng

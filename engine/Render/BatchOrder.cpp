#include "Render/BatchOrder.h"

#include <algorithm>

namespace eng {
namespace {

constexpr std::size_t RunsLookedBack = 32; // bounds the cost of a pass of many alternating states

// The run that `item` may join: the latest of its state since the last barrier, with nothing after
// it that the item overlaps. None when no run qualifies.
std::size_t joinableRun(std::span<const BatchItem> items, std::size_t item, const BatchScratch& scratch)
{
    const std::size_t none = scratch.runs.size();
    const std::size_t oldest = none > RunsLookedBack ? none - RunsLookedBack : 0;
    for (std::size_t run = none; run > oldest; --run) {
        const BatchScratch::Run& candidate = scratch.runs[run - 1];
        const BatchItem& first = items[candidate.first];
        if (first.barrier) {
            return none;
        }
        if (first.sharesState(items[item])) {
            return run - 1;
        }
        if (candidate.box.overlaps(items[item].box)) {
            return none;
        }
    }
    return none;
}

} // namespace

void BatchBox::grow(const BatchBox& other)
{
    minX = std::min(minX, other.minX);
    minY = std::min(minY, other.minY);
    maxX = std::max(maxX, other.maxX);
    maxY = std::max(maxY, other.maxY);
}

bool batchOrder(std::span<const BatchItem> items, std::vector<std::size_t>& order, BatchScratch& scratch)
{
    scratch.runs.clear();
    scratch.next.assign(items.size(), items.size());
    bool moved = false;
    for (std::size_t item = 0; item < items.size(); ++item) {
        const std::size_t run = items[item].barrier ? scratch.runs.size() : joinableRun(items, item, scratch);
        if (run == scratch.runs.size()) {
            scratch.runs.push_back({item, item, items[item].box});
            continue;
        }
        BatchScratch::Run& joined = scratch.runs[run];
        moved = moved || run + 1 != scratch.runs.size();
        scratch.next[joined.last] = item;
        joined.last = item;
        joined.box.grow(items[item].box);
    }
    order.clear();
    for (const BatchScratch::Run& run : scratch.runs) {
        for (std::size_t item = run.first; item != items.size(); item = scratch.next[item]) {
            order.push_back(item);
        }
    }
    return moved;
}

} // namespace eng

#pragma once

#include "Render/Renderer.h"

#include <cstddef>
#include <span>
#include <vector>

namespace eng {

// Where a command's quads fall in its pass, in the pass's points.
struct BatchBox {
    float minX = 0;
    float minY = 0;
    float maxX = 0;
    float maxY = 0;

    bool overlaps(const BatchBox& other) const
    {
        // Boxes that only touch count as overlapping: nothing is risked on a shared edge.
        return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
    }
    void grow(const BatchBox& other);
};

// A pass's command as batching sees it. A barrier (a custom command) keeps its place: nothing moves
// across it.
struct BatchItem {
    // The texture and program, only compared.
    const void* texture = nullptr;
    const void* programState = nullptr;
    BlendFunc blend;
    bool barrier = false;
    BatchBox box;
    // The scissor that its quads need, only compared.
    std::size_t clip = 0;

    bool sharesState(const BatchItem& other) const
    {
        return texture == other.texture && programState == other.programState && blend == other.blend
            && clip == other.clip;
    }
};

// Room that `batchOrder` keeps from pass to pass.
struct BatchScratch {
    struct Run {
        std::size_t first = 0; // the run's first and last items
        std::size_t last = 0;
        BatchBox box; // of all its items
    };
    std::vector<Run> runs;
    std::vector<std::size_t> next; // the next item of the same run, or `items.size()`
};

// The order in which to draw `items`, given in drawing order, into `order`: an item joins the latest
// earlier run of its own state when it overlaps nothing drawn after that run, else it starts a run.
// Quads that do not overlap look the same in either order, so the picture is unchanged while runs
// of one texture, program and blending, which draw in one call, grow. Looks back a bounded number
// of runs. True when the order differs from the given one.
bool batchOrder(std::span<const BatchItem> items, std::vector<std::size_t>& order, BatchScratch& scratch);

} // namespace eng

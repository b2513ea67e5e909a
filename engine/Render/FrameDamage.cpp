/*
 * Compares the draws gathered by addDraw with those of the last frame, position by position, and
 * folds the differences into one pixel box. endFrame has to close each frame, since it makes that
 * frame's list the reference for the next.
 */
#include "Render/FrameDamage.h"

#include <algorithm>
#include <cmath>

namespace eng {

void FrameDamage::addDraw(std::uint64_t look, const Rect& pixels)
{
    _draws.push_back({look, pixels});
}

std::optional<PixelBox> FrameDamage::endFrame(const PixelBox& area)
{
    // Equal counts also keep changedBox from indexing past _lastDraws.
    const bool comparable = !_whole && _lastArea && *_lastArea == area && _draws.size() == _lastDraws.size();
    std::optional<PixelBox> box = comparable ? changedBox(area) : area;
    _whole = false;
    _lastArea = area;
    _lastDraws.swap(_draws);
    _draws.clear();
    return box;
}

std::optional<PixelBox> FrameDamage::changedBox(const PixelBox& area) const
{
    Rect changed;
    bool any = false;
    for (std::size_t i = 0; i < _draws.size(); ++i) {
        const Draw& now = _draws[i];
        const Draw& before = _lastDraws[i];
        if (now.look != before.look || now.pixels != before.pixels) {
            // The old place counts too, or a moved draw would leave its former picture behind.
            changed = changed.unite(before.pixels).unite(now.pixels);
            any = true;
        }
    }
    if (!any || changed.empty()) {
        return std::nullopt;
    }
    // With Margin 2, minX 10.4 gives 8 and maxX 20.2 gives 23, so the box is 15 wide.
    const int left = std::max(area.x, static_cast<int>(std::floor(changed.minX())) - Margin);
    const int bottom = std::max(area.y, static_cast<int>(std::floor(changed.minY())) - Margin);
    const int right = std::min(area.x + area.width, static_cast<int>(std::ceil(changed.maxX())) + Margin);
    const int top = std::min(area.y + area.height, static_cast<int>(std::ceil(changed.maxY())) + Margin);
    if (right <= left || top <= bottom) {
        return std::nullopt; // changed only off the screen
    }
    return PixelBox {left, bottom, right - left, top - bottom};
}

} // namespace eng

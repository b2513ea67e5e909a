/*
 * Turns measured items into anchor point positions for a vertical or horizontal stack, with y
 * growing upwards. Both walks keep a running edge that each item pushes on by its margins and
 * size, while gravity acts only across the stack. The two sums add up the same extents, so a
 * layout sized by them is filled exactly from end to end.
 */
#include "Widgets/LinearLayout.h"

namespace eng::ui::linear {

using Gravity = LayoutParameter::LinearGravity;

std::vector<Vec2> column(Size layout, const std::vector<Item>& items)
{
    std::vector<Vec2> placed;
    placed.reserve(items.size());
    float top = layout.height;
    for (const Item& item : items) {
        float x = item.margin.left + item.size.width * item.anchor.x;
        if (item.gravity == Gravity::Right) {
            x = layout.width - item.margin.right - item.size.width * (1 - item.anchor.x);
        } else if (item.gravity == Gravity::CenterHorizontal) {
            // The margins only shift the item off centre. In a layout 100 wide, an item 20 wide
            // with anchor x 0 and no margins lands at 50 - 10 = 40.
            x = layout.width / 2 - item.size.width * (0.5f - item.anchor.x) + item.margin.left
                - item.margin.right;
        }
        float y = top - item.margin.top - item.size.height * (1 - item.anchor.y);
        placed.emplace_back(x, y);
        // With height 100, top margin 5 and an item 20 high anchored at 0.5, y is 85 and the edge
        // drops to 75 less the bottom margin.
        top = y - item.size.height * item.anchor.y - item.margin.bottom;
    }
    return placed;
}

std::vector<Vec2> row(Size layout, const std::vector<Item>& items)
{
    std::vector<Vec2> placed;
    placed.reserve(items.size());
    float left = 0;
    for (const Item& item : items) {
        float y = layout.height - item.margin.top - item.size.height * (1 - item.anchor.y);
        if (item.gravity == Gravity::Bottom) {
            y = item.margin.bottom + item.size.height * item.anchor.y;
        } else if (item.gravity == Gravity::CenterVertical) {
            y = layout.height / 2 - item.size.height * (0.5f - item.anchor.y) - item.margin.top
                + item.margin.bottom;
        }
        float x = left + item.margin.left + item.size.width * item.anchor.x;
        placed.emplace_back(x, y);
        left = x + item.size.width * (1 - item.anchor.x) + item.margin.right;
    }
    return placed;
}

float columnHeight(const std::vector<Item>& items)
{
    float height = 0;
    for (const Item& item : items) {
        height += item.margin.top + item.size.height + item.margin.bottom;
    }
    return height;
}

float rowWidth(const std::vector<Item>& items)
{
    float width = 0;
    for (const Item& item : items) {
        width += item.margin.left + item.size.width + item.margin.right;
    }
    return width;
}

} // namespace eng::ui::linear

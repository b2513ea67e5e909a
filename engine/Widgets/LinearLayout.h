#pragma once

#include "Widgets/Widget.h"

#include <vector>

// Where a linear layout puts its children: pure arithmetic on sizes, anchors and margins.
namespace eng::ui::linear {

struct Item {
    Size size;
    Vec2 anchor;
    Margin margin;
    LayoutParameter::LinearGravity gravity = LayoutParameter::LinearGravity::None;
};

// A column from the top of `layout` down: positions of the items' anchor points.
std::vector<Vec2> column(Size layout, const std::vector<Item>& items);
// A row from the left of `layout`.
std::vector<Vec2> row(Size layout, const std::vector<Item>& items);
// What a column or a row of the items needs along its axis, margins included.
float columnHeight(const std::vector<Item>& items);
float rowWidth(const std::vector<Item>& items);

} // namespace eng::ui::linear

/*
 * Decides which widget gets the focus when the user moves it in a direction. A layout is either
 * entered, when it holds the focus itself or its passing flag is set, and then picks a child by
 * distance; or it steps from its focused child to the next one along its axis. A move that finds
 * no child climbs through the enclosing simple layouts until one can step. The passing flag is set
 * on a layout just before the call that enters it, and that call clears it. When nothing suitable
 * is found, the current widget is returned and the focus stays.
 */
#include "EngineExt/SimpleLayout.h"

#include <cmath>
#include <limits>

namespace kz2 {
namespace {

using eng::ui::FocusDirection;
using eng::ui::Widget;

constexpr int NoChild = -1;

// What a layout adds up to when it is measured for focus: its widget children's sizes with half their
// margins, less the overlap of a column's widths or a row's heights.
eng::Size accumulatedSize(const SimpleLayout& layout)
{
    eng::Size size;
    int plainWidgets = 0;
    for (eng::Node* child : layout.getChildren()) {
        if (auto* nested = dynamic_cast<const SimpleLayout*>(child)) {
            eng::Size inner = accumulatedSize(*nested);
            size = {size.width + inner.width, size.height + inner.height};
        } else if (auto* widget = dynamic_cast<const Widget*>(child)) {
            ++plainWidgets;
            eng::ui::Margin margin;
            if (auto* parameter = widget->getLayoutParameter()) {
                margin = parameter->getMargin();
            }
            eng::Size own = widget->getContentSize();
            size = {size.width + own.width + (margin.left + margin.right) / 2,
                size.height + own.height + (margin.top + margin.bottom) / 2};
        }
    }
    // Also keeps the division away from zero when the layout holds nothing but nested layouts or
    // no widgets.
    if (plainWidgets > 0) {
        float overlap = static_cast<float>(plainWidgets - 1) / static_cast<float>(plainWidgets);
        if (layout.getLayoutType() == SimpleLayout::Type::VERTICAL) {
            size.width -= size.width * overlap;
        } else if (layout.getLayoutType() == SimpleLayout::Type::HORIZONTAL) {
            size.height -= size.height * overlap;
        }
    }
    return size;
}

float distanceBetween(eng::Vec2 a, eng::Vec2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The distance from `base` to the nearest (or farthest) focus-enabled widget within `layout`, in
// whole points.
float layoutDistance(const SimpleLayout& layout, eng::Vec2 base, bool nearest)
{
    // These starting values are also the answer for a layout without focus-enabled widgets. In a
    // nearest search the huge value can never beat another, so searchChild passes such a layout
    // over.
    float best = nearest ? std::numeric_limits<float>::max() : 0.0f;
    for (eng::Node* child : layout.getChildren()) {
        auto* widget = dynamic_cast<const Widget*>(child);
        if (!widget || !widget->isFocusEnabled()) {
            continue;
        }
        auto* nested = dynamic_cast<const SimpleLayout*>(widget);
        float distance = nested ? layoutDistance(*nested, base, nearest)
                                : std::trunc(distanceBetween(focusCentreOf(*widget), base));
        // Distances inside nested layouts lose their fraction, so 10.7 counts as 10, while
        // searchChild compares its direct plain children unrounded.
        best = nearest ? std::min(best, distance) : std::max(best, distance);
    }
    return best;
}

// The first widget inside `layout` that is not a layout, searching depth first.
const Widget* firstPlainWidget(const SimpleLayout& layout)
{
    for (eng::Node* child : layout.getChildren()) {
        if (auto* nested = dynamic_cast<const SimpleLayout*>(child)) {
            // A nested layout without a plain widget does not end the search; the next child is
            // tried.
            if (const Widget* found = firstPlainWidget(*nested)) {
                return found;
            }
        } else if (auto* widget = dynamic_cast<const Widget*>(child)) {
            return widget;
        }
    }
    return nullptr;
}

// +1 or -1 through the children for a direction that the layout type moves along, else 0.
int stepFor(SimpleLayout::Type type, FocusDirection direction)
{
    if (type == SimpleLayout::Type::VERTICAL) {
        return direction == FocusDirection::Up ? -1 : direction == FocusDirection::Down ? 1 : 0;
    }
    if (type == SimpleLayout::Type::HORIZONTAL) {
        return direction == FocusDirection::Left ? -1 : direction == FocusDirection::Right ? 1 : 0;
    }
    return 0;
}

} // namespace

eng::Vec2 focusCentreOf(const Widget& widget)
{
    auto* layout = dynamic_cast<const SimpleLayout*>(&widget);
    eng::Size size = layout ? accumulatedSize(*layout) : widget.getContentSize();
    // The point is in the widget's own coordinates before conversion: a layout that adds up to 100
    // by 120 is measured at (50, 60), whatever its content size.
    return widget.convertToWorldSpace({size.width / 2, size.height / 2});
}

int SimpleLayout::childIndex(const Widget* widget) const
{
    const std::vector<eng::Node*>& children = getChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i] == widget) {
            return static_cast<int>(i);
        }
    }
    return NoChild;
}

int SimpleLayout::searchChild(Widget* base, bool nearest) const
{
    const std::vector<eng::Node*>& children = getChildren();
    int found = NoChild;
    // Starts below zero for the farthest search, so that a child at distance 0 can still be
    // chosen.
    float best = nearest ? std::numeric_limits<float>::max() : -1.0f;
    for (std::size_t i = 0; i < children.size(); ++i) {
        auto* widget = dynamic_cast<Widget*>(children[i]);
        if (!widget || !widget->isFocusEnabled()) {
            continue;
        }
        // With no outside widget to measure from, the first focus-enabled child is taken.
        if (!base || base == this) {
            return static_cast<int>(i);
        }
        eng::Vec2 from = focusCentreOf(*base);
        auto* nested = dynamic_cast<const SimpleLayout*>(widget);
        float distance
            = nested ? layoutDistance(*nested, from, nearest) : distanceBetween(focusCentreOf(*widget), from);
        // Both comparisons are strict, so of two children at equal distance the earlier one wins.
        if (nearest ? distance < best : distance > best) {
            best = distance;
            found = static_cast<int>(i);
        }
    }
    // Index 0 may stand for a child that cannot take the focus, or for none at all in an empty
    // layout. passFocusToChild therefore checks the range and the child before using it.
    return found == NoChild ? 0 : found;
}

int SimpleLayout::findNearestChildWidgetIndex(FocusDirection /*direction*/, Widget* base) const
{
    return searchChild(base, true);
}

int SimpleLayout::findFarthestChildWidgetIndex(FocusDirection /*direction*/, Widget* base) const
{
    return searchChild(base, false);
}

// The first plain widget stands for the side where the layout's content begins. If it lies ahead
// in the direction of the move, the nearest child is wanted, otherwise the farthest. Moving right
// from x 50 to a first widget at x 200 searches for the nearest; with that widget at x 20 it
// searches for the farthest.
void SimpleLayout::findProperSearchingFunctor(FocusDirection direction, Widget* base)
{
    const Widget* first = firstPlainWidget(*this);
    bool nearest = true;
    if (first && base) {
        eng::Vec2 from = focusCentreOf(*base);
        eng::Vec2 to = focusCentreOf(*first);
        switch (direction) {
        case FocusDirection::Left:
            nearest = from.x > to.x;
            break;
        case FocusDirection::Right:
            nearest = from.x < to.x;
            break;
        case FocusDirection::Up:
            // World y grows upwards, so a target above has the larger y.
            nearest = from.y < to.y;
            break;
        case FocusDirection::Down:
            nearest = from.y > to.y;
            break;
        }
    }
    // The choice is captured by value and stays installed until the next call. An entry without an
    // outside widget uses whatever was installed last.
    _focusSearchFunction = [this, nearest](FocusDirection searched, Widget* searchBase) {
        return nearest ? findNearestChildWidgetIndex(searched, searchBase)
                       : findFarthestChildWidgetIndex(searched, searchBase);
    };
}

int SimpleLayout::nextFocusableIndex(int from, int step) const
{
    const int count = static_cast<int>(getChildren().size());
    auto focusable = [this](int index) {
        auto* widget = dynamic_cast<const Widget*>(getChildren()[static_cast<std::size_t>(index)]);
        return widget && widget->isFocusEnabled();
    };
    // Starts one step past the given index, so the current child is not considered in this pass.
    // From index 3 of four children, a step of +1 ends the loop at once and leaves the rest to
    // wrapping.
    for (int index = from + step; index >= 0 && index < count; index += step) {
        if (focusable(index)) {
            return index;
        }
    }
    if (!_loopFocus) {
        return NoChild;
    }
    // Wrapping round may come back to where the move started, which then keeps the focus.
    for (int index = step > 0 ? 0 : count - 1; index >= 0 && index < count; index += step) {
        if (focusable(index)) {
            return index;
        }
    }
    return NoChild;
}

Widget* SimpleLayout::focusTo(Widget* current, Widget* next)
{
    dispatchFocusEvent(current, next);
    return next;
}

// The index must be valid, as it is used unchecked; the callers take it from nextFocusableIndex or
// test it first.
Widget* SimpleLayout::focusedChildAt(int index, FocusDirection direction, Widget* current)
{
    auto* widget = dynamic_cast<Widget*>(getChildren()[static_cast<std::size_t>(index)]);
    auto* nested = dynamic_cast<SimpleLayout*>(widget);
    if (nested && nested->_passFocusToChild) {
        // The current widget is usually no child of the nested layout, which would make it return
        // without a move. The flag has the call treated as an entry instead.
        nested->_focusPassing = true;
        return nested->findNextFocusedWidget(direction, current);
    }
    // Coming back to the same widget is no move, so no focus event is sent.
    return widget == current ? current : focusTo(current, widget);
}

Widget* SimpleLayout::passFocusToChild(FocusDirection direction, Widget* current)
{
    if (current && current != this) {
        findProperSearchingFunctor(direction, current);
    }
    // The layout itself is no useful point to measure from, so it is passed as null and the first
    // focus-enabled child is found.
    int index = _focusSearchFunction(direction, current == this ? nullptr : current);
    const std::vector<eng::Node*>& children = getChildren();
    auto* widget = index >= 0 && static_cast<std::size_t>(index) < children.size()
        ? dynamic_cast<Widget*>(children[static_cast<std::size_t>(index)])
        : nullptr;
    if (!widget || !widget->isFocusEnabled()) {
        return current;
    }
    return focusedChildAt(index, direction, current);
}

Widget* SimpleLayout::leaveLayout(FocusDirection direction, Widget* current)
{
    // Each containing layout in turn may move on from the child that holds the focus; when none can,
    // the focus stays.
    eng::Node* from = this;
    for (auto* layout = dynamic_cast<SimpleLayout*>(getParent()); layout;
         from = layout, layout = dynamic_cast<SimpleLayout*>(layout->getParent())) {
        // A layout that does not run along the direction gives 0 and is climbed past. Moving right
        // from a column inside a row finds no step in the column, and the row then steps to the
        // child after that column.
        if (int step = stepFor(layout->_layoutType, direction); step != 0) {
            int index = layout->nextFocusableIndex(layout->childIndex(dynamic_cast<Widget*>(from)), step);
            if (index != NoChild) {
                return layout->focusedChildAt(index, direction, current);
            }
        }
    }
    return current;
}

Widget* SimpleLayout::moveFocusWithin(FocusDirection direction, Widget* current)
{
    int step = stepFor(_layoutType, direction);
    if (step != 0) {
        int index = nextFocusableIndex(childIndex(current), step);
        // With looping on, a focus-enabled current child is itself found at the latest by the
        // wrap, so a move along the layout's own axis stays inside.
        if (index != NoChild) {
            return focusedChildAt(index, direction, current);
        }
    }
    return leaveLayout(direction, current);
}

Widget* SimpleLayout::findNextFocusedWidget(FocusDirection direction, Widget* current)
{
    if (_focusPassing || isFocused()) {
        // Cleared before anything else, since the flag is good for one call: left set, it would
        // turn a later step between children into an entry.
        _focusPassing = false;
        if (_passFocusToChild) {
            // The focus goes on into a child: the layout gives up its own.
            if (isFocused() && current != this) {
                setFocused(false);
            }
            return passFocusToChild(direction, current);
        }
        if (auto* parent = dynamic_cast<SimpleLayout*>(getParent())) {
            // A layout that keeps the focus from its children offers the move to its parent,
            // naming itself as the current widget, and the parent treats it as an entry.
            parent->_focusPassing = true;
            return parent->findNextFocusedWidget(direction, this);
        }
        // Reached when no simple layout encloses this one, so it takes the focus itself.
        return current == this ? this : focusTo(current, this);
    }
    // From here on a step is made from a direct child that holds the focus; for anything else
    // there is no starting index.
    if (!current || !current->isFocused() || childIndex(current) == NoChild) {
        return current;
    }
    // These types give the children no order to step through. The move ends here and the enclosing
    // layouts are not tried, whereas leaveLayout climbs past such a layout when it starts further
    // in.
    if (_layoutType == Type::ABSOLUTE || _layoutType == Type::RELATIVE) {
        return current;
    }
    return moveFocusWithin(direction, current);
}

} // namespace kz2

/*
 * Keeps an ordered record of the widgets inside a scroll view's inner container and stacks them
 * along the scrolling axis. Changes to items, gravity, margin or direction only raise a dirty
 * flag; the next layout pass measures the items, resizes the inner container and places them.
 * Items can also leave through their parent, so the code that reads the record first drops those
 * whose parent is no longer the inner container. Jumps and nearest-item queries run the layout
 * first and then work in the container's space.
 */
#include "Widgets/ListView.h"

#include "Widgets/LinearLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng::ui {
namespace {

LayoutParameter::LinearGravity linearGravity(ListView::Gravity gravity)
{
    using Linear = LayoutParameter::LinearGravity;
    switch (gravity) {
    case ListView::Gravity::Left:
        return Linear::Left;
    case ListView::Gravity::Right:
        return Linear::Right;
    case ListView::Gravity::CenterHorizontal:
        return Linear::CenterHorizontal;
    case ListView::Gravity::Top:
        return Linear::Top;
    case ListView::Gravity::Bottom:
        return Linear::Bottom;
    case ListView::Gravity::CenterVertical:
        return Linear::CenterVertical;
    }
    return Linear::None;
}

} // namespace

ListView::ListView() = default;
ListView::~ListView() = default;

ListView* ListView::create()
{
    return createAutoreleased<ListView>();
}

bool ListView::init()
{
    if (!ScrollView::init()) {
        return false;
    }
    setDirection(Direction::Vertical);
    return true;
}

void ListView::setDirection(Direction direction)
{
    // A list runs one way only.
    if (direction == Direction::Both || direction == Direction::None) {
        direction = Direction::Vertical;
    }
    ScrollView::setDirection(direction);
    // A gravity that acts along the new scrolling axis has no meaning across it, so it becomes
    // centred: Left in a list turned horizontal becomes CenterVertical. One that already fits is
    // kept.
    if (direction == Direction::Horizontal
        && (_gravity == Gravity::Left || _gravity == Gravity::Right
            || _gravity == Gravity::CenterHorizontal)) {
        _gravity = Gravity::CenterVertical;
    } else if (direction == Direction::Vertical
        && (_gravity == Gravity::Top || _gravity == Gravity::Bottom || _gravity == Gravity::CenterVertical)) {
        _gravity = Gravity::CenterHorizontal;
    }
    _itemsDirty = true;
}

void ListView::pushBackDefaultItem()
{
    // The count may still include items that have left the list; insertCustomItem drops those and
    // then clamps the index to the end.
    insertDefaultItem(_items.size());
}

void ListView::insertDefaultItem(std::size_t index)
{
    // Without a model nothing is inserted.
    if (_model) {
        insertCustomItem(_model->clone(), index);
    }
}

void ListView::pushBackCustomItem(Widget* item)
{
    insertCustomItem(item, _items.size());
}

void ListView::insertCustomItem(Widget* item, std::size_t index)
{
    // A widget that already has a parent is refused, not moved over.
    if (!item || item->getParent()) {
        return;
    }
    // Dropping departed items first makes the index count only items still in the list.
    forgetRemovedItems();
    index = std::min(index, _items.size());
    _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), RefPtr<Widget>(item));
    // The base version is named because this class's own addChild leads back to this method
    // through pushBackCustomItem.
    ScrollView::addChild(item, item->getLocalZOrder(), item->getTag());
    _itemsDirty = true;
}

void ListView::addChild(Node* child, int localZOrder, int tag)
{
    auto* widget = dynamic_cast<Widget*>(child);
    // What is not a widget, or already has a parent, goes to the base and gets no place among the
    // items.
    if (!widget || widget->getParent()) {
        ScrollView::addChild(child, localZOrder, tag);
        return;
    }
    // Order and tag are stored on the widget first, since insertCustomItem reads them back from
    // it. InvalidTag leaves the widget's own tag alone.
    widget->setLocalZOrder(localZOrder);
    if (tag != InvalidTag) {
        widget->setTag(tag);
    }
    pushBackCustomItem(widget);
}

void ListView::removeChild(Node* child, bool cleanup)
{
    // Holds the child until the method ends, even when the parent and the item record had the last
    // references.
    RefPtr<Node> keep(child);
    ScrollView::removeChild(child, cleanup);
    forgetRemovedItems();
    _itemsDirty = true;
}

void ListView::removeAllItems()
{
    _items.clear();
    ScrollView::removeAllChildren(true);
    _itemsDirty = true;
}

// Const, with a mutable record behind it, so that the const getters can tidy up before they read.
bool ListView::forgetRemovedItems() const
{
    Layout* inner = getInnerContainer();
    return std::erase_if(_items, [inner](const RefPtr<Widget>& item) { return item->getParent() != inner; })
        > 0;
}

std::vector<Widget*> ListView::getItems() const
{
    forgetRemovedItems();
    std::vector<Widget*> items;
    items.reserve(_items.size());
    for (const RefPtr<Widget>& item : _items) {
        items.push_back(item.get());
    }
    return items;
}

long ListView::getIndex(const Widget* item) const
{
    forgetRemovedItems();
    auto found = std::find_if(
        _items.begin(), _items.end(), [item](const RefPtr<Widget>& held) { return held.get() == item; });
    return found == _items.end() ? -1 : static_cast<long>(found - _items.begin());
}

void ListView::setGravity(Gravity gravity)
{
    _gravity = gravity;
    _itemsDirty = true;
}

void ListView::setItemsMargin(float margin)
{
    _itemsMargin = margin;
    _itemsDirty = true;
}

void ListView::doLayout()
{
    // The forget call stands first because a set dirty flag would otherwise short-circuit it.
    if (forgetRemovedItems() || _itemsDirty) {
        refreshItems();
    }
    ScrollView::doLayout();
}

void ListView::refreshItems()
{
    // Cleared before the work, so a change that marks the list during the pass is kept for the
    // next one.
    _itemsDirty = false;
    bool vertical = getDirection() != Direction::Horizontal;
    std::vector<linear::Item> measured;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        Widget* item = _items[i].get();
        auto* parameter = LayoutParameter::create(LayoutParameter::Type::Linear);
        parameter->setGravity(linearGravity(_gravity));
        Margin margin;
        // The margin goes before each item but the first: three items 20 high with a margin of 10
        // need 20 + 30 + 30 = 80.
        if (i > 0) {
            (vertical ? margin.top : margin.left) = _itemsMargin;
        }
        parameter->setMargin(margin);
        item->setLayoutParameter(parameter);
        Size size = item->getContentSize();
        // Room is measured after scaling, and by absolute scale, so an item flipped with a
        // negative scale still takes positive space.
        measured.push_back(
            {{size.width * std::fabs(item->getScaleX()), size.height * std::fabs(item->getScaleY())},
                item->getAnchorPoint(), margin, parameter->getGravity()});
    }
    Size inner = getInnerContainerSize();
    if (vertical) {
        inner.height = linear::columnHeight(measured);
    } else {
        inner.width = linear::rowWidth(measured);
    }
    setInnerContainerSize(inner);
    // Read back so that the items are placed in the size the container reports, which may differ
    // from the one asked for.
    inner = getInnerContainerSize();
    std::vector<Vec2> placed = vertical ? linear::column(inner, measured) : linear::row(inner, measured);
    for (std::size_t i = 0; i < _items.size(); ++i) {
        _items[i]->setPosition(placed[i]);
    }
}

Vec2 ListView::itemAnchorInContainer(const Widget& item, Vec2 itemAnchor) const
{
    // The anchor is a share of the bounding box, independent of the item's own anchor point: {0,
    // 0} is the box's lower left corner, {1, 1} its upper right.
    Rect box = item.getBoundingBox();
    return {box.minX() + box.size.width * itemAnchor.x, box.minY() + box.size.height * itemAnchor.y};
}

Vec2 ListView::containerPositionFor(std::size_t index, Vec2 positionRatioInView, Vec2 itemAnchor)
{
    doLayout();
    Size view = getContentSize();
    Vec2 inView(view.width * positionRatioInView.x, view.height * positionRatioInView.y);
    // The container must sit where its position plus the item's point gives the point in the view.
    // For a view point at y 100 and an item point at y 340 that is -240. The index must already be
    // in range.
    Vec2 wanted = inView - itemAnchorInContainer(*_items[index], itemAnchor);
    Vec2 now = getInnerContainerPosition();
    // Only the scrolling axis moves.
    return getDirection() == Direction::Horizontal ? Vec2(wanted.x, now.y) : Vec2(now.x, wanted.y);
}

void ListView::jumpToItem(std::size_t index, Vec2 positionRatioInView, Vec2 itemAnchor)
{
    // The index is checked against the items still present; one past the end is ignored.
    forgetRemovedItems();
    if (index >= _items.size()) {
        return;
    }
    // Laying out first: it may grow the container and so move the limits.
    Vec2 wanted = containerPositionFor(index, positionRatioInView, itemAnchor);
    Vec2 target = scroll::clampOffset(wanted, containerLimits());
    // A scroll still under way would carry the container off the target again.
    stopAutoScroll();
    moveInnerContainer(target - getInnerContainerPosition());
}

Widget* ListView::getClosestItemToPositionInCurrentView(Vec2 positionRatioInView, Vec2 itemAnchor)
{
    doLayout();
    Size view = getContentSize();
    // Subtracting the container's position takes the view point into the container's space, where
    // the items' boxes lie.
    Vec2 target = Vec2(view.width * positionRatioInView.x, view.height * positionRatioInView.y)
        - getInnerContainerPosition();
    Widget* closest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const RefPtr<Widget>& item : _items) {
        float distance = itemAnchorInContainer(*item, itemAnchor).distance(target);
        // The strict comparison lets the earlier item win a tie.
        if (distance < best) {
            best = distance;
            closest = item.get();
        }
    }
    return closest;
}

Widget* ListView::createCloneInstance() const
{
    return create();
}

void ListView::copySpecialProperties(const Widget* model)
{
    ScrollView::copySpecialProperties(model);
    auto* list = dynamic_cast<const ListView*>(model);
    if (!list) {
        return;
    }
    // The clone shares the model widget with its source; only the items are cloned, in
    // copyClonedWidgetChildren.
    _model = list->_model;
    _gravity = list->_gravity;
    _itemsMargin = list->_itemsMargin;
}

void ListView::copyClonedWidgetChildren(const Widget* model)
{
    auto* list = dynamic_cast<const ListView*>(model);
    if (!list) {
        ScrollView::copyClonedWidgetChildren(model);
        return;
    }
    for (Widget* item : list->getItems()) {
        // Going through the item path enters each clone in the new list's own record, in the
        // source's order.
        pushBackCustomItem(item->clone());
    }
}

} // namespace eng::ui

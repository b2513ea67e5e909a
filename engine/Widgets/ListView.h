#pragma once

#include "Widgets/WidgetScrollView.h"

#include <vector>

namespace eng::ui {

// A scroll view whose children are items in a column (or a row), spaced by a margin and aligned
// by a gravity. Items may be copies of a model widget.
class ListView : public ScrollView {
public:
    enum class Gravity { Left, Right, CenterHorizontal, Top, Bottom, CenterVertical };

    static ListView* create();
    bool init() override;

    // The widget that default items copy.
    void setItemModel(Widget* model) { _model = model; }
    void pushBackDefaultItem();
    void insertDefaultItem(std::size_t index);
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, std::size_t index);
    void removeAllItems();
    // Items taken out of the list from outside (removed from their parent) are forgotten.
    std::vector<Widget*> getItems() const;
    // The item's place in the list, or -1.
    long getIndex(const Widget* item) const;

    void setGravity(Gravity gravity);
    Gravity getGravity() const { return _gravity; }
    void setItemsMargin(float margin);
    void setDirection(Direction direction) override;
    // A widget added as a child becomes the last item.
    void addChild(Node* child, int localZOrder = 0, int tag = InvalidTag) override;
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;

    void doLayout() override;

    // Puts the point `itemAnchor` of the item at `positionRatioInView` of the view.
    void jumpToItem(std::size_t index, Vec2 positionRatioInView, Vec2 itemAnchor);
    // The item whose point `itemAnchor` lies nearest `positionRatioInView` of the view; null when empty.
    Widget* getClosestItemToPositionInCurrentView(Vec2 positionRatioInView, Vec2 itemAnchor);
    Widget* getTopmostItemInCurrentView()
    {
        return getClosestItemToPositionInCurrentView({0.5f, 1}, {0.5f, 1});
    }
    Widget* getBottommostItemInCurrentView()
    {
        return getClosestItemToPositionInCurrentView({0.5f, 0}, {0.5f, 0});
    }
    Widget* getLeftmostItemInCurrentView()
    {
        return getClosestItemToPositionInCurrentView({0, 0.5f}, {0, 0.5f});
    }
    Widget* getRightmostItemInCurrentView()
    {
        return getClosestItemToPositionInCurrentView({1, 0.5f}, {1, 0.5f});
    }

    ListView();

protected:
    ~ListView() override;

    std::string description() const override { return "ListView"; }
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void copyClonedWidgetChildren(const Widget* model) override;

private:
    void refreshItems();
    Vec2 itemAnchorInContainer(const Widget& item, Vec2 itemAnchor) const;
    Vec2 containerPositionFor(std::size_t index, Vec2 positionRatioInView, Vec2 itemAnchor);

    // True when some were forgotten.
    bool forgetRemovedItems() const;

    RefPtr<Widget> _model;
    mutable std::vector<RefPtr<Widget>> _items; // children of the inner container, in list order
    Gravity _gravity = Gravity::CenterHorizontal;
    float _itemsMargin = 0;
    bool _itemsDirty = true;
};

} // namespace eng::ui

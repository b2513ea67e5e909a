#pragma once

#include "Widgets/Layout.h"
#include "Widgets/WidgetImage.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class LayerColor;
class LayerGradient;
} // namespace eng

namespace kz2 {

// A container for the interface: a background (a colour, a gradient or an image), clipping of its
// content to its rectangle by the scissor test, and focus moves among its children. It never
// arranges its children: the layout type only steers focus, and children stay where they are put.
// Clipping and focus see through ancestors that are themselves simple layouts, and no further.
class SimpleLayout : public eng::ui::Widget, public eng::ui::LayoutProtocol {
public:
    enum class Type : std::int32_t { ABSOLUTE = 0, VERTICAL = 1, HORIZONTAL = 2, RELATIVE = 3 };
    enum class BackGroundColorType : std::int32_t { NONE = 0, SOLID = 1, GRADIENT = 2 };
    enum class ClippingType : std::int32_t { SCISSOR = 0 };
    using FocusSearch = std::function<int(eng::ui::FocusDirection, eng::ui::Widget*)>;

    static SimpleLayout* create();
    bool init() override;

    void addChild(eng::Node* child, int localZOrder = 0, int tag = eng::InvalidTag) override;
    void addChild(eng::Node* child, int localZOrder, std::string_view name) override;
    void removeChild(eng::Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) { removeAllChildren(cleanup); }
    void setGlobalZOrder(float z) override;

    virtual void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    virtual bool isClippingEnabled() const { return _clippingEnabled; }
    virtual void setLayoutType(Type type);
    virtual Type getLayoutType() const { return _layoutType; }
    virtual void forceDoLayout();
    virtual void requestDoLayout() { _layoutDirty = true; }
    // Sorts the children when they changed; nothing is moved.
    void doLayout() override;
    // Always none: the children keep their places.
    eng::ui::LayoutManager* createLayoutManager() override { return nullptr; }
    eng::Size getLayoutContentSize() const override { return getContentSize(); }
    const std::vector<eng::Node*>& getLayoutElements() const override { return getChildren(); }

    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundColor(eng::Color3B color);
    void setBackGroundColor(eng::Color3B start, eng::Color3B end);
    eng::Color3B getBackGroundColor() const { return _backGroundColor; }
    eng::Color3B getBackGroundStartColor() const { return _gradientStartColor; }
    eng::Color3B getBackGroundEndColor() const { return _gradientEndColor; }
    void setBackGroundColorOpacity(std::uint8_t opacity);
    std::uint8_t getBackGroundColorOpacity() const { return _backGroundColorOpacity; }
    void setBackGroundColorVector(eng::Vec2 vector);
    eng::Vec2 getBackGroundColorVector() const { return _gradientVector; }
    // The layers while they exist, for those that look at what is drawn.
    eng::LayerColor* getBackGroundColorLayer() const { return _colorLayer.get(); }
    eng::LayerGradient* getBackGroundGradientLayer() const { return _gradientLayer.get(); }

    // An empty name is ignored.
    void setBackGroundImage(
        std::string_view fileName, eng::ui::TextureResType type = eng::ui::TextureResType::Local);
    void removeBackGroundImage();
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const { return _backGroundImageScale9Enabled; }
    void setBackGroundImageCapInsets(const eng::Rect& insets);
    const eng::Rect& getBackGroundImageCapInsets() const { return _backGroundImageCapInsets; }
    void setBackGroundImageColor(eng::Color3B color);
    eng::Color3B getBackGroundImageColor() const { return _backGroundImageColor; }
    void setBackGroundImageOpacity(std::uint8_t opacity);
    std::uint8_t getBackGroundImageOpacity() const { return _backGroundImageOpacity; }
    eng::Size getBackGroundImageTextureSize() const { return _backGroundImageTextureSize; }
    // Null until an image is set.
    eng::Scale9Sprite* getBackGroundImageRenderer() const;
    eng::ui::ResourceData getRenderFile() const
    {
        return {_backGroundImageTexType, _backGroundImageFileName};
    }

    // Turning clipping off and back on around a change of type, as a change of clip would need.
    void setClippingType(ClippingType type);
    ClippingType getClippingType() const { return _clippingType; }
    // The clip box in world points: this layout's drawn rectangle cut to the boxes of the clipping
    // simple layouts that contain it now.
    eng::Rect getClippingRect() const;

    void setLoopFocus(bool loop) { _loopFocus = loop; }
    bool isLoopFocus() const { return _loopFocus; }
    void setPassFocusToChild(bool pass) { _passFocusToChild = pass; }
    bool isPassFocusToChild() const { return _passFocusToChild; }
    eng::ui::Widget* findNextFocusedWidget(
        eng::ui::FocusDirection direction, eng::ui::Widget* current) override;
    // Indices among the children of the focus-enabled child nearest to (farthest from) `base`.
    int findNearestChildWidgetIndex(eng::ui::FocusDirection direction, eng::ui::Widget* base) const;
    int findFarthestChildWidgetIndex(eng::ui::FocusDirection direction, eng::ui::Widget* base) const;
    // Installs the nearest or the farthest search, from where `base` lies against this layout.
    void findProperSearchingFunctor(eng::ui::FocusDirection direction, eng::ui::Widget* base);

    void onEnter() override;
    void visit(eng::Renderer& renderer) override;

    SimpleLayout();

protected:
    ~SimpleLayout() override;

    std::string description() const override { return "Layout"; }
    bool clipsTouches() const override { return _clippingEnabled; }
    void onSizeChanged() override;
    eng::ui::Widget* createCloneInstance() const override;
    void copySpecialProperties(const eng::ui::Widget* model) override;

private:
    eng::ui::LayoutParameter::Type childParameterType() const;
    void removeBackGroundColorLayers();
    void addBackGroundColorLayer();
    void fitBackGroundImage();
    void ensureBackGroundImage();

    // Focus moves (SimpleLayoutFocus.cpp).
    eng::ui::Widget* passFocusToChild(eng::ui::FocusDirection direction, eng::ui::Widget* current);
    eng::ui::Widget* moveFocusWithin(eng::ui::FocusDirection direction, eng::ui::Widget* current);
    eng::ui::Widget* focusedChildAt(int index, eng::ui::FocusDirection direction, eng::ui::Widget* current);
    eng::ui::Widget* leaveLayout(eng::ui::FocusDirection direction, eng::ui::Widget* current);
    int childIndex(const eng::ui::Widget* widget) const;
    int nextFocusableIndex(int from, int step) const;
    eng::ui::Widget* focusTo(eng::ui::Widget* current, eng::ui::Widget* next);
    int searchChild(eng::ui::Widget* base, bool nearest) const;

    FocusSearch _focusSearchFunction;
    bool _backGroundImageScale9Enabled = false;
    std::optional<eng::ui::SingleImage> _backGroundImage;
    std::string _backGroundImageFileName;
    eng::Rect _backGroundImageCapInsets;
    BackGroundColorType _colorType = BackGroundColorType::NONE;
    eng::ui::TextureResType _backGroundImageTexType = eng::ui::TextureResType::Local;
    eng::Size _backGroundImageTextureSize;
    eng::Color3B _backGroundImageColor = eng::Color3B::White;
    std::uint8_t _backGroundImageOpacity = 255;
    eng::RefPtr<eng::LayerColor> _colorLayer;
    eng::RefPtr<eng::LayerGradient> _gradientLayer;
    eng::Color3B _backGroundColor = eng::Color3B::White;
    eng::Color3B _gradientStartColor = eng::Color3B::White;
    eng::Color3B _gradientEndColor = eng::Color3B::White;
    eng::Vec2 _gradientVector {0, -1};
    std::uint8_t _backGroundColorOpacity = 255;
    bool _clippingEnabled = false;
    Type _layoutType = Type::ABSOLUTE;
    ClippingType _clippingType = ClippingType::SCISSOR;
    bool _layoutDirty = true;
    bool _loopFocus = false;
    bool _passFocusToChild = true;
    bool _focusPassing = false;
};

// The centre of a widget in world points, measured with a nested layout's accumulated size.
eng::Vec2 focusCentreOf(const eng::ui::Widget& widget);

} // namespace kz2

#pragma once

#include "Scene/Node.h"

#include <cstdint>

namespace eng {
class DrawNode;
} // namespace eng

namespace eng::ui {

// The thin bar that shows where a scroll view is. It shows while the view scrolls and, with
// automatic hiding, fades out once it rests.
class ScrollViewBar : public Node {
public:
    static ScrollViewBar* create(bool vertical);
    bool initWithDirection(bool vertical);

    // The opacity the bar shows while scrolling; the drawn opacity follows it.
    void setOpacity(std::uint8_t opacity) override;
    std::uint8_t getRememberedOpacity() const { return _rememberedOpacity; }
    // The drawn opacity alone, leaving what the bar shows next time as it is.
    void setDrawnOpacity(std::uint8_t opacity);
    void setAutoHideEnabled(bool enabled);
    bool isAutoHideEnabled() const { return _autoHide; }
    void setWidth(float width);
    float getWidth() const { return _width; }
    // From the corner of the view the bar runs along: its right (vertical) or bottom edge.
    void setPositionFromCorner(Vec2 offset);

    // The view moved: `visible` is the share of the content in view, `start` the share above it
    // (vertical) or left of it.
    void onScrolled(Size view, float visible, float start);
    void update(float dt) override;

    ScrollViewBar();

protected:
    ~ScrollViewBar() override;

private:
    void redraw();

    bool _vertical = true;
    RefPtr<DrawNode> _drawing;
    std::uint8_t _rememberedOpacity = 100;
    bool _autoHide = true;
    float _autoHideSeconds = 0.2f;
    float _idleSeconds = 0;
    float _width = 4;
    float _length = 0;
    Color3B _color {52, 65, 87};
    Vec2 _fromCorner {4, 4};
};

} // namespace eng::ui

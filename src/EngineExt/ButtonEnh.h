#pragma once

#include "Widgets/Button.h"

#include <cstdint>

namespace eng {
class Sprite;
} // namespace eng

namespace kz2 {

// The interface button with a touch area of its own size and anchor, one scale for its three looks,
// animated colours for those looks, and overlay sprites on top of each look with colours of their own.
class ButtonEnh : public eng::ui::Button {
public:
    static ButtonEnh* create();
    // A copy of an editor-made button's images (as frame names), place, name and size; with
    // `replace`, it takes the source's place in its parent (at `zOrder` when not 0). The source's
    // anchor, scale, colours and listeners stay behind.
    static ButtonEnh* createWithButton(eng::ui::Button* source, bool replace, int zOrder);

    void setClickableAreaSize(eng::Size size) { _clickableArea = size; }
    void setClickableAreaHeight(float height) { _clickableArea.height = height; }
    void setClickableAreaAnchorPoint(eng::Vec2 anchor) { _clickableAreaAnchor = anchor; }
    eng::Size getClickableArea() const { return _clickableArea; }
    eng::Vec2 getClickableAreaAnchor() const { return _clickableAreaAnchor; }

    void setRendererScale(float scale);
    float getRenderScale() const;

    // Tints the looks to these colours over `seconds`, each replacing its look's running tint.
    void setButtonColors(eng::Color3B normal, float seconds);
    void setButtonColors(eng::Color3B normal, eng::Color3B pressed, float seconds);
    void setButtonColors(eng::Color3B normal, eng::Color3B pressed, eng::Color3B disabled, float seconds);
    // The overlays' colours, tinted (and faded, unless overlay opacity is off) over `seconds`; kept for
    // overlays set later.
    void setButtonOverlayColors(eng::Color4B normal, eng::Color4B pressed, float seconds);
    void setButtonOverlayColors(
        eng::Color4B normal, eng::Color4B pressed, eng::Color4B disabled, float seconds);
    // A null sprite keeps that look's overlay.
    void setButtonOverlays(
        eng::Sprite* normal, eng::Sprite* pressed = nullptr, eng::Sprite* disabled = nullptr);
    eng::Sprite* getNormalOverlay() const { return _normalOverlay.get(); }
    eng::Sprite* getPressedOverlay() const { return _pressedOverlay.get(); }
    eng::Sprite* getDisabledOverlay() const { return _disabledOverlay.get(); }
    // 0 the normal look, 1 the pressed one, 2 the disabled one; any other value changes nothing.
    void setButtonState(int state);
    // The button's opacity then reaches its looks and overlays, and overlay colours no longer fade.
    void setOverlayOpacityDisabled(bool disabled);
    bool isOverlayOpacityDisabled() const { return _overlayOpacityDisabled; }

    bool hitTest(eng::Vec2 screenPoint, const eng::Camera* camera, eng::Vec2* nodePoint) const override;

    ButtonEnh();

protected:
    ~ButtonEnh() override;

private:
    void tintRenderer(eng::Node* renderer, eng::Color3B color, float seconds);
    void tintOverlay(eng::Sprite* overlay, eng::Color4B color, float seconds);
    void replaceOverlay(
        eng::RefPtr<eng::Sprite>& held, eng::Sprite* sprite, eng::Node* renderer, eng::Color4B color);

    eng::Size _clickableArea;
    eng::Vec2 _clickableAreaAnchor {0.5f, 0.5f};
    eng::RefPtr<eng::Sprite> _normalOverlay;
    eng::RefPtr<eng::Sprite> _pressedOverlay;
    eng::RefPtr<eng::Sprite> _disabledOverlay;
    eng::Color4B _normalOverlayColor;
    eng::Color4B _pressedOverlayColor;
    eng::Color4B _disabledOverlayColor;
    bool _overlayOpacityDisabled = false;
};

// The touch area in the button's own space: `area` big, its anchor point at the content's centre.
eng::Rect clickableRect(eng::Size content, eng::Size area, eng::Vec2 anchor);

// Whether two sizes are equal in both sides.
bool compare(eng::Size a, eng::Size b);

} // namespace kz2

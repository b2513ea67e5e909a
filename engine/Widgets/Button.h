#pragma once

#include "Widgets/WidgetImage.h"

#include <string>
#include <string_view>

namespace eng {
class Label;
class Scale9Sprite;
} // namespace eng

namespace eng::ui {

// A pressable image with a normal, a pressed and a disabled look, an optional title, and an
// optional zoom while pressed. Buttons take touches and swallow them.
class Button : public Widget {
public:
    static Button* create();
    // Empty names leave that look out: pressed falls back to normal, disabled to a grey normal.
    static Button* create(std::string_view normal, std::string_view pressed = {},
        std::string_view disabled = {}, TextureResType type = TextureResType::Local);
    bool init() override;
    bool initWithTextures(
        std::string_view normal, std::string_view pressed, std::string_view disabled, TextureResType type);

    void loadTextures(std::string_view normal, std::string_view pressed, std::string_view disabled,
        TextureResType type = TextureResType::Local);
    void loadTextureNormal(std::string_view name, TextureResType type = TextureResType::Local);
    void loadTexturePressed(std::string_view name, TextureResType type = TextureResType::Local);
    void loadTextureDisabled(std::string_view name, TextureResType type = TextureResType::Local);
    const ResourceData& getNormalFile() const { return _normalFile; }
    const ResourceData& getPressedFile() const { return _pressedFile; }
    const ResourceData& getDisabledFile() const { return _disabledFile; }

    // Sliced images keep their corners at any size; the button then takes the size it is given.
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& insets);

    // While pressed the button's images and title grow by the zoom scale (0.1 is 10%).
    void setPressedActionEnabled(bool enabled) { _pressedActionEnabled = enabled; }
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    void setTitleText(std::string_view text);
    std::string getTitleText() const;
    void setTitleColor(Color3B color);
    Color3B getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleFontName(std::string_view font);
    std::string getTitleFontName() const;
    // Null until a title is set.
    Label* getTitleLabel() const { return _title.get(); }

    Scale9Sprite* getRendererNormal() const { return _normal.get(); }
    Scale9Sprite* getRendererClicked() const { return _pressed.get(); }
    Scale9Sprite* getRendererDisabled() const { return _disabled.get(); }

    Size getVirtualRendererSize() const override;

    Button();

protected:
    ~Button() override;

    std::string description() const override { return "Button"; }
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    void loadInto(
        Scale9Sprite& renderer, ResourceData& file, bool& loaded, std::string_view name, TextureResType type);
    void layOutRenderers();
    void zoomTo(float factor);
    void ensureTitle();

    RefPtr<Scale9Sprite> _normal;
    RefPtr<Scale9Sprite> _pressed;
    RefPtr<Scale9Sprite> _disabled;
    RefPtr<Label> _title;
    ResourceData _normalFile;
    ResourceData _pressedFile;
    ResourceData _disabledFile;
    bool _normalLoaded = false;
    bool _pressedLoaded = false;
    bool _disabledLoaded = false;
    bool _scale9Enabled = false;
    Rect _capInsets;
    bool _pressedActionEnabled = false;
    float _zoomScale = 0.1f;
    // The renderers' own scale, which a zoom grows from and returns to.
    float _restingScaleX = 1;
    float _restingScaleY = 1;
    bool _zoomed = false;
};

} // namespace eng::ui

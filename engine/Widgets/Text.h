#pragma once

#include "Text/TextLayout.h"
#include "Widgets/Widget.h"

#include <string>
#include <string_view>

namespace eng {
class Label;
} // namespace eng

namespace eng::ui {

// A text widget drawn by a label. It measures itself at once: its size follows the text unless
// it is given a text area.
class Text : public Widget {
public:
    static Text* create();
    static Text* create(std::string_view text, std::string_view font, float fontSize);
    bool init() override;
    bool initWithText(std::string_view text, std::string_view font, float fontSize);

    void setString(std::string_view text);
    const std::string& getString() const;
    std::size_t getStringLength() const;
    void setFontName(std::string_view font);
    const std::string& getFontName() const;
    void setFontSize(float size);
    float getFontSize() const;
    void setTextColor(Color4B color);
    Color4B getTextColor() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;
    // A fixed box for the text; zero lets the text size the widget again.
    void setTextAreaSize(Size size);

    void enableOutline(Color4B color, float size);
    void enableShadow(Color4B color = {0, 0, 0, 128}, Size offset = {2, -2}, int blur = 0);
    void disableEffect();

    // While pressed the label grows by the press scale offset.
    void setTouchScaleChangeEnabled(bool enabled) { _touchScaleChangeEnabled = enabled; }

    Label* getVirtualRenderer() const { return _labelRenderer.get(); }
    Size getVirtualRendererSize() const override;

    Text();

protected:
    ~Text() override;

    std::string description() const override { return "Text"; }
    // Makes the label that draws the text; subclasses may draw with a label of their own.
    virtual void initRenderer();
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    // After any change to the label.
    void labelChanged();

    RefPtr<Label> _labelRenderer;
    float _onSelectedScaleOffset = 0.5f;

private:
    bool _touchScaleChangeEnabled = false;
};

} // namespace eng::ui

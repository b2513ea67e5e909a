#pragma once

#include "Widgets/WidgetImage.h"

namespace eng::ui {

// A bar image shown from one end up to a percentage of its length.
class LoadingBar : public Widget {
public:
    enum class Direction { Left, Right }; // the end it grows from

    static LoadingBar* create();
    static LoadingBar* create(
        std::string_view image, TextureResType type = TextureResType::Local, float percent = 0);
    bool init() override;
    bool initWithImage(std::string_view image, TextureResType type, float percent);

    void loadTexture(std::string_view image, TextureResType type = TextureResType::Local);
    const ResourceData& getRenderFile() const { return _image.getFile(); }
    // Held within 0 to 100.
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _image.isScale9Enabled(); }
    void setCapInsets(const Rect& insets);

    Scale9Sprite* getVirtualRenderer() const { return _image.getRenderer(); }
    Size getVirtualRendererSize() const override;
    // The shown part of the bar in the bar's own space.
    Rect getShownRect() const;

    void visit(Renderer& renderer) override;

    LoadingBar();

protected:
    ~LoadingBar() override;

    std::string description() const override { return "LoadingBar"; }
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    SingleImage _image;
    float _percent = 100;
    Direction _direction = Direction::Left;
};

} // namespace eng::ui

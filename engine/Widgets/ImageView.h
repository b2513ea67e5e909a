#pragma once

#include "Widgets/WidgetImage.h"

namespace eng::ui {

// An image as a widget. It takes its image's size unless it is made to adapt to a size of its own.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(std::string_view image, TextureResType type = TextureResType::Local);
    bool init() override;
    bool initWithImage(std::string_view image, TextureResType type);

    void loadTexture(std::string_view image, TextureResType type = TextureResType::Local);
    const ResourceData& getRenderFile() const { return _image.getFile(); }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _image.isScale9Enabled(); }
    void setCapInsets(const Rect& insets);

    Scale9Sprite* getVirtualRenderer() const { return _image.getRenderer(); }
    Size getVirtualRendererSize() const override;

    ImageView();

protected:
    ~ImageView() override;

    std::string description() const override { return "ImageView"; }
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    SingleImage _image;
};

} // namespace eng::ui

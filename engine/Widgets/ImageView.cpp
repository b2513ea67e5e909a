/*
 * Shows one image by making the renderer of a SingleImage a protected child of the widget. Loading
 * an image or switching slicing ends in adaptToRendererSize, while a change of the widget's size
 * comes in through onSizeChanged, which fits the renderer to it.
 */
#include "Widgets/ImageView.h"

#include "Base/Ref.h"
#include "Render/Scale9Sprite.h"

namespace eng::ui {
namespace {

constexpr int RendererZ = -1;

} // namespace

ImageView::ImageView() = default;
ImageView::~ImageView() = default;

ImageView* ImageView::create()
{
    return createAutoreleased<ImageView>();
}

ImageView* ImageView::create(std::string_view image, TextureResType type)
{
    return createWith<ImageView>([&](ImageView& view) { return view.initWithImage(image, type); });
}

bool ImageView::init()
{
    if (!Widget::init()) {
        return false;
    }
    addProtectedChild(_image.getRenderer(), RendererZ);
    _ignoreSize = true;
    return true;
}

bool ImageView::initWithImage(std::string_view image, TextureResType type)
{
    if (!init()) {
        return false;
    }
    loadTexture(image, type);
    return true;
}

void ImageView::loadTexture(std::string_view image, TextureResType type)
{
    _image.load(image, type);
    adaptToRendererSize();
}

void ImageView::setScale9Enabled(bool enabled)
{
    _image.setScale9Enabled(enabled);
    // Turning slicing on gives up following the image's size. Turning it off does not restore
    // that, since this line can clear the flag but never set it.
    _ignoreSize = !enabled && _ignoreSize;
    adaptToRendererSize();
}

void ImageView::setCapInsets(const Rect& insets)
{
    _image.setCapInsets(insets);
}

Size ImageView::getVirtualRendererSize() const
{
    return _image.getOriginalSize();
}

void ImageView::onSizeChanged()
{
    Widget::onSizeChanged();
    _image.fit(getContentSize(), getContentSize());
}

Widget* ImageView::createCloneInstance() const
{
    return create();
}

void ImageView::copySpecialProperties(const Widget* model)
{
    auto* view = dynamic_cast<const ImageView*>(model);
    if (!view) {
        return;
    }
    setCapInsets(view->_image.getCapInsets());
    setScale9Enabled(view->_image.isScale9Enabled());
    // Copied after setScale9Enabled, which may have cleared the flag, and before loadTexture,
    // which adapts the size.
    _ignoreSize = view->_ignoreSize;
    loadTexture(view->_image.getFile().file, view->_image.getFile().type);
}

} // namespace eng::ui

#include "Widgets/ImageView.h"

#include "Render/Scale9Sprite.h"
#include "Widgets/Creation.h"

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
    return detail::createWith<ImageView>([&](ImageView& view) { return view.initWithImage(image, type); });
}

bool ImageView::init()
{
    if (!Widget::init()) {
        return false;
    }
    _renderer = createWidgetRenderer();
    addProtectedChild(_renderer.get(), RendererZ);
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
    _file = {type, std::string(image)};
    SpriteFrame* frame = loadWidgetFrame(image, type);
    _loaded = frame != nullptr;
    if (frame) {
        _renderer->setSpriteFrame(frame, _capInsets);
    }
    adaptToRendererSize();
}

void ImageView::setScale9Enabled(bool enabled)
{
    _scale9Enabled = enabled;
    _renderer->setRenderingType(
        enabled ? Scale9Sprite::RenderingType::Sliced : Scale9Sprite::RenderingType::Simple);
    _ignoreSize = !enabled && _ignoreSize;
    adaptToRendererSize();
}

void ImageView::setCapInsets(const Rect& insets)
{
    _capInsets = insets;
    _renderer->setCapInsets(insets);
}

Size ImageView::getVirtualRendererSize() const
{
    return _loaded ? _renderer->getOriginalSize() : Size {};
}

void ImageView::onSizeChanged()
{
    Widget::onSizeChanged();
    Size size = getContentSize();
    _renderer->setPreferredSize(size);
    _renderer->setPosition(size.width / 2, size.height / 2);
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
    _capInsets = view->_capInsets;
    setScale9Enabled(view->_scale9Enabled);
    _ignoreSize = view->_ignoreSize;
    loadTexture(view->_file.file, view->_file.type);
}

} // namespace eng::ui

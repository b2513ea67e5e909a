#include "Widgets/LoadingBar.h"

#include "Render/Renderer.h"
#include "Render/Scale9Sprite.h"
#include "Widgets/Creation.h"
#include "Widgets/ScissorClip.h"

#include <algorithm>

namespace eng::ui {

LoadingBar::LoadingBar() = default;
LoadingBar::~LoadingBar() = default;

LoadingBar* LoadingBar::create()
{
    return createAutoreleased<LoadingBar>();
}

LoadingBar* LoadingBar::create(std::string_view image, TextureResType type, float percent)
{
    return detail::createWith<LoadingBar>(
        [&](LoadingBar& bar) { return bar.initWithImage(image, type, percent); });
}

bool LoadingBar::init()
{
    if (!Widget::init()) {
        return false;
    }
    // Drawn by `visit` alone, clipped to the shown part; the bar's children draw whole.
    _renderer = createWidgetRenderer();
    _ignoreSize = true;
    return true;
}

bool LoadingBar::initWithImage(std::string_view image, TextureResType type, float percent)
{
    if (!init()) {
        return false;
    }
    loadTexture(image, type);
    setPercent(percent);
    return true;
}

void LoadingBar::loadTexture(std::string_view image, TextureResType type)
{
    _file = {type, std::string(image)};
    SpriteFrame* frame = loadWidgetFrame(image, type);
    _loaded = frame != nullptr;
    if (frame) {
        _renderer->setSpriteFrame(frame, _capInsets);
    }
    adaptToRendererSize();
}

void LoadingBar::setPercent(float percent)
{
    _percent = std::clamp(percent, 0.0f, 100.0f);
}

void LoadingBar::setScale9Enabled(bool enabled)
{
    _scale9Enabled = enabled;
    _renderer->setRenderingType(
        enabled ? Scale9Sprite::RenderingType::Sliced : Scale9Sprite::RenderingType::Simple);
    _ignoreSize = !enabled && _ignoreSize;
    adaptToRendererSize();
}

void LoadingBar::setCapInsets(const Rect& insets)
{
    _capInsets = insets;
    _renderer->setCapInsets(insets);
}

Size LoadingBar::getVirtualRendererSize() const
{
    return _loaded ? _renderer->getOriginalSize() : Size {};
}

Rect LoadingBar::getShownRect() const
{
    Size size = getContentSize();
    float shown = size.width * _percent / 100.0f;
    float left = _direction == Direction::Left ? 0 : size.width - shown;
    return {left, 0, shown, size.height};
}

void LoadingBar::onSizeChanged()
{
    Widget::onSizeChanged();
    Size size = getContentSize();
    _renderer->setPreferredSize(size);
    _renderer->setPosition(size.width / 2, size.height / 2);
}

void LoadingBar::visit(Renderer& renderer)
{
    if (!isVisible()) {
        return;
    }
    // The renderer is no child: draw it by hand in the bar's place, then the bar and its children.
    const AffineTransform& world = getNodeToWorldTransform();
    _renderer->setCameraMask(getCameraMask(), false);
    if (_percent > 0 && isVisitableByCamera(renderer)) {
        Rect shown = world.applyToRect(getShownRect());
        drawClippedToBox(renderer, shown, getGlobalZOrder(), [&] {
            _renderer->updateDisplayedOpacity(getDisplayedOpacity());
            _renderer->updateDisplayedColor(getDisplayedColor());
            _renderer->draw(renderer, world * _renderer->getNodeToParentTransform());
        });
    }
    Widget::visit(renderer);
}

Widget* LoadingBar::createCloneInstance() const
{
    return create();
}

void LoadingBar::copySpecialProperties(const Widget* model)
{
    auto* bar = dynamic_cast<const LoadingBar*>(model);
    if (!bar) {
        return;
    }
    _capInsets = bar->_capInsets;
    setScale9Enabled(bar->_scale9Enabled);
    _ignoreSize = bar->_ignoreSize;
    loadTexture(bar->_file.file, bar->_file.type);
    _direction = bar->_direction;
    setPercent(bar->_percent);
}

} // namespace eng::ui

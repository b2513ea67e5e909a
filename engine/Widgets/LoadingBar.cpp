/*
 * Draws a bar image clipped to a percentage of its width, counted from the left or the right end.
 * The image is held outside the child tree, so the bar itself passes on to it the size, camera
 * mask, opacity, colour and transform that a child would take from its parent. A change of
 * percentage or direction touches no geometry: the shown rectangle is worked out afresh at each
 * visit.
 */
#include "Widgets/LoadingBar.h"

#include "Base/Ref.h"
#include "Render/Renderer.h"
#include "Render/Scale9Sprite.h"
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
    return createWith<LoadingBar>([&](LoadingBar& bar) { return bar.initWithImage(image, type, percent); });
}

bool LoadingBar::init()
{
    if (!Widget::init()) {
        return false;
    }
    // The image is drawn by `visit` alone, clipped to the shown part; the bar's children draw whole.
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
    _image.load(image, type);
    adaptToRendererSize();
}

void LoadingBar::setPercent(float percent)
{
    // Values outside the range are pulled to its ends: 130 becomes 100 and -5 becomes 0.
    _percent = std::clamp(percent, 0.0f, 100.0f);
}

void LoadingBar::setScale9Enabled(bool enabled)
{
    _image.setScale9Enabled(enabled);
    // Turning nine-slice on makes the bar keep a size of its own. Turning it off leaves the flag
    // as it was and does not bring the image's size back.
    _ignoreSize = !enabled && _ignoreSize;
    adaptToRendererSize();
}

void LoadingBar::setCapInsets(const Rect& insets)
{
    _image.setCapInsets(insets);
}

Size LoadingBar::getVirtualRendererSize() const
{
    return _image.getOriginalSize();
}

Rect LoadingBar::getShownRect() const
{
    Size size = getContentSize();
    float shown = size.width * _percent / 100.0f;
    // A bar 200 wide at 25 percent shows 50 points, from x 0 for Left and from x 150 for Right.
    float left = _direction == Direction::Left ? 0 : size.width - shown;
    return {left, 0, shown, size.height};
}

void LoadingBar::onSizeChanged()
{
    Widget::onSizeChanged();
    _image.fit(getContentSize(), getContentSize());
}

void LoadingBar::visit(Renderer& renderer)
{
    if (!isVisible()) {
        return;
    }
    // The renderer is no child: draw it by hand in the bar's place, then the bar and its children.
    const AffineTransform& world = getNodeToWorldTransform();
    Scale9Sprite* image = _image.getRenderer();
    image->setCameraMask(getCameraMask(), false);
    // At zero percent the image is skipped, but the bar's children are still visited below.
    if (_percent > 0 && isVisitableByCamera(renderer)) {
        Rect shown = world.applyToRect(getShownRect());
        drawClippedToBox(renderer, shown, [&] {
            // Opacity and colour are refreshed right before drawing, so changes made to the bar
            // since the last frame show.
            image->updateDisplayedOpacity(getDisplayedOpacity());
            image->updateDisplayedColor(getDisplayedColor());
            image->draw(renderer, world * image->getNodeToParentTransform());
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
    setCapInsets(bar->_image.getCapInsets());
    setScale9Enabled(bar->_image.isScale9Enabled());
    // setScale9Enabled may have cleared the flag, so the source's value is put back before
    // loadTexture adapts the size by it.
    _ignoreSize = bar->_ignoreSize;
    loadTexture(bar->_image.getFile().file, bar->_image.getFile().type);
    _direction = bar->_direction;
    setPercent(bar->_percent);
}

} // namespace eng::ui

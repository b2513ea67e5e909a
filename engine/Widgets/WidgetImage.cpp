/*
 * Finds a widget's picture by file name or sprite-frame name and draws it through a renderer that
 * can stretch or slice it. `SingleImage` remembers the requested name even if loading fails, and
 * keeps the cap insets so that each later image gets them too.
 */
#include "Widgets/WidgetImage.h"

#include "Base/Report.h"
#include "Render/Scale9Sprite.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Render/Texture2D.h"
#include "Render/TextureCache.h"

namespace eng::ui {

SpriteFrame* loadWidgetFrame(std::string_view name, TextureResType type)
{
    if (name.empty()) {
        return nullptr;
    }
    if (type == TextureResType::Plist) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (!frame) {
            reportfOnce("{}: no such sprite frame", name);
        }
        return frame;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(name);
    if (!texture) {
        return nullptr;
    }
    // A file is one picture, so the frame covers the whole texture.
    return SpriteFrame::createWithTexture(texture, {{}, texture->getContentSize()});
}

Scale9Sprite* createWidgetRenderer()
{
    Scale9Sprite* renderer = Scale9Sprite::create();
    renderer->setRenderingType(Scale9Sprite::RenderingType::Simple);
    renderer->setAnchorPoint({0.5f, 0.5f});
    return renderer;
}

SingleImage::SingleImage()
    : _renderer(createWidgetRenderer())
{
}

SingleImage::~SingleImage() = default;

void SingleImage::load(std::string_view name, TextureResType type)
{
    _file = {type, std::string(name)};
    SpriteFrame* frame = loadWidgetFrame(name, type);
    // A failed load leaves the renderer's earlier frame in place, so this flag, not the renderer,
    // tells whether there is an image.
    _loaded = frame != nullptr;
    if (frame) {
        _renderer->setSpriteFrame(frame, _capInsets);
    }
}

void SingleImage::setScale9Enabled(bool enabled)
{
    _scale9Enabled = enabled;
    _renderer->setRenderingType(
        enabled ? Scale9Sprite::RenderingType::Sliced : Scale9Sprite::RenderingType::Simple);
}

void SingleImage::setCapInsets(const Rect& insets)
{
    _capInsets = insets;
    _renderer->setCapInsets(insets);
}

Size SingleImage::getOriginalSize() const
{
    return _loaded ? _renderer->getOriginalSize() : Size {};
}

void SingleImage::fit(Size size, Size box)
{
    _renderer->setPreferredSize(size);
    // The renderer's anchor is its middle, so it is centred whatever its size: in a box of 200 by
    // 100 it sits at (100, 50).
    _renderer->setPosition(box.width / 2, box.height / 2);
}

} // namespace eng::ui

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
            reportf("{}: no such sprite frame", name);
        }
        return frame;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(name);
    if (!texture) {
        return nullptr;
    }
    return SpriteFrame::createWithTexture(texture, {{}, texture->getContentSize()});
}

Scale9Sprite* createWidgetRenderer()
{
    Scale9Sprite* renderer = Scale9Sprite::create();
    renderer->setRenderingType(Scale9Sprite::RenderingType::Simple);
    renderer->setAnchorPoint({0.5f, 0.5f});
    return renderer;
}

} // namespace eng::ui

/*
 * Fills a frame from its caller's values; a clone goes through the same factory, so it shares the
 * texture and repeats the geometry.
 */
#include "Render/SpriteFrame.h"

#include "Base/Ref.h"
#include "Render/Texture2D.h"

namespace eng {

SpriteFrame* SpriteFrame::createWithTexture(
    Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize)
{
    return createWith<SpriteFrame>([&](SpriteFrame& frame) {
        return frame.initWithTexture(texture, rect, rotated, offset, originalSize);
    });
}

bool SpriteFrame::initWithTexture(
    Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize)
{
    _texture = texture;
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    // An untrimmed 30 x 20 rectangle is stored with an original size of 30 x 20.
    _originalSize = originalSize.empty() ? rect.size : originalSize;
    return true;
}

SpriteFrame* SpriteFrame::clone() const
{
    SpriteFrame* copy = createWithTexture(_texture.get(), _rect, _rotated, _offset, _originalSize);
    // The factory takes no name, so it is copied separately.
    copy->setName(_name);
    return copy;
}

} // namespace eng

#pragma once

#include "Base/Ref.h"
#include "Math/Geometry.h"
#include "Render/Texture2D.h"

#include <string>
#include <string_view>

namespace eng {

// A rectangle of a texture, possibly trimmed and turned a quarter turn in its sheet. It keeps its
// texture alive. Its name is its own and writable; the cache keys frames separately.
class SpriteFrame : public Ref {
public:
    SpriteFrame() = default;

    // `rect` is in texture pixels from the top-left, with the frame's drawn (unturned) size.
    // An empty `originalSize` means the frame is untrimmed.
    static SpriteFrame* createWithTexture(
        Texture2D* texture, const Rect& rect, bool rotated = false, Vec2 offset = {}, Size originalSize = {});
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);
    SpriteFrame* clone() const;

    Texture2D* getTexture() const { return _texture.get(); }
    void setTexture(Texture2D* texture) { _texture = texture; }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    // Centre of the trimmed rectangle minus centre of the original, y up.
    Vec2 getOffset() const { return _offset; }
    Size getOriginalSize() const { return _originalSize; }

    const std::string& getName() const { return _name; }
    void setName(std::string_view name) { _name = name; }

protected:
    ~SpriteFrame() override = default;

private:
    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
    std::string _name;
};

} // namespace eng

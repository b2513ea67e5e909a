#pragma once

#include "Widgets/Widget.h"

#include <string>
#include <string_view>

namespace eng {
class Scale9Sprite;
class SpriteFrame;
} // namespace eng

namespace eng::ui {

// Where a widget's image comes from: a file, or a frame of a loaded sheet.
struct ResourceData {
    TextureResType type = TextureResType::Local;
    std::string file;
};

// The frame of an image file or a sprite-frame name; a missing one is reported and gives null,
// an empty name gives null quietly (no image).
SpriteFrame* loadWidgetFrame(std::string_view name, TextureResType type);

// A state renderer of a widget: the whole frame stretched to the size it is given, or sliced.
Scale9Sprite* createWidgetRenderer();

// The one image of an image view, a bar or a layout's background: its renderer, where the image
// came from, whether it loaded, and how it is sliced.
class SingleImage {
public:
    SingleImage();
    ~SingleImage();
    SingleImage(const SingleImage&) = delete;
    SingleImage& operator=(const SingleImage&) = delete;

    Scale9Sprite* getRenderer() const { return _renderer.get(); }
    const ResourceData& getFile() const { return _file; }
    bool isLoaded() const { return _loaded; }
    void load(std::string_view name, TextureResType type);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return _capInsets; }
    // The image's own size; zero while none is loaded.
    Size getOriginalSize() const;
    // Draws the image `size` big at the centre of a box of `box`.
    void fit(Size size, Size box);

private:
    RefPtr<Scale9Sprite> _renderer;
    ResourceData _file;
    bool _loaded = false;
    bool _scale9Enabled = false;
    Rect _capInsets;
};

} // namespace eng::ui

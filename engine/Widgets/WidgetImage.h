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

} // namespace eng::ui

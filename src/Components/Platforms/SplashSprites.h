#pragma once

#include "Math/Geometry.h"

#include <string_view>
#include <vector>

namespace eng {
class Animate;
class Node;
class SpriteFrame;
} // namespace eng

namespace kz2 {

// The frames of a numbered series through the theme folders, `first` to `last` inclusive; `pattern`
// takes the number as its one argument ("splash/drop-{:02d}.png"). Missing frames are left out.
std::vector<eng::SpriteFrame*> themedFrameSeries(std::string_view pattern, int first, int last);

// Plays the series once at `secondsPerFrame`; the sprite keeps the last frame.
eng::Animate* themedAnimationOnce(std::string_view pattern, int first, int last, float secondsPerFrame);

// A sprite of `firstFrame` put into `parent` at `position` (with `parent`'s camera mask) that plays
// `animation` once and then leaves its parent. Nothing without a parent or the frame; answers whether
// a sprite was shown.
bool playSplashOnce(eng::Node* parent, const char* firstFrame, const eng::Animate& animation,
    eng::Vec2 position, int zOrder, eng::Vec2 anchor = {0.5f, 0.5f}, float scale = 1.0f);

} // namespace kz2

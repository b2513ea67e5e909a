#pragma once

#include "Base/Ref.h"
#include "Render/Sprite.h"

namespace eng {
class Node;
} // namespace eng

namespace kz2 {

// The torn paper strip along the bottom of the screen during a run, the top strip's frame turned upside
// down. It stays out of the menus so that the character stage and its level bar read in full.
class BottomBand {
public:
    // False when the frame is missing (reported once by the frame lookup).
    bool loadAssets();
    // Moves the band into the scene's layer, at the screen's bottom and as wide as the screen; shown
    // only between a `show` and the next `hide`.
    void prepare(eng::Node* layer);

    void show(float seconds);
    void hide(float seconds);

    eng::Sprite* getSprite() const { return _band.get(); }

private:
    eng::RefPtr<eng::Sprite> _band;
    bool _shown = false;
};

// The horizontal scale that lets a frame `frameWidth` points wide cover a screen `screenWidth` wide;
// never below one, so the tear keeps the top strip's size wherever the frame already covers the screen.
float bandScaleForWidth(float screenWidth, float frameWidth);

} // namespace kz2

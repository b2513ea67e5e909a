#pragma once

#include "Render/ClippingNode.h"
#include "Render/Sprite.h"

#include <string_view>

namespace kz2 {

// One texture repeated over the whole visible area, fixed.
class ClassicBackgroundNode : public eng::Sprite {
public:
    static ClassicBackgroundNode* create(std::string_view imageFile);
    static ClassicBackgroundNode* generateCustomBackground();
    bool initWithBackground(std::string_view imageFile);

    void setTextureCoords(const eng::Rect& rect) { Sprite::setTextureCoords(rect); }
    void fillSize(const eng::Rect& rect);
};

// A repeated texture over a rectangle, scrolled by moving the window into the texture.
class ScrollableTextureSprite : public eng::Sprite {
public:
    // Offsets wrap by this many texture points: backgrounds whose height divides it scroll seamlessly.
    static constexpr float WrapHeight = 512;

    static ScrollableTextureSprite* create(std::string_view imageFile);
    static ScrollableTextureSprite* generateCustomBackground();
    bool initWithBackground(std::string_view imageFile);

    void setSpriteSize(eng::Size size);
    void moveOrigin(eng::Vec2 origin);
    void scrollBy(float offset);
    // Moves the window by a step already scaled by the caller.
    void scrollWindowBy(float step);
    void fillSize(const eng::Rect& rect);
    float getScrollOffset() const { return _scrollOffset; }

    float scrollDownFactor = 0; // multiplies downward offsets; upward ones pass as they are

private:
    float _scrollOffset = 0; // texture points
    eng::Vec2 _textureOrigin;
};

// A strip of paper with torn top and bottom edges, showing a repeated texture that stays still on
// screen while the strip moves with the world.
class ScrollableTearSprite : public eng::ClippingNode {
public:
    static ScrollableTearSprite* create(std::string_view imageFile);
    bool initWithBackground(std::string_view imageFile);

    void setSpriteSize(eng::Size size);
    void setBackgroundColor(eng::Color4F color);
    // False once the strip's top edge is more than 10 points below the screen.
    bool scrollBy(float offset);
    ScrollableTextureSprite* getContentSprite() const { return _content; }

    float scrollDownFactor = 0;

private:
    eng::Size _stripSize;
    ScrollableTextureSprite* _content = nullptr; // children of the scene graph
    eng::Sprite* _topTear = nullptr;
    eng::Sprite* _bottomTear = nullptr;
    eng::Sprite* _topDots = nullptr;
    eng::Sprite* _bottomDots = nullptr;
};

// Adopts the children of an editor scene and moves them vertically, each wrapped by the node's height.
class ScrollableBackgroundNode : public eng::Node {
public:
    static ScrollableBackgroundNode* create(eng::Node* source, float scale);
    bool initWithSource(eng::Node* source, float scale);

    void setNodeSize(eng::Size size) { setContentSize(size); }
    void scrollBy(float offset);

    float scrollDownFactor = 0;
};

} // namespace kz2

#pragma once

#include "Render/Renderer.h"
#include "Scene/Layer.h"

namespace eng {

// A layer filled with one colour; the node's colour and opacity are the fill's.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    // The visible area, or `width` x `height` points.
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    bool init() override;
    bool initWithColor(Color4B color, float width, float height);

    void setBlendFunc(BlendFunc blend) { _blend = blend; }
    BlendFunc getBlendFunc() const { return _blend; }
    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

protected:
    // Colours of the corners, straight alpha.
    virtual void cornerColors(Color4F& tl, Color4F& bl, Color4F& tr, Color4F& br) const;

private:
    BlendFunc _blend;
    Quad _quad;
};

// A layer that blends from a start colour to an end colour along a vector: (0, -1), the default,
// runs from the top down.
class LayerGradient : public LayerColor {
public:
    static LayerGradient* create(Color4B start, Color4B end);
    static LayerGradient* create(Color4B start, Color4B end, Vec2 vector);
    bool initWithColors(Color4B start, Color4B end, Vec2 vector);

    void setStartColor(Color3B color) { _startColor = color; }
    Color3B getStartColor() const { return _startColor; }
    void setEndColor(Color3B color) { _endColor = color; }
    Color3B getEndColor() const { return _endColor; }
    void setStartOpacity(std::uint8_t opacity) { _startOpacity = opacity; }
    std::uint8_t getStartOpacity() const { return _startOpacity; }
    void setEndOpacity(std::uint8_t opacity) { _endOpacity = opacity; }
    std::uint8_t getEndOpacity() const { return _endOpacity; }
    void setVector(Vec2 vector) { _vector = vector; }

protected:
    void cornerColors(Color4F& tl, Color4F& bl, Color4F& tr, Color4F& br) const override;

private:
    Color3B _startColor;
    Color3B _endColor;
    std::uint8_t _startOpacity = 255;
    std::uint8_t _endOpacity = 255;
    Vec2 _vector {0, -1};
};

// Where a corner (x, y in 0..1 of the box) lies from 0 (start) to 1 (end) along `vector`.
float gradientPosition(Vec2 vector, float x, float y);

} // namespace eng

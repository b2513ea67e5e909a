#pragma once

#include "Particles/MotionStreak.h"

#include <string_view>
#include <vector>

namespace kz2 {

// The engine's streak with a tail-to-head colour gradient, scrolling with the camera, an opacity
// cap and a copy drawn shifted sideways (the part of the trail across the screen edge).
class MotionStreakCustom : public eng::MotionStreak {
public:
    static MotionStreakCustom* create(
        float fade, float minSegment, float stroke, eng::Color3B color, eng::Texture2D* texture);
    static MotionStreakCustom* create(
        float fade, float minSegment, float stroke, eng::Color3B color, std::string_view imageFile);
    bool initCustom(float fade, float minSegment, float stroke, eng::Color3B color, eng::Texture2D* texture);

    void setColors(eng::Color3B head, eng::Color3B middle, eng::Color3B tail);
    void moveWithOffset(float dy);
    void updateOpacity(std::uint8_t opacity);
    void updateFadeDelta(float factor) { _fadeDelta *= factor; }
    void resetSystem();
    // Takes effect once per reset.
    void setSidePartOffset(int offset);
    bool isSidePartOn() const { return _sidePartOn; }
    int getSidePartOffset() const { return _sidePartOffset; }
    float getFadeDelta() const { return _fadeDelta; }

    // Colour of point i of n after an update; pure, for the gradient.
    static eng::Color3B gradientColor(
        int i, int n, eng::Color3B head, eng::Color3B middle, eng::Color3B tail);

    void update(float dt) override;
    void draw(eng::Renderer& renderer, const eng::AffineTransform& worldTransform) override;
    const eng::Color4B& vertexColor(int index) const
    {
        return _colorPointer[static_cast<std::size_t>(index)];
    }
    float pointState(int index) const { return _pointState[static_cast<std::size_t>(index)]; }

    float opacityFactor = 1;

private:
    bool _sidePartOn = false;
    float _fadeTime = 0; // seconds
    eng::Color3B _head, _middle, _tail;
    int _sidePartOffset = 0; // points
};

// Children that move at their own ratio of the node's movement and wrap horizontally by their width.
class ParallaxNodeCustom : public eng::Node {
public:
    static ParallaxNodeCustom* create();

    using eng::Node::addChild;
    void addChild(eng::Node* child, int zOrder, eng::Vec2 ratio, eng::Vec2 offset, eng::Size size);
    void visit(eng::Renderer& renderer) override;
    // The placement that a visit applies, without drawing.
    void updateChildren();

private:
    struct PointObjectCustom {
        eng::Vec2 ratio;
        eng::Vec2 offset;
        eng::Size size;
        eng::Node* child; // held by the node as its child
    };

    eng::Vec2 absolutePosition() const;

    std::vector<PointObjectCustom> _records;
    eng::Vec2 _lastPosition;
    bool _placed = false;
};

} // namespace kz2

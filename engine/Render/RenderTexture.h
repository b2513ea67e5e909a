#pragma once

#include "Scene/Node.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

class Sprite;
class Texture2D;

// An offscreen RGBA target with depth and stencil. Between `begin` and `end` nodes visited with
// `visitNode` draw into it, whatever their camera masks, one point to one pixel from its
// lower-left corner unless a draw scale is set; `end` submits at once, so the pixels are readable
// right after. Its texture holds the image bottom-up and may outlive it. Its own sprite (a child)
// shows it upright.
class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height);
    bool initWithSize(int width, int height);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Clears at once, inside or outside `begin` and `end`.
    void clear(float r, float g, float b, float a);
    // The colour that its owner clears it to each frame (an overlay's darkness, say).
    void setClearColor(Color4F color) { _clearColor = color; }
    Color4F getClearColor() const { return _clearColor; }
    // Pixels a point for what is drawn from the next `begin`: a picture of the screen taken at the
    // frame's resolution draws the design's points as the screen does.
    void setDrawScale(float pixelsPerPoint) { _drawScale = pixelsPerPoint; }
    // Draws the subtree into this texture; only between `begin` and `end`.
    void visitNode(Node* node);

    Texture2D* getTexture() const { return _texture.get(); }
    Sprite* getSprite() const { return _sprite; }
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }

    // Premultiplied RGBA, bottom row first; empty without a GL context.
    std::vector<std::uint8_t> readPixels() const;
    // A PNG of straight alpha, top row first. Reports and answers false on failure.
    bool saveToFile(std::string_view path) const;

protected:
    ~RenderTexture() override;

private:
    RefPtr<Texture2D> _texture;
    Sprite* _sprite = nullptr; // a child
    unsigned _framebuffer = 0;
    unsigned _depthStencil = 0;
    Color4F _clearColor {0, 0, 0, 0};
    float _drawScale = 1;
    int _width = 0;
    int _height = 0;
    bool _begun = false;
    bool _scissorWasOn = false;
};

} // namespace eng

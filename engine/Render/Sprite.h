#pragma once

#include "Render/Renderer.h"
#include "Scene/Node.h"

#include <string_view>

namespace eng {

class GLProgram;
class GLProgramState;
class SpriteFrame;
class Texture2D;

// A textured quad. Anchor (0.5, 0.5). A sprite without a texture draws nothing.
class Sprite : public Node {
public:
    Sprite();
    static Sprite* create();
    // Null (with a report) when the image does not load.
    static Sprite* create(std::string_view imageFile);
    static Sprite* createWithTexture(Texture2D* texture);
    // `rect` in texture pixels from the top-left.
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null (with a report) when the cache has no frame of that name.
    static Sprite* createWithSpriteFrameName(std::string_view name);

    bool init() override;
    bool initWithFile(std::string_view imageFile);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Shows the frame and takes its size at once; null changes nothing.
    void setSpriteFrame(SpriteFrame* frame);
    // Through the cache's delegate; an unknown name changes nothing.
    void setSpriteFrame(std::string_view name);
    // The frame last set; null when the sprite was given a texture or rectangle directly.
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    // The whole texture becomes the rectangle, unless `keepRect`.
    void setTexture(Texture2D* texture, bool keepRect = false);
    void setTexture(std::string_view imageFile);
    Texture2D* getTexture() const { return _texture.get(); }
    // The quad's texture rectangle; sets the content size. It may exceed a repeating texture.
    void setTextureRect(const Rect& rect, bool rotated = false, Size untrimmedSize = {});
    // The window into the texture only (texture pixels), for scrolling repeated textures.
    void setTextureCoords(const Rect& rect);

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(BlendFunc blend) { _blend = blend; }
    BlendFunc getBlendFunc() const { return _blend; }
    // Null is the default program.
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const { return _programState.get(); }
    void setGLProgram(GLProgram* program);

    // The quad in content space, with the displayed colour.
    const Quad& getQuad() const;
    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

protected:
    ~Sprite() override;

private:
    void updateQuadGeometry();
    void updateQuadTexCoords();
    void updateQuadColor() const;

    RefPtr<Texture2D> _texture;
    RefPtr<SpriteFrame> _frame;
    RefPtr<GLProgramState> _programState;
    BlendFunc _blend;
    Rect _rect;
    Rect _texCoordRect;
    bool _rotated = false;
    Vec2 _frameOffset;
    Size _untrimmedSize;
    bool _flippedX = false;
    bool _flippedY = false;
    mutable Quad _quad;
};

} // namespace eng
